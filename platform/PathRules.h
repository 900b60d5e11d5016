#pragma once
// Path rules of the file commands. Paths use "/"; a backslash is an ordinary file-name character.
// Every path that enters the program (a file dialog, the command line, a hand-over, the Reopen list) is
// made absolute and clean once, so that one file has one spelling and exact comparisons find it.
#include <QString>

namespace nv {

// Absolute and clean: a relative path is taken from base (the current folder when base is empty),
// "." segments, repeated "/" and a trailing "/" go, ".." takes away the segment before it. Symbolic
// links are not resolved (a ".." after a link name removes the name, as a shell's "cd -L" would).
// The empty path stays empty.
QString cleanAbsolutePath(const QString& path, const QString& base = {});

// The text after the last "/" (the whole path when it has none). A window shows it as its caption.
QString FileNameOfPath(const QString& path);

// The folder of a path: the text before its last "/", or "/" for a file in the root folder; "" when
// the path has no "/". Used for the execution directory of a script and the dialogs' last folders.
QString FolderOfPath(const QString& path);

// The filter of the Open and Save As dialogs, in the dialogs' order; the file dialog's filter index
// (0-based, as the Prompts seam returns it) selects one of these.
enum class ScriptFilter { PerlFiles = 0, Cgi = 1, Pl = 2, Pm = 3, AllFiles = 4 };
QString scriptDialogFilter();

// The extension rule of Save As: a file name that holds a "." is used as it is; otherwise ".pl" is
// added for the "PL" filter, ".pm" for the "PM" filter and ".cgi" for every other filter index. Only the
// file name counts: a "." in a folder name adds nothing and prevents nothing.
QString withScriptExtension(const QString& path, int filterIndex);

} // namespace nv
