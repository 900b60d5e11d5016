#pragma once
// The side panel TMF_Sub (object MF_Sub): the narrow second top-level window under the main window's
// strip at the left of the screen. It carries five tool pages (directory window, projects, code
// library, Perl functions, table of characters), chosen with its page buttons or from the main window's
// View > Additional Window items, and a status line.
//
// Its life: the program's entry owns it (app/Entry.cpp). It is made right after the main window, through
// the composition root's MainWindowAssembly::makeSidePanel (the constructor runs FormCreate: it reads
// "\Additional\Sort" and "\Additional\Project" and reopens the last project); the main window's first
// showing puts the panel's top under it, selects the Directory Window page and shows it; the panel's
// own first showing gives it its size and place (FormShow); it is destroyed after the main window
// (the destructor runs FormDestroy: with a project open it stores the project and the sort order).
// Definitions: SidePanel.cpp (construction, creation, destruction, page selection), SidePanelPages.cpp
// (making a page when it is first needed), SidePanelEvents.cpp (status line, resizing, showing, the View
// items), SidePanelService.cpp (the project entry point).
#include "app/SidePanelView.h"
#include "platform/ImageList.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolBar;
namespace Ui { class SidePanelForm; }
namespace nv {
class Command;
class CommandTable;
class MainWindowHost;
class ScriptSlotTable;
class SettingsAndFolders;
class SidePanelSubsystem;
}

class TMF_Sub : public QWidget, public nv::SidePanelView {
    Q_OBJECT
public:
    // PageControl1's page indexes: SidePanelView::Page.

    // Builds the window and runs FormCreate, serving the main window of `side` (none when null).
    explicit TMF_Sub(nv::SidePanelSubsystem* side = nullptr, QWidget* parent = nullptr);
    // Runs FormDestroy and leaves the subsystem it serves.
    ~TMF_Sub() override;

    // The one way a page is selected: checks its button (unchecking the other four), shows its sheet,
    // makes the page name the caption and moves image 31 to its item in the main window's
    // View > Additional Window submenu. An index without a button (3, out of range) does nothing.
    void SelectPanelPage(int page) override;
    // Kept for the shell's callers: SelectPanelPage.
    void ShowPage(int page) { SelectPanelPage(page); }
    int PageIndex() const;
    // "Directory Window", "Projects", "Code Library", "Perl Functions", "Table of Characters"; "" else.
    static QString PageName(int page);
    // The page button of a page ("TBXItem5" .. "TBXItem1"), nullptr for a page without one.
    nv::Command* PageButton(int page) const;

    // The status line StatusBar1 (one simple text).
    QString StatusText() const override;
    void SetStatusText(const QString& text) override;

    // The panel's error box (the same box as the main window's).
    void ShowErrorCode(int number);

    // The panel's toolbars TBXToolbar1 .. TBXToolbar6: plain pictures (ImageList2) or the high-colour
    // list (TBImageList1). The main window's first showing and the theme commands choose.
    void SetHighColourImages(bool on) override;

    // The panel's first showing: 205 x 480 at left 1 (the main window set the top), shorter when the
    // screen is too low for it. Runs by itself the first time the panel is shown; the command-line
    // file of that showing is the main window's business.
    void FormShow();
    // Places the panel's frame at left 1 and `top` below the screen's top edge, 205 wide and 480 high,
    // shorter when the screen is too low for it (the screen's height less the top less 37).
    void PlaceBelowStrip(int top) override;

    // Loads a ".ppr" project into the Projects page: a missing file reports missingError, an unreadable
    // one readError (CurrentProjectPath is then empty), both through the panel's error box.
    void OpenProject(const QString& path, int missingError, int readError) override;

    // The side-panel part of the main window the panel serves, and the parts of that main window
    // (app/WorkbenchParts.h); null while it serves none (the panel is made after its main window and destroyed after it). The panel is attached
    // as it is made (or later, to the subsystem of a later main window) and the subsystem detaches it as
    // it goes; attaching binds the main window's View > Additional Window items to the panel's pages.
    nv::SidePanelSubsystem* subsystem() const { return subsystem_; }
    nv::MainWindowHost* windowHost() const;
    const nv::SettingsAndFolders* settingsAndFolders() const;
    nv::ScriptSlotTable* slotTable() const;
    void attach(nv::SidePanelSubsystem* side);

