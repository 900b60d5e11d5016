#include "run/Breakpoints.h"
#include "run/RunSubsystem.h"

#include "platform/ErrorBox.h"
#include "app/BreakpointLine.h"
#include "app/WorkbenchParts.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/LineDiff.h"
#include "editor/ScriptEditor.h"
#include "run/BreakpointCommands.h"
#include "run/DebugConsole.h"
#include "run/DebuggerQueue.h"
#include "process/DebuggerPty.h"
#include "process/RunOutputTail.h"
#include "run/RunFiles.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "run/RunSlots.h"
#include "scriptwin/ScriptWindow.h"

namespace nv {
namespace {


void setClearItem(RunSubsystem& run, bool enabled)
{
    if (Command* item = run.commands().command(QLatin1String(nv::mainitem::ClearAllBreakpoints)))
        item->setEnabled(enabled);
}

bool mayToggle(ScriptEditor* editor)
{
    return editor && mayCarryBreakpoint(*editor, editor->caretLine());
}

// The slot's debug session runs and reads its terminal: changes to the breakpoints go to it at once.
bool sessionRuns(RunSubsystem& run, const ScriptSlot& slot)
{
    const SlotRun& r = run.runs().of(slot);
    return r.SlotRunState == RunState::Debugging && processAlive(r) && SessionTerminal(r);
}

// Toggles the caret line and tells a running session of the slot about it: at the line the running copy
// has for it, or, when the editor's line is not in the copy, a note in the pager saying so.
void toggleCaretLine(RunSubsystem& run, ScriptEditor* editor, const ScriptSlot& slot)
{
    const int line = editor->caretLine();
    editor->toggleBreakPoint(line);
    if (!sessionRuns(run, slot))
        return;
    if (RunningCopyLine(run, slot, line) == 0) {
        const bool set = editor->hasBreakPoint(line);
        AppendPagerLine(run.runs().of(slot),
                        QStringLiteral("Line %1 is not in the running script (it was edited after the debug session "
                                       "started): the breakpoint %2 from the next session on.")
                            .arg(line + 1)
                            .arg(set ? QStringLiteral("takes effect") : QStringLiteral("is removed")));
    }
    SyncSessionBreakpoints(run, slot, false);
}

} // namespace

void ToggleBreakpointClick(RunSubsystem& run)
{
    const ScriptSlot* active = ActiveScriptSlot(run);
    if (!active) {
        ShowErrorCode(1136);
        return;
    }
    run.slotTable().FocusSlotByPosition(1);
    TMF_Cod* w = openWindow(*active);
    ScriptEditor* editor = w ? w->editor() : nullptr;
    if (mayToggle(editor) && editor->isEnabled() && editor->focusPolicy() != Qt::NoFocus)
        toggleCaretLine(run, editor, *active);
    setClearItem(run, editor && editor->anyBreakPoint());
}

void GutterClick(RunSubsystem& run, TMF_Cod* window)
{
    if (!window || window->isClosed() || !window->editor())
        return;
    ScriptEditor* editor = window->editor();
    if (const ScriptSlot* slot = run.slotTable().slotAt(window->SlotIndex);
        slot && mayToggle(editor) && !(run.config().settings().debugger() == DebuggerChoice::Outside))
        toggleCaretLine(run, editor, *slot);
    setClearItem(run, editor->anyBreakPoint());
}

void ClearallBreakpointClick(RunSubsystem& run)
{
    const ScriptSlot* active = ActiveScriptSlot(run);
    if (!active) {
        ShowErrorCode(1183);
        return;
    }
    run.slotTable().FocusSlotByPosition(1);
    if (TMF_Cod* w = openWindow(*active); w && w->editor()) {
        w->editor()->clearBreakPoints();
        SyncSessionBreakpoints(run, *active, false);
    }
    setClearItem(run, false);
}

void ClearAllBreakpoints(RunSubsystem& run)
{
    for (int k = 0; k < ScriptSlotTable::SlotCount; ++k) {
        const ScriptSlot* slot = run.slotTable().slotAt(k);
        if (TMF_Cod* w = openWindow(slot); w && w->editor()) {
            w->editor()->clearBreakPoints();
            SyncSessionBreakpoints(run, *slot, false);
        }
    }
}

QList<int> BreakpointLines(const ScriptSlot& slot)
{
    TMF_Cod* w = openWindow(slot);
    return w && w->editor() ? w->editor()->breakPointLines() : QList<int>();
}

namespace {

// Queues one of the program's own commands about breakpoints for the debugger's prompt.
void queueCommand(const SlotRun& r, std::function<void()> send)
{
    r.debuggerQueue().add(DebuggerQueue::Kind::Plain, DebuggerQueue::Origin::Program, std::move(send));
}

QByteArray typedForm(const DebuggerLineCommand& command)
{
    return (command.toPager ? "|" : "") + command.text + '\n';
}

// The lines set by "f FILE" and "b N" (whose refusal names no file), for the reply reader.
void notePlainSets(SlotRun& r, const QList<DebuggerLineCommand>& commands, const QList<int>& lines)
{
    if (commands.isEmpty() || commands.first().toPager)
        return;
    for (int line : lines)
        if (!r.SessionPlainSets.contains(line))
            r.SessionPlainSets.append(line);
}

// Types the commands that set or clear these copy lines of the running script, each shown in the pager
// ("  DB> " + the command, with the line's note) before its reply.
void typeLineCommands(SlotRun& r, const QList<int>& lines, bool set, const QList<QString>& notes = {})
{
    const QList<DebuggerLineCommand> commands = BreakpointLineCommands(DebuggerScriptFileBytes(r), lines, set);
    if (set)
        notePlainSets(r, commands, lines);
    qsizetype lineIndex = 0;
    const SlotRun* target = &r;
    for (const DebuggerLineCommand& command : commands) {
        // Each at the debugger's prompt; while the script runs freely, the first stops it there.
        if (!command.toPager) {
            queueCommand(r, [target, text = command.text] {
                AppendPagerBytes(*target, "  DB> " + text);
                TypeBytesToConsole(*target, text + '\n');
            });
            continue;
        }
        queueCommand(r, [target, text = command.text, note = notes.value(lineIndex++)] { TypeAppendedBytes(*target, text, note); });
    }
}

} // namespace

QByteArrayList BreakpointCommands(const ScriptSlot& slot, const QByteArray& file)
{
    QList<int> lines;
    for (int line : BreakpointLines(slot))
        lines.append(line + 1);
    QByteArrayList commands;
    for (const DebuggerLineCommand& command : BreakpointLineCommands(file, lines, true))
        commands.append(typedForm(command));
    return commands;
}

void SendBreakpoints(RunSubsystem& run, const ScriptSlot& slot)
{
    // The terminal keeps the lines in order until the debugger reads them: no pause between them. Each
    // reply ("Line 6 of '/home/me/shop.pl' not breakable.") goes to the pager.
    SlotRun& r = run.runs().of(slot);
    r.SessionBreakLines.clear();
    r.SessionPlainSets.clear();
    r.SessionRefusedLines.clear();
    r.BreakQueryAnswered = r.BreakQueryAsked;   // an answer of an earlier session is none of this one's
    for (int line : BreakpointLines(slot))
        r.SessionBreakLines.append(line + 1);
    const QList<DebuggerLineCommand> commands = BreakpointLineCommands(DebuggerScriptFileBytes(r), r.SessionBreakLines, true);
    notePlainSets(r, commands, r.SessionBreakLines);
    const SlotRun* target = &r;
    for (const DebuggerLineCommand& command : commands)
        queueCommand(r, [target, typed = typedForm(command)] { TypeBytesToConsole(*target, typed); });
    r.SessionUnplacedMarks = 0;
}

namespace {

// For every editor line of the slot, its 0-based line in the running session's copy (-1: not there).
QList<int> editorToCopy(RunSubsystem& run, const ScriptSlot& slot)
{
    QList<int> map;
    const SlotRun* r = &run.runs().of(slot);
    TMF_Cod* w = openWindow(slot);
    ScriptEditor* editor = w ? w->editor() : nullptr;
    if (!editor)
        return map;
    QStringList lines;
    lines.reserve(editor->lineCount());
    for (int i = 0; i < editor->lineCount(); ++i)
        lines.append(editor->lineText(i));
    const QStringList& copy = r->DebugCopyLines;
    if (copy.isEmpty() || copy == lines) {
        map.reserve(lines.size());
        for (int i = 0; i < lines.size(); ++i)
            map.append(i);
        return map;
    }
    return alignLines(copy, lines);
}

QString lineList(const QList<int>& lines)
{
    QStringList numbers;
    for (int line : lines)
        numbers.append(QString::number(line + 1));
    return numbers.join(QStringLiteral(", "));
}

} // namespace

int RunningCopyLine(RunSubsystem& run, const ScriptSlot& slot, int editorLine)
{
    return editorToCopy(run, slot).value(editorLine, -1) + 1;
}

int EditorLineOfCopy(RunSubsystem& run, const ScriptSlot& slot, int copyLine)
{
    if (copyLine < 1)
        return -1;
    const QList<int> map = editorToCopy(run, slot);
    const qsizetype at = map.indexOf(copyLine - 1);
    return at < 0 ? -1 : int(at);
}

void SyncSessionBreakpoints(RunSubsystem& run, const ScriptSlot& slot, bool noteUnplaced)
{
    if (!sessionRuns(run, slot))
        return;
    SlotRun& r = run.runs().of(slot);
    const QList<int> map = editorToCopy(run, slot);
    QList<int> wanted;        // copy lines, ascending (the map keeps the order)
    QList<int> editorLineOf;  // the editor line of each wanted one
    QList<int> unplaced;      // marked editor lines the copy does not have
    for (int line : BreakpointLines(slot)) {
        const int at = map.value(line, -1);
        if (at < 0) {
            unplaced.append(line);
            continue;
        }
        wanted.append(at + 1);
        editorLineOf.append(line);
    }
    QList<int> gone;
    QList<QString> goneNotes;
    for (int copyLine : r.SessionBreakLines) {
        if (wanted.contains(copyLine))
            continue;
        // A running line the editor no longer shows (deleted, joined, split): its stop goes too.
        gone.append(copyLine);
        goneNotes.append(map.contains(copyLine - 1)
                             ? QString()
                             : QStringLiteral("   (line %1 of the running script is no longer in the editor)").arg(copyLine));
    }
    typeLineCommands(r, gone, false, goneNotes);
    QList<int> added;
    QList<QString> addedNotes;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (r.SessionBreakLines.contains(wanted[i]))
            continue;
        const int editorLine = editorLineOf[i] + 1;
        added.append(wanted[i]);
        addedNotes.append(editorLine == wanted[i] ? QString() : QStringLiteral("   (line %1 in the editor)").arg(editorLine));
    }
    typeLineCommands(r, added, true, addedNotes);
    r.SessionBreakLines = wanted;
    // A question to perl not answered yet does not see these commands: asked again after them.
    if ((!gone.isEmpty() || !added.isEmpty()) && r.BreakQueryAsked > r.BreakQueryAnswered)
        AskSessionBreakpoints(run, slot);
    // A mark that an edit left on a line the running script does not have (a joined or split line) stays
    // in the editor for the next session; the pager says so once.
    if (noteUnplaced && unplaced.size() > r.SessionUnplacedMarks)
        AppendPagerLine(r, unplaced.size() == 1
                                  ? QStringLiteral("Line %1 is not in the running script (it was edited after the debug session "
                                                   "started): its breakpoint takes effect from the next session on.")
                                        .arg(lineList(unplaced))
                                  : QStringLiteral("Lines %1 are not in the running script (they were edited after the debug "
                                                   "session started): their breakpoints take effect from the next session on.")
                                        .arg(lineList(unplaced)));
    r.SessionUnplacedMarks = int(unplaced.size());
}

