// The Options command: the dialog, then its results applied and saved.
#include "settings/OptionsCommand.h"

#include "forms/MainItems.h"
#include "forms/OptionsEdits.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/ErrorBox.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "settings/DebuggerChoice.h"
#include "settings/EditorAppliersOptions.h"
#include "settings/OptionsForm.h"
#include "settings/SchemeFile.h"
#include "settings/SettingsChange.h"
#include "settings/SettingsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace nv {

namespace {

OptionsCommandHost& host()
{
    static OptionsCommandHost h;
    return h;
}

IdeSettings* hostSettings()
{
    return host().settings ? host().settings() : nullptr;
}

CommandTable* hostMenus()
{
    return host().menus ? host().menus() : nullptr;
}

std::vector<int> openSlots()
{
    return host().openSlots ? host().openSlots() : std::vector<int>{};
}

// Runs a routine on every open slot, in slot order.
void forEachOpenSlot(const std::function<void(int)>& applier)
{
    for (int slot : openSlots()) applier(slot);
}

bool anySlotOpen()
{
    return !openSlots().empty();
}

void setItemsEnabled(const QStringList& names, bool on)
{
    CommandTable* menus = hostMenus();
    if (!menus) return;
    for (const QString& name : names)
        if (Command* c = menus->command(name)) c->setEnabled(on);
}

// The memo's lines as the stored file template keeps them (CR LF between lines).
QString storedTemplate(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Writes one Syntax file from a working copy; false, with the error number shown, when the write fails
// (the windows then keep what they have).
template <class Save>
bool saveSyntaxFile(const QString& path, Save save, int errorCode)
{
    QString error;
    if (save(path, &error)) return true;
    ShowErrorCode(errorCode);
    return false;
}

SettingsStore& store()
{
    return settings();
}

// Opens the key of a row's value.
bool openKeyOf(SettingId id)
{
    return store().openKey(settingRow(id).key);
}

} // namespace

std::function<void()>& OptionsRegisterFileTypesHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& OptionsRestoreFileTypesHook()
{
    static std::function<void()> hook;
    return hook;
}

namespace {

// The Syntax files are saved, each only when its group changed.
void saveChangedSyntaxFiles(const TMF_Options& d, SettingsChange& change)
{
    const QString folder = d.ProgramFolder;
    if (d.SchemeChanged
        && saveSyntaxFile(SyntaxFiles::path(folder, SyntaxFiles::Scheme),
                          [&d](const QString& p, QString* e) { return saveScheme(p, d.WorkingScheme, e); }, 1081))
        change.add(SyntaxFile::Scheme);
    if (d.TextStylesChanged
        && saveSyntaxFile(SyntaxFiles::path(folder, SyntaxFiles::TextStyles),
                          [&d](const QString& p, QString* e) { return saveTextStyles(p, d.WorkingTextStyles, e); }, 1082))
        change.add(SyntaxFile::TextStyles);
    if (d.TemplatesChanged
        && saveSyntaxFile(SyntaxFiles::path(folder, SyntaxFiles::CodeTemplates),
                          [&d](const QString& p, QString* e) { return saveCodeTemplates(p, d.WorkingTemplates, e); },
                          1083))
        change.add(SyntaxFile::CodeTemplates);
}

// The numbers and the debugger choice, as one unit: all taken when every box reads, else the defaults.
void takeNumbersAndDebugger(const TMF_Options& d, IdeSettings& s, SettingsChange& change)
{
    const QLineEdit* edits[] = {d.Edit1, d.Edit2, d.Edit3, d.Edit4, d.Edit6};
    int numbers[5] = {};
    bool allOk = d.ComboBox3->currentIndex() >= 0;
    for (int i = 0; i < 5 && allOk; ++i) numbers[i] = edits[i]->text().trimmed().toInt(&allOk);
    if (allOk) {
        s.Ed1 = numbers[0], s.Ed2 = numbers[1], s.Ed3 = numbers[2], s.Ed4 = numbers[3], s.Ed5 = numbers[4];
        // The box lists the choices in the order of their stored texts.
        s.Debugger = DebuggerSetting(QString::number(d.ComboBox3->currentIndex()));
    } else {
        s.Ed1 = 2, s.Ed2 = 8, s.Ed3 = 32, s.Ed4 = 80, s.Ed5 = 4;
        s.Debugger = DebuggerChoice::PerlDefault;
    }
    for (int i = 0; i < 5; ++i) {
        s.EdText[size_t(i)] = edits[i]->text().trimmed();
        change.add(editorNumberSetting(i + 1));
    }
    change.add(SettingId::Debugger);
}

// What the debugger choice changes at once: the children's environment, the step and breakpoint
// commands while a script window is open, and every debug session when the choice changed.
void applyDebuggerChoice(const TMF_Options& d, const IdeSettings& s, DebuggerSetting debuggerBefore)
{
    ApplyDebuggerChoice(EnvModel::instance(), debuggerBefore.text(), s.Debugger.text(),
                        outsideDebuggerLoader(d.DCFileNameEdit1->text()));
    if (anySlotOpen()) {
        const QStringList steps{mainitem::StepIntoButton, mainitem::StepInto, mainitem::StepOverButton,
                                mainitem::StepOver};
        if (s.debugger() == DebuggerChoice::Outside) {
            setItemsEnabled(steps + QStringList{mainitem::ToggleBreakpointButton, mainitem::ToggleBreakpoint},
                            false);
            if (host().clearAllBreakpoints) host().clearAllBreakpoints();
            setItemsEnabled({QLatin1String(mainitem::ClearAllBreakpoints)}, false);
        } else {
            setItemsEnabled(steps, true);
        }
    }
    if (s.Debugger != debuggerBefore && host().stopDebugSession) forEachOpenSlot(host().stopDebugSession);
}

// Writes the dialog's choices to the store. `s` is the settings in memory; `results` holds the rows
// whose memory follows the store only once they were stored (the file-type switch, the editor flags).
class ChoiceWriter {
public:
    ChoiceWriter(const TMF_Options& d, IdeSettings& s, IdeSettings& results, SettingsChange& change)
        : d(d), s(s), results(results), change(change)
    {
    }

