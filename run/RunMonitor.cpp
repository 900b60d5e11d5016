#include "run/RunMonitor.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "forms/MainItems.h"
#include "forms/ScriptItems.h"
#include "process/ChildProcess.h"
#include "process/RunOutputTail.h"
#include "platform/NativePath.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/OwnFiles.h"
#include "platform/TempFolder.h"
#include "run/OutputPaneView.h"
#include "run/RunFiles.h"
#include "run/RunService.h"
#include "run/ScriptProcess.h"
#include "run/RunSlots.h"
#include "run/RunSubsystem.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/StdOutputPage.h"
#include "help/PageBase.h"
#include "help/PageCharset.h"

#include <Qsci/qsciscintilla.h>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include "help/HtmlView.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace nv {
namespace {

// Bytes read from one run file in one tick, and from all files of all slots in one tick, and the time
// after which a tick reads no further slot: a tick stays short whatever the scripts write and however
// busy the machine is; what is left is read at the next tick (the round starts one slot further each
// time, so no slot waits behind others).
constexpr qint64 ChunkBytes = 64 * 1024;
constexpr qint64 TickBytes = 256 * 1024;
constexpr qint64 TickMs = 10;
// Within a line already too long to be shown whole, the bytes cost only a look for the line's end: they
// are read in larger pieces (counted as one ordinary chunk), so the end of a line of many MB shows soon.
constexpr qint64 LongLineChunkBytes = 1024 * 1024;
// A slot whose output file holds more than was read is refreshed at most this often, with this many
// chunks at once. One such slot is served per tick, the one that waited longest: its pane repaints after
// the tick, in the same turn of the event loop, so one pane at a time keeps the turn short however many
// slots flood.
constexpr qint64 BusyRefreshMs = 120;
constexpr int BusyChunks = 2;
// The windows whose output or error rows change in one tick (each repaints after it): the other slots
// are read at the next tick, whose round begins with them.
constexpr int ShownPerTick = 2;
// At a run's end (also after Stop) what the script wrote last is read to its end in chunks of the running
// refresh's size, as many in one tick as the tick's time allows: the rest waits for the next tick, and the
// run is over only once everything is read.
constexpr qint64 EndChunkBytes = ChunkBytes;
// A tick this soon after a start (the start's own turn of the event loop, which made and showed the
// window's output page) serves no slot that writes faster than it is shown: that waits for the next tick.
constexpr qint64 AfterStartMs = 20;

// A view that changes nothing (the window is closed; the tail is still followed).
class NoTailView final : public TailView {
public:
    void clear() override {}
    void removeLines(int, int, int) override {}
    void insertFirst(const QString&, int) override {}
    void replaceFirst(const QString&) override {}
    void append(const QStringList&, int) override {}
};

int lineByteLength(QsciScintilla* pane, int line)
{
    const long start = pane->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = pane->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    return int(end - start);
}

// The pane's view around a change: kept or moved by the rule.
class PaneChange {
public:
    PaneChange(QsciScintilla* pane, ReloadRule rule) : pane_(pane), rule_(rule)
    {
        if (!pane_)
            return;
        pane_->getCursorPosition(&caretLine_, &caretIndex_);
        topLine_ = pane_->firstVisibleLine();
        leftOffset_ = pane_->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);
        oldCount_ = pane_->lines();
        readOnly_ = pane_->isReadOnly();
        wasModified_ = pane_->isModified();
        undo_ = pane_->SendScintilla(QsciScintillaBase::SCI_GETUNDOCOLLECTION) != 0;
        // No change notification per edit: each one costs the widget a pass over the whole text (its
        // accessibility offsets), which made appending to a long pane slow; one textChanged() at the end.
        eventMask_ = pane_->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
        oldLength_ = pane_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        pane_->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
        pane_->setUpdatesEnabled(false);
        // The editor keeps its own first line through the edits and sets the scroll bar to it. What the
        // bar reports back (a value clamped while lines go) would scroll the view on the way, and each
        // scroll styles what it shows: the text goes through the highlighter again at every trim.
        scrollBarSignals_ = pane_->verticalScrollBar()->blockSignals(true);
        if (readOnly_)
            pane_->setReadOnly(false);
        pane_->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    }
    ~PaneChange()
    {
        if (!pane_)
            return;
        pane_->verticalScrollBar()->blockSignals(scrollBarSignals_);
        pane_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        pane_->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, long(undo_));
        pane_->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, eventMask_);
        const bool changed = pane_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) != oldLength_
                             || pane_->lines() != oldCount_;
        // Unmodified means: only the monitor wrote there since it last filled the pane from the start of
        // the file (Save then writes the run's own bytes); an edit of the user's stays a modification.
        if (!wasModified_ || refilled_)
            pane_->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
        if (readOnly_)
            pane_->setReadOnly(true);
        const int newCount = pane_->lines();
        const bool restore = rule_ == ReloadRule::Output ? newCount == oldCount_ : newCount >= oldCount_;
        if (restore) {
            const int line = caretLine_ < newCount ? caretLine_ : 0;
            const bool columnFits = caretIndex_ <= lineByteLength(pane_, line);
            pane_->setCursorPosition(line, columnFits ? caretIndex_ : 0);
            if (newCount > topLine_)
                pane_->setFirstVisibleLine(topLine_);
            if (columnFits)
                pane_->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, leftOffset_);
        } else if (rule_ == ReloadRule::Output) {
            pane_->setCursorPosition(newCount - 1, 0);
            pane_->ensureCursorVisible();
        }
        pane_->setUpdatesEnabled(true);
        if (changed)
            emit pane_->textChanged();
    }
    PaneChange(const PaneChange&) = delete;
    PaneChange& operator=(const PaneChange&) = delete;
    // The pane was emptied and is filled anew from the start of its file.
    void refilled() { refilled_ = true; }

