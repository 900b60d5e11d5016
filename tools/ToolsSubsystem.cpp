// The tools of one main window: its commands' bindings, the POD viewer it keeps, its counters.
#include "tools/ToolsSubsystem.h"

#include "app/Workbench.h"
#include "platform/CommandTable.h"
#include "tools/MySqlServer.h"
#include "tools/NewProcedure.h"
#include "tools/PerlPrinter.h"
#include "tools/PodViewer.h"
#include "tools/RequireModule.h"
#include "tools/SsiDirectives.h"

namespace nv {

ToolsSubsystem::ToolsSubsystem(Workbench& workbench, CommandTable& commands) : workbench_(workbench)
{
    bindCommands(commands);
}

ToolsSubsystem::~ToolsSubsystem()
{
    // The viewer goes first: it reaches nothing of the main window, which is being destroyed.
    podViewer_.reset();
    leave();
}

TMF_POD* ToolsSubsystem::podViewer()
{
    if (!podViewer_) {
        podViewer_ = std::make_unique<TMF_POD>();
        MF_POD = podViewer_.get();
    }
    return podViewer_.get();
}

void ToolsSubsystem::bindCommands(CommandTable& commands)
{
    // The Perl menu's code tools.
    commands.bindHandler(QStringLiteral("N28Click"), [](Command*) { RequireModuleCommand(); });
    commands.bindHandler(QStringLiteral("N29Click"), [](Command*) { NewProcedureCommand(); });
    commands.bindHandler(QStringLiteral("TextHTMLCGI1Click"), [](Command*) { PerlPrinterCommand(); });
    bindSsiCommands(commands);
    commands.bindHandler(QStringLiteral("PodViewer1Click"), [this](Command*) { PodViewer1Click(*this); });
    // The Database menu.
    commands.bindHandler(QStringLiteral("StartMySQLServer1Click"), [](Command*) { StartMySQLServer1Click(); });
    commands.bindHandler(QStringLiteral("StopMySQLServer1Click"), [](Command*) { StopMySQLServer1Click(); });
    commands.bindHandler(QStringLiteral("MySQLProperties1Click"), [](Command*) { MySQLProperties1Click(); });
    commands.bindHandler(QStringLiteral("MySQLScript1Click"), [this](Command*) { MySQLScript1Click(samples_); });
    commands.bindHandler(QStringLiteral("MSAccessScript1Click"), [this](Command*) { MSAccessScript1Click(samples_); });
}

} // namespace nv
