// File > New, the enabling of the file and run commands, File > Saving Format, and the binding of the
// File menu's handlers in the main window's command table.
#include "app/Workbench.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "scriptwin/ScriptWindow.h"
#include "settings/DebuggerChoice.h"

namespace nv {

namespace {

Command* item(Workbench& wb, const QString& name)
{
    return wb.commands() ? wb.commands()->command(name) : nullptr;
}

void setEnabled(Workbench& wb, std::initializer_list<const char*> names, bool on)
{
    for (const char* name : names)
        if (Command* c = item(wb, QString::fromLatin1(name)))
            c->setEnabled(on);
}

bool isChecked(Workbench& wb, const char* name)
{
    const Command* c = item(wb, QString::fromLatin1(name));
    return c && c->isChecked();
}

LineEndFormat chosenFormat(Workbench& wb)
{
    if (isChecked(wb, mainitem::SavingFormatUnix))
        return LineEndFormat::Unix;
    if (isChecked(wb, mainitem::SavingFormatMac))
        return LineEndFormat::Mac;
    return LineEndFormat::Windows;
}

} // namespace

void New1Click(EditingSubsystem& editing)
{
    // The same routine and "Untitled" counter as the toolbar's New.
    editing.scriptWindows().newUntitledScript();
}

void EnableFileCommands(Workbench& wb, const QString& reason)
{
    if (reason != QLatin1String("New") && reason != QLatin1String("Open"))
        return;
    using namespace mainitem;
    setEnabled(wb, {SaveAs, CloseAll, Close, Print, ExportMenu, ExportHtml, ExportRtf, RunContinue, RunContinueMenuItem,
                SyntaxCheck, DebugButton, Debug},
               true);
    // The outside debugger has no step commands.
    if (wb.settings().debugger() != DebuggerChoice::Outside)
        setEnabled(wb, {StepIntoButton, StepInto, StepOverButton, StepOver}, true);
}

void DisableFileCommands(Workbench& wb, const QString& reason)
{
    if (reason != QLatin1String("Close"))
        return;
    setEnabled(wb, {mainitem::ToggleBreakpointButton, mainitem::ToggleBreakpoint}, false);
    for (int position = 1; position <= 10; ++position) {
        const Command* runItem = item(wb, mainitem::runListItem(position));
        if (runItem && runItem->isVisible())
            return;
    }
    using namespace mainitem;
    setEnabled(wb, {SaveAll, Save, SaveAs, SaveButton, SaveAllButton, CloseAll, Close, ExportMenu, ExportHtml, ExportRtf,
                Print, RunContinue, RunContinueMenuItem, SyntaxCheck, DebugButton, Debug, StepIntoButton, StepInto,
                StepOverButton, StepOver, StopButton, Stop},
               false);
}

void ApplySavingFormat(Workbench& wb, int slot)
{
    if (ScriptEditor* editor = TMF_Cod::editorOf(wb.slotAt(slot)))
        editor->setLineEndFormat(chosenFormat(wb));
}

void SavingFormatClick(Workbench& wb, const QString& itemName)
{
    Command* clicked = item(wb, itemName);
    if (!clicked)
        return;
    // Clicking the checked item took its mark away (auto-check): put it back and change nothing.
    if (!clicked->isChecked()) {
        clicked->setChecked(true);
        return;
    }
    for (int k = 0; k < nv::Workbench::SlotCount; ++k)
        if (wb.scriptSlots()[size_t(k)].SlotInUse)
            ApplySavingFormat(wb, k);
}

void installFileCommands(EditingSubsystem& editing, CommandTable& menus)
{
    installFileAccess(editing);
    EditingSubsystem* e = &editing;
    Workbench* wb = &editing.host();
    menus.bindItem(mainitem::Open, [e](Command*) { Open1Click(*e); });
    menus.bindItem(mainitem::OpenButton, [e](Command*) { Open1Click(*e); });
    for (int i = 1; i <= 15; ++i)
        menus.bindItem(mainitem::reopenItem(i), [e, i](Command*) { ReopenItemClick(*e, i); });
    menus.bindItem(mainitem::Save, [e](Command*) { Save1Click(*e); });
    menus.bindItem(mainitem::SaveButton, [e](Command*) { Save1Click(*e); });
    menus.bindItem(mainitem::SaveAs, [e](Command*) { SaveAs1Click(*e); });
    menus.bindItem(mainitem::SaveAll, [e](Command*) { SaveAll1Click(*e); });
    menus.bindItem(mainitem::SaveAllButton, [e](Command*) { SaveAll1Click(*e); });
    for (const char* format : {mainitem::SavingFormatWindows, mainitem::SavingFormatUnix, mainitem::SavingFormatMac}) {
        const QString name = QString::fromLatin1(format);
        menus.bindItem(name, [wb, name](Command*) { SavingFormatClick(*wb, name); });
    }
    menus.bindItem(mainitem::Close, [wb](Command*) { CloseActiveScript(*wb); });
    menus.bindItem(mainitem::CloseAll, [wb](Command*) { CloseAll1Click(*wb); });
    menus.bindItem(mainitem::Exit, [wb](Command*) { Exit1Click(*wb); });
}

} // namespace nv
