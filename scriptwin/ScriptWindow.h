#pragma once
// The script window TMF_Cod: a top-level window of its own for one script, with the pages "Std. Input",
// "Script" and "Std. Output". One class serves the ten slots; each window carries its slot index k
// (0..9) and is form object k (MF_Cod_10 .. MF_Cod_19), held by its slot (ScriptSlot::window). A slot's
// window is created by its main window's script windows' subsystem (ScriptWindowSubsystem::openSlot,
// scriptwin/OpenSlot.h), the one opening that New and every open of a file go through, and frees itself
// when it closes (FormClose). It reaches its main window through that subsystem, its owner.
//
// The controls keep their system names (also their objectName). The Std. Input and Std. Output pages
// hold inner page stacks (PageControl2, PageControl3) that only the toolbar items switch. Behaviour of
// the query editor, the Std. Output page and the input modes is attached by their own files through the
// public controls below; the window itself owns creation, activation, closing, placement, the editor's
// events and the status bar.
#include "app/WorkbenchParts.h"
#include "forms/ScriptWindowPages.h"
#include "platform/TextCodec.h"
#include "scriptwin/ScriptWindowParts.h"
#include "scriptwin/StdInputModes.h"
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;
class QVBoxLayout;
namespace nv { class HtmlView; }
class QsciScintilla;
class QsciLexer;

namespace nv {
class CloseGuard;
class Command;
class CommandTable;
class ScriptEditor;
class ScriptWindowSubsystem;
class FrameWatch;
}

// A file dialog of the window: its filter (in the dialogs' form "Text (*.txt);;All Files (*)") and its
// starting folder, which the window's file commands move and the dialog folders seed and store.
struct ScriptFileDialog {
    QString filter;
    QString initialDir;
};

class TMF_Cod : public QWidget {
    Q_OBJECT
public:
    static constexpr int SlotCount = nv::ScriptSlotTable::SlotCount;
    // Pages of PageControl1, of PageControl2 (Std. Input modes), of PageControl3 (Std. Output views)
    // and of PageControl4 (Std. Error, pager); also reachable as TMF_Cod::PageScript and so on.
    using Page = nv::scriptpages::Page;
    using InputPage = nv::scriptpages::InputPage;
    using OutputPage = nv::scriptpages::OutputPage;
    using ErrorPage = nv::scriptpages::ErrorPage;
    using enum nv::scriptpages::Page;
    using enum nv::scriptpages::InputPage;
    using enum nv::scriptpages::OutputPage;
    using enum nv::scriptpages::ErrorPage;

    // Builds the whole form for the slot of the owner's main window and runs FormCreate. The window is
    // not shown yet.
    TMF_Cod(const ScriptSlot& slot, nv::ScriptWindowSubsystem* owner, QWidget* parent = nullptr);
    ~TMF_Cod() override;
    // The script window a slot holds (as a slot event carries it), nullptr when it holds none or
    // another kind of window.
    static TMF_Cod* of(const ScriptSlot& slot) { return qobject_cast<TMF_Cod*>(slot.window()); }
    static TMF_Cod* of(const ScriptSlot* slot) { return slot ? of(*slot) : nullptr; }
    // The editor of a slot's script window; nullptr when there is no slot or it holds no script window.
    static nv::ScriptEditor* editorOf(const ScriptSlot* slot)
    {
        const TMF_Cod* w = of(slot);
        return w ? w->editor() : nullptr;
    }

    // ---- fields ------------------------------------------------------------------------------
    QString QueryFileName;
    QString QueryStringFileName;
    QString OutputFileName;
    QString FormFileName;
    nv::Encoding FormSourceEncoding = nv::Encoding::Utf8;   // of the form source as read; written back so
    bool QueryModified = false;
    bool SubmissionCaptured = false;
    bool CaptureArmed = false;
    bool CapturedPost = false;
    QString CapturedQuery;
    int SlotIndex = 0;             // the window's slot k, 0..9
    QString ProgramFolder;         // copy of the main window's program folder
    bool FormBrowserUnused = true;
    QString EditedInputFile;
    bool MultipleChoiceMenu = false;
    int PopupRow = 0;
    bool TabMovedHome = false;
    bool ShiftTabMoved = false;
    int MarkedRow = 0;
    int MaximizedHeight = 0;
    QStringList BrowserPageLines;
    QStringList InputDataPageLines;
    QRect MarkerRect;
    bool ScriptModified = false;   // changed since opened, created or saved

