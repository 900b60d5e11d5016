#pragma once
// Command lines of the Perl interpreter for a script slot: plain run, syntax check and debug session.
// The child gets an argument vector [interpreter, switches..., temporary script, input files...], never a
// command string and never a shell, so blanks and quotes in paths need no quoting.
#include <QList>
#include <QString>
#include <QStringList>

namespace nv {

enum class PerlCommand { Run, SyntaxCheck, Debug };

// The switch text as the command line of the system writes it: " -w " / " ", " -cw " / " -c ",
// " -wd " / " -d ".
QString perlSwitchText(PerlCommand command, bool warnings);
// The same switches as arguments: {"-w"} / {}, {"-cw"} / {"-c"}, {"-wd"} / {"-d"}.
QStringList perlSwitches(PerlCommand command, bool warnings);

// argv[1..]: the switches, then `lineSwitches` (those of the script's "#!" line, run/InterpreterLineSwitches.h,
// less one the switches already give), the temporary script's path, then one argument per input file, in
// list order.
QStringList perlArguments(PerlCommand command, bool warnings, const QString& tempScript,
                          const QStringList& inputFiles = {}, const QStringList& lineSwitches = {});

// A row of the input-file list: its number cell, its " File" cell (file name) and its " Path" cell
// (folder, normally with its trailing '/').
struct InputFileRow {
    QString number;
    QString name;
    QString folder;
};

// The input-file arguments of the list: empty when the list is empty (a single data row whose number cell
// is empty), else one full path (folder + name; a '/' is put between them when the folder lacks its
// trailing one) per row, first to last.
QStringList inputFileArguments(const QList<InputFileRow>& rows);

// The working folder of a child from the execution directory in effect (the caption of the execution
// directory item): the folder itself when it is neither empty nor "-" and names an existing folder;
// otherwise empty, so the child starts in the IDE's current folder.
QString childWorkingFolder(const QString& executionDirectory);

} // namespace nv
