#include "run/DebugCurrentLine.h"
#include "run/RunSubsystem.h"

#include "app/WorkbenchParts.h"
#include "editor/ScriptEditor.h"
#include "run/Breakpoints.h"
#include "run/DebugSession.h"
#include "run/RunFiles.h"
#include "run/RunService.h"
#include "run/RunSlots.h"
#include "scriptwin/ScriptWindow.h"

#include <Qsci/qsciscintilla.h>
#include <climits>

namespace nv {

QString DebuggerLocationName(const SlotRun& entry)
{
    const RunFileSet files = entry.files();
    const QString& name = entry.RunScriptName;
    if (!name.isEmpty() && name != files.tempScript)
        return name;
    return files.tempScriptName;
}

int DebuggerLocationLine(const QString& firstLine, const QString& locationName)
{
    const QString key = locationName + QLatin1Char(':');
    const qsizetype at = firstLine.indexOf(key, 0, Qt::CaseSensitive);
    if (at < 0)
        return 0;
    qsizetype i = at + key.size();
    long long value = 0;
    qsizetype digits = 0;
    for (; i < firstLine.size(); ++i) {
        const QChar ch = firstLine.at(i);
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            break;
        value = value * 10 + (ch.unicode() - '0');
        if (value > INT_MAX)
            return 0;
        ++digits;
    }
    if (digits == 0 || i >= firstLine.size())
        return 0;   // no number, or nothing after it
    return int(value);
}

int DebuggerPaneLocation(const SlotRun& entry, QsciScintilla* pane)
{
    if (!pane)
        return 0;
    // The pane holds one command's exchange; a step that was typed while another ran adds its stop
    // after the earlier one: the last location is where the debugger stands.
    const QString name = DebuggerLocationName(entry);
    for (int i = pane->lines() - 1; i >= 0; --i) {
        QString line = pane->text(i);
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.contains(ScriptEndedText()))
            return -1;   // the script ended after its last location: the debugger stands at no line
        if (const int n = DebuggerLocationLine(line, name))
            return n;
    }
    return 0;
}

QString ScriptEndedText()
{
    return QStringLiteral("Debugged program terminated.");
}

void ClearDebuggerLine(const ScriptSlot& slot)
{
    if (TMF_Cod* w = openWindow(slot); w && w->editor())
        w->editor()->clearCurrentLineHighlight();
}

void TrackDebuggerLine(RunSubsystem& run, ScriptSlot& s, int reset)
{
    SlotRun& r = run.runs().of(s);
    TMF_Cod* w = s.SlotInUse ? TMF_Cod::of(s) : nullptr;
    if (w && w->isClosed())
        w = nullptr;
    if (w && w->pagerPane() && w->editor() && w->pagerPane()->lines() > 0) {
        // n is a line of the running copy: after edits the editor shows it where the line diff puts it,
        // and not at all when the editor no longer has it.
        const int n = DebuggerPaneLocation(r, w->pagerPane());
        if (n < 0 && r.LastDebugLine != 0) {
            w->editor()->clearCurrentLineHighlight();
            r.LastDebugLine = 0;
        } else if (n > 0 && n != r.LastDebugLine) {
            const int line = EditorLineOfCopy(run, s, n);
            if (line >= 0) {
                w->editor()->moveCaret(line, 0);
                w->editor()->setCurrentLineHighlight(line);
                w->editor()->ensureLineVisible(line);
            } else {
                w->editor()->clearCurrentLineHighlight();
            }
            r.LastDebugLine = n;
        }
    }
    if (reset) {
        // The session is over: its script stands at no line any more.
        if (w && w->editor())
            w->editor()->clearCurrentLineHighlight();
        ShowErrorsOfSilentSession(run, s);
        r.LastDebugLine = 0;
        s.EditedSinceDebugStart = false;
    }
}

void RemarkDebuggerLine(RunSubsystem& run, const ScriptSlot& s)
{
    const SlotRun& r = run.runs().of(s);
    TMF_Cod* w = s.SlotInUse ? TMF_Cod::of(s) : nullptr;
    if (!w || w->isClosed() || !w->editor() || r.LastDebugLine <= 0 || r.SlotRunState != RunState::Debugging)
        return;
    const int line = EditorLineOfCopy(run, s, r.LastDebugLine);
    if (line < 0)
        w->editor()->clearCurrentLineHighlight();
    else if (w->editor()->currentLineHighlight() != line)
        w->editor()->setCurrentLineHighlight(line);
}

} // namespace nv
