#include "run/RunMonitor.h"

#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/TempFolder.h"
#include "run/RunFileCache.h"
#include "run/RunFiles.h"
#include "run/RunService.h"
#include "run/ScriptProcess.h"
#include "run/RunSlots.h"
#include "scriptwin/ScriptWindow.h"

#include <Qsci/qsciscintilla.h>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include "platform/HtmlView.h"
#include <array>

namespace nv {
namespace {

QPointer<QTimer> g_timer1;
QPointer<QTimer> g_timer2;

struct SlotFiles {
    RunFileCache out;
    RunFileCache err;
    RunFileCache pager;
};
std::array<SlotFiles, TMF_Start::SlotCount> g_files;

// The slot's window while it is open; nullptr for a closed or closing window, which is never touched.

int lineByteLength(QsciScintilla* pane, int line)
{
    const long start = pane->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = pane->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    return int(end - start);
}

// Replaces the pane's lines in one batch and keeps or moves the view by the rule.
void reloadPane(QsciScintilla* pane, const QStringList& lines, ReloadRule rule)
{
    if (!pane)
        return;
    int caretLine = 0, caretIndex = 0;
    pane->getCursorPosition(&caretLine, &caretIndex);
    const int topLine = pane->firstVisibleLine();
    const long leftOffset = pane->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);
    const int oldCount = pane->lines();

    const bool readOnly = pane->isReadOnly();
    pane->setUpdatesEnabled(false);
    if (readOnly)
        pane->setReadOnly(false);
    pane->setText(lines.join(QLatin1Char('\n')));
    if (readOnly)
        pane->setReadOnly(true);
    const int newCount = pane->lines();

    const bool restore = rule == ReloadRule::Output ? newCount == oldCount : newCount >= oldCount;
    if (restore) {
        int line = 0;
        if (caretLine < newCount)
            line = caretLine;
        const bool columnFits = caretIndex <= lineByteLength(pane, line);
        pane->setCursorPosition(line, columnFits ? caretIndex : 0);
        if (newCount > topLine)
            pane->setFirstVisibleLine(topLine);
        if (columnFits)
            pane->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, leftOffset);
    } else if (rule == ReloadRule::Output) {
        pane->setCursorPosition(newCount - 1, 0);
        pane->ensureCursorVisible();
    }
    pane->setUpdatesEnabled(true);
}

void fillErrorGrid(int slot, TMF_Cod* w, const QStringList& lines)
{
    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    s.StdErrLines = lines;
    if (!w || !w->StringGrid1)
        return;
    QTableWidget* grid = w->StringGrid1;
    const QString caption = w->windowTitle();
    const QString tempPath = tempScriptPath(slot);
    grid->setUpdatesEnabled(false);
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QString text = r < lines.size() ? RenameTempPathInLine(lines[r], caption, tempPath) : QString();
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
    grid->setUpdatesEnabled(true);
}

bool isChecked(TMF_Cod* w, const char* name)
{
    Command* c = w->item(QLatin1String(name));
    return c && c->isChecked();
}

// The next page of the multi-step form mode: the output without its header line, shown in the form
// page's browser with capture disarmed for this navigation. False when the page could not be written.
bool showMultiStepPage(int slot, TMF_Cod* w, const QStringList& outputLines)
{
    if (!isChecked(w, "TBXItem15") || !isChecked(w, "TBXItem36") || isChecked(w, "TBXItem21"))
        return true;
    w->setPage(TMF_Cod::PageStdInput);
    MF_Start->RefreshScriptState(TMF_Cod::PageStdInput, slot);
    w->BrowserPageLines = OutputPageLines(outputLines);
    if (!writeTempFile(pageFileName(slot), OutputPageBytes(w->BrowserPageLines)))
        return false;
    const QString path = pageFilePath(slot);
    if (QFileInfo::exists(path)) {
        w->CaptureArmed = false;
        if (nv::HtmlView* browser = w->formBrowser())
            browser->setUrl(QUrl::fromLocalFile(path));
    }
    return true;
}

void runningRefresh(int slot)
{
    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    SlotFiles& files = g_files[size_t(slot)];
    s.PollGuard = false;
    TMF_Cod* w = openWindow(slot);
    QStringList lines;

    switch (files.out.read(outFilePath(slot), &lines)) {
    case RunFileCache::Result::Changed:
        if (w)
            reloadPane(w->SynEdit4, lines, ReloadRule::Output);
        break;
    case RunFileCache::Result::Unchanged:
        break;
    case RunFileCache::Result::Failed:
        s.OutputPolled = false;
        ShowErrorCode(1100);
        break;
    }
    switch (files.err.read(errFilePath(slot), &lines)) {
    case RunFileCache::Result::Changed:
        fillErrorGrid(slot, openWindow(slot), lines);
        break;
    case RunFileCache::Result::Unchanged:
        break;
    case RunFileCache::Result::Failed:
        s.OutputPolled = false;
        ShowErrorCode(1101);
        break;
    }
    if (s.SlotRunState == 2) {
        switch (files.pager.read(pagerFilePath(slot), &lines)) {
        case RunFileCache::Result::Changed:
            if (TMF_Cod* win = openWindow(slot))
                reloadPane(win->SynEdit1, lines, ReloadRule::Pager);
            TrackDebuggerLine(slot, 0);
            break;
        case RunFileCache::Result::Unchanged:
            break;
        case RunFileCache::Result::Failed:
            s.OutputPolled = false;
            s.PollGuard = true;
            ShowErrorCode(1102);
            return;
        }
    }
    s.PollGuard = true;
}

