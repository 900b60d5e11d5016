#pragma once
// The environment the debugger choice gives every child: "0" (the default, perl -d with perl5db.pl)
// sets nothing, "1" (the outside debugger) sets PERL5DB to its loader, "2" (perl5db.pl named) sets
// PERL5DB to load perl5db.pl and PERLDB_OPTS empty. A change of choice first removes what the earlier
// choice set and the new one does not, so no earlier debugger lingers in the scripts' environment.
#include <QString>
#include <QStringList>
#include <optional>

namespace nv {

class EnvModel;

// The three debuggers, with the values the store holds as text ("0", "1", "2").
enum class DebuggerChoice : int {
    PerlDefault = 0,    // perl -d with the perl5db.pl perl finds itself
    Outside = 1,        // the outside debugger, loaded through PERL5DB
    Perl5DbNamed = 2,   // perl5db.pl named through PERL5DB, with PERLDB_OPTS empty
};

// The choice a stored text names; nothing for a text that is none of "0", "1", "2".
std::optional<DebuggerChoice> DebuggerChoiceFromText(const QString& text);
// The choice a stored text names, the default debugger for any other text.
DebuggerChoice DebuggerChoiceOf(const QString& text);
// The text the store holds for `choice`.
QString DebuggerChoiceText(DebuggerChoice choice);

// The debugger choice as the settings in memory hold it (IdeSettings::Debugger): always one of the
// three choices. It is made from the stored text (a text that names no choice is the default debugger)
// and written back as that text; it compares with the stored text, so "the choice the store names" reads
// the same wherever it is asked.
class DebuggerSetting {
public:
    constexpr DebuggerSetting(DebuggerChoice choice = DebuggerChoice::PerlDefault) : choice_(choice) {}
    DebuggerSetting(const QString& storedText) : choice_(DebuggerChoiceOf(storedText)) {}
    DebuggerSetting(const char* storedText) : DebuggerSetting(QString::fromLatin1(storedText)) {}

    constexpr DebuggerChoice choice() const { return choice_; }
    // The text the store holds ("0", "1", "2").
    QString text() const { return DebuggerChoiceText(choice_); }

    friend constexpr bool operator==(DebuggerSetting a, DebuggerSetting b) { return a.choice_ == b.choice_; }
    friend constexpr bool operator==(DebuggerSetting a, DebuggerChoice b) { return a.choice_ == b; }
    friend bool operator==(DebuggerSetting a, const QString& storedText) { return a.text() == storedText; }

private:
    DebuggerChoice choice_;
};

// The variables the choice sets.
QStringList DebuggerChoiceVariables(const QString& choice);

// The outside debugger's loader file beside the interpreter at `perlPath` ("PerlDB.pl" or "perlDB.pl"
// in the interpreter's folder), when the interpreter and that file both exist; else empty.
QString outsideDebuggerFile(const QString& perlPath);
// PERL5DB's value for the outside debugger with the interpreter at `perlPath`: the loader file above
// (quoted for a Perl single-quoted string) when there is one, else the loader by name.
QString outsideDebuggerLoader(const QString& perlPath);

// Gives `env` the variables of `choice` after `before`. `outsideLoader` is PERL5DB's value for "1".
// With the same choice before and after, nothing is removed (a variable of the user's stays).
void ApplyDebuggerChoice(EnvModel& env, const QString& before, const QString& choice, const QString& outsideLoader);

} // namespace nv