    void editorColour()
    {
        if (!d.EditorColorChanged)
            return;
        try {
            if (openKeyOf(SettingId::EdColor)) writeSetting(store(), SettingId::EdColor, s);
        } catch (const SettingsError&) {
            ShowErrorCode(1314);
        }
    }

    void programsAndTemplate()
    {
        s.Exe = d.DCFileNameEdit1->text();
        s.Doc = d.DCFileNameEdit2->text();
        s.New = storedTemplate(d.Memo1);
        try {
            if (openKeyOf(SettingId::Exe)) {
                writeSetting(store(), SettingId::Exe, s);
                writeSetting(store(), SettingId::Doc, s);
                storeResult(SettingId::PAs);
                writeSetting(store(), SettingId::New, s);
                writeSetting(store(), SettingId::Debugger, s);
                // An interval box left without a selection (a stored index out of range) keeps the value.
                if (d.ComboBox2->currentIndex() >= 0) {
                    s.DIntText = QString::number(d.ComboBox2->currentIndex());
                    writeSetting(store(), SettingId::DInt, s);
                    s.DInt = d.ComboBox2->currentIndex();
                    change.add(SettingId::DInt);
                }
            }
        } catch (const SettingsError&) {
            ShowErrorCode(1084);
        }
        for (SettingId id : {SettingId::Exe, SettingId::Doc, SettingId::New}) change.add(id);
    }