private:
    QsciScintilla* pane_;
    ReloadRule rule_;
    int caretLine_ = 0, caretIndex_ = 0, topLine_ = 0, oldCount_ = 0;
    long leftOffset_ = 0, eventMask_ = 0, oldLength_ = 0;
    bool readOnly_ = false, undo_ = true, wasModified_ = false, refilled_ = false, scrollBarSignals_ = false;
};

// Replaces the pane's lines in one batch and keeps or moves the view by the rule.
void reloadPane(QsciScintilla* pane, const QStringList& lines, ReloadRule rule)
{
    if (!pane)
        return;
    PaneChange change(pane, rule);
    change.refilled();
    pane->setText(lines.join(QLatin1Char('\n')));
}

void fillErrorGrid(RunSubsystem& run, const ScriptSlot& slot, TMF_Cod* w)
{
    const SlotRun& entry = run.runs().of(slot);
    // Read in place: the kept lines run to many thousands, the grid shows its first rows.
    const QStringList& errors = slot.StdErrLines;
    // A run cut by a full folder: its first row says so (the rows scroll back to it at every tick).
    const QString cut = run.monitor().cutNote(entry);
    const qsizetype before = cut.isEmpty() ? 0 : 1;
    if (!w || (before + errors.size() == 0 && !w->StringGrid1.ifBuilt()))   // a grid not made yet is empty already
        return;
    QTableWidget* grid = w->errorGrid();
    const QString caption = w->windowTitle();
    const QString tempPath = entry.files().tempScript;
    // Only the rows whose text changes are repainted (a row set to its own text is no change): a run that
    // keeps writing errors past the grid's rows costs no repaint of the grid at each tick.
    for (int r = 0; r < grid->rowCount(); ++r) {
        QString text;
        if (r < before)
            text = RenameTempPathInLine(cut, caption, tempPath);
        else if (r - before < errors.size())
            text = RenameTempPathInLine(errors.at(r - before), caption, tempPath);
        QTableWidgetItem* cell = grid->item(r, 0);
        if (!cell) {
            if (text.isEmpty())
                continue;
            cell = new QTableWidgetItem;
            grid->setItem(r, 0, cell);
        }
        cell->setText(text);
    }
    grid->scrollToTop();
}

bool isChecked(TMF_Cod* w, const char* name)
{
    Command* c = w->item(QLatin1String(name));
    return c && c->isChecked();
}

