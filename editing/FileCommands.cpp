// File > New, the enabling of the file and run commands, File > Saving Format, and the binding of the
// File menu's handlers in the main window's command table.
#include "app/WorkbenchParts.h"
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

// Looks up a command by name in the enabling's command table; gives null while there is no table,
// so every helper below quietly skips commands it cannot find.
Command* item(CommandEnabling& enabling, const QString& name)
{
    return enabling.commands() ? enabling.commands()->command(name) : nullptr;
}

// Sets each named command that exists to `on`; names with no command are skipped, not reported.
void setEnabled(CommandEnabling& enabling, std::initializer_list<const char*> names, bool on)
{
    for (const char* name : names)
        if (Command* c = item(enabling, QString::fromLatin1(name)))
            c->setEnabled(on);
}

// A missing command counts as unchecked.
bool isChecked(CommandEnabling& enabling, const char* name)
{
    const Command* c = item(enabling, QString::fromLatin1(name));
    return c && c->isChecked();
}

// Unix is tested before Mac, and Windows is the fallback. If neither the Unix nor the Mac item is
// checked, or both items are missing, the result is Windows.
LineEndFormat chosenFormat(CommandEnabling& enabling)
{
    if (isChecked(enabling, mainitem::SavingFormatUnix))
        return LineEndFormat::Unix;
    if (isChecked(enabling, mainitem::SavingFormatMac))
        return LineEndFormat::Mac;
    return LineEndFormat::Windows;
}

} // namespace

void New1Click(EditingSubsystem& editing)
{
    // The same routine and "Untitled" counter as the toolbar's New.
    editing.scriptWindows().newUntitledScript();
}

// Acts only for the reasons "New" and "Open"; any other reason returns with nothing changed. It
// only enables commands and never disables one.
void EnableFileCommands(const SettingsAndFolders& folders, CommandEnabling& enabling, const QString& reason)
{
    if (reason != QLatin1String("New") && reason != QLatin1String("Open"))
        return;
    using namespace mainitem;
    setEnabled(enabling, {SaveAs, CloseAll, Close, Print, ExportMenu, ExportHtml, ExportRtf, RunContinue, RunContinueMenuItem,
                SyntaxCheck, DebugButton, Debug},
               true);
    // The outside debugger has no step commands.
    if (folders.settings().debugger() != DebuggerChoice::Outside)
        setEnabled(enabling, {StepIntoButton, StepInto, StepOverButton, StepOver}, true);
}

// Acts only for "Close". The two breakpoint commands are disabled on every close, but the rest are
// disabled only when none of run list positions 1 .. 10 shows a visible item.
void DisableFileCommands(CommandEnabling& enabling, const QString& reason)
{
    if (reason != QLatin1String("Close"))
        return;
    setEnabled(enabling, {mainitem::ToggleBreakpointButton, mainitem::ToggleBreakpoint}, false);
    // The first visible run list item ends the method early, so Save, Run, Step, Stop and the
    // others keep their current enabling.
    for (int position = 1; position <= 10; ++position) {
        const Command* runItem = item(enabling, mainitem::runListItem(position));
        if (runItem && runItem->isVisible())
            return;
    }
    using namespace mainitem;
    // This full list also covers Save, Save All, Step and Stop, which EnableFileCommands does not
    // switch on itself.
    setEnabled(enabling, {SaveAll, Save, SaveAs, SaveButton, SaveAllButton, CloseAll, Close, ExportMenu, ExportHtml, ExportRtf,
                Print, RunContinue, RunContinueMenuItem, SyntaxCheck, DebugButton, Debug, StepIntoButton, StepInto,
                StepOverButton, StepOver, StopButton, Stop},
               false);
}

// A slot with no editor is left as it is. The format comes from the menu's check marks at the time
// of the call.
void ApplySavingFormat(CommandEnabling& enabling, const ScriptSlot& slot)
{
    if (ScriptEditor* editor = TMF_Cod::editorOf(&slot))
        editor->setLineEndFormat(chosenFormat(enabling));
}

// An unknown item name does nothing.
void SavingFormatClick(const ScriptSlotTable& slotTable, CommandEnabling& enabling, const QString& itemName)
{
    Command* clicked = item(enabling, itemName);
    if (!clicked)
        return;
    // Clicking the checked item took its mark away (auto-check): put it back and change nothing.
    if (!clicked->isChecked()) {
        clicked->setChecked(true);
        return;
    }
    // Slots not in use are skipped. Each slot in use gets the format read back from the check
    // marks by chosenFormat, not from itemName, so the auto-check that has just moved decides the
    // format.
    for (const ScriptSlot& slot : slotTable.scriptSlots())
        if (slot.SlotInUse)
            ApplySavingFormat(enabling, slot);
}

// installFileAccess runs first, so the lower layers' hooks are set before any menu handler can
// fire.
void installFileCommands(EditingSubsystem& editing, CommandTable& menus)
{
    installFileAccess(editing);
    // The handlers keep raw pointers into `editing`, so the bindings must not run after the
    // editing subsystem is gone.
    EditingSubsystem* e = &editing;
    ScriptSlotTable* slotTable = &editing.slotTable();
    CommandEnabling* enabling = &editing.commandEnabling();
    MainWindowHost* window = &editing.window();
    menus.bindItem(mainitem::Open, [e](Command*) { Open1Click(*e); });
    menus.bindItem(mainitem::OpenButton, [e](Command*) { Open1Click(*e); });
    // Each Reopen item captures its own i; for example, item 3 calls ReopenItemClick(*e, 3).
    for (int i = 1; i <= 15; ++i)
        menus.bindItem(mainitem::reopenItem(i), [e, i](Command*) { ReopenItemClick(*e, i); });
    menus.bindItem(mainitem::Save, [e](Command*) { Save1Click(*e); });
    menus.bindItem(mainitem::SaveButton, [e](Command*) { Save1Click(*e); });
    menus.bindItem(mainitem::SaveAs, [e](Command*) { SaveAs1Click(*e); });
    menus.bindItem(mainitem::SaveAll, [e](Command*) { SaveAll1Click(*e); });
    menus.bindItem(mainitem::SaveAllButton, [e](Command*) { SaveAll1Click(*e); });
    // Each handler keeps a copy of its own item name, so every click passes the name of the item
    // that was clicked.
    for (const char* format : {mainitem::SavingFormatWindows, mainitem::SavingFormatUnix, mainitem::SavingFormatMac}) {
        const QString name = QString::fromLatin1(format);
        menus.bindItem(name, [slotTable, enabling, name](Command*) { SavingFormatClick(*slotTable, *enabling, name); });
    }
    menus.bindItem(mainitem::Close, [slotTable](Command*) { CloseActiveScript(*slotTable); });
    menus.bindItem(mainitem::CloseAll, [slotTable](Command*) { CloseAll1Click(*slotTable); });
    menus.bindItem(mainitem::Exit, [window](Command*) { Exit1Click(*window); });
}

} // namespace nv