    // ---- controls ----------------------------------------------------------------------------
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> StatusPanels{};    // panels 0..2 of StatusBar1 (at least 65, 75, 75 pixels)
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;             // "Std. Input"
    QWidget* TabSheet2 = nullptr;             // "Script"
    QWidget* TabSheet3 = nullptr;             // "Std. Output"

    // "Std. Input" page.
    nv::ScriptPartControl<QWidget> TBXAlignmentPanel2{this, nv::ScriptPart::InputPage};    // holds TBXToolbar4, over the inner page buttons
    nv::ScriptPartControl<QToolBar> TBXToolbar4{this, nv::ScriptPart::InputPage};
    nv::ScriptPartControl<QStackedWidget> PageControl2{this, nv::ScriptPart::InputPage};
    nv::ScriptPartControl<QWidget> TabSheet5{this, nv::ScriptPart::InputPage};             // 0: query editor
    nv::ScriptPartControl<QWidget> TabSheet6{this, nv::ScriptPart::InputPage};             // 1: interactive I/O
    nv::ScriptPartControl<QWidget> TabSheet4{this, nv::ScriptPart::InputPage};             // 2: form in browser
    nv::ScriptPartControl<QWidget> TabSheet11{this, nv::ScriptPart::InputPage};            // 3: input files
    nv::ScriptPartControl<QWidget> TabSheet12{this, nv::ScriptPart::InputPage};            // 4: HTML source
    // The grids with a fixed first row and column show them as Qt's header sections: cell (column c,
    // row r) of MLStringGrid1 (rows 1..100, columns 1..4: Component, Key, Value, Comment) and of
    // StringGrid3 (File, Path) is item (r - 1, c - 1); the row numbers are vertical header labels.
    nv::ScriptPartControl<QTableWidget> MLStringGrid1{this, nv::ScriptPart::QueryEditor};    // the query grid: 100 rows, 4 columns
    nv::ScriptPartControl<QSplitter> Splitter2{this, nv::ScriptPart::QueryEditor};
    nv::ScriptPartControl<QToolBar> TBXToolbar1{this, nv::ScriptPart::QueryEditor};
    nv::ScriptPartControl<QPlainTextEdit> MemoEx1{this, nv::ScriptPart::QueryEditor};        // the query string
    nv::ScriptPartControl<QLabel> Label1{this, nv::ScriptPart::InputPage};
    nv::HtmlView* CppWebBrowser2 = nullptr; // created when the form page is first shown
    nv::ScriptPartControl<QTableWidget> StringGrid3{this, nv::ScriptPart::InputFiles};      // input files
    nv::ScriptPartControl<QSplitter> Splitter3{this, nv::ScriptPart::InputFiles};
    nv::ScriptPartControl<QToolBar> TBXToolbar2{this, nv::ScriptPart::InputFiles};
    nv::ScriptPartControl<QsciScintilla> SynEdit2{this, nv::ScriptPart::InputFiles};        // input file text (read-only at start)
    nv::ScriptPartControl<QsciScintilla> SynEdit3{this, nv::ScriptPart::HtmlSource};        // HTML source of the form
    nv::ScriptPartControl<QsciLexer> SynHTMLSyn1{this, nv::ScriptPart::HtmlSource};

    // "Script" page.
    nv::ScriptEditor* DCMemo1 = nullptr;