// The next page of the multi-step form mode: the output without its header line, shown in the form
// page's browser with capture disarmed for this navigation. False (and *error, what failed and why) when
// the page could not be written.
bool showMultiStepPage(RunSubsystem& run, const ScriptSlot& slot, TMF_Cod* w, QString* error)
{
    if (!isChecked(w, scriptitem::MultipleSteps) || !isChecked(w, scriptitem::QueryFromBrowser)
        || isChecked(w, scriptitem::EditForm))
        return true;
    w->setPage(TMF_Cod::PageStdInput);
    run.enabling().RefreshScriptState(TMF_Cod::PageStdInput, slot.index());
    QString header;
    w->BrowserPageLines = OutputPageLines(OutputPaneLines(w), &header);
    const SlotRun& r = run.runs().of(slot);
    const QHash<QString, QByteArray> raw = OutputRawLines(r);
    const RunFileSet files = r.files();
    QString reason;
    if (!writeTempFile(files.pageName, OutputPageBytes(w->BrowserPageLines, &raw, header, PageScriptUrl(r)), &reason)) {
        *error = cannotSaveText(files.page, reason);
        return false;
    }
    const QString path = files.page;
    if (QFileInfo::exists(path)) {
        w->CaptureArmed = false;
        if (nv::HtmlView* browser = w->formBrowser())
            browser->setUrl(fileUrl(path));
    }
    return true;
}

// What a run file that could not be read says: the file and the reader's reason.
QString outputFileError(const SlotRun& r)
{
    return cannotOpenText(r.files().out, r.runFiles().outReader.error());
}
QString errorFileError(const SlotRun& r)
{
    return cannotOpenText(r.files().err, r.runFiles().errReader.error());
}
QString pagerFileError(const SlotRun& r)
{
    return cannotOpenText(r.files().pager, r.runFiles().pager.error());
}

// Reads what was appended to the output or error file within the tick's byte budget and shows it.
// Failed when the file could not be read; `caughtUp` tells whether everything written was read.
RunFileReader::Result followFile(RunSubsystem& run, ScriptSlot& slot, bool error, qint64* budget, bool* caughtUp,
                                 qint64 chunkBytes = ChunkBytes)
{
    SlotRun& r = run.runs().of(slot);
    SlotRunFiles& files = r.runFiles();
    RunFileReader& reader = error ? files.errReader : files.outReader;
    RunOutputTail& tail = error ? files.err : files.out;
    const RunFileSet runFiles = r.files();
    const QString path = error ? runFiles.err : runFiles.out;
    tail.setSourcePath(path);
    *caughtUp = false;
    if (*budget <= 0)
        return RunFileReader::Result::Unchanged;
    if (!error) {
        // The pane no longer shows what the tail put there (someone edited it): it is filled anew.
        TMF_Cod* open = openWindow(slot);
        QsciScintilla* shown = open ? open->outputPane() : nullptr;
        if (shown && shown->lines() != std::max(1, tail.viewLines()))
            reader.forget();
    }
    RunFileReader::Chunk chunk;
    const qint64 want = tail.inLongLine() ? std::max(LongLineChunkBytes, chunkBytes) : std::min(chunkBytes, *budget);
    const RunFileReader::Result result = reader.read(path, &chunk, want, tail.maxBytes());
    if (result == RunFileReader::Result::Failed)
        return result;
    *budget -= std::min<qint64>(chunk.bytes.size(), chunkBytes);
    *caughtUp = !chunk.more;
    if (result == RunFileReader::Result::Unchanged)
        return result;

    TMF_Cod* w = openWindow(slot);
    if (error) {
        ListTailView view(&slot.StdErrLines);
        if (result == RunFileReader::Result::Replaced)
            tail.reset(view);
        tail.add(chunk.bytes, chunk.skipped, view, chunk.midLine);
        fillErrorGrid(run, slot, w);
        return result;
    }
    QsciScintilla* pane = w ? w->outputPane() : nullptr;
    PaneChange change(pane, ReloadRule::Output);
    PaneTailView paneView(pane);
    NoTailView none;
    TailView& view = pane ? static_cast<TailView&>(paneView) : none;
    if (result == RunFileReader::Result::Replaced) {
        tail.reset(view);
        change.refilled();
    }
    tail.add(chunk.bytes, chunk.skipped, view, chunk.midLine);
    return result;
}

