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
#include "settings/EditorAppliers.h"
#include "settings/OptionsForm.h"
#include "settings/SchemeFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace nv {

namespace {

const QString PerlKey = QStringLiteral("\\View\\Perl");
const QString EditorKey = QStringLiteral("\\View\\Editor");
const QString FontKey = QStringLiteral("\\View\\Font");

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

QString flagText(bool on)
{
    return on ? QStringLiteral("t") : QStringLiteral("f");
}

// Runs an applier on every open slot, in slot order.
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

void setItemChecked(const QString& name, bool on)
{
    CommandTable* menus = hostMenus();
    if (!menus) return;
    if (Command* c = menus->command(name)) c->setChecked(on);
}

// The memo's lines as the stored file template keeps them (CR LF between lines).
QString storedTemplate(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Writes one Syntax file from a working copy and reloads it in every open window; the error
// number when the write fails (the windows then keep what they have).
template <class Save>
void saveAndReload(const QString& path, Save save, int errorCode, void (*reload)(int))
{
    QString error;
    if (!save(path, &error)) {
        ShowErrorCode(errorCode);
        return;
    }
    forEachOpenSlot(reload);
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

void ApplyOptionsResults(TMF_Options& d, const QString& debuggerBefore)
{
    IdeSettings* settingsInMemory = hostSettings();
    if (!settingsInMemory) return;
    IdeSettings& s = *settingsInMemory;
    const QString folder = d.ProgramFolder;

    // The editor colour goes to every open script.
    if (d.EditorColorChanged) {
        s.EdColor = d.EditorColorName;
        forEachOpenSlot(&ApplyEditorColor);
    }
    // The Syntax files are saved and reloaded, each only when its group changed.
    if (d.SchemeChanged)
        saveAndReload(SyntaxFiles::path(folder, SyntaxFiles::Scheme),
                      [&d](const QString& p, QString* e) { return saveScheme(p, d.WorkingScheme, e); }, 1081,
                      &LoadSyntaxScheme);
    if (d.TextStylesChanged)
        saveAndReload(SyntaxFiles::path(folder, SyntaxFiles::TextStyles),
                      [&d](const QString& p, QString* e) { return saveTextStyles(p, d.WorkingTextStyles, e); }, 1082,
                      &LoadTextStyles);
    if (d.TemplatesChanged)
        saveAndReload(SyntaxFiles::path(folder, SyntaxFiles::CodeTemplates),
                      [&d](const QString& p, QString* e) { return saveCodeTemplates(p, d.WorkingTemplates, e); },
                      1083, &LoadCodeTemplates);

    // The numbers and the debugger choice, as one unit.
    const QLineEdit* edits[] = {d.Edit1, d.Edit2, d.Edit3, d.Edit4, d.Edit6};
    int numbers[5] = {};
    bool allOk = d.ComboBox3->currentIndex() >= 0;
    for (int i = 0; i < 5 && allOk; ++i) numbers[i] = edits[i]->text().trimmed().toInt(&allOk);
    if (allOk) {
        s.Ed1 = numbers[0], s.Ed2 = numbers[1], s.Ed3 = numbers[2], s.Ed4 = numbers[3], s.Ed5 = numbers[4];
        s.Debugger = DebuggerChoiceText(DebuggerChoice(d.ComboBox3->currentIndex()));
    } else {
        s.Ed1 = 2, s.Ed2 = 8, s.Ed3 = 32, s.Ed4 = 80, s.Ed5 = 4;
        s.Debugger = DebuggerChoiceText(DebuggerChoice::PerlDefault);
    }
    for (int i = 0; i < 5; ++i) s.EdText[size_t(i)] = edits[i]->text().trimmed();

    // The debugger variables of the environment every child starts with: exactly the new choice's.
    if (!DebuggerChoiceFromText(s.Debugger))
        s.Debugger = DebuggerChoiceText(DebuggerChoice::PerlDefault);
    ApplyDebuggerChoice(EnvModel::instance(), debuggerBefore, s.Debugger, outsideDebuggerLoader(d.DCFileNameEdit1->text()));

    // The step and breakpoint commands, while a script window is open.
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
    // Every open editor takes the new numbers; a changed debugger choice ends every debug session.
    forEachOpenSlot(&ApplyEditorMetrics);
    if (s.Debugger != debuggerBefore && host().stopDebugSession) forEachOpenSlot(host().stopDebugSession);

    // The choices are written to the store.
    SettingsStore& store = settings();
    if (d.EditorColorChanged) {
        try {
            if (store.openKey(FontKey)) store.write(FontKey, QStringLiteral("EdColor"), d.EditorColorName);
        } catch (const SettingsError&) {
            ShowErrorCode(1314);
        }
    }
    try {
        if (store.openKey(PerlKey)) {
            store.write(PerlKey, QStringLiteral("Exe"), d.DCFileNameEdit1->text());
            store.write(PerlKey, QStringLiteral("Doc"), d.DCFileNameEdit2->text());
            store.write(PerlKey, QStringLiteral("PAs"), flagText(d.CheckBox23->isChecked()));
            s.PAs = d.CheckBox23->isChecked();
            store.write(PerlKey, QStringLiteral("New"), storedTemplate(d.Memo1));
            store.write(PerlKey, QStringLiteral("Debugger"), s.Debugger);
            // An interval box left without a selection (a stored index out of range) keeps the value.
            if (d.ComboBox2->currentIndex() >= 0) {
                s.DIntText = QString::number(d.ComboBox2->currentIndex());
                store.write(PerlKey, QStringLiteral("DInt"), s.DIntText);
                s.DInt = d.ComboBox2->currentIndex();
            }
        }
    } catch (const SettingsError&) {
        ShowErrorCode(1084);
    }
    try {
        if (store.openKey(EditorKey)) {
            for (int i = 0; i < 5; ++i)
                store.write(EditorKey, QStringLiteral("Ed%1").arg(i + 1), edits[i]->text().trimmed());
            if (d.EditorOptionsChanged) {
                // The order in which the flags are written.
                static const int order[] = {1, 2, 3, 4, 5, 7, 8, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
                for (int n : order) {
                    const bool ticked = d.OptionBoxes[size_t(n - 1)]->isChecked();
                    const bool flag = (n == 10 || n == 11) ? !ticked : ticked;
                    store.write(EditorKey, QStringLiteral("Op%1").arg(n), flagText(flag));
                    s.setOp(n, flag);
                    if (n == int(EditorFlag::AutoIndent)) setItemChecked(QLatin1String(mainitem::AutoIndent), flag);
                    if (n == int(EditorFlag::LineNumbers)) setItemChecked(QLatin1String(mainitem::LineNumbers), flag);
                    if (n == int(EditorFlag::SyntaxHighlighting))
                        setItemChecked(QLatin1String(mainitem::SyntaxHighlighting), flag);
                    if (n == int(EditorFlag::WordWrap)) setItemChecked(QLatin1String(mainitem::WordWrap), flag);
                }
                forEachOpenSlot(&ApplyEditorOptions);
            }
        }
    } catch (const SettingsError&) {
        ShowErrorCode(1085);
    }

    // The members the dialog edits directly.
    s.Exe = d.DCFileNameEdit1->text();
    s.Doc = d.DCFileNameEdit2->text();
    s.New = storedTemplate(d.Memo1);

    // The editor font is stored and given to every open script.
    if (d.FontChanged) {
        try {
            if (store.openKey(FontKey)) {
                store.write(FontKey, QStringLiteral("Font"), d.Label18->text());
                store.write(FontKey, QStringLiteral("Size"), d.Label19->text());
            }
        } catch (const SettingsError&) {
            ShowErrorCode(1086);
        }
        s.Font = d.Label18->text();
        s.Size = d.Label19->text();
        forEachOpenSlot(&ApplyEditorFonts);
    }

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
    const QString debuggerBefore = settingsInMemory->Debugger;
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
