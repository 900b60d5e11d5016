#pragma once
// The program's folders. The shipped data ("Syntax" factory files, help pages, icons, the Perl function
// page generator, the starter "Code Library") is read-only and shared by every user: the executable's
// folder when it holds "Syntax" (the build folder), else <prefix>/share/norvane beside an installed
// <prefix>/bin. Each user's writable files ("Syntax" working files, "Scripts", "Projects", "Input",
// "Code Library", generated pages) live in the program folder $XDG_DATA_HOME/norvane/.
#include <QString>
#include <QStringList>

namespace nv {

// The executable's folder with a trailing '/' (the override when set).
QString executableFolder();
// The folder of the shipped, read-only data, with a trailing '/' (the override when set).
QString sharedDataFolder();
// The user's writable program folder, with a trailing '/' (the override when set).
QString programFolder();
// Test hook: one folder that is the executable's folder, the shipped data and the program folder at
// once, as a portable copy would be ("" restores).
void setExecutableFolderOverride(const QString& folder);
// Test hook: read the shipped data from this folder, as an install elsewhere would ("" restores).
void setSharedDataFolderOverride(const QString& folder);
// True when folder holds a "Syntax" folder.
bool hasSyntaxFolder(const QString& folder);

// Copies the folder `from` into `to` (files and sub-folders, no links), leaving whatever `to` already
// holds. Copies are owner-writable whatever the permissions of the source, and each is written whole or
// not at all (a full disk leaves no empty or cut copy). `only`, when not empty, names the files of
// `from` itself that are copied (sub-folders are then skipped). Returns what was not copied, one entry
// per file or folder: its path below `to`, ": " and the reason; empty when everything was copied.
QStringList copyFolderMissing(const QString& from, const QString& to, const QStringList& only = {});

} // namespace nv