    void editorNumbersAndFlags()
    {
        try {
            if (openKeyOf(editorNumberSetting(1))) {
                for (int i = 1; i <= 5; ++i) writeSetting(store(), editorNumberSetting(i), s);
                if (d.EditorOptionsChanged) {
                    // The order in which the flags are written.
                    static const int order[] = {1, 2, 3, 4, 5, 7, 8, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
                    for (int n : order) storeResult(editorFlagSetting(n));
                }
            }
        } catch (const SettingsError&) {
            ShowErrorCode(1085);
        }
    }

    void editorFont()
    {
        if (!d.FontChanged)
            return;
        s.Font = d.Label18->text();
        s.Size = d.Label19->text();
        try {
            if (openKeyOf(SettingId::Font)) {
                writeSetting(store(), SettingId::Font, s);
                writeSetting(store(), SettingId::Size, s);
            }
        } catch (const SettingsError&) {
            ShowErrorCode(1086);
        }
        change.add(SettingId::Font);
        change.add(SettingId::Size);
    }

private:
    // Stores a row from the results and, once stored, gives it to the settings in memory.
    void storeResult(SettingId id)
    {
        writeSetting(store(), id, results);
        const SettingRow& row = settingRow(id);
        row.toMember(s, row.fromMember(results));
        change.add(id);
    }

    const TMF_Options& d;
    IdeSettings& s;
    IdeSettings& results;
    SettingsChange& change;
};

} // namespace

void ApplyOptionsResults(TMF_Options& d, DebuggerSetting debuggerBefore)
{
    IdeSettings* settingsInMemory = hostSettings();
    if (!settingsInMemory) return;
    IdeSettings& s = *settingsInMemory;
    SettingsChange change;
    IdeSettings results = s;

    if (d.EditorColorChanged) {
        s.EdColor = d.EditorColorName;
        change.add(SettingId::EdColor);
    }
    saveChangedSyntaxFiles(d, change);
    takeNumbersAndDebugger(d, s, change);
    applyDebuggerChoice(d, s, debuggerBefore);

    // The members the dialog edits directly.
    results.PAs = d.CheckBox23->isChecked();
    for (int n = 1; n <= IdeSettings::EditorFlagCount; ++n) {
        const bool ticked = d.OptionBoxes[size_t(n - 1)]->isChecked();
        results.setOp(n, editorFlagTable()[size_t(n - 1)].inverted ? !ticked : ticked);
    }
    ChoiceWriter write(d, s, results, change);
    write.editorColour();
    write.programsAndTemplate();
    write.editorNumbersAndFlags();
    write.editorFont();

    // Whoever gives the settings their effect takes what was set: the open script windows (colour,
    // Syntax files, numbers, flags, font), the View menu's toggles.
    if (host().notifier) emit host().notifier->changed(change);

    // The Perl file types are registered or restored as ticked.
    if (d.CheckBox23->isChecked()) {
        if (OptionsRegisterFileTypesHook()) OptionsRegisterFileTypesHook()();
    } else if (d.CheckBox24->isChecked()) {
        if (OptionsRestoreFileTypesHook()) OptionsRestoreFileTypesHook()();
    }
}

void Options1Click()
{
    IdeSettings* settingsInMemory = hostSettings();
    if (!settingsInMemory) return;
    const OptionsCommandHost& h = host();
    auto dialog = std::make_unique<TMF_Options>(settingsInMemory, h.osCode ? h.osCode() : 0,
                                                h.dialogParent ? h.dialogParent() : nullptr);
    if (dialog->ProgramFolder.isEmpty() && h.executableFolder) dialog->ProgramFolder = h.executableFolder();
    dialog->CheckBox1->setChecked(false);
    dialog->Accepted = false;
    const DebuggerSetting debuggerBefore = settingsInMemory->Debugger;
    prompts().execDialog(dialog.get());
    if (!dialog->Accepted) return;
    dialog->hide();
    ApplyOptionsResults(*dialog, debuggerBefore);
}

void installOptionsCommand(CommandTable& menus, OptionsCommandHost commandHost)
{
    host() = std::move(commandHost);
    menus.bindHandler(QStringLiteral("Options1Click"), [](Command*) { Options1Click(); });
}

} // namespace nv
