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
#include <QFileInfo>
#include <QLabel>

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

// Writes one Syntax file from a working copy; false, with the error number shown, when the write fails,
// and false without a word when the user declined to change the file's encoding (the windows then
// keep what they have).
template <class Save>
bool saveSyntaxFile(const QString& path, Save save, int errorCode)
{
    QString error;
    if (save(path, &error)) return true;
    // The number with what failed and why (the file and the system's reason).
    if (!error.isEmpty())
        ShowErrorCode(errorCode, error);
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
// `results` holds what the dialog's widgets give; the texts of the numbers are taken as they are.
void takeNumbersAndDebugger(const TMF_Options& d, IdeSettings& results, IdeSettings& s, SettingsChange& change)
{
    int numbers[5] = {};
    bool allOk = d.Bindings.holdsValue(SettingId::Debugger);
    for (int i = 0; i < 5 && allOk; ++i) numbers[i] = results.EdText[size_t(i)].toInt(&allOk);
    if (allOk) {
        s.Ed1 = numbers[0], s.Ed2 = numbers[1], s.Ed3 = numbers[2], s.Ed4 = numbers[3], s.Ed5 = numbers[4];
        s.Debugger = results.Debugger;
    } else {
        s.Ed1 = 2, s.Ed2 = 8, s.Ed3 = 32, s.Ed4 = 80, s.Ed5 = 4;
        s.Debugger = DebuggerChoice::PerlDefault;
    }
    results.Debugger = s.Debugger;
    s.EdText = results.EdText;
    for (int i = 0; i < 5; ++i) change.add(editorNumberSetting(i + 1));
    change.add(SettingId::Debugger);
}

// What the debugger choice changes at once: the children's environment, the step and breakpoint
// commands while a script window is open, and every debug session when the choice changed.
void applyDebuggerChoice(const IdeSettings& results, const IdeSettings& s, DebuggerSetting debuggerBefore)
{
    ApplyDebuggerChoice(EnvModel::instance(), debuggerBefore.text(), s.Debugger.text(),
                        outsideDebuggerLoader(results.Exe));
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

bool isEditorFlag(SettingId id)
{
    return id >= SettingId::Op1 && id <= SettingId::Op18;
}

// The error a failed write under a key shows.
int writeErrorCode(const QString& key)
{
    return key == settingRow(SettingId::Exe).key ? 1084 : 1085;
}

// Writes the dialog's choices to the store. `s` is the settings in memory; `results` holds what the
// dialog's bound widgets give, each row taken into memory once it was stored.
class ChoiceWriter {
public:
    ChoiceWriter(const TMF_Options& d, IdeSettings& s, const IdeSettings& results, SettingsChange& change)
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

    // The rows of the bound widgets, key by key in the order they were bound. A widget holding no value
    // (an interval box without a selection) keeps the row as it is; the editor flags are written only
    // when one of their boxes was clicked.
    void boundRows()
    {
        const std::vector<SettingId> rows = d.Bindings.rows();
        QStringList keys;
        for (SettingId id : rows)
            if (!keys.contains(settingRow(id).key)) keys << settingRow(id).key;
        for (const QString& key : keys) {
            try {
                if (!store().openKey(key)) continue;
                for (SettingId id : rows)
                    if (settingRow(id).key == key && d.Bindings.holdsValue(id)
                        && (d.EditorOptionsChanged || !isEditorFlag(id)))
                        storeResult(id);
            } catch (const SettingsError&) {
                ShowErrorCode(writeErrorCode(key));
            }
        }
        if (change.contains(SettingId::DInt)) s.DInt = s.DIntText.toInt();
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
    const IdeSettings& results;
    SettingsChange& change;
};

} // namespace

void ApplyOptionsResults(TMF_Options& d, DebuggerSetting debuggerBefore)
{
    IdeSettings* settingsInMemory = hostSettings();
    if (!settingsInMemory) return;
    IdeSettings& s = *settingsInMemory;
    SettingsChange change;
    // What the bound widgets give, over the settings in memory.
    IdeSettings results = s;
    d.Bindings.store(results);

    if (d.EditorColorChanged) {
        s.EdColor = d.EditorColorName;
        change.add(SettingId::EdColor);
    }
    saveChangedSyntaxFiles(d, change);
    takeNumbersAndDebugger(d, results, s, change);
    applyDebuggerChoice(results, s, debuggerBefore);

    ChoiceWriter write(d, s, results, change);
    write.editorColour();
    write.boundRows();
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
    menus.bindItem(mainitem::Options, [](Command*) { Options1Click(); });
}

} // namespace nv
