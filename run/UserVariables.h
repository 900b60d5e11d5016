#pragma once
// The user's nine environment variables (as a rule the CGI server variables a web server would give a
// script): edited in the "Environment Variables" dialog (Perl > "&Environment Variables...",
// Environmentvariables1Click), set in the environment every child starts with (EnvModel) when the dialog
// is accepted, and stored under "\Perl\EnvVar" (Opt1K/Opt1V .. Opt9K/Opt9V, "-" for an empty text). The
// start-up sets them again from there. A variable once set is never removed while the IDE runs.
#include <QString>
#include <QStringList>
#include <array>


namespace nv {

class RunSubsystem;

// The command: shows the dialog modally; on OK sets and stores the rows (error 1090 once when a variable
// could not be set).
void EnvironmentVariablesClick(RunSubsystem& run);

// The factory rows 1..9 (name, value; "-" for an empty value), as the start-up writes them.
struct UserVariableDefault {
    const char* name;
    const char* value;
};
const std::array<UserVariableDefault, 9>& UserVariableDefaults();

// Names the IDE or the system sets itself (exact comparison).
bool IsReservedEnvVarName(const QString& name);
// A trimmed name breaks the rule when it holds a character other than 'A'..'Z' and '_' or is reserved.
// The empty name is allowed (the row is not in use).
bool BreaksEnvVarNameRule(const QString& trimmedName);
// Two of the (trimmed) names are non-empty and equal.
bool HasDuplicateEnvVarNames(const QStringList& trimmedNames);

} // namespace nv