QList<int> RunningBreakpointLines(RunSubsystem& run, const ScriptSlot& slot)
{
    const QList<int> map = editorToCopy(run, slot);
    QList<int> lines;
    for (int line : BreakpointLines(slot))
        if (const int at = map.value(line, -1); at >= 0)
            lines.append(at + 1);
    return lines;
}

void NoteRefusedBreakpoints(SlotRun& r, const QStringList& lines)
{
    // The replies name the file by its bytes, which the pager pane shows decoded line by line.
    const QString shownName = RunOutputTail::decodeLine(DebuggerScriptFileBytes(r));
    for (int line : RefusedBreakpointLines(lines, shownName, r.SessionPlainSets))
        if (!r.SessionRefusedLines.contains(line))
            r.SessionRefusedLines.append(line);
}

void DropRefusedBreakpoints(RunSubsystem& run, const ScriptSlot& slot, const QStringList& lines)
{
    SlotRun& r = run.runs().of(slot);
    NoteRefusedBreakpoints(r, lines);
    if (r.SessionRefusedLines.isEmpty())
        return;
    TMF_Cod* w = openWindow(slot);
    ScriptEditor* editor = w ? w->editor() : nullptr;
    // A line of the running copy that perl cannot stop at stays so for the whole session.
    for (int copyLine : std::as_const(r.SessionRefusedLines)) {
        r.SessionBreakLines.removeAll(copyLine);
        const int line = editor ? EditorLineOfCopy(run, slot, copyLine) : -1;
        if (line >= 0 && editor->hasBreakPoint(line))
            editor->setBreakPoint(line, false);
    }
    if (editor && ActiveScriptSlot(run) == &slot)
        setClearItem(run, editor->anyBreakPoint());
}

} // namespace nv

