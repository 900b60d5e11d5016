// The tools of one main window: its commands' bindings, the POD viewer it keeps, its counters.
#include "tools/ToolsSubsystem.h"

#include "app/Workbench.h"
#include "forms/MainItems.h"
#include "platform/CommandTable.h"
#include "tools/MySqlServer.h"
#include "tools/NewProcedure.h"
#include "tools/PerlPrinter.h"
#include "tools/PodViewer.h"
#include "tools/RequireModule.h"
#include "tools/SsiDirectives.h"

namespace nv {

ToolsSubsystem::ToolsSubsystem(Workbench& workbench, CommandTable& commands, ScriptWindowSubsystem& scriptWindows)
    : workbench_(workbench), scriptWindows_(scriptWindows)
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
    Workbench& main = workbench_;
    // The Perl menu's code tools.
    commands.bindItem(mainitem::RequireModule, [&main](Command*) { RequireModuleCommand(main); });
    commands.bindItem(mainitem::NewProcedure, [&main](Command*) { NewProcedureCommand(main); });
    commands.bindItem(mainitem::PerlPrinter, [&main](Command*) { PerlPrinterCommand(main); });
    bindSsiCommands(commands, main);
    commands.bindItem(mainitem::PodViewer, [this](Command*) { PodViewer1Click(*this); });
    // The Database menu.
    commands.bindItem(mainitem::StartMySqlServer, [&main](Command*) { StartMySQLServer1Click(main); });
    commands.bindItem(mainitem::StopMySqlServer, [&main](Command*) { StopMySQLServer1Click(main); });
    commands.bindItem(mainitem::MySqlProperties, [&main](Command*) { MySQLProperties1Click(main); });
    commands.bindItem(mainitem::MySqlScript, [this](Command*) { MySQLScript1Click(scriptWindows_, samples_); });
    commands.bindItem(mainitem::AccessScript, [this](Command*) { MSAccessScript1Click(scriptWindows_, samples_); });
}

} // namespace nv
