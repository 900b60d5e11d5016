/*
 * Turns the stored debugger choice ("0", "1", "2") into a DebuggerChoice and into the environment
 * variables that choice sets, and finds the outside debugger's loader beside the perl interpreter.
 * outsideDebuggerLoader builds a Perl BEGIN block from the file outsideDebuggerFile finds.
 * ApplyDebuggerChoice compares DebuggerChoiceVariables of the old and new texts, removes only what
 * the new choice does not set again, then sets the new values.
 */
#include "settings/DebuggerChoice.h"

#include "platform/EnvModel.h"
#include "settings/LoadSettings.h"

#include <QFileInfo>

namespace nv {

namespace {

const QString Perl5Db = QStringLiteral("PERL5DB");
const QString PerlDbOpts = QStringLiteral("PERLDB_OPTS");

// A path inside a Perl single-quoted string: backslashes and quotes escaped, so a folder name can never
// end the string and add code of its own.
QString perlQuoted(QString text)
{
    // Backslashes go first; escaping them after the quotes would double the backslash just put
    // before each quote. Example: C:\a'b becomes C:\\a\'b.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return text;
}

} // namespace

QString outsideDebuggerFile(const QString& perlPath)
{
    const QFileInfo perl(perlPath);
    if (!perl.isFile())
        return {};
    const QString folder = perl.absolutePath();
    // The first of the two names found as a file wins.
    for (const char* name : {"PerlDB.pl", "perlDB.pl"}) {
        const QString loader = folder + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo(loader).isFile())
            return loader;
    }
    return {};
}

QString outsideDebuggerLoader(const QString& perlPath)
{
    if (const QString loader = outsideDebuggerFile(perlPath); !loader.isEmpty())
        return QStringLiteral("BEGIN { require '") + perlQuoted(loader) + QStringLiteral("' }");
    // With no loader file beside the interpreter, Perl's require looks for this name along its own
    // include path.
    return QStringLiteral("BEGIN { require 'perlDB.pl' }");
}

std::optional<DebuggerChoice> DebuggerChoiceFromText(const QString& text)
{
    if (text == QLatin1String("0"))
        return DebuggerChoice::PerlDefault;
    if (text == QLatin1String("1"))
        return DebuggerChoice::Outside;
    if (text == QLatin1String("2"))
        return DebuggerChoice::Perl5DbNamed;
    return std::nullopt;
}

DebuggerChoice DebuggerChoiceOf(const QString& text)
{
    // Any text other than "0", "1" or "2", the empty text included, counts as the default
    // debugger.
    return DebuggerChoiceFromText(text).value_or(DebuggerChoice::PerlDefault);
}

QString DebuggerChoiceText(DebuggerChoice choice)
{
    // Works only because the enum's values equal the stored digits: Outside gives "1".
    return QString::number(int(choice));
}

QStringList DebuggerChoiceVariables(const QString& choice)
{
    switch (DebuggerChoiceOf(choice)) {
    case DebuggerChoice::Outside:
        return {Perl5Db};
    case DebuggerChoice::Perl5DbNamed:
        return {Perl5Db, PerlDbOpts};
    case DebuggerChoice::PerlDefault:
        // The default debugger sets no variables, so it falls through to the empty list.
        break;
    }
    return {};
}

void ApplyDebuggerChoice(EnvModel& env, const QString& before, const QString& choice, const QString& outsideLoader)
{
    // Example: before "2" and choice "1" keep PERL5DB and remove PERLDB_OPTS. PERL5DB then takes
    // the outside loader below.
    if (before != choice) {
        const QStringList kept = DebuggerChoiceVariables(choice);
        for (const QString& name : DebuggerChoiceVariables(before))
            if (!kept.contains(name))
                env.remove(name);
    }
    // FromText, not Of: a choice text naming none of the three sets nothing here.
    const std::optional<DebuggerChoice> chosen = DebuggerChoiceFromText(choice);
    if (chosen == DebuggerChoice::Outside) {
        env.set(Perl5Db, outsideLoader);
    } else if (chosen == DebuggerChoice::Perl5DbNamed) {
        env.set(Perl5Db, QString::fromLatin1(Perl5DbValue));
        // PERLDB_OPTS is set to the empty text, not removed.
        env.set(PerlDbOpts, QString());
    }
}

} // namespace nv
