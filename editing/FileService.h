#pragma once
// The file commands of the main window and what the application shell and the script windows use of
// them: opening scripts into the ten slots, the Reopen list with caret, top line and bookmarks, new
// scripts and the enabling of the file commands, saving in the chosen line-end format, and closing
// script windows with their save question.
//
// Paths use "/" and are made absolute and clean when they enter (file dialog, command line, hand-over,
// Reopen list); links are not resolved. Every save writes a temporary file in the target's folder and
// renames it into place; a write that fails shows the system's reason and leaves the script modified.
#include "app/LastFolders.h"

#include <QSet>
#include <QString>
#include <QStringList>

class ScriptSlot;

namespace nv {

class CommandEnabling;
class CommandTable;
class EditingSubsystem;
class MainWindowHost;
class ScriptEditor;
class ScriptSlotTable;
class SettingsAndFolders;
class SettingsStore;

// What the file dialogs remember during one run of the program (never stored). The main window's own
// dialog folders (app/LastFolders.h) come first where they are set.
struct FileDialogMemory {
    int openFilterIndex = 0;     // File > Open: the filter of its last use
    QString openFolder;          // and the folder it last showed
    int saveFilterIndex = 0;     // Save As: the filter of its last use (the first entry at the first use)
    QString saveFolder;          // the folder it last showed
    QString saveTitle;           // its title: empty but while Save All asks for one script
    QString htmlExportFolder;    // the folder of the last file chosen in the HTML export dialog
    QString rtfExportFolder;     // the same for the RTF export dialog
};

// The reload offers of files changed on disk: the slots whose offer waits for the activation to end, and
// whether a question is being asked now.
struct ReloadOffers {
    QSet<int> pending;
    bool asking = false;
};

// ---- opening (editing/OpenScript.cpp) ---------------------------------------------------------

// How OpenScriptFile finds its script: the file at a path, or Reopen entry n (1 .. 15) as the value
// 10 + n, the number the Reopen menu's items carry.
enum class OpenMode : int { Path = 2, FirstReopenEntry = 11, LastReopenEntry = 25 };
// The mode that opens Reopen entry `entry` (1 .. 15).
constexpr OpenMode ReopenEntryMode(int entry) { return OpenMode(10 + entry); }
// The Reopen entry (1 .. 15) a mode opens, 0 for a path.
constexpr int ReopenEntryOf(OpenMode mode)
{
    return mode >= OpenMode::FirstReopenEntry && mode <= OpenMode::LastReopenEntry ? int(mode) - 10 : 0;
}

// Where OpenFromSidePanel puts a file. The values are the numbers the side panel always passed.
enum class SidePanelOpen : int {
    Script = 2,          // a script into the active window
    FormInActive = 3,    // an HTML form page into the active window's form page
    FormInNew = 4,       // the same into a new window
    QueryInActive = 5,   // a query file into the active window's query editor
    QueryInNew = 6,      // the same into a new window
};

// Opens a script: by path, or as Reopen entry 1 .. 15 (a path
// that is on the Reopen list counts as that entry, so its caret and bookmarks come back). A file that is
// already open only has its window brought to the front. A missing file shows "Cannot open file\r\n" +
// path + "." (and a missing Reopen entry is taken off the list).
void OpenScriptFile(EditingSubsystem& editing, OpenMode mode, const QString& path);
// Whether OpenScriptFile of the path would find the script a window: it is open already, or a slot is
// free (false: it would say that ten scripts are open). A path it cannot open at all counts as room.
bool ScriptFindsRoom(EditingSubsystem& editing, const QString& path);
// Opens a file from the side panel by kind (editing/OpenFromSidePanel.cpp): a script into the
// active window (with no window open, as OpenScriptFile by path); 3 and 4 an HTML form page into the
// form page of the active (3) or a new (4) window; 5 and 6 a query file into the query editor of the
// active (5) or a new (6) window. With no window open, modes 3 and 5 make one first (error 1288 when
// none can be made). Other modes do nothing.
void OpenFromSidePanel(EditingSubsystem& editing, SidePanelOpen mode, const QString& path);
// "&Open in the Current Window..." of the script window's editor popup (Alt+O): the chosen script
// replaces the active window's script (error 1191 with no active script).
void OpenInCurrentWindowClick(EditingSubsystem& editing);
// File > Open... and the toolbar's Open.
void Open1Click(EditingSubsystem& editing);
// Puts bookmark k + 1 (k = 0..8) of a script's editor at a stored place; nothing for a line that does
// not exist or a position of -1, or without an editor.
void RestoreBookmark(ScriptEditor* editor, int k, int line, int column);
// The caret of a script's editor (0-based); 0 without an editor.
int CaretLineOf(const ScriptEditor* editor);
int CaretColumnOf(const ScriptEditor* editor);
// The main window's dialog folders of this run: LastOpenFolder() and LastSaveFolder() (app/LastFolders.h).

// ---- the Reopen list (editing/ReopenMenu.cpp; store rules in editing/ReopenList.h) ---------------

// The fifteen Reopen entries File1 .. File15 of "\File\ReOpen", "-" written for a missing one; an entry
// held as "-" stays "-" (a hidden item). A key that cannot be opened or a damaged store gives "-" items.
QStringList LoadReopenList(SettingsStore& store);
// Rebuilds the main window's File > Reopen (N110 .. N124) and its ReopenList from the settings store:
// item i shows entry i's path, hidden when the entry is empty; "&Reopen" is enabled when any entry is
// shown (never disabled here). Also the creation of the main window.
void LoadReopenList(SettingsAndFolders& folders, CommandEnabling& enabling);
// Puts the path at the head of the Reopen list (line and column are used only for a path not yet on
// it). The caller rebuilds the menu with LoadReopenList(folders, enabling).
void PushReopenEntry(const QString& path, int line, int column);
// Close-time writers: the caret and top line, and bookmark b (1..9; -1, -1 when not set), of the entry
// whose Reopen item shows the path. Nothing when no item shows it.
void StoreCaretInReopenList(CommandEnabling& enabling, const QString& path, int line, int topLine, int column);
void StoreBookmark(CommandEnabling& enabling, const QString& path, int bookmark, int column, int line);
// N110Click .. N124Click: item i (1..15) opens entry i.
void ReopenItemClick(EditingSubsystem& editing, int item);

// ---- files changed by other programs (editing/ExternalChanges.cpp) ---------------------------

// Before a save writes over the editor's own file: when another program changed the file since it was
// read or last saved, asks "<path> was changed by another program. Overwrite it?". False on No.
bool ConfirmOverwriteOfChangedFile(ScriptEditor* editor, const QString& path);
// When a script window is activated, EditingSubsystem::offerReloadIfChanged offers a file changed by
// another program for reload.

// ---- new scripts, command enabling and the line-end format (editing/FileCommands.cpp) --------

// File > New: the same as the toolbar's New (one shared "Untitled" counter).
void New1Click(EditingSubsystem& editing);
// Enables ("New", "Open") or disables ("Close") the file and run commands.
void EnableFileCommands(const SettingsAndFolders& folders, CommandEnabling& enabling, const QString& reason);
void DisableFileCommands(CommandEnabling& enabling, const QString& reason);
// Sets the line-end format the slot's editor saves in from File > Saving Format.
void ApplySavingFormat(CommandEnabling& enabling, const ScriptSlot& slot);
// Windows1Click, Unix1Click, Mac1Click: clicking the checked item keeps it checked; another item
// gives every open script window the new format (written at each one's next save).
void SavingFormatClick(const ScriptSlotTable& slotTable, CommandEnabling& enabling, const QString& itemName);

// ---- saving (editing/SaveScript.cpp) ---------------------------------------------------------

// Drops the trailing blanks and control characters of the caret line as one ordinary edit.
void TrimCaretLineEnd(ScriptEditor* editor);
// Writes the slot's script to path and makes path its identity (folder, caption, Run/Continue and
// Window-menu entries); clears the modified state. Returns false (after an error box with the system's
// reason) when the file could not be written; the script then stays as it was and modified.
bool SaveScript(EditingSubsystem& editing, ScriptSlot& slot, const QString& path);
// The Save As procedure: asks for a path (asking before replacing an existing file), then SaveScript
// and the Reopen list. Returns true when the script was written.
bool SaveScriptAs(EditingSubsystem& editing, ScriptSlot& slot);
// File > Save, Save As, Save All (and their toolbar buttons). Save1Click returns true when the active
// script is on disk and unmodified afterwards (written now, or nothing to write). Save All writes the
// edited scripts and asks a name for the new ones; a script nobody edited is never rewritten.
bool Save1Click(EditingSubsystem& editing);
// File > Save for one slot (what Save1Click does for the active script).
bool SaveSlot(EditingSubsystem& editing, ScriptSlot& slot);
void SaveAs1Click(EditingSubsystem& editing);
void SaveAll1Click(EditingSubsystem& editing);

// ---- closing (editing/CloseScripts.cpp) --------------------------------------------------------

// The close question of the script window of slot number `slot` (none for a number that names no slot):
// returns whether the window may close. A
// modified script asks "Save changes to " + caption + "?" (Yes, No, Cancel). Yes saves and allows the
// close only when the save wrote the script; Cancel, a cancelled Save As or a failed save refuse it.
// Every refusal clears the main window's MayClose.
bool FormCloseQuery(EditingSubsystem& editing, int slot);
// File > Close (the active script), Close All (every open script; a refusal keeps only that one) and
// Exit (closes the main window, whose close question closes every script window first).
void CloseActiveScript(ScriptSlotTable& slotTable);
void CloseAll1Click(const ScriptSlotTable& slotTable);
void Exit1Click(MainWindowHost& window);

// ---- installation ------------------------------------------------------------------------------

// Binds the File menu's and file toolbar buttons' handlers (Open, Reopen items, Save, Save As, Save
// All, Saving Format, Close, Close All, Exit) in the main window's command table. The editing
// subsystem's construction calls it.
void installFileCommands(EditingSubsystem& editing, CommandTable& menus);
// Sets the file hooks of the lower layers (app/FileAccess.h, the script window's services) to this
// editing layer; installFileCommands calls it, the editing layer's end unsets them.
void installFileAccess(EditingSubsystem& editing);
void uninstallFileAccess(EditingSubsystem& editing);

} // namespace nv
