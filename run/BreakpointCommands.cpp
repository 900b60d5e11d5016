#include "run/BreakpointCommands.h"

#include "run/RunFiles.h"
#include "run/RunTable.h"

#include <QFile>
#include <QRegularExpression>

namespace nv {

QString DebuggerScriptFile(const SlotRun& entry)
{
    return entry.RunScriptName.isEmpty() ? entry.files().tempScript : entry.RunScriptName;
}

QByteArray DebuggerScriptFileBytes(const SlotRun& entry)
{
    if (entry.RunScriptName.isEmpty())
        return QFile::encodeName(entry.files().tempScript);
    return runningScriptNameBytes(entry.files(), entry.RunScriptFile);
}

bool NamesFileInBreakCommand(const QByteArray& file)
{
    // perl5db's pattern is \A(\S+[^:]):(\d+): an absolute path (so never "load", "postpone" or "compile")
    // without white space that does not end in a colon. Bytes of other characters are no white space to
    // it (it reads the command as bytes).
    if (!file.startsWith('/') || file.size() < 2 || file.endsWith(':'))
        return false;
    for (const char ch : file)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f)
            return false;
    return true;
}

QList<DebuggerLineCommand> BreakpointLineCommands(const QByteArray& file, const QList<int>& lines, bool set)
{
    QList<DebuggerLineCommand> commands;
    if (lines.isEmpty())
        return commands;
    if (set && NamesFileInBreakCommand(file)) {
        for (int line : lines)
            commands.append({"b " + file + ':' + QByteArray::number(line), true});
        return commands;
    }
    // "f" switches the debugger's current file (it answers with a blank line, or "Already in FILE."), and
    // "." goes back to the file and line the debugger stands at.
    commands.append({"f " + file, false});
    for (int line : lines)
        commands.append({(set ? "b " : "B ") + QByteArray::number(line), true});
    commands.append({".", false});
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

bool MayChangeBreakpoints(const QString& typed)
{
    // The command word, after the "|" or "||" that sends the reply to the pager (a longer word that only
    // begins so is none). The lines of a composed command continue its first one ("\\" at a line's end):
    // that one's word counts.
    static const QRegularExpression command(QStringLiteral("^\\s*\\|{0,2}\\s*(b|B|d|D|enable|disable)(\\s|$)"));
    return command.match(typed.section(QLatin1Char('\n'), 0, 0)).hasMatch();
}

QByteArray BreakpointQueryCommand(const QByteArray& file, int serial)
{
    // Evaluated in the script's package: lexical names only, no warning of its own, "$\"" and "$," not
    // used. "do" and not a bare block: a line that begins with "{" is the debugger's own command. The
    // answer goes to the debugger's terminal (the file it opened as its console), whichever handle it writes
    // its replies to now.
    return "do { no strict; no warnings; my $nvf = '" + perlSingleQuotedBytes(file)
        + "'; my @nvl; for my $nvn (sort { $a <=> $b } grep { /^\\d+\\z/ } keys %{\"main::_<$nvf\"}) {"
          " my $nvs = (split /\\0/, ${\"main::_<$nvf\"}{$nvn} // '')[0] // ''; $nvs =~ s/;9\\z//;"
          " push @nvl, $nvn if $nvs && (!defined &DB::_is_breakpoint_enabled || DB::_is_breakpoint_enabled($nvf, $nvn)) }"
          " if (defined $DB::console && open(my $nvt, '>', $DB::console)) { printf {$nvt} \"\\n%s-%d: %s\\n\", 'nvbreaks', "
        + QByteArray::number(serial) + ", join(' ', @nvl) } }";
}

bool BreakpointQueryAnswer(const QByteArray& shown, int serial, QList<int>* lines)
{
    const QByteArray key = "nvbreaks-" + QByteArray::number(serial) + ": ";
    qsizetype at = shown.lastIndexOf(key);
    if (at < 0)
        return false;
    at += key.size();
    const qsizetype end = shown.indexOf('\n', at);
    if (end < 0)
        return false;   // not whole yet
    QList<int> found;
    for (const QByteArray& word : shown.mid(at, end - at).trimmed().split(' ')) {
        bool ok = false;
        const int line = word.toInt(&ok);
        if (ok && line > 0)
            found.append(line);
    }
    if (lines)
        *lines = found;
    return true;
}

} // namespace nv