    QWidget* panelWidget() override { return this; }
    nv::Command* panelCommand(const QString& name) const override;

    // The panel's command table (all six toolbars); items are found with Commands->command("TBXItem34").
    nv::CommandTable* Commands = nullptr;

    // Window-layout state of the shell (ScriptTopBase, RestoringFromReopen): SidePanelView.

    // The open project (".ppr"), "" when none; stored as LastNVPRJ when the panel is destroyed.
    QString CurrentProjectPath;
    QString& OpenProjectPath = CurrentProjectPath;   // the shell's older name for it

    // The directory window's sort codes Name, Type, Size, Date ("++", "+", "-", "--").
    std::array<QString, 4> ArrangeState;
    // The folder the directory window lists ("::" first for a virtual folder such as Computer).
    QString CurrentFolderPath;

    // Controls the pages and the shell use.
    QTabWidget* PageControl1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QToolBar*, 6> Toolbars{};   // TBXToolbar1 .. TBXToolbar6; a page's own once it is made

    // The pages are made when first needed: the panel makes the page it shows at start (the directory
    // window), the Projects page when it reopens the last project, and any other page as it is first
    // shown or asked for. ensurePage makes a page (its sheet's widgets, its toolbar and its logic) once
    // and returns its sheet (nullptr for an index without a page); every way to a page's widgets or its
    // logic goes through it. pageMade tells whether it was made, for callers that only bring an
    // existing page up to date.
    QWidget* ensurePage(int page);
    bool pageMade(int page) const;
    // The controls of the pages the shell uses, made with their page.
    QTableWidget* StringGrid1();   // projects
    QComboBox* ComboBox2();        // table of characters: which table
    QLineEdit* Edit2();            // Perl functions: search field

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The panel is never hidden: a close request (the window manager's close box, Alt+F4) is refused
    // while the program runs.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbars();
    void buildPageToolbar(int page, QWidget* dock);
    void watchPointer(const QList<QWidget*>& docks);
    void setUpPageWidgets(int page, QWidget* sheet);
    void startPage(int page);
    void fitPageToWidth(int page, int gridWidth);
    void bindPageButtons();
    void FormCreate();
    void readPanelSettings(QString& lastProject);
    void markArrangeOrder();
    void FormDestroy();
    void FormCanResize(const QSize& newSize);
    void PageButtonClick(nv::Command* sender, int page);
    void showPageSheet(int page);       // the sheet, the title and the menu's mark
    void StatusBar1MouseMove();
    void ButtonHot(nv::Command* item);

    std::unique_ptr<Ui::SidePanelForm> ui_;
    std::array<bool, 6> pageMade_{};
    QTableWidget* projectGrid_ = nullptr;
    QComboBox* characterChoice_ = nullptr;
    QLineEdit* functionSearch_ = nullptr;
    QWidget* directoryDock_ = nullptr;   // TBDock2
    int panelWidth_ = -1;                // the width of the last resize, -1 before the first
    int widestPanel_ = -1;               // the widest of them
    nv::SidePanelSubsystem* subsystem_ = nullptr;
    bool firstShowDone_ = false;
    int placedTop_ = -1;   // the top PlaceBelowStrip chose, kept for the frame's arrival
    bool statusHintEnabled_ = false;
};

namespace nv {

// The View > Additional Window item of a page ("DirectoryWindow1", "CodeLibrary2", "Project1", "Help2",
// "N18"), "" for a page without one.
QString AdditionalWindowItem(int page);
// Binds the View > Additional Window items of a main window's command table to the side panel its
// side-panel subsystem serves (the panel does, as it is attached). Each item brings the panel back
// (shown, out of minimised, raised), focuses it, clicks the page's button, empties the status line and
// marks its page; without a panel it does nothing.
void BindAdditionalWindowItems(SidePanelSubsystem& side);
// Loads a ".ppr" project into `panel` (TMF_Sub::OpenProject); without a side panel only the file checks
// and their error numbers remain.
void OpenProject(TMF_Sub* panel, const QString& path, int missingError, int readError);

} // namespace nv
