#include "run/DebugCurrentLine.h"
#include "run/RunSubsystem.h"

#include "app/WorkbenchParts.h"
#include "editor/ScriptEditor.h"
#include "platform/TextCodec.h"
#include "process/RunOutputTail.h"
#include "run/BreakpointCommands.h"
#include "run/Breakpoints.h"
#include "run/DebugSession.h"
#include "run/DebuggerQueue.h"
#include "run/RunFiles.h"
#include "run/RunService.h"
#include "run/RunSlots.h"
#include "scriptwin/ScriptWindow.h"

#include <Qsci/qsciscintilla.h>
#include <QRegularExpression>
#include <climits>

namespace nv {

QStringList DebuggerNameSpellings(const QByteArray& nameBytes)
{
    // A pager line is decoded whole (RunOutputTail::decodeLine): as UTF-8 when all of it is, else as
    // Windows-1252, so a UTF-8 file name in a line whose source text is not UTF-8 reads differently.
    QStringList names{RunOutputTail::decodeLine(nameBytes)};
    const QString inOtherText = TextCodec::fromWindows1252(nameBytes);
    if (!names.contains(inOtherText))
        names.append(inOtherText);
    return names;
}

QStringList DebuggerLocationNames(const SlotRun& entry)
{
    const RunFileSet files = entry.files();
    const QString& name = entry.RunScriptName;
    if (name.isEmpty() || name == files.tempScript)
        return {files.tempScriptName};
    return DebuggerNameSpellings(DebuggerScriptFileBytes(entry));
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

namespace {

// One location line of the debugger: "Pkg::sub(file:N):", followed by a tab and the line's source (the
// short form) or by nothing (the long form, whose source lines follow as "N:<tab>source"); a prompt may
// stand before it on the same line.
struct DebuggerLocation {
    QString place;   // the package and sub before the parenthesis
    QString file;
    int line = 0;
    bool withSource = false;
    bool afterPrompt = false;   // a prompt stands before it: a stop of its own
};

bool parseDebuggerLocation(const QString& text, DebuggerLocation* out)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(DB<+\\d+>+\\s*)?([^(\\s]*)\\((.+?):(\\d{1,9})\\):(?:(\\t.*)|\\s*)$"));
    // The prompt comes with the terminal's underline and colour sequences.
    static const QRegularExpression sequences(QStringLiteral("\\x1b\\[[0-9;?]*[A-Za-z]"));
    QString plain = text;
    plain.remove(sequences);
    const QRegularExpressionMatch m = pattern.match(plain);
    if (!m.hasMatch())
        return false;
    out->afterPrompt = m.capturedLength(1) > 0;
    out->place = m.captured(2);
    out->file = m.captured(3);
    out->line = m.captured(4).toInt();
    out->withSource = m.capturedLength(5) > 0;
    return out->line > 0;
}

bool namesScript(const QString& file, const QStringList& locationNames)
{
    for (const QString& name : locationNames)
        if (!name.isEmpty()
            && (file == name || (file.endsWith(name) && file.at(file.size() - name.size() - 1) == QLatin1Char('/'))))
            return true;
    return false;
}

} // namespace

int DebuggerStopLine(const QStringList& lines, const QStringList& locationNames)
{
    bool stopped = false, ended = false;
    DebuggerLocation stop, previous;
    bool previousIsLocation = false;
    for (QString line : lines) {
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        DebuggerLocation here;
        if (!parseDebuggerLocation(line, &here)) {
            if (line.contains(ScriptEndedText()))
                ended = true;   // the script ended after the stops so far: it stands at no line
            previousIsLocation = false;
            continue;
        }
        // A line of the same place numbered on by one, right after one with its source, is the rest of
        // that stop's statement (or a line that takes no breakpoint after it), not a stop of its own.
        const bool continues = previousIsLocation && !here.afterPrompt && previous.withSource && here.withSource
            && here.place == previous.place && here.file == previous.file && here.line == previous.line + 1;
        if (!continues) {
            stop = here;
            stopped = true;
            ended = false;
        }
        previous = here;
        previousIsLocation = true;
    }
    if (ended)
        return DebuggerEnded;
    if (!stopped)
        return 0;
    return namesScript(stop.file, locationNames) ? stop.line : DebuggerElsewhere;
}

namespace {

QStringList paneLines(QsciScintilla* pane)
{
    QStringList lines;
    lines.reserve(pane->lines());
    for (int i = 0; i < pane->lines(); ++i)
        lines.append(pane->text(i));
    return lines;
}

} // namespace

int DebuggerPaneLocation(const SlotRun& entry, QsciScintilla* pane)
{
    if (!pane)
        return 0;
    // The pane holds one command's exchange; a step that was typed while another ran adds its stop
    // after the earlier one: the last stop is where the debugger stands.
    return DebuggerStopLine(paneLines(pane), DebuggerLocationNames(entry));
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
        const QStringList lines = paneLines(w->pagerPane());
        DropRefusedBreakpoints(run, s, lines);
        ShowErrorsBeforeEnd(r, lines);
        // n is a line of the running copy: after edits the editor shows it where the line diff puts it,
        // and not at all when the editor no longer has it. A stop after a further command of the user is
        // a new one also on the line of the last (a loop): the caret goes there again.
        const int n = DebuggerStopLine(lines, DebuggerLocationNames(r));
        DebuggerQueue& queue = r.debuggerQueue();
        // A stop the pane shows may be one the queue has not seen yet. A stop the queue sees only now came
        // after the pane was loaded: the pane may still show an earlier location (one the script passed
        // while it moved), so the line is marked at the next look, from the pane that shows this stop.
        const bool movedWhenLoaded = queue.moving();
        queue.lookNow();
        if (!reset && (movedWhenLoaded || queue.moving())) {
            // The script moves (a step or "c" went, or it is interrupted for a command): it stands at
            // no line the user may look at until it stops.
            if (r.LastDebugLine != 0 || w->editor()->currentLineHighlight() >= 0)
                w->editor()->clearCurrentLineHighlight();
            r.LastDebugLine = 0;
        } else if (n < 0 && r.LastDebugLine != 0) {
            // The script ended, or the debugger stands in another file: no line of the script is current.
            w->editor()->clearCurrentLineHighlight();
            r.LastDebugLine = 0;
        } else if (n > 0 && (n != r.LastDebugLine || r.PagerCommands != r.LastDebugCommand)) {
            const int line = EditorLineOfCopy(run, s, n);
            if (line >= 0) {
                w->editor()->moveCaret(line, 0);
                w->editor()->setCurrentLineHighlight(line);
                w->editor()->ensureLineVisible(line);
            } else {
                w->editor()->clearCurrentLineHighlight();
            }
            r.LastDebugLine = n;
            r.LastDebugCommand = r.PagerCommands;
        }
    }
    if (reset) {
        // The session is over: its script stands at no line any more.
        if (w && w->editor())
            w->editor()->clearCurrentLineHighlight();
        ShowErrorsOfSilentSession(run, s);
        r.LastDebugLine = 0;
        s.EditedSinceDebugStart = false;
        r.debuggerQueue().clear();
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
