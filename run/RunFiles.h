#pragma once
// The run files of a script slot in the private temporary folder, and the redirecting first line.
//
// Per slot s (0..9): the temporary script "temp" + (s + 1) + ".cgi" (slot 9: "temp10.cgi"), the output
// file "Out1" + s + ".txt", the error file "Err1" + s + ".txt", the pager file "Pag1" + s + ".txt" and the
// page file "Out1" + s + ".htm". A script is never run from its own file: every start writes a copy of the
// editor's text headed by the redirecting line, a BEGIN block that names the script's saved file in $0
// and reopens standard error and standard output into the slot's error and output files.
//
// Every editor line runs: the redirecting line is followed by a "#line 1" directive, so the line numbers
// perl reports for the copy are the editor's line numbers. A "#!" line 1 is the exception: it is replaced
// by the redirecting line (it is a comment; perl would read it again from a line numbered 1, and would
// run another program named there), and the directive says "#line 2" for the editor's line 2. Its
// switches reach perl on the command line (run/InterpreterLineSwitches.h); a line whose switches perl
// refuses is kept, and perl stops at it with its own message.
//
// The directive also names the script's saved file, so __FILE__, caller, die and warn (and the debugger's
// locations) name the user's script and not the copy. perl reads the name up to the next '"' when it is
// quoted and up to the first blank when it is not, and a line break ends the directive: a name with a
// line break, or with both a '"' and a blank, cannot be given, and the copy then keeps its own name.
#include "app/WorkbenchParts.h"
#include "platform/UserTextFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nv {

// The two texts of the first line: plain run and syntax check, or debug session. They differ only in the
// placement of two blanks and have the same length.
enum class RedirectVariant { RunOrCheck, Debug };

// The slots a run can be made for: the slot table's.
constexpr int SlotCount = ScriptSlotTable::SlotCount;

// File names (no folder). The slot digit follows the fixed "1" of "Out1", "Err1", "Pag1".
QString tempScriptName(int slot);   // "temp1.cgi" .. "temp10.cgi"
QString outFileName(int slot);      // "Out10.txt" .. "Out19.txt"
QString errFileName(int slot);      // "Err10.txt" .. "Err19.txt"
QString pagerFileName(int slot);    // "Pag10.txt" .. "Pag19.txt"
QString pageFileName(int slot);     // "Out10.htm" .. "Out19.htm"

// The same names inside nv::tempFolder().
QString tempScriptPath(int slot);
QString outFilePath(int slot);
QString errFilePath(int slot);
QString pagerFilePath(int slot);
QString pageFilePath(int slot);

// The files of one run of a slot, named once from the slot: full paths inside the temporary folder, and
// the names (no folder) the temporary-folder writers take. A run (run/ScriptRun.h) holds its set; the
// writers and readers below take the set, never the slot.
struct RunFileSet {
    explicit RunFileSet(int slot);

    QString tempScript, out, err, pager, page;                  // paths
    QString tempScriptName, outName, errName, pagerName, pageName;   // names (no folder)
};

// The body of a Perl single-quoted literal that stands for `text`: '\' and '\'' are escaped with a
// backslash, everything else is kept, so a normal path stays byte-identical.
QString perlSingleQuotedBody(const QString& text);
// The same for bytes (a file name by the bytes that name it).
QByteArray perlSingleQuotedBytes(const QByteArray& bytes);

// The redirecting first line for the run's files with `folder` (ending in '/') inserted; without a line end.
// An empty `folder` means nv::tempFolder(). A non-empty `scriptFile` (the script's saved file) is
// assigned to $0 first, before any other code of the script compiles (FindBin and dirname($0) see it);
// without it $0 stays the temporary copy's path. A name holding a line break is not assigned.
QString redirectLine(const RunFileSet& files, RedirectVariant variant, const QString& folder = QString(),
                     const QString& scriptFile = QString());

// True when the editor's line 1 is a "#!" line (blanks before the "#!" allowed, as perl allows them).
bool startsWithInterpreterLine(const QStringList& editorLines);

// The file name as a "#line" directive gives it: in double quotes, or bare when it holds a '"' (and no
// blank); "" when it cannot be given (empty, a line break, a '"' together with a blank).
QString lineDirectiveName(const QString& scriptFile);
// The name perl gives the lines of the run's copy (__FILE__, the debugger's locations, its messages):
// the script's saved file when the directive can name it, else the copy's own path.
QString runningScriptName(const RunFileSet& files, const QString& scriptFile);
// The same name by the bytes perl has it in (the directive's bytes, or the copy's path as the command line
// gives it): what the debugger must be told to reach the script's lines.
QByteArray runningScriptNameBytes(const RunFileSet& files, const QString& scriptFile);

// Bytes of the temporary script: the redirecting line (file-name bytes), then "#line 1" and every editor
// line, or, when line 1 is a "#!" line (whose switches perl does not refuse), "#line 2" and the editor's
// lines 2..n; the directive names
// `scriptFile` when lineDirectiveName can give it (its bytes are the file system's). The editor's lines
// are encoded as a save writes the script (encodeUserText: its encoding, and its UTF-8 byte order mark,
// which goes first in the copy), joined by LF, with no line end after the last one (the lines of a text
// that ends with a line break end with an empty one, so the copy ends as the editor's text does). Text
// that Windows-1252 cannot hold is written as UTF-8: the start asks first (confirmRunEncoding).
QByteArray tempScriptBytes(const QString& redirect, const QStringList& editorLines,
                           const TextFileFormat& format = {}, const QString& scriptFile = QString());

// Writes the run's temporary script into the temporary folder, replacing any previous copy.
// False with a reason when it cannot be written, or when the folder holds a line break (which would move
// every line of the copy and cannot stand in a one-line literal).
bool writeTempScript(const RunFileSet& files, RedirectVariant variant, const QStringList& editorLines,
                     const TextFileFormat& format = {}, QString* error = nullptr,
                     const QString& scriptFile = QString());

// The text each pre-written file holds until the interpreter has run the first line: one line " ".
QByteArray prewrittenRunFileBytes();

// Pre-writes the run's output file and then its error file with one line " ". False with a reason.
bool prewriteOutputFiles(const RunFileSet& files, QString* error = nullptr);
// Pre-writes the run's pager file with one line " " (debug starts). False with a reason.
bool prewritePagerFile(const RunFileSet& files, QString* error = nullptr);

} // namespace nv
