#pragma once
// What the application shell and the script windows use of the file commands, the reopen list and the
// search state. These are the shell's first versions: opening refuses politely, the reopen list is
// read, the rest does nothing; the file subsystem replaces them.
#include <QString>
#include <QStringList>

namespace nv {

class SettingsStore;

// Opens a script: mode 2 the file at path, modes 11 .. 25 the Reopen entries 1 .. 15.
// (Stand-in: an information box says that scripts cannot be opened yet.)
void OpenScriptFile(int mode, const QString& path);
// Opens a file from the side panel by kind (modes 2 .. 6). (Stand-in: as OpenScriptFile.)
void OpenFromSidePanel(int mode, const QString& path);

// The fifteen Reopen entries File1 .. File15 of "\File\ReOpen", "-" written for a missing one; an entry
// held as "-" stays "-" (a hidden item). A key that cannot be opened or a damaged store gives "-" items.
QStringList LoadReopenList(SettingsStore& store);
void StoreCaretInReopenList(const QString& path, int line, int topLine, int column);
void StoreBookmark(const QString& path, int bookmark, int column, int line);

// Ends a search across script windows.
void ResetSearchState();
// Writes the slot's script to path and updates caption, folder and save state.
void SaveScript(int slot, const QString& path);
// Enables ("New", "Open") or disables ("Close") the file and run commands.
void EnableFileCommands(const QString& reason);
void DisableFileCommands(const QString& reason);
// Sets the line-end format the slot's editor saves in from File > Saving Format.
void ApplySavingFormat(int slot);

} // namespace nv
