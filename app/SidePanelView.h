#pragma once
// What the main window, the script windows' placement and the opening of scripts need of the side
// panel, seen from below it. The side panel implements SidePanelView. The program's entry owns the panel
// (it is made after the main window and outlives it); each main window reaches it through the hooks its
// side-panel subsystem sets on it (TMF_Start::setSidePanelHooks), and every caller copes with none.
#include <QString>
#include <functional>

class QWidget;

namespace nv {

class Command;

class SidePanelView {
public:
    // The panel's page indexes. TabSheet4 (index 3) is empty and never selected.
    enum Page { DirectoryPage = 0, ProjectsPage = 1, CodeLibraryPage = 2, EmptyPage = 3, PerlFunctionsPage = 4,
                CharactersPage = 5 };

    virtual ~SidePanelView() = default;

    // The panel's own top-level window.
    virtual QWidget* panelWidget() = 0;
    // One of the panel's toolbar items by name, nullptr when it has none of that name.
    virtual Command* panelCommand(const QString& name) const = 0;
    // Selects a page (an index without a button does nothing).
    virtual void SelectPanelPage(int page) = 0;
    // Places the panel at left 1 and `top` below the screen's top edge.
    virtual void PlaceBelowStrip(int top) = 0;
    // Plain or high-colour toolbar pictures.
    virtual void SetHighColourImages(bool on) = 0;
    // The panel's status line.
    virtual QString StatusText() const = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // Loads a ".ppr" project into the Projects page (errors through the panel's error box).
    virtual void OpenProject(const QString& path, int missingError, int readError) = 0;

    // Window-layout state of the shell, kept here.
    int ScriptTopBase = 0;              // the main window keeps a copy
    bool RestoringFromReopen = false;   // set while a Reopen entry opens
};

// What a main window asks of the side panel. Both are set together by the main window's side-panel
// subsystem; a main window without one has neither.
struct SidePanelHooks {
    std::function<SidePanelView*()> current;   // the side panel serving the main window, nullptr when none
    // Loads a project into the side panel; without one only the file checks and their error numbers.
    std::function<void(const QString& path, int missingError, int readError)> openProject;
};

} // namespace nv
