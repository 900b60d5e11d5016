// The tools of one main window: its commands' bindings, the POD viewer it keeps, its counters.
#include "tools/ToolsSubsystem.h"

#include "forms/MainItems.h"
#include "platform/CommandTable.h"
#include "tools/MySqlServer.h"
#include "tools/NewProcedure.h"
#include "tools/PerlPrinter.h"
#include "tools/PodViewer.h"
#include "tools/RequireModule.h"
#include "tools/SsiDirectives.h"

namespace nv {

ToolsSubsystem::ToolsSubsystem(const ToolsParts& parts, CommandTable& commands, ScriptWindowSubsystem& scriptWindows)
    : parts_(parts), scriptWindows_(scriptWindows)
{
    bindCommands(commands);
}

ToolsSubsystem::~ToolsSubsystem()
{
    // The viewer goes first: it reaches nothing of the main window, which is being destroyed.
    podViewer_.reset();
}

TMF_POD* ToolsSubsystem::podViewer()
{
    if (!podViewer_)
        podViewer_ = std::make_unique<TMF_POD>();
    return podViewer_.get();
}

void ToolsSubsystem::bindCommands(CommandTable& commands)
{
    // The Perl menu's code tools.
    commands.bindItem(mainitem::RequireModule, [this](Command*) { RequireModuleCommand(windowHost(), slotTable()); });
    commands.bindItem(mainitem::NewProcedure, [this](Command*) { NewProcedureCommand(windowHost(), slotTable()); });
    commands.bindItem(mainitem::PerlPrinter, [this](Command*) { PerlPrinterCommand(windowHost(), slotTable()); });
    bindSsiCommands(commands, slotTable());
    commands.bindItem(mainitem::PodViewer, [this](Command*) { PodViewer1Click(*this); });
    // The Database menu.
    commands.bindItem(mainitem::StartMySqlServer, [this](Command*) {
        StartMySQLServer1Click(serviceProcesses(), windowHost(), settingsAndFolders());
    });
    commands.bindItem(mainitem::StopMySqlServer, [this](Command*) {
        StopMySQLServer1Click(serviceProcesses(), windowHost(), settingsAndFolders());
    });
    commands.bindItem(mainitem::MySqlProperties,
                      [this](Command*) { MySQLProperties1Click(windowHost(), settingsAndFolders()); });
    commands.bindItem(mainitem::MySqlScript, [this](Command*) { MySQLScript1Click(scriptWindows_, samples_); });
    commands.bindItem(mainitem::AccessScript, [this](Command*) { MSAccessScript1Click(scriptWindows_, samples_); });
}

} // namespace nv