void endOfRunRefresh(int slot)
{
    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    SlotFiles& files = g_files[size_t(slot)];
    s.PollGuard = false;
    if (TMF_Cod* w = openWindow(slot); w && w->BitBtn1)
        w->BitBtn1->setEnabled(false);

    QStringList lines;
    bool ok = files.out.readAlways(outFilePath(slot), &lines) == RunFileCache::Result::Changed;
    if (ok) {
        if (TMF_Cod* w = openWindow(slot)) {
            reloadPane(w->SynEdit4, lines, ReloadRule::Output);
            ok = showMultiStepPage(slot, w, lines);
        }
    }
    if (ok)
        SetOutputReadOnly(slot, false);
    s.OutputPolled = false;
    if (!ok)
        ShowErrorCode(1103);

    if (files.err.readAlways(errFilePath(slot), &lines) == RunFileCache::Result::Changed) {
        fillErrorGrid(slot, openWindow(slot), lines);
    } else {
        s.OutputPolled = false;
        ShowErrorCode(1104);
    }

    bool pagerFailed = false;
    if (s.SlotRunState == 2) {
        if (files.pager.readAlways(pagerFilePath(slot), &lines) == RunFileCache::Result::Changed) {
            if (TMF_Cod* w = openWindow(slot))
                reloadPane(w->SynEdit1, lines, ReloadRule::Pager);
            TrackDebuggerLine(slot, 1);
        } else {
            pagerFailed = true;
        }
    }
    s.ConsoleOwner = false;
    s.SlotRunState = 0;
    s.PollGuard = true;
    if (pagerFailed)
        ShowErrorCode(1105);
}

} // namespace

void createRunTimers(TMF_Start* window)
{
    if (!g_timer1) {
        g_timer1 = new QTimer(window);
        g_timer1->setObjectName(QStringLiteral("Timer1"));
        g_timer1->setInterval(500);
        QObject::connect(g_timer1, &QTimer::timeout, window, [] { Timer1Timer(); });
    }
    if (!g_timer2) {
        g_timer2 = new QTimer(window);
        g_timer2->setObjectName(QStringLiteral("Timer2"));
        g_timer2->setInterval(1000);
        QObject::connect(g_timer2, &QTimer::timeout, window, [] { Timer2Timer(); });
    }
}

QTimer* runTimer1() { return g_timer1; }
QTimer* runTimer2() { return g_timer2; }

void StartTimer1()
{
    if (g_timer1 && !g_timer1->isActive())
        g_timer1->start();
}

void StartTimer2()
{
    if (g_timer2 && !g_timer2->isActive())
        g_timer2->start();
}

void FollowRun(int slot, int runState)
{
    if (!MF_Start || slot < 0 || slot >= TMF_Start::SlotCount)
        return;
    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    s.PolledExitCode = 0;
    s.OutputPolled = true;
    s.PollGuard = true;
    s.SlotRunState = runState;
    g_files[size_t(slot)] = SlotFiles{};
    StartTimer2();
}

void Timer2Timer()
{
    if (!MF_Start)
        return;
    for (int k = 0; k < TMF_Start::SlotCount; ++k) {
        ScriptSlot& s = MF_Start->Slots[size_t(k)];
        s.PolledExitCode = uint32_t(pollExitCode(MF_Start->ChildProcessTable[size_t(k)].get()));
        if (s.PolledExitCode == ScriptSlot::StillActive && s.OutputPolled) {
            if (s.PollGuard)
                runningRefresh(k);
        } else if (s.OutputPolled && s.PollGuard) {
            endOfRunRefresh(k);
        } else if (!s.SlotInUse && s.SlotRunState != 0 && s.PolledExitCode != ScriptSlot::StillActive) {
            // A window closed after its script ended: the slot is idle, and nothing of it is touched.
            s.SlotRunState = 0;
            s.ConsoleOwner = false;
        }
    }
}

void Timer1Timer()
{
    if (!MF_Start)
        return;
    int active = -1;
    for (int k = 0; k < TMF_Start::SlotCount && active < 0; ++k)
        if (MF_Start->Slots[size_t(k)].RunListPosition == 1)
            active = k;
    if (active < 0)
        return;
    const bool alive = MF_Start->Slots[size_t(active)].RunHandlesOpen
                       && pollExitCode(MF_Start->ChildProcessTable[size_t(active)].get()) == ScriptProcess::StillActive;
    for (const char* name : {"TBXItem16", "StopReset1"})
        if (Command* c = MF_Start->Menus ? MF_Start->Menus->command(QLatin1String(name)) : nullptr)
            c->setEnabled(alive);
}

QString RenameTempPathInLine(QString line, const QString& caption, const QString& tempScriptPath)
{
    line.replace(QLatin1Char('\t'), QStringLiteral("    "));
    if (!tempScriptPath.isEmpty() && !caption.contains(tempScriptPath))
        line.replace(tempScriptPath, caption, Qt::CaseSensitive);
    return line;
}

QStringList OutputPageLines(QStringList lines)
{
    const qsizetype n = std::min<qsizetype>(6, lines.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (lines[i].startsWith(QLatin1String("Content-type:")) || lines[i].startsWith(QLatin1String("Content-Type:"))) {
            lines.removeAt(i);
            break;
        }
    }
    return lines;
}

QByteArray OutputPageBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

} // namespace nv
