#include "settings/DebuggerChoice.h"

#include "platform/EnvModel.h"
#include "settings/LoadSettings.h"

namespace nv {

namespace {

const QString Perl5Db = QStringLiteral("PERL5DB");
const QString PerlDbOpts = QStringLiteral("PERLDB_OPTS");

} // namespace

QStringList DebuggerChoiceVariables(const QString& choice)
{
    if (choice == QLatin1String("1"))
        return {Perl5Db};
    if (choice == QLatin1String("2"))
        return {Perl5Db, PerlDbOpts};
    return {};
}

void ApplyDebuggerChoice(EnvModel& env, const QString& before, const QString& choice, const QString& outsideLoader)
{
    if (before != choice) {
        const QStringList kept = DebuggerChoiceVariables(choice);
        for (const QString& name : DebuggerChoiceVariables(before))
            if (!kept.contains(name))
                env.remove(name);
    }
    if (choice == QLatin1String("1")) {
        env.set(Perl5Db, outsideLoader);
    } else if (choice == QLatin1String("2")) {
        env.set(Perl5Db, QString::fromLatin1(Perl5DbValue));
        env.set(PerlDbOpts, QString());
    }
}

} // namespace nv
