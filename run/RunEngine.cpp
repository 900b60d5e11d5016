#include "run/RunEngine.h"

#include "app/Workbench.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "run/DebugSession.h"
#include "run/ErrorLineJump.h"
#include "run/ExecutionDirectory.h"
#include "run/InputLine.h"
#include "run/RunMonitor.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "run/SyntaxCheck.h"
#include "run/UserVariables.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/StdInputModes.h"
#include "scriptwin/StdOutputPage.h"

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

} // namespace

void AttachRunPages(TMF_Cod* window)
{
    AttachStdOutputPage(window);
    AttachStdInputModes(window);
    AttachInputLine(window);
    AttachErrorLineJump(window);
    AttachDebugger(window);
    // Timer1 runs from the first script window on (the Stop enabling).
    StartTimer1();
}

void InstallRunEngine(nv::Workbench* window)
{
    installRunAccess();
    if (!window)
        return;
    createRunTimers(window);
    InstallSyntaxCheck(window);
    InstallUserVariables(window);
    InstallDebugger(window);

    if (CommandTable* menus = window->commands()) {
        menus->bindHandler(QStringLiteral("TBXSubmenuItem1Click"), [](Command*) { RunContinueClick(); });
        for (int k = 18; k <= 27; ++k) {
            const int position = k - 17;
            menus->bindHandler(QStringLiteral("TBXItem%1Click").arg(k),
                               [position](Command*) { RunListItemClick(position); });
        }
        menus->bindHandler(QStringLiteral("TBXItem16Click"), [](Command*) { StopClick(); });
        menus->bindHandler(QStringLiteral("wWarnings1Click"), [](Command*) { WarningsClick(); });
        menus->bindHandler(QStringLiteral("TBXItem35Click"), [](Command*) { SetByActiveScriptClick(); });
        menus->bindHandler(QStringLiteral("TBXItem36Click"), [](Command*) { SelectExecutionDirectoryClick(); });
        for (int k = 1; k <= 10; ++k)
            menus->bindHandler(RecentDirectoryItemName(k) + QStringLiteral("Click"),
                               [k](Command*) { RecentExecutionDirectoryClick(k); });
    }

    // The warnings switch's check follows the setting read by the creation handler, which runs right
    // after the construction.
    QTimer::singleShot(0, window->mainWindow(), [window] {
        if (Command* warnings = window->commands() ? window->commands()->command(QLatin1String(nv::mainitem::Warnings)) : nullptr)
            warnings->setChecked(window->settings().Warn);
    });

    if (qApp) {
        static ScriptWindowWatcher* watcher = nullptr;
        if (!watcher) {
            watcher = new ScriptWindowWatcher(qApp);
            qApp->installEventFilter(watcher);
        }
    }
}

} // namespace nv