    // "Std. Output" page.
    nv::ScriptPartControl<QWidget> TBXAlignmentPanel1{this, nv::ScriptPart::OutputPage};
    nv::ScriptPartControl<QToolBar> TBXToolbar3{this, nv::ScriptPart::OutputPage};
    nv::ScriptPartControl<QStackedWidget> PageControl3{this, nv::ScriptPart::OutputPage};
    nv::ScriptPartControl<QWidget> TabSheet7{this, nv::ScriptPart::OutputPage};             // 0: as text
    nv::ScriptPartControl<QWidget> TabSheet8{this, nv::ScriptPart::OutputPage};             // 1: in browser
    nv::ScriptPartControl<QsciScintilla> SynEdit4{this, nv::ScriptPart::OutputPage};        // the output text
    nv::ScriptPartControl<QsciLexer> SynHTMLSyn2{this, nv::ScriptPart::OutputPage};
    nv::ScriptPartControl<QSplitter> Splitter1{this, nv::ScriptPart::OutputPage};
    nv::ScriptPartControl<QWidget> Panel1{this, nv::ScriptPart::OutputPage};                // the input-line strip
    nv::ScriptPartControl<QCheckBox> CheckBox1{this, nv::ScriptPart::OutputPage};           // "  Interactive I/O:" / "  Debugger: |"
    nv::ScriptPartControl<QComboBox> ComboBox1{this, nv::ScriptPart::OutputPage};           // the input line and its history
    nv::ScriptPartControl<QPushButton> BitBtn1{this, nv::ScriptPart::OutputPage};           // "Enter"
    nv::ScriptPartControl<QTabWidget> PageControl4{this, nv::ScriptPart::OutputPage};
    nv::ScriptPartControl<QWidget> TabSheet9{this, nv::ScriptPart::OutputPage};             // "Std. Error"
    nv::ScriptPartControl<QWidget> TabSheet10{this, nv::ScriptPart::OutputPage};            // " pager "
    nv::ScriptPartControl<QTableWidget> StringGrid1{this, nv::ScriptPart::ErrorGrid};       // standard-error lines
    nv::ScriptPartControl<QsciScintilla> SynEdit1{this, nv::ScriptPart::PagerPane};         // pager output
    nv::HtmlView* CppWebBrowser1 = nullptr; // created when the output is first shown in the browser

    QTimer* Timer1 = nullptr;                 // disabled, 1000 ms

    // Menus: one table for the four toolbars, one per popup menu (TBXPopupMenu1 .. TBXPopupMenu7;
    // index 0 unused). The popups are attached to their panes. A popup's items (its table) exist with
    // the window; the menu itself is made by popupMenu() when first asked for (its pane is made, or
    // code hooks it), so the panes a user never opens cost no menus.
    nv::CommandTable* Toolbars = nullptr;
    std::array<nv::CommandTable*, 8> PopupTables{};
    std::array<QMenu*, 8> PopupMenus{};       // TBXPopupMenu1 .. TBXPopupMenu7 made so far
    QMenu* popupMenu(int popup);              // made on first use; nullptr for an unknown number
    // Runs `wire` on the popup's menu once it is made: at once when it exists, else when it is first
    // asked for (the editor's popup is made when the user first opens it).
    void whenPopupMade(int popup, QObject* context, std::function<void(QMenu*)> wire);
    // Any toolbar or popup item of this window by name ("TBXItem23", "Delete3"); nullptr when unknown.
    nv::Command* item(const QString& name) const;

    // File dialogs.
    ScriptFileDialog OpenDialog1, OpenDialog2, OpenDialog3, OpenDialog4;
    ScriptFileDialog SaveDialog1, SaveDialog2, SaveDialog3, SaveDialog4;

