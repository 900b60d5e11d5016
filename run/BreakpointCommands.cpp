#include "run/BreakpointCommands.h"

#include "run/RunFiles.h"
#include "run/RunTable.h"

#include <QRegularExpression>

namespace nv {

QString DebuggerScriptFile(const SlotRun& entry)
{
    return entry.RunScriptName.isEmpty() ? entry.files().tempScript : entry.RunScriptName;
}

bool NamesFileInBreakCommand(const QString& file)
{
    // perl5db's pattern is \A(\S+[^:]):(\d+): an absolute path (so never "load", "postpone" or "compile")
    // without white space that does not end in a colon.
    if (!file.startsWith(QLatin1Char('/')) || file.size() < 2 || file.endsWith(QLatin1Char(':')))
        return false;
    for (const QChar ch : file)
        if (ch.isSpace() || ch.unicode() < 0x20 || ch == QChar(0x7f))
            return false;
    return true;
}

QList<DebuggerLineCommand> BreakpointLineCommands(const QString& file, const QList<int>& lines, bool set)
{
    QList<DebuggerLineCommand> commands;
    if (lines.isEmpty())
        return commands;
    if (set && NamesFileInBreakCommand(file)) {
        for (int line : lines)
            commands.append({QStringLiteral("b %1:%2").arg(file).arg(line), true});
        return commands;
    }
    // "f" switches the debugger's current file (it answers with a blank line, or "Already in FILE."), and
    // "." goes back to the file and line the debugger stands at.
    commands.append({QStringLiteral("f ") + file, false});
    for (int line : lines)
        commands.append({QStringLiteral("%1 %2").arg(set ? QLatin1Char('b') : QLatin1Char('B')).arg(line), true});
    commands.append({QStringLiteral("."), false});
    return commands;
}

QList<int> RefusedBreakpointLines(const QStringList& lines, const QString& file, const QList<int>& plainSets)
{
    // A reply may follow a prompt on the same line (once the debugger writes its prompts to the pager).
    static const QRegularExpression named(QStringLiteral("Line (\\d{1,9}) of '(.*)' not breakable\\.$"));
    static const QRegularExpression plain(QStringLiteral("Line (\\d{1,9}) not breakable\\.$"));
    QList<int> refused;
    for (QString text : lines) {
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (!text.contains(QLatin1String(" not breakable.")))
            continue;
        int line = 0;
        if (const QRegularExpressionMatch m = named.match(text); m.hasMatch()) {
            if (m.captured(2) == file)
                line = m.captured(1).toInt();
        } else if (const QRegularExpressionMatch p = plain.match(text); p.hasMatch()) {
            if (plainSets.contains(p.captured(1).toInt()))
                line = p.captured(1).toInt();
        }
        if (line > 0 && !refused.contains(line))
            refused.append(line);
    }
    return refused;
}

} // namespace nv
