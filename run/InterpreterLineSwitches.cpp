#include "run/InterpreterLineSwitches.h"

#include "app/BreakpointLine.h"

namespace nv {
namespace {

// perl's isSPACE.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f') || c == QLatin1Char('\v');
}

// perl's isWORDCHAR for the ASCII range: letters, digits and '_'.
bool isWordChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

bool isOctal(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

// Where perl starts to read the switches of the line: after the word that names perl and its blanks, just
// past the '-'; -1 when it reads none.
qsizetype switchesStart(const QString& line)
{
    qsizetype d = line.indexOf(QLatin1String("perl -"));
    if (d < 0) {
        d = line.indexOf(QLatin1String("perl"));
        if (d >= 0 && d + 4 < line.size() && line.at(d + 4) == QLatin1Char('6'))
            d = -1;   // a perl6 line is not perl's
    }
    if (d < 0)
        return -1;
    while (d < line.size() && !isSpace(line.at(d)))
        ++d;
    while (d < line.size() && (line.at(d) == QLatin1Char(' ') || line.at(d) == QLatin1Char('\t')))
        ++d;
    if (d >= line.size() || line.at(d) != QLatin1Char('-'))
        return -1;
    return d + 1;
}

} // namespace

InterpreterLineSwitches interpreterLineSwitches(const QString& line)
{
    InterpreterLineSwitches out;
    if (!isInterpreterLine(line))
        return out;
    qsizetype i = switchesStart(line);
    if (i < 0)
        return out;
    const qsizetype n = line.size();
    // The rest of the cluster up to white space, from `from`.
    const auto word = [&](qsizetype from) {
        qsizetype e = from;
        while (e < n && !isSpace(line.at(e)))
            ++e;
        return e;
    };
    while (i < n) {
        const QChar c = line.at(i);
        const QString letter = QStringLiteral("-") + c;
        switch (c.unicode()) {
        case ' ':
            // Blanks, then '-': the next cluster; anything else ends the switches (a comment, say).
            while (i < n && line.at(i) == QLatin1Char(' '))
                ++i;
            if (i < n && line.at(i) == QLatin1Char('-')) {
                ++i;
                continue;
            }
            return out;
        case '-': case '\t': case '\n': case '\r':
            return out;
        case 'w': case 'W': case 'X': case 'T': case 't': case 's': case 'a': case 'n': case 'p': case 'c':
        case 'U':
            out.switches.append(letter);
            ++i;
            continue;
        case 'v': case 'h':
            out.switches.append(letter);   // perl shows its version or usage and ends there
            return out;
        case 'u':
            out.ignored.append(letter);
            ++i;
            continue;
        case 'd': {
            qsizetype e = i + 1;
            // "-dt" tells the debugger that the script uses threads: the "t" is the debugger's, not
            // taint warnings, unless a word character follows it ("-dtw" is "-d -t -w").
            if (e < n && line.at(e) == QLatin1Char('t') && !(e + 1 < n && isWordChar(line.at(e + 1))))
                ++e;
            const bool module = e < n && (line.at(e) == QLatin1Char(':') || line.at(e) == QLatin1Char('='));
            if (module)
                e = word(e);
            else
                out.debugger = true;
            out.ignored.append(QLatin1Char('-') + line.mid(i, e - i));
            i = e;
            continue;
        }
        case '0': {
            qsizetype e = i + 1;
            while (e < n && e < i + 4 && isOctal(line.at(e)))
                ++e;
            out.switches.append(QLatin1Char('-') + line.mid(i, e - i));
            i = e;
            continue;
        }
        case 'l': {
            qsizetype e = i + 1;
            if (e < n && line.at(e).isDigit()) {
                const qsizetype most = line.at(e) == QLatin1Char('0') ? 4 : 3;
                const qsizetype from = e;
                while (e < n && e < from + most && isOctal(line.at(e)))
                    ++e;
            }
            out.switches.append(QLatin1Char('-') + line.mid(i, e - i));
            i = e;
            continue;
        }
        case 'D': {
            qsizetype e = i + 1;
            while (e < n && (line.at(e).isLetterOrNumber() || line.at(e) == QLatin1Char('_')))
                ++e;
            out.switches.append(QLatin1Char('-') + line.mid(i, e - i));
            i = e;
            continue;
        }
        case 'C': case 'F': {
            // The rest of the cluster is the switch's value (perl checks -C's letters itself).
            const qsizetype e = word(i + 1);
            out.switches.append(QLatin1Char('-') + line.mid(i, e - i));
            i = e;
            continue;
        }
        case 'i': {
            // The extension is the rest of the cluster; perl then steps over the one white-space
            // character after it and, when a '-' follows, over that too.
            const qsizetype e = word(i + 1);
            out.switches.append(QLatin1Char('-') + line.mid(i, e - i));
            i = e;
            if (i < n) {
                ++i;
                if (i < n && line.at(i) == QLatin1Char('-'))
                    ++i;
            }
            continue;
        }
        case 'I': {
            // The folder: after any white space, up to the last word before a '-' that starts a word.
            qsizetype s = i + 1;
            while (s < n && isSpace(line.at(s)))
                ++s;
            if (s >= n) {
                out.refused = letter;   // "No directory specified for -I"
                return out;
            }
            qsizetype e = s, p = s;
            do {
                e = word(p);
                p = e;
                while (p < n && isSpace(line.at(p)))
                    ++p;
            } while (p < n && line.at(p) != QLatin1Char('-'));
            out.switches.append(QStringLiteral("-I") + line.mid(s, e - s));
            i = p;
            if (i < n && line.at(i) == QLatin1Char('-'))
                ++i;
            continue;
        }
        case 'M': case 'm':
            out.refused = QLatin1Char('-') + line.mid(i, word(i) - i);   // "Too late for "-Mstrict" option"
            return out;
        default:
            out.refused = letter;   // "Can't emulate -e on #! line", "Unrecognized switch: -q"
            return out;
        }
    }
    return out;
}

InterpreterLineSwitches interpreterLineSwitches(const QStringList& editorLines)
{
    return editorLines.isEmpty() ? InterpreterLineSwitches() : interpreterLineSwitches(editorLines.first());
}

} // namespace nv
