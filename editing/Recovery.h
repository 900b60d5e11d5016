#pragma once
// Recovery copies of unsaved scripts, so that no way the program ends loses more than a few seconds of
// typing. While the program runs, the text of every modified script is kept in the background a moment
// after typing pauses (editing/RecoveryKeeper.h), atomically, in the user's data folder
// ($XDG_DATA_HOME/norvane/Recovery/) or, where that cannot be written, in a fallback folder the user is
// told of (editing/RecoveryCopy.h). So a program killed outright (SIGKILL, the out-of-memory killer, a
// power cut) leaves the copies of a moment ago. When the program is ended from outside in a way it
// hears (SIGTERM, SIGHUP, SIGINT, the end of the desktop session, the loss of its display), the copies
// are brought up to date before it ends. A save, a reload or a close without saving discards the copy.
//
// The next start offers each script's newest copy back: Yes opens it as a modified script, No discards
// every copy of that script, Cancel keeps them for a later start. Copies that another running program
// holds are not offered. Nothing is written into the script's own file here.
#include "editing/RecoveryCopy.h"

#include <functional>
#include <memory>

class ScriptSlot;

namespace nv {

class EditingSubsystem;
class RecoveryKeeper;

// The pause after typing (milliseconds) before the copies are written, read at the start: a test of the
// real program sets it (a long one shows what the end itself keeps).
inline constexpr char RecoveryDelayVariable[] = "NORVANE_RECOVERY_DELAY_MS";

// Writes a copy of every modified script now and waits for it. Returns how many were written.
int writeRecoveryCopies(EditingSubsystem& editing);
// Discards the copy of the slot's script, if it has one (a save, a reload).
void discardRecoveryCopy(EditingSubsystem& editing, const ScriptSlot& slot);
// Follows the edits of the slot's new script window (the slot table's "opened" event).
void watchForRecovery(EditingSubsystem& editing, const ScriptSlot& opened);
// Writes the copies of the scripts edited since their last copy now (what the pause after typing runs).
void keepEditedScriptsNow(EditingSubsystem& editing);
// Test hook: the pause after the last edit and the longest wait of an edit for its copy (-1, -1: the
// program's own).
void setRecoveryDelaysForTest(int idleMs, int maxMs);

// Offers each script's copy back, one question each:
// "<path> was not saved when Norvane ended.\r\nOpen the unsaved text again?\r\n(No discards it; Cancel
// keeps it for the next start.)". Stops when every slot is taken.
void OfferRecoveredScripts(EditingSubsystem& editing);

// Offers back the copies a failed write into a file kept (platform/AtomicWrite.h), newest of each file,
// one question each: "<file> was not saved whole (<when>): the file holds part of the new text and part
// of the old one. The whole new text was kept in <copy>.\r\nWrite it into the file now?\r\n(No discards
// the copy; Cancel keeps it for the next start.)". Yes writes it through the one writer (a failure is
// shown and the copy kept); No discards that file's copies.
void OfferKeptSaveCopies();

// What the recovery keeps for one program.
struct RecoveryState {
    RecoveryState();
    ~RecoveryState();
    RecoveryState(const RecoveryState&) = delete;
    RecoveryState& operator=(const RecoveryState&) = delete;

    bool final = false;         // the program is ending with its copies written: windows no longer discard them
    bool displayLost = false;   // the display went away: no box can be shown
    QString owner;              // this program's name on its copies and locks
    std::unique_ptr<RecoveryKeeper> keeper;   // made at its first use
};
// Writes the copies and marks the program as ending (the program is quit without the close question).
void keepCopiesAtQuit(EditingSubsystem& editing);
// The display connection is lost and the program is about to end: the copies are written while the
// script windows are still there (no box can be shown).
void keepCopiesAtLostDisplay(EditingSubsystem& editing);

// Connects, once for the process, the termination signals to EndAfterSignal, the loss of the display
// to keepCopiesAtLostDisplay and an end through exit() to the same: these arrive for the process, and
// `live` answers the editing layer of the main window they concern (null while none exists). The
// composition root installs it as the first main window is made; the program's quit and the session's
// end are connected by each editing subsystem.
using LiveEditing = EditingSubsystem* (*)();
void installRecovery(LiveEditing live);
// Test seam: what ends the program once the copies are kept and the shutdown ran (default: the signal's
// own default action). Empty restores the default.
void setRecoveryEndForTest(std::function<void(int sig)> end);
// Test seam: how long an end waits for the copies to be written (-1: the program's own ten seconds).
void setRecoveryFinalWaitForTest(int ms);
// The end after a termination signal (what the signal's arrival runs): copies, shutdown, end.
void EndAfterSignal(EditingSubsystem* editing, int sig);

} // namespace nv