    // ---- the controls by what they are ----------------------------------------------------------
    // The logic reaches the window's controls through these; the fields above keep the controls'
    // system names (which are also their object names) for the form itself.
    nv::ScriptEditor* editor() const { return DCMemo1; }          // the script's text ("Script" page)
    QTabWidget* pages() const { return PageControl1; }           // "Std. Input", "Script", "Std. Output"
    QStackedWidget* inputPages() const { return PageControl2; }  // one page per Std. Input mode
    QStackedWidget* outputViews() const { return PageControl3; } // the output as text or in the browser
    QTabWidget* errorTabs() const { return PageControl4; }       // "Std. Error" and " pager "
    QTableWidget* queryGrid() const { return MLStringGrid1; }    // the query editor's fields
    QPlainTextEdit* queryStringPane() const { return MemoEx1; }  // the query string under the grid
    // The query string a start sends (the pane shows a long one shortened); "" while the query editor
    // was never made.
    QString queryString() const;
    QTableWidget* inputFilesGrid() const { return StringGrid3; } // the input files (File, Path)
    QsciScintilla* inputFilePane() const { return SynEdit2; }    // the text of one input file
    QsciScintilla* formSourcePane() const { return SynEdit3; }   // the form's HTML source
    QsciScintilla* outputPane() const { return SynEdit4; }       // the script's standard output
    // The error grid and the pager are made when their tab is first shown or when these ask for them;
    // code that only empties them reads StringGrid1.ifBuilt() / SynEdit1.ifBuilt() (one not made is empty).
    QTableWidget* errorGrid() const { return StringGrid1; }      // the standard-error lines
    QsciScintilla* pagerPane() const { return SynEdit1; }        // the debugger's replies
    QComboBox* inputLine() const { return ComboBox1; }           // the input line and its history
    // Checked: the input line goes to the script's standard input ("  Interactive I/O:"); unchecked:
    // to its debugger ("  Debugger: |").
    QCheckBox* inputTargetBox() const { return CheckBox1; }
    QPushButton* enterButton() const { return BitBtn1; }         // "Enter"
    QStatusBar* statusBar() const { return StatusBar1; }
    // The Std. Input mode by the checked mode item (the four items form one radio group):
    // InteractiveIO, BrowserForm ("Query from Browser", its HTML source shown or not), InputFiles, else
    // QueryEditor.
    nv::StdInputMode inputMode() const;

    // ---- parts made when first needed (scriptwin/ScriptWindowParts.h) ----------------------------
    // A new window has its frame, page control, status bar and "Script" page; the rest is made when
    // first shown or first asked for.
    bool isPartBuilt(nv::ScriptPart part) const { return partBuilt_[size_t(part)]; }
    // Makes the part (and the part it sits in) unless it is made: the one place parts are made.
    void buildPart(nv::ScriptPart part);
    // Runs `hook` once the part's controls exist: at once when the part is made already, else right
    // after it is made (before it is first shown).
    void whenBuilt(nv::ScriptPart part, std::function<void()> hook);

    // ---- pages and embedded browsers -----------------------------------------------------------
    int pageIndex() const;                    // PageControl1's page
    void setPage(int page);                   // shows a page and runs PageControl1Change
    // The browsers are created on first use (and so only when their page is first shown).
    nv::HtmlView* formBrowser();            // CppWebBrowser2
    nv::HtmlView* outputBrowser();          // CppWebBrowser1
    // The browser factory: the form-capture code installs its own view class. Default: nv::HtmlView.
    static std::function<nv::HtmlView*(QWidget* parent)>& browserFactory();

    // ---- status bar ----------------------------------------------------------------------------
    void setStatusText(int panel, const QString& text);
    QString statusText(int panel) const;
    // Panels 0 and 2 from the editor's caret and overwrite state (panel 0 keeps its text when the
    // position fits no row of the caret rule).
    void showCaretStatus();

    // ---- handlers ------------------------------------------------------------------------------
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    // The close handler: releases the slot and stores caret and bookmarks (runs once).
    void FormClose();
    void FormShow();
    void FormResize();
    void FormCanResize(int newWidth);
    void PageControl1Change();
    void CheckBox1Click();
    void DCMemo1Enter();
    void DCMemo1Exit();
    void DCMemo1Change();
    void DCMemo1SelectionChange();
    void DCMemo1StateChange(bool caretMoved);
    void DCMemo1KeyDown(int key);
    void Delete3Click();
    // The window's error box: "\r\n   Error: <n>     ".
    void ShowErrorCode(int number);

    // The keys go where the user looks: the Script page's editor has the focus whenever the window
    // becomes the active one; another page keeps a control of its own that had it, else its first
    // control takes it. Run by FormActivate; on an inactive window it picks the control that gets the
    // keys when the window comes up.
    void FocusShownPage();
    // The window is the application's active window.
    bool isFrontWindow() const;
    // Brings the window to the front (restored when minimised) and runs its activation handler at once:
    // activation under a window manager comes later, if at all.
    void takeFocus();

