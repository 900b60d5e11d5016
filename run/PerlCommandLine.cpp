/*
 * Turns a command kind and the warnings flag into Perl switch letters, and input-file rows and the
 * execution directory into the child's arguments and working folder. switchLetters is the single
 * source of the letters, so perlSwitchText, perlSwitches and perlArguments always agree on them.
 */
#include "run/PerlCommandLine.h"

#include "platform/NativePath.h"

namespace nv {

namespace {

QString switchLetters(PerlCommand command, bool warnings)
{
    switch (command) {
    case PerlCommand::Run:
        // Run without warnings is the one case with no letters; the callers turn that empty text
        // into a lone blank or an empty list.
        return warnings ? QStringLiteral("-w") : QString();
    case PerlCommand::SyntaxCheck:
        return warnings ? QStringLiteral("-cw") : QStringLiteral("-c");
    case PerlCommand::Debug:
        return warnings ? QStringLiteral("-wd") : QStringLiteral("-d");
    }
    return QString();
}

} // namespace

QString perlSwitchText(PerlCommand command, bool warnings)
{
    const QString letters = switchLetters(command, warnings);
    return letters.isEmpty() ? QStringLiteral(" ") : QLatin1Char(' ') + letters + QLatin1Char(' ');
}

QStringList perlSwitches(PerlCommand command, bool warnings)
{
    const QString letters = switchLetters(command, warnings);
    return letters.isEmpty() ? QStringList() : QStringList{letters};
}

QStringList perlArguments(PerlCommand command, bool warnings, const QString& tempScript,
                          const QStringList& inputFiles, const QStringList& lineSwitches)
{
    QStringList args = perlSwitches(command, warnings);
    args.reserve(args.size() + lineSwitches.size() + 1 + inputFiles.size());
    for (const QString& s : lineSwitches) {
        // A "#!" switch is dropped when the command's own letters already carry it. Example: Debug
        // with warnings and lineSwitches {"-w", "-T"} gives {"-wd", "-T", tempScript}.
        const bool given = (s == QLatin1String("-w") && warnings)
            || (s == QLatin1String("-c") && command == PerlCommand::SyntaxCheck);
        if (!given)
            args.append(s);
    }
    args.append(tempScript);
    args.append(inputFiles);
    return args;
}

QStringList inputFileArguments(const QList<InputFileRow>& rows)
{
    if (rows.isEmpty() || (rows.size() == 1 && rows.first().number.isEmpty()))
        return {};
    QStringList paths;
    paths.reserve(rows.size());
    for (const InputFileRow& row : rows) {
        QString path = row.folder;
        // Example: folder "/d" and name "a.txt" give "/d/a.txt"; an empty folder passes the name
        // alone.
        if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        paths.append(path + row.name);
    }
    return paths;
}

QString childWorkingFolder(const QString& executionDirectory)
{
    if (executionDirectory.isEmpty() || executionDirectory == QLatin1String("-"))
        return QString();
    return isNativeFolder(executionDirectory) ? executionDirectory : QString();
}

} // namespace nv
