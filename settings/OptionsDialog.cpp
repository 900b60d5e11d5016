// The Options dialog: loading, "Default", OK with its validation, Help, and the handlers of the
// "Perl" and "Editor" pages.
#include "settings/OptionsForm.h"

#include "platform/ErrorBox.h"
#include "help/HelpSystem.h"
#include "forms/OptionsEdits.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "settings/DebuggerChoice.h"
#include "settings/OptionsWorkingFiles.h"
#include "settings/EditorAppliersOptions.h"
#include "settings/SettingsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <limits>
#include <optional>

namespace {

// A number edit's text as the run-time converts it: optional blanks, an optional sign, decimal
// digits, or hexadecimal digits after "$" or "0x"; within 32 bits.
std::optional<int> toInt32(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty()) return std::nullopt;
    for (const QChar c : t)
        if (!(base == 10 ? c.isDigit() && c.unicode() < 128 : QStringLiteral("0123456789abcdefABCDEF").contains(c)))
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, base);
    if (!ok) return std::nullopt;
    const qint64 value = negative ? -v : v;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return int(value);
}

} // namespace

void TMF_Options::FormShow()
{
    if (!Settings) return;
    nv::IdeSettings& s = *Settings;
    // The working copies are read from the three Syntax files.
    nv::options::loadWorkingScheme(*this, nv::SyntaxFiles::Scheme, 1177);
    nv::options::loadWorkingTextStyles(*this, nv::SyntaxFiles::TextStyles, 1178);
    if (nv::options::loadWorkingTemplates(*this, nv::SyntaxFiles::CodeTemplates, 1179)) RefillTemplates();
    // The "Text" element is shown as a click on it would.
    SelectTextElement();
    // The font preview and the font dialog's start come from the stored font.
    SetFontPreview(s.Font, s.Size, WorkingScheme.fontTable.isEmpty() ? nv::FontStyle{}
                                                                     : WorkingScheme.fontTable[0].fontStyle);
    bool sizeOk = false;
    const int size = s.Size.trimmed().toInt(&sizeOk);
    FontDialogFont = QFont(s.Font, sizeOk && size > 0 ? size : 10);
    // The bound widgets show the settings in memory.
    Bindings.load(s);
    // The outside debugger has its own interval: the box is disabled while it is chosen.
    const bool ownInterval = s.debugger() != nv::DebuggerChoice::Outside;
    ComboBox2->setEnabled(ownInterval);
    Label21->setEnabled(ownInterval);
    CheckBox24->setChecked(false);
    // Smart tab and Use tab character exclude each other: with both stored, Smart tab wins.
    if (s.op(nv::EditorFlag::SmartTab)) {
        CheckBox3->setEnabled(true);
        CheckBox3->setChecked(true);
        s.setOp(nv::EditorFlag::UseTabCharacter, false);
        CheckBox4->setChecked(false);
        CheckBox4->setEnabled(false);
    } else if (s.op(nv::EditorFlag::UseTabCharacter)) {
        CheckBox3->setChecked(false);
        CheckBox3->setEnabled(false);
        CheckBox4->setEnabled(true);
        CheckBox4->setChecked(true);
    } else {
        CheckBox3->setEnabled(true);
        CheckBox4->setEnabled(true);
        CheckBox3->setChecked(false);
        CheckBox4->setChecked(false);
    }
    // The dialog opens with the stored colour and with nothing changed yet.
    EditorColorName = s.EdColor;
    SchemeChanged = TextStylesChanged = FontChanged = TemplatesChanged = false;
    EditorOptionsChanged = EditorColorChanged = false;
}

void TMF_Options::CheckBox1Click()
{
    if (!CheckBox1->isChecked()) return;   // unticking undoes nothing
    const nv::DefaultContext context{OsCode, ProgramFolder, ProgramFolder};
    // The settings the dialog shows, as their defaults make them.
    nv::IdeSettings defaults;
    for (const nv::SettingRow& row : nv::settingsTable())
        if ((row.use & nv::UseOptions) && row.toMember) row.toMember(defaults, nv::settingDefault(row, context));
    // The working copies are read from the factory copies of the Syntax files.
    nv::options::loadWorkingScheme(*this, nv::SyntaxFiles::FactoryScheme, 1180);
    nv::options::loadWorkingTextStyles(*this, nv::SyntaxFiles::FactoryTextStyles, 1181);
    nv::options::loadWorkingTemplates(*this, nv::SyntaxFiles::FactoryCodeTemplates, 1182);
    RefillTemplates();
    SelectTextElement();
    // The font preview shows the default font.
    const QString face = defaults.Font;
    const QString size = defaults.Size;
    SetFontPreview(face, size, nv::FontStyle{});
    FontDialogFont = QFont(face, size.toInt() > 0 ? size.toInt() : 10);
    // Every group counts as changed.
    SchemeChanged = TextStylesChanged = FontChanged = TemplatesChanged = true;
    EditorOptionsChanged = EditorColorChanged = true;
    // The editor colour goes back to the default (its change handling runs while EditorColorName still holds the old name).
    const QString window = defaults.EdColor;
    DCColorEdit3->setText(window);
    EditorColorName = window;
    // The bound widgets take their rows' defaults.
    Bindings.loadDefaults(context);
    ComboBox2->setEnabled(true);
    Label21->setEnabled(true);
    CheckBox24->setChecked(false);
    // Smart tab cleared and disabled, Use tab character ticked.
    CheckBox3->setChecked(false);
    CheckBox3->setEnabled(false);
    CheckBox4->setEnabled(true);
    CheckBox4->setChecked(true);
}

