#pragma once
// The switches of a script's "#!" line, as perl reads them from the first line of the script it runs.
//
// The run copy puts its redirecting line in place of a "#!" line 1 (run/RunFiles.h), so perl no longer
// sees the switches there; a run, a syntax check and a debug session give them to perl on its command
// line instead (run/PerlCommandLine.h), as a server that starts the script by its "#!" line does: a "-T"
// script runs tainted, "-w" warns, "-l", "-0", "-i", "-s" take effect.
//
// perl reads switches from a first line that begins (after blanks) with "#!" and holds "perl": after the
// word holding "perl -" (or else the first "perl" not followed by "6"), blanks, then a '-' and a cluster
// of switches ("-wT"); a blank followed by '-' starts the next cluster, anything else ends them.
//
// What perl refuses there it refuses here: the run copy then keeps the "#!" line (RunFiles.h), and perl
// stops at it with its own message, as it would on the script itself: "-e", "-E", "-f", "-x", "-S", "-V"
// ("Can't emulate -e on #! line"), "-M", "-m" ("Too late for ..."), "-I" without a folder and unknown
// letters. Two switches are not passed on: "-d" (also "-dt", whose "t" is the debugger's word for
// threads, and "-d:Module"), since a debug session gives perl its own "-d" and a terminal for the
// debugger, and "-u", which would end the script with a core dump. A plain "-d" or "-dt" asks for perl's
// debugger: Run/Continue then starts a debug session standing at the first statement, as perl would
// start its debugger on that line (run/RunStart.h); a "-d:Module" run goes on without the module.
#include <QString>
#include <QStringList>

namespace nv {

struct InterpreterLineSwitches {
    QStringList switches;   // for perl's command line, one argument each, in the line's order: "-w", "-T", "-l015"
    QStringList ignored;    // switches of the line that take no part: "-d", "-d:Trace", "-u"
    QString refused;        // the switch perl refuses ("-Mstrict", "-e"); empty when it refuses none
    bool debugger = false;  // a plain "-d" or "-dt": perl would run the script under its debugger
};

// The switches of the script's first line (its text without the line end); none when it is no "#!" line
// or names no perl.
InterpreterLineSwitches interpreterLineSwitches(const QString& firstLine);

// The switches of the editor's first line; none when there is no line.
InterpreterLineSwitches interpreterLineSwitches(const QStringList& editorLines);

} // namespace nv