// The pager file, read whole (its last PagerBytes) when it changed, without its NUL holes.
RunFileCache::Result refreshPager(RunSubsystem& run, const ScriptSlot& slot, bool always)
{
    QStringList lines;
    SlotRun& r = run.runs().of(slot);
    RunFileCache& cache = r.runFiles().pager;
    const QString pager = r.files().pager;
    const RunFileCache::Result result = always ? cache.readAlways(pager, &lines) : cache.read(pager, &lines);
    if (result == RunFileCache::Result::Changed)
        if (TMF_Cod* w = openWindow(slot))
            reloadPane(w->pagerPane(), lines, ReloadRule::Pager);
    return result;
}

// True when the output file holds more than was read (the script writes faster than it is shown).
// A further chunk of output is read only while the tick (timed by `tick`) is within TickMs. `changed`
// is set when anything was read (the window repaints).
bool runningRefresh(RunSubsystem& run, ScriptSlot& slot, qint64* budget, int chunks, const QElapsedTimer& tick, bool* changed)
{
    SlotRun& r = run.runs().of(slot);
    r.PollGuard = false;
    bool caughtUp = false;
    RunFileReader::Result out = RunFileReader::Result::Unchanged;
    for (int i = 0; i < chunks && !caughtUp && out != RunFileReader::Result::Failed; ++i) {
        if (i > 0 && tick.elapsed() >= TickMs)
            break;
        out = followFile(run, slot, false, budget, &caughtUp);
        *changed = *changed || out != RunFileReader::Result::Unchanged;
    }
    const bool behind = !caughtUp;
    if (out == RunFileReader::Result::Failed) {
        r.OutputPolled = false;
        ShowErrorCode(1100, outputFileError(r));
    }
    const RunFileReader::Result err = followFile(run, slot, true, budget, &caughtUp);
    *changed = *changed || err != RunFileReader::Result::Unchanged;
    if (err == RunFileReader::Result::Failed) {
        r.OutputPolled = false;
        ShowErrorCode(1101, errorFileError(r));
    }
    if (*changed)
        run.monitor().checkFolderRoom(slot, false);
    if (r.SlotRunState == RunState::Debugging) {
        switch (refreshPager(run, slot, false)) {
        case RunFileCache::Result::Changed:
            *changed = true;
            TrackDebuggerLine(run, slot, 0);
            break;
        case RunFileCache::Result::Unchanged:
            break;
        case RunFileCache::Result::Failed:
            r.OutputPolled = false;
            r.PollGuard = true;
            ShowErrorCode(1102, pagerFileError(r));
            return behind;
        }
    }
    r.PollGuard = true;
    return behind;
}

// Reads one run file on towards its end while the tick (timed by `tick`) has time: at least one chunk, so
// a short run's end shows whole in one tick (the tick serves a further end only while it has time).
// False when the file could not be read; *done once everything written was read.
bool readOnToTheEnd(RunSubsystem& run, ScriptSlot& slot, bool error, qint64* budget, const QElapsedTimer& tick, bool* done)
{
    *done = false;
    for (int i = 0; !*done; ++i) {
        if (i > 0 && tick.elapsed() >= TickMs)
            break;
        qint64 chunkBudget = EndChunkBytes;   // the tick's time, not its byte budget, bounds the end
        if (followFile(run, slot, error, &chunkBudget, done, EndChunkBytes) == RunFileReader::Result::Failed)
            return false;
        *budget -= EndChunkBytes - chunkBudget;
    }
    return true;
}

// Everything the script wrote was read: the output pane and the error lines keep exactly their last
// lines within the bounds (while output arrived they held a little more between trims).
void settleTails(RunSubsystem& run, ScriptSlot& slot)
{
    SlotRunFiles& files = run.runs().of(slot).runFiles();
    TMF_Cod* w = openWindow(slot);
    QsciScintilla* pane = w ? w->outputPane() : nullptr;
    {
        PaneChange change(pane, ReloadRule::Output);
        PaneTailView paneView(pane);
        NoTailView none;
        files.out.settle(pane ? static_cast<TailView&>(paneView) : none);
    }
    ListTailView errView(&slot.StdErrLines);
    const int errLines = files.err.viewLines();
    files.err.settle(errView);
    if (files.err.viewLines() != errLines)
        fillErrorGrid(run, slot, w);
}

