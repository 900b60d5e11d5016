#pragma once
// The editing layer of one main window: the file, export, edit and search commands bound into its command
// table, and the state those commands keep for the rest of the program's run: the file dialogs' memory
// (Open, Save As, the HTML and RTF export folders), the search state with its replace options, the
// editors' search options and what the search engine remembers (failure handler, shown match, replace
// count), the reload offers pending for files changed on disk, and the recovery's "ending" mark.
//
// It receives the Workbench it serves and that workbench's command table. The composition root
// (app/ProgramAssembly.cpp) builds one for each main window, after the layers below, and destroys it
// with that main window; it connects the slot events to offerReloadIfChanged and slotClosed. A new main
// window thus starts with the state of a freshly started program.
//
// current() is the one of the live main window (null while none exists): the free accessors of the
// state (searchState(), fileDialogMemory(), ...) forward through it, so the commands, the dialogs, the
// benchmarks and the tests reach the running program's state; without one they get a scratch value
// of their own, which no program's commands see (code run without a main window may write it).
#include "editing/FileService.h"
#include "editing/Recovery.h"
#include "editing/SearchEngine.h"
#include "editing/SearchState.h"
#include "platform/LiveInstance.h"

#include <QObject>

namespace nv {

class CommandTable;
class Workbench;

class EditingSubsystem final : public QObject, public LiveInstance<EditingSubsystem> {
public:
    EditingSubsystem(Workbench& workbench, CommandTable& commands);
    ~EditingSubsystem() override;
    EditingSubsystem(const EditingSubsystem&) = delete;
    EditingSubsystem& operator=(const EditingSubsystem&) = delete;

    // ---- Reactions to the slot events.
    // A script whose file changed on disk since it was read is offered for reload as it comes up
    // (after the activation, one offer at a time).
    void offerReloadIfChanged(int slot);
    // A search across windows ends with the last script window.
    void slotClosed(int slot);

    // ---- The state of this program's run.
    FileDialogMemory dialogs;
    SearchState search;
    ReplaceState replace;
    EditorSearch engine;
    ReloadOffers reloadOffers;
    RecoveryState recovery;

private:
    Workbench& workbench_;
};

} // namespace nv
