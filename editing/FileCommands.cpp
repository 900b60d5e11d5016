// File > New, the enabling of the file and run commands, File > Saving Format, and the binding of the
// File menu's handlers in the main window's command table.
#include "app/Workbench.h"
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

Command* item(const char* name)
{
    return nv::workbench() && nv::workbench()->commands() ? nv::workbench()->commands()->command(QString::fromLatin1(name)) : nullptr;
}

void setEnabled(std::initializer_list<const char*> names, bool on)
{
    for (const char* name : names)
        if (Command* c = item(name))
            c->setEnabled(on);
}

bool isChecked(const char* name)
{
    const Command* c = item(name);
    return c && c->isChecked();
}

LineEndFormat chosenFormat()
{
    if (isChecked(mainitem::SavingFormatUnix))
        return LineEndFormat::Unix;
    if (isChecked(mainitem::SavingFormatMac))
        return LineEndFormat::Mac;
    return LineEndFormat::Windows;
}

} // namespace

void New1Click()
{
    // The same routine and "Untitled" counter as the toolbar's New.
    if (ScriptWindowSubsystem* scriptWindows = ScriptWindowSubsystem::of(*nv::workbench()))
        scriptWindows->newUntitledScript();
}

void EnableFileCommands(const QString& reason)
{
    if (reason != QLatin1String("New") && reason != QLatin1String("Open"))
        return;
    using namespace mainitem;
    setEnabled({SaveAs, CloseAll, Close, Print, ExportMenu, ExportHtml, ExportRtf, RunContinue, RunContinueMenuItem,
                SyntaxCheck, DebugButton, Debug},
               true);
    // The outside debugger has no step commands.
    if (nv::workbench() && nv::workbench()->settings().debugger() != DebuggerChoice::Outside)
        setEnabled({StepIntoButton, StepInto, StepOverButton, StepOver}, true);
}

void DisableFileCommands(const QString& reason)
{
    if (reason != QLatin1String("Close"))
        return;
    setEnabled({mainitem::ToggleBreakpointButton, mainitem::ToggleBreakpoint}, false);
    for (int position = 1; position <= 10; ++position) {
        const Command* runItem =
            nv::workbench() && nv::workbench()->commands() ? nv::workbench()->commands()->command(mainitem::runListItem(position)) : nullptr;
        if (runItem && runItem->isVisible())
            return;
    }
    using namespace mainitem;
    setEnabled({SaveAll, Save, SaveAs, SaveButton, SaveAllButton, CloseAll, Close, ExportMenu, ExportHtml, ExportRtf,
                Print, RunContinue, RunContinueMenuItem, SyntaxCheck, DebugButton, Debug, StepIntoButton, StepInto,
                StepOverButton, StepOver, StopButton, Stop},
               false);
}

void ApplySavingFormat(int slot)
{
    if (slot < 0 || slot >= TMF_Cod::SlotCount)
        return;
    TMF_Cod* window = MF_Cod(slot);
    if (window && window->editor())
        window->editor()->setLineEndFormat(chosenFormat());
}

void SavingFormatClick(const QString& itemName)
{
    Command* clicked = nv::workbench() && nv::workbench()->commands() ? nv::workbench()->commands()->command(itemName) : nullptr;
    if (!clicked)
        return;
    // Clicking the checked item took its mark away (auto-check): put it back and change nothing.
    if (!clicked->isChecked()) {
        clicked->setChecked(true);
        return;
    }
    for (int k = 0; k < nv::Workbench::SlotCount; ++k)
        if (nv::workbench()->scriptSlots()[size_t(k)].SlotInUse)
            ApplySavingFormat(k);
}

void installFileCommands(CommandTable& menus)
{
    installFileAccess();
    menus.bindHandler(QStringLiteral("Open1Click"), [](Command*) { Open1Click(); });
    menus.bindHandler(QStringLiteral("TBXItem2Click"), [](Command*) { Open1Click(); });
    for (int i = 1; i <= 15; ++i)
        menus.bindHandler(mainitem::reopenItem(i) + QStringLiteral("Click"), [i](Command*) { ReopenItemClick(i); });
    menus.bindHandler(QStringLiteral("Save1Click"), [](Command*) { Save1Click(); });
    menus.bindHandler(QStringLiteral("TBXItem3Click"), [](Command*) { Save1Click(); });
    menus.bindHandler(QStringLiteral("SaveAs1Click"), [](Command*) { SaveAs1Click(); });
    menus.bindHandler(QStringLiteral("SaveAll1Click"), [](Command*) { SaveAll1Click(); });
    menus.bindHandler(QStringLiteral("TBXItem4Click"), [](Command*) { SaveAll1Click(); });
    for (const char* format : {mainitem::SavingFormatWindows, mainitem::SavingFormatUnix, mainitem::SavingFormatMac}) {
        const QString name = QString::fromLatin1(format);
        menus.bindHandler(name + QStringLiteral("Click"), [name](Command*) { SavingFormatClick(name); });
    }
    menus.bindHandler(QStringLiteral("TBXItem33Click"), [](Command*) { CloseActiveScript(); });
    menus.bindHandler(QStringLiteral("CloseAll1Click"), [](Command*) { CloseAll1Click(); });
    menus.bindHandler(QStringLiteral("Exit1Click"), [](Command*) { Exit1Click(); });
}

} // namespace nv
