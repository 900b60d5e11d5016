#include "run/RunSubsystem.h"

#include "app/Workbench.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "run/DebugSession.h"
#include "run/ExecutionDirectory.h"
#include "run/RunEngine.h"
#include "run/RunFileRemoval.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "run/SyntaxCheck.h"
#include "run/UserVariables.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace nv {
namespace {

// Attaches the page handlers to every script window before it is first shown.
class ScriptWindowWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Polish || event->type() == QEvent::Show) && watched->isWidgetType())
            if (auto* w = qobject_cast<TMF_Cod*>(watched))
                AttachRunPages(w);
        return QObject::eventFilter(watched, event);
    }
};

void bindRunCommands(CommandTable& commands)
{
    commands.bindHandler(QStringLiteral("TBXSubmenuItem1Click"), [](Command*) { RunContinueClick(); });
    for (int k = 18; k <= 27; ++k) {
        const int position = k - 17;
        commands.bindHandler(QStringLiteral("TBXItem%1Click").arg(k), [position](Command*) { RunListItemClick(position); });
    }
    commands.bindHandler(QStringLiteral("TBXItem16Click"), [](Command*) { StopClick(); });
    commands.bindHandler(QStringLiteral("wWarnings1Click"), [](Command*) { WarningsClick(); });
    commands.bindHandler(QStringLiteral("TBXItem35Click"), [](Command*) { SetByActiveScriptClick(); });
    commands.bindHandler(QStringLiteral("TBXItem36Click"), [](Command*) { SelectExecutionDirectoryClick(); });
    for (int k = 1; k <= 10; ++k)
        commands.bindHandler(RecentDirectoryItemName(k) + QStringLiteral("Click"),
                             [k](Command*) { RecentExecutionDirectoryClick(k); });
}

} // namespace

RunSubsystem::RunSubsystem(Workbench& workbench, CommandTable& commands, ScriptWindowSubsystem& scriptWindows)
{
    installRunAccess(scriptWindows.services());
    monitor_ = std::make_unique<RunMonitor>(workbench);
    InstallSyntaxCheck(&workbench);
    InstallUserVariables(&workbench);
    InstallDebugger(commands, debugger_);
    bindRunCommands(commands);

    // The warnings switch's check follows the setting read by the creation handler, which runs right
    // after the construction.
    Workbench* window = &workbench;
    QTimer::singleShot(0, workbench.mainWindow(), [window] {
        if (Command* warnings = window->commands() ? window->commands()->command(QLatin1String(nv::mainitem::Warnings)) : nullptr)
            warnings->setChecked(window->settings().Warn);
    });

    if (qApp) {
        windowWatcher_ = std::make_unique<ScriptWindowWatcher>();
        qApp->installEventFilter(windowWatcher_.get());
    }
}

RunSubsystem::~RunSubsystem()
{
    // The watcher leaves the application's filters as it goes; the monitor stops the timers.
    windowWatcher_.reset();
    monitor_.reset();
    leave();
}

void RunSubsystem::scriptClosing(int slot)
{
    removeRunFiles(slot);
}

} // namespace nv