namespace nv {
namespace {

const char* const QueryAttached = "nvBreakpointQuery";

// Takes the answer to the slot's last question when the terminal shows it.
void takeQueryAnswer(RunSubsystem& run, int slotIndex)
{
    const ScriptSlot* slot = run.slotTable().slotAt(slotIndex);
    if (!slot)
        return;
    SlotRun& r = run.runs().of(*slot);
    DebuggerPty* pty = SessionTerminal(r);
    QList<int> held;
    if (r.BreakQueryAnswered >= r.BreakQueryAsked || !pty || !BreakpointQueryAnswer(pty->output(), r.BreakQueryAsked, &held))
        return;
    r.BreakQueryAnswered = r.BreakQueryAsked;
    FollowHeldBreakpoints(run, *slot, held);
}

} // namespace

void AskSessionBreakpoints(RunSubsystem& run, const ScriptSlot& slot)
{
    if (!sessionRuns(run, slot))
        return;
    SlotRun& r = run.runs().of(slot);
    DebuggerPty* pty = SessionTerminal(r);
    if (!pty->property(QueryAttached).toBool()) {
        pty->setProperty(QueryAttached, true);
        const int index = slot.index();
        QObject::connect(pty, &DebuggerPty::outputRead, pty, [&run, index] { takeQueryAnswer(run, index); });
    }
    ++r.BreakQueryAsked;
    // Typed without "|": the answer goes to the terminal, and the pager keeps the user's reply.
    const SlotRun* target = &r;
    queueCommand(r, [target, typed = BreakpointQueryCommand(DebuggerScriptFileBytes(r), r.BreakQueryAsked) + '\n'] {
        TypeBytesToConsole(*target, typed);
    });
}

void FollowHeldBreakpoints(RunSubsystem& run, const ScriptSlot& slot, const QList<int>& held)
{
    if (!sessionRuns(run, slot))
        return;
    SlotRun& r = run.runs().of(slot);
    r.SessionBreakLines = held;
    TMF_Cod* w = openWindow(slot);
    ScriptEditor* editor = w ? w->editor() : nullptr;
    if (!editor)
        return;
    const QList<int> map = editorToCopy(run, slot);
    for (qsizetype line = 0; line < map.size(); ++line) {
        if (map[line] < 0)
            continue;   // not in the running copy: its mark waits for the next session
        const bool wanted = held.contains(map[line] + 1) && mayCarryBreakpoint(*editor, int(line));
        if (editor->hasBreakPoint(int(line)) != wanted)
            editor->setBreakPoint(int(line), wanted);
    }
    if (ActiveScriptSlot(run) == &slot)
        setClearItem(run, editor->anyBreakPoint());
}

} // namespace nv
