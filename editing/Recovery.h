#pragma once
// Recovery copies of unsaved scripts. When the program is ended from outside (SIGTERM, SIGHUP, SIGINT,
// the end of the desktop session), the text of every modified script is kept in the user's data folder
// ($XDG_DATA_HOME/norvane/Recovery/), with its path, caption, encoding, line-end format and the stamp of
// its file; then the run files go and the program ends. The next start offers each copy back: Yes opens
// it as a modified script, No discards it, Cancel keeps it for a later start. A normal save or close of
// the script discards its copy. Nothing is written into the script's own file here.
#include "editing/ScriptFileIO.h"

#include <QList>
#include <QString>
#include <functional>

namespace nv {

struct RecoveryCopy {
    QString file;          // the copy's own file
    QString path;          // the script's file (or its "Untitled" name when it has none)
    QString caption;       // its window's caption
    Encoding encoding = Encoding::Utf8;
    LineEndFormat format = LineEndFormat::Unix;
    FileStamp stamp;       // its file as last read or saved (invalid: no file)
    QString text;          // the unsaved text ("\n" between lines)
};

// The folder of the copies (with a trailing '/').
QString recoveryFolder();
// The bytes of a copy's file, and the copy read back from them (nullopt-like: ok false when damaged).
QByteArray recoveryCopyBytes(const RecoveryCopy& copy);
bool parseRecoveryCopy(const QByteArray& bytes, RecoveryCopy* copy);
// Every readable copy in the folder, oldest first. Damaged files are left where they are.
QList<RecoveryCopy> readRecoveryCopies();

// Writes a copy of every modified script (each atomically). Returns how many were written.
int writeRecoveryCopies();
// Discards the copy of the slot's script, if it has one (a save or a close).
void discardRecoveryCopy(int slot);

// Offers each copy back, one question each:
// "<path> was not saved when Norvane ended.\r\nOpen the unsaved text again?\r\n(No discards it; Cancel
// keeps it for the next start.)". Stops when every slot is taken.
void OfferRecoveredScripts();

// What the recovery keeps for one program: set once the program is ending with its copies written, so
// that the windows' own ends no longer discard them.
struct RecoveryState {
    bool final = false;
};
// The running program's (EditingSubsystem::current()); a scratch value while no main window exists.
RecoveryState& recoveryState();
// Writes the copies and marks the program as ending (the program is quit without the close question).
void keepCopiesAtQuit();

// Connects, once for the process, the termination signals to EndAfterSignal (the editing subsystem's
// construction calls it; the program's quit and the session's end are connected by each subsystem).
void installRecovery();
// Test seam: what ends the program once the copies are kept and the shutdown ran (default: the signal's
// own default action). Empty restores the default.
void setRecoveryEndForTest(std::function<void(int sig)> end);
// The end after a termination signal (what the signal's arrival runs): copies, shutdown, end.
void EndAfterSignal(int sig);

} // namespace nv
