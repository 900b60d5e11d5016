#pragma once
// The side panel as the application shell sees it. TMF_Sub here is the first, minimal version of the
// side panel window: it knows its page, caption, the shared ScriptTopBase and RestoringFromReopen, and
// opens projects only as far as checking the file. The side-panel subsystem replaces it with the real
// window (directory window, projects, code library, Perl functions, table of characters).
#include <QString>
#include <QWidget>

class TMF_Sub : public QWidget {
    Q_OBJECT
public:
    enum Page { DirectoryPage = 0, ProjectsPage = 1 };

    explicit TMF_Sub(QWidget* parent = nullptr);

    // Shows a page (PageControl1), sets the caption that names it and checks its button.
    void ShowPage(int index);
    int PageIndex() const { return pageIndex_; }

    int ScriptTopBase = 0;              // the main window keeps a copy
    bool RestoringFromReopen = false;   // set while OpenScriptFile opens a Reopen entry
    QString OpenProjectPath;            // the open ".ppr" file, "" when none

private:
    int pageIndex_ = DirectoryPage;
};

extern TMF_Sub* MF_Sub;

namespace nv {

// Loads a ".ppr" project into the side panel: a missing file reports missingError, an unreadable one
// readError (the open-project path is then empty), both through ShowErrorCode.
// (First version: checks the file and remembers its path; the project grid comes with the side panel.)
void OpenProject(const QString& path, int missingError, int readError);

} // namespace nv