// The end of a run (the script ended, or was stopped and its processes are gone): once everything the
// script wrote has been read to the end of its files (which may take more ticks after a flood), the last
// refresh and the slot back to idle.
void endOfRunRefresh(RunSubsystem& run, ScriptSlot& slot, qint64* budget, const QElapsedTimer& tick)
{
    SlotRun& r = run.runs().of(slot);
    r.PollGuard = false;
    bool outDone = false, errDone = false;
    const bool outOk = readOnToTheEnd(run, slot, false, budget, tick, &outDone);
    const bool errOk = readOnToTheEnd(run, slot, true, budget, tick, &errDone);
    if (outOk && errOk && (!outDone || !errDone)) {
        r.PollGuard = true;   // more to read at the next tick
        return;
    }
    if (TMF_Cod* w = openWindow(slot); w && w->enterButton())
        w->enterButton()->setEnabled(false);
    if (outOk && errOk) {
        settleTails(run, slot);
        run.monitor().checkFolderRoom(slot, true);
    }

    bool ok = outOk;
    QString failure = outOk ? QString() : outputFileError(r);
    // A stopped run shows no next page of a multi-step form: the script did not finish it.
    if (ok && !run.monitor().wasStopped(r))
        if (TMF_Cod* w = openWindow(slot))
            ok = showMultiStepPage(run, slot, w, &failure);
    if (ok)
        SetOutputReadOnly(slot, false);
    r.OutputPolled = false;
    if (!ok)
        ShowErrorCode(1103, failure);
    if (!errOk)
        ShowErrorCode(1104, errorFileError(r));

    bool pagerFailed = false;
    if (r.SlotRunState == RunState::Debugging) {
        if (refreshPager(run, slot, true) == RunFileCache::Result::Changed)
            TrackDebuggerLine(run, slot, 1);
        else
            pagerFailed = true;
    }
    r.ConsoleOwner = false;
    r.SlotRunState = RunState::Idle;
    r.PollGuard = true;
    if (pagerFailed)
        ShowErrorCode(1105, pagerFileError(r));
}

} // namespace

RunMonitor::RunMonitor(RunSubsystem& run)
    : run_(run)
{
    since_.start();
    QMainWindow* window = run.host().mainWindow();
    timer1_ = new QTimer(window);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(500);
    connect(timer1_, &QTimer::timeout, this, [this] { enableStop(); });
    timer2_ = new QTimer(window);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(MonitorIntervalMs);
    connect(timer2_, &QTimer::timeout, this, [this] { tick(); });
}

RunMonitor::~RunMonitor()
{
    // The timers go with the main window, which is being destroyed; they tick no more.
    for (QTimer* timer : {timer1_.data(), timer2_.data()})
        if (timer)
            timer->stop();
}

bool RunMonitor::anyRunLive() const
{
    for (const ScriptSlot& s : run_.slotTable().scriptSlots()) {
        const SlotRun& r = run_.runs().of(s);
        if (r.OutputPolled || (!s.SlotInUse && r.SlotRunState != RunState::Idle)
            || pollExitCode(r.process()) == SlotRun::StillActive)
            return true;
    }
    return false;
}

void RunMonitor::startTimer1()
{
    if (!timer1_)
        return;
    // The Stop items follow at once (a run just started, a script window came on); while something
    // runs the timer keeps them in line, and when nothing does no timer is left running.
    enableStop();
    if (anyRunLive() && !timer1_->isActive())
        timer1_->start();
}

void RunMonitor::startTimer2()
{
    if (timer2_ && !timer2_->isActive())
        timer2_->start();
}

void RunMonitor::stopWhenIdle()
{
    if (anyRunLive())
        return;
    for (QTimer* timer : {timer1_.data(), timer2_.data()})
        if (timer)
            timer->stop();
    enableStop();
}

// Ticks at once when a followed process ends (a process descriptor becomes readable), so the end of a
// short run shows without waiting for the timer.
void RunMonitor::watchProcessEnd(const ScriptRun& started)
{
    ChildProcess* process = started.process();
    if (!process || !process->isStarted() || !timer2_)
        return;
    const int fd = int(::syscall(SYS_pidfd_open, process->waitedPid(), 0));
    if (fd < 0) {
        // Ended and collected already (a look at the Stop items polls it): its end shows at once too.
        tickSoon();
        return;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, timer2_.data());
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier, fd] {
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(fd);
        tickSoon();
    });
}

