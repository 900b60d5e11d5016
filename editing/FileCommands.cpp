// File > New, the enabling of the file and run commands, File > Saving Format, and the binding of the
// File menu's handlers in the main window's command table.
#include "app/MainWindow.h"
#include "editing/FileService.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/ScriptEditor.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"

namespace nv {

namespace {

Command* item(const char* name)
{
    return MF_Start && MF_Start->Menus ? MF_Start->Menus->command(QString::fromLatin1(name)) : nullptr;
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
    if (isChecked("Unix1"))
        return LineEndFormat::Unix;
    if (isChecked("Mac1"))
        return LineEndFormat::Mac;
    return LineEndFormat::Windows;
}

} // namespace

void New1Click()
{
    // The same routine and "Untitled" counter as the toolbar's New.
    ::TBXItem1Click();
}

void EnableFileCommands(const QString& reason)
{
    if (reason != QLatin1String("New") && reason != QLatin1String("Open"))
        return;
    setEnabled({"SaveAs1", "CloseAll1", "TBXItem33", "Print1", "Export1", "HTMLDocument1", "RichTextFormat1",
                "TBXSubmenuItem1", "RunContinue1", "SyntaxCheck1", "TBXItem13", "Run2"},
               true);
    const QString debugger = MF_Start ? MF_Start->Settings.Debugger : QString();
    if (debugger == QLatin1String("0") || debugger == QLatin1String("2"))
        setEnabled({"TBXItem14", "StepInto1", "TBXItem15", "StepOver1"}, true);
}

void DisableFileCommands(const QString& reason)
{
    if (reason != QLatin1String("Close"))
        return;
    setEnabled({"TBXItem17", "ToggleBreakpoint1"}, false);
    for (int k = 18; k <= 27; ++k) {
        const Command* runItem = MF_Start && MF_Start->Menus ? MF_Start->Menus->command(QStringLiteral("TBXItem%1").arg(k)) : nullptr;
        if (runItem && runItem->isVisible())
            return;
    }
    setEnabled({"SaveAll1", "Save1", "SaveAs1", "TBXItem3", "TBXItem4", "CloseAll1", "TBXItem33", "Export1",
                "HTMLDocument1", "RichTextFormat1", "Print1", "TBXSubmenuItem1", "RunContinue1", "SyntaxCheck1",
                "TBXItem13", "Run2", "TBXItem14", "StepInto1", "TBXItem15", "StepOver1", "TBXItem16", "StopReset1"},
               false);
}

void ApplySavingFormat(int slot)
{
    if (slot < 0 || slot >= TMF_Cod::SlotCount)
        return;
    TMF_Cod* window = MF_Cod(slot);
    if (window && window->DCMemo1)
        window->DCMemo1->setLineEndFormat(chosenFormat());
}

void SavingFormatClick(const QString& itemName)
{
    Command* clicked = MF_Start && MF_Start->Menus ? MF_Start->Menus->command(itemName) : nullptr;
    if (!clicked)
        return;
    // Clicking the checked item took its mark away (auto-check): put it back and change nothing.
    if (!clicked->isChecked()) {
        clicked->setChecked(true);
        return;
    }
    for (int k = 0; k < TMF_Start::SlotCount; ++k)
        if (MF_Start->Slots[size_t(k)].SlotInUse)
            ApplySavingFormat(k);
}

void installFileCommands(CommandTable& menus)
{
    installFileAccess();
    menus.bindHandler(QStringLiteral("Open1Click"), [](Command*) { Open1Click(); });
    menus.bindHandler(QStringLiteral("TBXItem2Click"), [](Command*) { Open1Click(); });
    for (int i = 1; i <= 15; ++i)
        menus.bindHandler(QStringLiteral("N%1Click").arg(109 + i), [i](Command*) { ReopenItemClick(i); });
    menus.bindHandler(QStringLiteral("Save1Click"), [](Command*) { Save1Click(); });
    menus.bindHandler(QStringLiteral("TBXItem3Click"), [](Command*) { Save1Click(); });
    menus.bindHandler(QStringLiteral("SaveAs1Click"), [](Command*) { SaveAs1Click(); });
    menus.bindHandler(QStringLiteral("SaveAll1Click"), [](Command*) { SaveAll1Click(); });
    menus.bindHandler(QStringLiteral("TBXItem4Click"), [](Command*) { SaveAll1Click(); });
    for (const char* format : {"Windows1", "Unix1", "Mac1"}) {
        const QString name = QString::fromLatin1(format);
        menus.bindHandler(name + QStringLiteral("Click"), [name](Command*) { SavingFormatClick(name); });
    }
    menus.bindHandler(QStringLiteral("TBXItem33Click"), [](Command*) { CloseActiveScript(); });
    menus.bindHandler(QStringLiteral("CloseAll1Click"), [](Command*) { CloseAll1Click(); });
    menus.bindHandler(QStringLiteral("Exit1Click"), [](Command*) { Exit1Click(); });
}

} // namespace nv
