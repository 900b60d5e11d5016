#pragma once
// The editing layer of one main window: the file, export, edit and search commands bound into its command
// table, and the state those commands keep for the rest of the program's run: the file dialogs' memory
// (Open, Save As, the HTML and RTF export folders), the search state with its replace options, the
// editors' search options and what the search engine remembers (failure handler, shown match, replace
// count), the reload offers pending for files changed on disk, and the recovery's "ending" mark.
//
// It receives the parts of the main window it serves (app/WorkbenchParts.h: ScriptWorkParts), that
// window's command table and the script windows' subsystem (whose services it sets), and keeps them.
// Its commands are closures over it or over those parts; the free functions of the editing layer take it
// (or only the parts they use) as their first parameters, and the hooks it sets for the lower layers
// (app/FileAccess.h) capture it and are unset as it goes. The composition
// root (app/ProgramAssembly.cpp) builds one for each main window, after the layers below, and destroys
// it with that main window; it connects the slot events to offerReloadIfChanged, slotClosed and the
// recovery's watch. A new main window thus starts with the state of a freshly started program. Tests
// and benchmarks reach it through ProgramSubsystems::of(window).
#include "app/WorkbenchParts.h"
#include "editing/FileService.h"
#include "editing/Recovery.h"
#include "editing/SearchEngine.h"
#include "editing/SearchState.h"

#include <QObject>
#include <QPointer>

class TMF_Replace;
class TMF_Search;

class ScriptSlot;

namespace nv {

class CommandTable;
class ScriptWindowSubsystem;

class EditingSubsystem final : public QObject {
public:
    EditingSubsystem(const ScriptWorkParts& parts, CommandTable& commands, ScriptWindowSubsystem& scriptWindows);
    ~EditingSubsystem() override;
    EditingSubsystem(const EditingSubsystem&) = delete;
    EditingSubsystem& operator=(const EditingSubsystem&) = delete;

    // The parts of the main window it serves.
    MainWindowHost& window() const { return parts_.host; }
    SettingsAndFolders& settingsAndFolders() const { return parts_.config; }
    ScriptSlotTable& slotTable() const { return parts_.slotTable; }
    CommandEnabling& commandEnabling() const { return parts_.enabling; }
    EditorTypingState& typingState() const { return parts_.typing; }
    ScriptWindowSubsystem& scriptWindows() const { return scriptWindows_; }

    // ---- Reactions to the slot events.
    // A script whose file changed on disk since it was read is offered for reload as it comes up
    // (after the activation, one offer at a time).
    void offerReloadIfChanged(ScriptSlot& slot);
    // A search across windows ends with the last script window.
    void slotClosed(ScriptSlot& slot);

    // The Find and Replace dialogs (objects MF_Search, MF_Replace), made on first use as children of
    // the main window over this layer's search state, kept until this layer goes.
    TMF_Search& findDialog();
    TMF_Replace& replaceDialog();

    // ---- The state of this program's run.
    FileDialogMemory dialogs;
    SearchState search;
    ReplaceState replace;
    EditorSearch engine;
    ReloadOffers reloadOffers;
    RecoveryState recovery;

private:
    const ScriptWorkParts parts_;
    ScriptWindowSubsystem& scriptWindows_;
    QPointer<TMF_Search> findDialog_;
    QPointer<TMF_Replace> replaceDialog_;
};

} // namespace nv