void RunMonitor::tickSoon()
{
    // Timer2 itself, due at once: each tick serves every slot within its bounds, so the ends of ten
    // stopped scripts need one tick, and the ticks come one per turn of the event loop, with the paints
    // and the user's input between them (a queued call would run in the same turn as the others).
    if (timer2_ && !(timer2_->isActive() && timer2_->interval() == 0))
        timer2_->start(0);
}

RunMonitor::Followed& RunMonitor::followed(const SlotRun& entry)
{
    return followed_[size_t(entry.index())];
}

const RunMonitor::Followed& RunMonitor::followed(const SlotRun& entry) const
{
    return followed_[size_t(entry.index())];
}

QString RunMonitor::cutNote(const SlotRun& entry) const
{
    return followed(entry).cut;
}

bool RunMonitor::outputRemoved(const SlotRun& entry) const
{
    return followed(entry).outRemoved;
}

void RunMonitor::checkFolderRoom(ScriptSlot& slot, bool ended)
{
    SlotRun& r = run_.runs().of(slot);
    Followed& f = followed(r);
    QString& cut = f.cut;
    // The script writes its files itself: a write that found no room fails in it, without a word (its
    // error file is in the same folder). A full folder while its files grow, or at its end, tells.
    if (cut.isEmpty() && tempFolderFull()) {
        cut = QStringLiteral("[The output stops here: the run folder %1 is full (%2); what the script wrote after "
                             "this is lost]")
                  .arg(tempFolder(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
        SlotRunFiles& files = r.runFiles();
        TMF_Cod* w = openWindow(slot);
        QsciScintilla* pane = w ? w->outputPane() : nullptr;
        {
            PaneChange change(pane, ReloadRule::Output);
            PaneTailView paneView(pane);
            NoTailView none;
            files.out.setEndNote(cut, pane ? static_cast<TailView&>(paneView) : none);
        }
        fillErrorGrid(run_, slot, w);
    }
    if (!ended || cut.isEmpty())
        return;
    // The panes keep the end of what was read; a file they do not show whole goes, so the folder has
    // room for other programs and the next run. Save then writes what the output pane shows.
    SlotRunFiles& files = r.runFiles();
    const RunFileSet runFiles = r.files();
    TMF_Cod* w = openWindow(slot);
    // (A stopped run may have left bytes unread: the pane does not hold those either.)
    if (files.out.leftOutBytes() > 0 || files.outReader.offset() < QFileInfo(runFiles.out).size()) {
        removeFileSoon(runFiles.out);
        f.outRemoved = true;
        QsciScintilla* pane = w ? w->outputPane() : nullptr;
        PaneChange change(pane, ReloadRule::Output);
        PaneTailView paneView(pane);
        NoTailView none;
        files.out.sourceEmptied(pane ? static_cast<TailView&>(paneView) : none);
    }
    if (files.err.leftOutBytes() > 0 || files.errReader.offset() < QFileInfo(runFiles.err).size()) {
        removeFileSoon(runFiles.err);
        ListTailView errView(&slot.StdErrLines);
        files.err.sourceEmptied(errView);
        fillErrorGrid(run_, slot, w);
    }
}

void RunMonitor::stopped(const SlotRun& entry)
{
    followed(entry).stopped = true;
}

bool RunMonitor::wasStopped(const SlotRun& entry) const
{
    return followed(entry).stopped;
}

void RunMonitor::followStarted(const SlotRun& entry)
{
    followed(entry) = Followed{};
    startedAt_ = since_.elapsed();
    // The next tick comes a whole interval after the start, not in the start's own turn of the event loop.
    if (timer2_ && timer2_->isActive())
        timer2_->start();
}

void FollowRun(RunSubsystem& run, const ScriptRun& started, RunState runState)
{
    SlotRun* entry = run.runs().at(started.slot());
    if (!entry)
        return;
    SlotRun& r = *entry;
    r.PolledExitCode = 0;
    r.OutputPolled = true;
    r.PollGuard = true;
    r.SlotRunState = runState;
    r.forgetRunFiles();
    RunMonitor& monitor = run.monitor();
    monitor.followStarted(r);
    monitor.startTimer2();
    monitor.watchProcessEnd(started);   // before the Stop items' look, which may collect a quick end
    monitor.startTimer1();
}

void RunMonitor::tick()
{
    if (timer2_ && timer2_->isActive() && timer2_->interval() != MonitorIntervalMs)
        timer2_->start(MonitorIntervalMs);   // after a tick brought forward (tickSoon), the usual pace
    qint64 budget = TickBytes;
    QElapsedTimer clock;
    clock.start();
    const int first = firstSlot_;
    firstSlot_ = (firstSlot_ + 1) % ScriptSlotTable::SlotCount;
    // The flooding slot served in this tick: the one due that waited longest; none right after a start.
    const qint64 now = since_.elapsed();
    const SlotRun* busyPick = nullptr;
    if (now - startedAt_ >= AfterStartMs) {
        for (const SlotRun& r : run_.runs()) {
            const Followed& f = followed(r);
            if (f.behind && r.OutputPolled && r.PollGuard && now - f.shownAt >= BusyRefreshMs
                && (!busyPick || f.shownAt < followed(*busyPick).shownAt))
                busyPick = &r;
        }
    }
    int shown = 0;
    bool roundSet = false;
    for (int i = 0; i < ScriptSlotTable::SlotCount; ++i) {
        const int k = (first + i) % ScriptSlotTable::SlotCount;
        if (clock.elapsed() >= TickMs)
            budget = 0;
        ScriptSlot& s = *run_.slotTable().slotAt(k);
        SlotRun& r = run_.runs().of(s);
        Followed& f = followed(r);
        r.PolledExitCode = uint32_t(pollExitCode(r.process()));
        const bool running = r.PolledExitCode == SlotRun::StillActive;
        if (r.OutputPolled && r.PollGuard && shown >= ShownPerTick)
            continue;   // enough windows repaint after this tick: the next round starts here
        if (running && r.OutputPolled) {
            // A slot that writes faster than it is shown is shown every few ticks, a few chunks at a
            // time: its pane repaints a few times a second, not at every tick; one such slot per tick.
            const bool wasBehind = f.behind;
            if (r.PollGuard && (!wasBehind || &r == busyPick)) {
                bool changed = false;
                f.behind = runningRefresh(run_, s, &budget, wasBehind ? BusyChunks : 1, clock, &changed);
                if (changed) {
                    f.shownAt = now;   // (a slot that read nothing, the tick's time being up, stays first in line)
                    ++shown;
                }
            }
        } else if (r.OutputPolled && r.PollGuard) {
            if (budget < TickBytes && clock.elapsed() >= TickMs) {
                // The tick's time went to others: this end is read first at the next tick.
                if (!roundSet) {
                    firstSlot_ = k;
                    roundSet = true;
                }
                continue;
            }
            endOfRunRefresh(run_, s, &budget, clock);
            ++shown;
        } else if (!s.SlotInUse && r.SlotRunState != RunState::Idle && r.PolledExitCode != SlotRun::StillActive) {
            // A window closed after its script ended: the slot is idle, and nothing of it is touched.
            r.SlotRunState = RunState::Idle;
            r.ConsoleOwner = false;
        }
        if (shown == ShownPerTick && !roundSet) {
            firstSlot_ = (k + 1) % ScriptSlotTable::SlotCount;   // the next round begins after the last one shown
            roundSet = true;
        }
    }
    // A run that ended with more written than read is read on at the next turn of the event loop, not
    // after the timer's interval: each tick stays within its bounds, and the program is idle soon after
    // the output's end also when many runs end behind what they wrote.
    for (const SlotRun& r : run_.runs())
        if (r.OutputPolled && r.PollGuard && r.PolledExitCode != SlotRun::StillActive) {
            tickSoon();
            break;
        }
    // The last run is over and everything it wrote is shown: the timers stop until the next start.
    stopWhenIdle();
}

void RunMonitor::enableStop()
{
    const SlotRun* active = run_.runs().at(run_.slotTable().ActiveSlot());
    if (timer1_ && timer1_->isActive() && !anyRunLive())
        timer1_->stop();
    if (!active)
        return;
    ChildProcess* process = active->process();
    // A process that Stop is ending counts as ended.
    const bool alive = active->RunHandlesOpen
                       && pollExitCode(process) == ScriptProcess::StillActive && !process->isEnding();
    for (const char* name : {nv::mainitem::StopButton, nv::mainitem::Stop})
        if (Command* c = run_.commands().command(QLatin1String(name)))
            c->setEnabled(alive);
}

void ShowErrorFile(RunSubsystem& run, ScriptSlot& slot, const QString& whenBlank)
{
    QStringList lines;
    // The run file as the run made it: a link put under its name is not followed.
    if (const int fd = openOwnFile(run.runs().of(slot).files().err, O_RDONLY); fd >= 0) {
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            ::close(fd);
        QByteArray text = file.isOpen() ? file.read(ChunkBytes) : QByteArray();
        // The line ends and the line decoding of the output tail (process/RunOutputTail.h): LF, CR LF, CR;
        // each line as UTF-8 when it is, else as Windows-1252 (a message quoting a script's bytes).
        text.replace("\r\n", "\n");
        text.replace('\r', '\n');
        if (text.endsWith('\n'))
            text.chop(1);
        if (!text.isEmpty())
            for (const QByteArray& line : text.split('\n'))
                lines.append(RunOutputTail::decodeLine(line));
    }
    if (lines.join(QString()).trimmed().isEmpty())
        lines = whenBlank.isEmpty() ? QStringList() : QStringList{whenBlank};
    slot.StdErrLines = lines;
    fillErrorGrid(run, slot, openWindow(slot));
}

QString RenameTempPathInLine(QString line, const QString& caption, const QString& tempScriptPath)
{
    line.replace(QLatin1Char('\t'), QStringLiteral("    "));
    if (!tempScriptPath.isEmpty() && !caption.contains(tempScriptPath))
        line.replace(tempScriptPath, caption, Qt::CaseSensitive);
    return line;
}

QHash<QString, QByteArray> OutputRawLines(const SlotRun& entry)
{
    return entry.runFiles().out.rawLines();
}

OutputSource OutputSaveSource(RunSubsystem& run, const ScriptSlot& slot)
{
    OutputSource source;
    SlotRun& r = run.runs().of(slot);
    SlotRunFiles& files = r.runFiles();
    source.unfinished = files.out.unfinishedLastLine();
    TMF_Cod* w = openWindow(slot);
    QsciScintilla* pane = w ? w->outputPane() : nullptr;
    const qint64 size = files.outReader.offset();
    source.leftOutBytes = files.out.leftOutBytes();
    if (!pane || size <= 0 || pane->lines() != std::max(1, files.out.viewLines()) || run.monitor().outputRemoved(r))
        return source;   // (a removed output file: the pane's lines are what is left of it)
    if (source.leftOutBytes > 0) {
        // The pane holds only the end: the whole output is read from the run file while it is saved.
        source.exact = true;
        source.wholeFile = r.files().out;
        source.wholeSize = size;
        return source;
    }
    const int fd = ::open(QFile::encodeName(r.files().out).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return source;
    QByteArray bytes(size, '\0');
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(size - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got != size)
        return source;   // the file is not what was read any more: the pane's text counts
    source.exact = true;
    source.bytes = std::move(bytes);
    return source;
}

QStringList OutputPageLines(QStringList lines, QString* header)
{
    if (header)
        header->clear();
    const qsizetype n = std::min<qsizetype>(6, lines.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (lines[i].startsWith(QLatin1String("Content-type:")) || lines[i].startsWith(QLatin1String("Content-Type:"))) {
            if (header)
                *header = lines[i];
            lines.removeAt(i);
            break;
        }
    }
    return lines;
}

QUrl PageScriptUrl(const SlotRun& entry)
{
    return entry.RunScriptFile.isEmpty() ? QUrl() : fileUrl(entry.RunScriptFile);
}

QByteArray OutputPageBytes(const QStringList& lines, const QHash<QString, QByteArray>* raw, const QString& header,
                           const QUrl& scriptUrl)
{
    QByteArray out;
    for (const QString& line : lines) {
        const auto kept = raw ? raw->constFind(line) : QHash<QString, QByteArray>::const_iterator();
        out += raw && kept != raw->cend() ? *kept : line.toUtf8();
        out += "\r\n";
    }
    return withDeclaredCharset(withDocumentBase(out, scriptUrl), charsetOfContentType(header));
}

} // namespace nv
