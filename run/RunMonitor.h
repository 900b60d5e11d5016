#pragma once
// The run monitor: the main window's Timer2 brings what a running script writes to its output, error and
// pager files back into its script window; Timer1 (500 ms) keeps the Stop commands enabled exactly while
// the active script's process lives. Both handlers can be called directly (tests drive ticks). Output and
// error files are read incrementally (only what was appended, a bounded amount per tick) into bounded
// tails; a closed window is never touched.
//
// The monitor's state (the two timers and where a tick's round starts) is one RunMonitor per main window,
// kept by the run subsystem (run/RunSubsystem.h: monitor()); the free functions below take that subsystem.
#include "app/RunAccess.h"
#include "app/ScriptSlot.h"
#include "run/RunTable.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <array>

class QTimer;
namespace nv {

class RunSubsystem;
class ScriptRun;

// How often Timer2 looks at the run files: short enough that a short run's output shows at once.
constexpr int MonitorIntervalMs = 40;

// The run monitor of one main window. Its construction makes the main window's Timer1 and Timer2
// (objects "Timer1", "Timer2", both stopped; they are the main window's children); its destruction stops
// them and ends the ticks.
class RunMonitor final : public QObject {
public:
    // The run subsystem that owns it: the slots, the command table and the debugger's line tracking.
    explicit RunMonitor(RunSubsystem& run);
    ~RunMonitor() override;

    QTimer* timer1() const { return timer1_; }
    QTimer* timer2() const { return timer2_; }
    // Switches a timer on. Both run only while a run, check or debug session of some slot is followed or
    // its process (or a process it started) lives; the tick after the last one ends stops them. Timer1
    // sets the Stop items at once, also when nothing runs (it then does not start).
    void startTimer1();
    void startTimer2();
    // A slot is followed, its process lives, or a closed slot still waits to be set idle.
    bool anyRunLive() const;
    // One pass over the ten slots (Timer2).
    void tick();
    // Stop enabling (Timer1).
    void enableStop();
    // Ticks at once when the process of the followed run ends.
    void watchProcessEnd(const ScriptRun& started);
    // A start of the slot: its first refresh comes at the next tick, whatever its last run wrote.
    void followStarted(const SlotRun& entry);
    // The slot's run was stopped (run/RunService.h TerminateScript): it is followed until its files are
    // read to their ends, and its end shows no page of a multi-step form.
    void stopped(const SlotRun& entry);
    bool wasStopped(const SlotRun& entry) const;
    // The slot the next tick reads first (0 at the start).
    int nextRoundStart() const { return firstSlot_; }
    // Why the slot's last run's output stops short ("" when it does not): its run folder was full.
    QString cutNote(const SlotRun& entry) const;
    // The run files the end of that run removed to free the folder: the output file no longer holds it.
    bool outputRemoved(const SlotRun& entry) const;
    // Looks whether the run folder is full while the slot's run writes; the first time it is, the
    // output pane ends with a line saying the output was cut and why, and so does the error grid's
    // first row. At the run's end (`ended`: it ended or was stopped), the run files of a cut run that
    // the panes do not show whole are removed, so the folder has room again.
    void checkFolderRoom(ScriptSlot& slot, bool ended);

private:
    // What the monitor keeps of a followed slot, from its start on.
    struct Followed {
        bool behind = false;       // its output file held more than was read at its last refresh
        qint64 shownAt = 0;        // when that refresh was (since_)
        QString cut;               // cutNote()
        bool outRemoved = false;   // outputRemoved()
        bool stopped = false;      // wasStopped()
    };

    // Stops both timers and sets the Stop items when no run is live.
    void stopWhenIdle();
    // A tick at the next turn of the event loop; one, however many ask for it before then.
    void tickSoon();
    Followed& followed(const SlotRun& entry);
    const Followed& followed(const SlotRun& entry) const;

    RunSubsystem& run_;
    QPointer<QTimer> timer1_;
    QPointer<QTimer> timer2_;
    int firstSlot_ = 0;   // the slot read first in a tick, turning round so that no slot waits behind others
    QElapsedTimer since_;
    qint64 startedAt_ = -1000000;   // when a slot was last started (since_)
    std::array<Followed, SlotCount> followed_ {};   // by the run entry's slot
};

// What every start of a run, syntax check or debug session does for the monitor once the run's process
// was created: its slot's PolledExitCode 0, OutputPolled and PollGuard set, SlotRunState `runState`, the
// run files forgotten so the first tick reads them, Timer2 on, the process's end watched.
void FollowRun(RunSubsystem& run, const ScriptRun& started, RunState runState);

// Reads the slot's error file whole into its error lines and shows them in its Std. Error grid (a start
// that did not run, which the monitor does not follow); `whenBlank` stands in for a file with nothing
// but blanks.
void ShowErrorFile(RunSubsystem& run, ScriptSlot& slot, const QString& whenBlank = QString());

// Tabs become four blanks; every occurrence of the temporary script's full path becomes the caption.
QString RenameTempPathInLine(QString line, const QString& caption, const QString& tempScriptPath);

// The output page: `lines` without the first of its first six lines that begins with exactly
// "Content-type:" or "Content-Type:"; `header`, when given, receives that line ("" when none).
QStringList OutputPageLines(QStringList lines, QString* header = nullptr);
// The page's bytes: every line followed by CR LF; a line found in `raw` (text -> the bytes the script
// printed) is written as those bytes, any other line as UTF-8. The charset the removed `header` line
// names is declared in the page (help/PageCharset.h), so it is shown as the response would be.
// A `scriptUrl` (PageScriptUrl) is declared as the page's base, so its relative names resolve against
// the script's location, as a server's client resolves them (help/PageBase.h).
QByteArray OutputPageBytes(const QStringList& lines, const QHash<QString, QByteArray>* raw = nullptr,
                           const QString& header = QString(), const QUrl& scriptUrl = QUrl());
// The location a page of the entry's last run is resolved against: the saved script's file. An untitled
// script has only its temporary copy, beside the page in the run folder: empty (the page's own location).
QUrl PageScriptUrl(const SlotRun& entry);
// The bytes of the output lines of the run entry's slot that were not UTF-8, by their shown text.
QHash<QString, QByteArray> OutputRawLines(const SlotRun& entry);
// What Save of the output pane can take from the slot's run (app/RunAccess.h): the bytes read of the
// output file when the pane still has the lines the monitor put there and nothing was left out.
OutputSource OutputSaveSource(RunSubsystem& run, const ScriptSlot& slot);

// The views of a text pane while it is reloaded (both refreshes): the output rule keeps caret, top line
// and left column when the line count is unchanged, else puts the caret on the last line; the pager rule
// restores the view when the line count did not shrink.
enum class ReloadRule { Output, Pager };

} // namespace nv