    // Whether FormClose has run (the window is on its way out).
    bool isClosed() const { return closed_; }
    // Closes the window unless its close question (or another close of it) is up: every close of a
    // script window goes through here or its close event, one at a time. False when it stays open.
    bool requestClose();
    // The window's close is under way (its question is up); another close of it is refused meanwhile.
    bool closeBusy() const;
    nv::CloseGuard* closeGuard() const { return closeGuard_; }

    // The parts of the main window the window belongs to (app/WorkbenchParts.h), through its owner;
    // null once the owner let it go (the main window is being destroyed).
    nv::MainWindowHost* windowHost() const;
    const nv::SettingsAndFolders* settingsAndFolders() const;
    nv::ScriptSlotTable* slotTable() const;
    nv::CommandEnabling* commandEnabling() const;
    nv::EditorTypingState* typingState() const;
    // The window's own slot; null once the owner let it go.
    ScriptSlot* ownSlot() const;
    nv::ScriptWindowSubsystem* owner() const { return owner_; }
    void detachFromOwner() { owner_ = nullptr; }

signals:
    void pageChanged(int page);
    // The window is closing for good (its close was not refused); emitted before it leaves its slot.
    void closing();
    // A popup menu was made (popupMenu's first call for it).
    void popupMenuMade(int popup, QMenu* menu);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the keyboard focus, as it leaves a control, stays in this window (another control of it,
    // or none while the window is still the active one) rather than going with another window.
    bool focusStaysHere() const;
    void buildForm();
    // Sizes the status bar's panels for their longest texts at the current font (and what they show).
    void fitStatusPanels();
    void buildScriptPage();
    void buildMenus();
    void bindEvents();
    // The parts' builders (ScriptWindowForm.cpp) and what the window binds on each (ScriptWindow.cpp).
    void buildInputPagePart();
    void buildQueryEditorPart();
    void buildInputFilesPart();
    void buildHtmlSourcePart();
    void buildOutputPagePart();
    void buildErrorGridPart();
    void buildPagerPanePart();
    void bindPartEvents(nv::ScriptPart part);
    void runCreateSteps(nv::ScriptPart part);
    void attachPanePopup(int popup, QWidget* pane);
    void trackMouseMoves(QWidget* within = nullptr);
    // A part's page: made when it is first shown.
    void buildWhenShown(QWidget* page, nv::ScriptPart part);
    void loadInputHistory();
    void fillInputLine();

    std::array<bool, nv::ScriptPartCount> partBuilt_{};
    std::array<std::vector<std::function<void()>>, nv::ScriptPartCount> partHooks_;
    QStringList inputHistory_;      // the input line's history as FormShow read it
    bool inputHistoryRead_ = false;
    int canResizeWidth_ = 0;        // the width FormCanResize last had
    QWidget* shownPageFocusTarget() const;

    nv::ScriptWindowSubsystem* owner_ = nullptr;
    nv::CloseGuard* closeGuard_ = nullptr;
    bool closed_ = false;
    bool shownOnce_ = false;
    QRect plannedFrame_;   // the outer place FormShow chose
    bool placing_ = false;         // the program itself is moving or sizing the window
    bool frameSettled_ = false;    // the window manager reported this window's frame
    nv::FrameWatch* frameWatch_ = nullptr;
    QPointer<nv::FrameWatch> stripWatch_;   // the strip's frame, which decides where the slots' places are
    void placeOuter(const QRect& outer);
    // The slot's place (outer), from the strip's figures as they are now.
    QRect slotPlace() const;
    // The strip was laid out anew (its frame came, or changed): a window still where it was put
    // moves to its slot's place below the strip's new edge.
    void followStrip();
public:
    // Brings the outer size to the place FormShow chose once the window's frame is known.
    void fitFrameToPlace();
};

// Shows a window created unshown, at its cascade place.
void ShowScriptWindow(TMF_Cod* window);
