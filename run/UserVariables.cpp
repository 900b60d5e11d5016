/*
 * Backs the Environment Variables command. The dialog is filled from the nine configured rows. On
 * OK, each trimmed non-empty name is set in the shared child environment, then the rows go back
 * into the configuration and into the settings store as Opt<n>K/Opt<n>V pairs. An empty text
 * travels as "-" in storage and in the factory defaults, and shown and storedForm convert between
 * the two forms. The name checks (character rule, reserved names, duplicates) are the ones the
 * dialog uses to enable OK.
 */
#include "run/UserVariables.h"
#include "run/RunSubsystem.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/LongTextLines.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/TextRules.h"
#include "run/UserVariablesDialog.h"
#include "settings/SettingsTable.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QSet>

namespace nv {
namespace {

// Settings key of the stored rows; it is opened before any of the writes below.
const QString EnvVarKey = QStringLiteral("\\Perl\\EnvVar");

// Turns the stored placeholder "-" back into an empty edit text; any other text is shown as
// stored.
QString shown(const QString& stored)
{
    return stored == QLatin1String("-") ? QString() : stored;
}

// Inverse of shown: an empty text is written as "-", so a cleared row is stored as the
// placeholder, never as an empty value.
QString storedForm(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

const std::array<UserVariableDefault, 9>& UserVariableDefaults()
{
    // Function-local static, built once on first use; dialog row r takes entry r when Default is
    // checked.
    static const std::array<UserVariableDefault, 9> defaults = {{
        {"REMOTE_ADDR", "127.0.0.1"},
        {"REMOTE_HOST", "localhost"},
        {"HTTP_COOKIE", "-"},
        {"SERVER_NAME", "localhost"},
        {"SERVER_ADMIN", "-"},
        {"HTTP_USER_AGENT", "Mozilla/4.0"},
        {"HTTP_REFERER", MakerWebAddress},
        {"SERVER_PROTOCOL", "HTTP/1.1"},
        {"SERVER_PORT", "80"},
    }};
    return defaults;
}

bool IsReservedEnvVarName(const QString& name)
{
    // Exact, case-sensitive match: "path" is not reserved here, though BreaksEnvVarNameRule still
    // rejects it for its lowercase letters.
    static const QSet<QString> reserved = {
        // set by the IDE for every request
        QStringLiteral("SERVER_SOFTWARE"), QStringLiteral("GATEWAY_INTERFACE"), QStringLiteral("DOCUMENT_ROOT"),
        QStringLiteral("REQUEST_METHOD"), QStringLiteral("CONTENT_LENGTH"), QStringLiteral("QUERY_STRING"),
        QStringLiteral("SCRIPT_NAME"),
        // the system's own
        QStringLiteral("BLASTER"), QStringLiteral("CMDLINE"), QStringLiteral("COMSPEC"), QStringLiteral("PATH"),
        QStringLiteral("PROMPT"), QStringLiteral("TEMP"), QStringLiteral("TMP"), QStringLiteral("WINBOOTDIR"),
        QStringLiteral("WINDIR")};
    return reserved.contains(name);
}

bool BreaksEnvVarNameRule(const QString& name)
{
    // Any character outside 'A'..'Z' and '_' fails, digits too: "VAR1" breaks the rule, "MY_VAR"
    // passes. An empty name skips the loop and is not reserved, so it passes.
    for (const QChar c : name)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_')))
            return true;
    return IsReservedEnvVarName(name);
}

bool HasDuplicateEnvVarNames(const QStringList& names)
{
    // Pairwise comparison; empty names may repeat, since only a non-empty names[i] can match.
    // {"A","","","A"} gives true, {"A","",""} gives false.
    for (qsizetype i = 0; i < names.size(); ++i)
        for (qsizetype j = i + 1; j < names.size(); ++j)
            if (!names[i].isEmpty() && names[i] == names[j])
                return true;
    return false;
}

void EnvironmentVariablesClick(RunSubsystem& run)
{
    // A copy of the configured rows, changed below and handed back whole through setUserEnvVars.
    auto rows = run.config().settings().UserEnvVars;
    QStringList names, values;
    {
        // The dialog lives only in this block, so the edited texts are copied out before it is
        // destroyed.
        TMF_EnvVar dialog(run.host().mainWindow());
        for (int r = 0; r < TMF_EnvVar::RowCount; ++r) {
            // Stored values, stored back by OK: shown whole.
            nv::setWholeText(dialog.NameEdits[size_t(r)], shown(rows[size_t(r)].name));
            nv::setWholeText(dialog.ValueEdits[size_t(r)], shown(rows[size_t(r)].value));
        }
        // Default starts unchecked, so the factory rows are filled in only when the user checks
        // it.
        dialog.CheckBox1->setChecked(false);
        if (prompts().execDialog(&dialog) != QDialog::Accepted)
            return;
        for (int r = 0; r < TMF_EnvVar::RowCount; ++r) {
            names.append(trimControls(dialog.NameEdits[size_t(r)]->text()));
            QString value = trimControls(dialog.ValueEdits[size_t(r)]->text());
            // A value typed as a single "-" means empty, matching the stored placeholder.
            if (value == QLatin1String("-"))
                value.clear();
            values.append(value);
        }
    }

    // Set in the environment of every child started from now on; an empty value stays a variable.
    EnvModel& env = EnvModel::instance();
    bool failed = false;
    for (int r = 0; r < TMF_EnvVar::RowCount; ++r) {
        if (!names[r].isEmpty()) {
            // A failed set does not stop the loop: the remaining rows are still set and stored,
            // and error 1090 shows once afterwards.
            if (!env.set(names[r], values[r]))
                failed = true;
        } else {
            // A row without a name gets "-" as its value, so whatever was typed in its value edit
            // is dropped.
            values[r] = QStringLiteral("-");
        }
        rows[size_t(r)].name = names[r];
        rows[size_t(r)].value = values[r];
    }
    run.config().setUserEnvVars(rows);
    if (failed)
        ShowErrorCode(1090);

    SettingsStore& store = settings();
    try {
        // If the key cannot be opened, nothing is stored and nothing is reported; the rows are
        // already set and configured.
        if (!store.openKey(EnvVarKey))
            return;
        // Groups the eighteen writes. A SettingsError thrown before finish is swallowed by the
        // catch below, and the environment and configuration keep the new rows.
        SettingsBatch batch(store);
        for (int r = 0; r < TMF_EnvVar::RowCount; ++r) {
            // Keys are 1-based: row 0 writes Opt1K/Opt1V, and row 8 writes Opt9K/Opt9V.
            store.write(EnvVarKey, QStringLiteral("Opt%1K").arg(r + 1), storedForm(names[r]));
            store.write(EnvVarKey, QStringLiteral("Opt%1V").arg(r + 1), storedForm(values[r]));
        }
        batch.finish();
    } catch (const SettingsError&) {
        // Nothing is reported; the variables stay set.
    }
}

} // namespace nv