void TMF_Options::Button1Click()
{
    struct Number { QLineEdit* edit; const char* leadIn; const char* name; int low; int high; };
    const Number numbers[] = {
        {Edit1, "Block indent: ", "Block indent", 1, 16},
        {Edit2, "Tab stop: ", "Tab stop", 1, 32},
        {Edit3, "Gutter width: ", "Gutter width", 32, 100},
        {Edit4, "Margin position: ", "Margin position", 40, 320},
        {Edit6, "Left indent: ", "Left indent", 0, 32},
    };
    int values[5] = {};
    for (int i = 0; i < 5; ++i) {
        const QString t = numbers[i].edit->text().trimmed();
        const std::optional<int> v = toInt32(t);
        if (!v) {
            nv::prompts().message(QString::fromLatin1(numbers[i].leadIn) + QLatin1Char('"') + t + QLatin1Char('"')
                                      + QStringLiteral(" is not a valid integer value."),
                                  nv::Prompts::Icon::Error, nv::Prompts::Ok);
            return;
        }
        values[i] = *v;
    }
    for (int i = 0; i < 5; ++i) {
        if (values[i] < numbers[i].low || values[i] > numbers[i].high) {
            nv::prompts().message(QStringLiteral("%1 must be between %2 and %3.")
                                      .arg(QString::fromLatin1(numbers[i].name))
                                      .arg(numbers[i].low)
                                      .arg(numbers[i].high),
                                  nv::Prompts::Icon::Error, nv::Prompts::Ok);
            return;
        }
    }
    Accepted = true;
    accept();
}

void TMF_Options::Button3Click()
{
    static const char* const topics[] = {"411", "412", "413", "414", "415"};
    const int page = qBound(0, PageControl1->currentIndex(), 4);
    nv::help::showTopic(QString::fromLatin1(topics[page]));
}

void TMF_Options::ComboBox3Change()
{
    if (ComboBox3->currentIndex() != 1) {
        ComboBox2->setEnabled(true);
        Label21->setEnabled(true);
        return;
    }
    // The debugger is there when the file a run loads for it lies beside the interpreter.
    if (!nv::outsideDebuggerFile(DCFileNameEdit1->text()).isEmpty()) {
        ComboBox2->setEnabled(false);
        Label21->setEnabled(false);
        return;
    }
    const int answer = nv::prompts().message(
        QStringLiteral("The file 'PerlDB.pl' is not found.\r\nIs ActiveState`s Perl Debugger installed?"),
        nv::Prompts::Icon::Warning, nv::Prompts::Yes | nv::Prompts::No);
    if (answer == nv::Prompts::Yes) {
        ComboBox2->setEnabled(false);
        Label21->setEnabled(false);
    } else {
        ComboBox3->setCurrentIndex(0);   // from code: this handler does not run again
    }
}

void TMF_Options::CheckBox23Click()
{
    if (CheckBox23->isChecked()) CheckBox24->setChecked(false);
}

void TMF_Options::CheckBox24Click()
{
    if (CheckBox24->isChecked()) CheckBox23->setChecked(false);
}

void TMF_Options::OptionBoxClick(int flagIndex)
{
    EditorOptionsChanged = true;
    // Smart tab (Op2) and Use tab character (Op3) exclude each other.
    QCheckBox* other = flagIndex == 1 ? CheckBox4 : flagIndex == 2 ? CheckBox3 : nullptr;
    if (!other) return;
    if (OptionBoxes[size_t(flagIndex)]->isChecked()) {
        other->setChecked(false);
        other->setEnabled(false);
    } else {
        other->setEnabled(true);
    }
}

void TMF_Options::Label6Click()
{
    nv::Shell::open(QString::fromLatin1(nv::MakerWebAddress) + QStringLiteral("perl/download.html"));
}
