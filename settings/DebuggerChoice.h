#pragma once
// The environment the debugger choice gives every child: "0" (the default, perl -d with perl5db.pl)
// sets nothing, "1" (the outside debugger) sets PERL5DB to its loader, "2" (perl5db.pl named) sets
// PERL5DB to load perl5db.pl and PERLDB_OPTS empty. A change of choice first removes what the earlier
// choice set and the new one does not, so no earlier debugger lingers in the scripts' environment.
#include <QString>
#include <QStringList>

namespace nv {

class EnvModel;

// The variables the choice sets.
QStringList DebuggerChoiceVariables(const QString& choice);

// Gives `env` the variables of `choice` after `before`. `outsideLoader` is PERL5DB's value for "1".
// With the same choice before and after, nothing is removed (a variable of the user's stays).
void ApplyDebuggerChoice(EnvModel& env, const QString& before, const QString& choice, const QString& outsideLoader);

} // namespace nv
