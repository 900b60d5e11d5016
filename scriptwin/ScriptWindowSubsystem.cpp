#include "scriptwin/ScriptWindowSubsystem.h"

#include "app/SlotWindowAccess.h"
#include "app/Workbench.h"
#include "platform/CommandTable.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"

namespace nv {
ScriptWindowSubsystem::ScriptWindowSubsystem(Workbench& workbench, CommandTable& commands) : workbench_(workbench)
{
    InstallSlotWindowAccess();   // the script windows as the slot table reaches them
    commands.bindHandler(QStringLiteral("TBXItem1Click"), [this](Command*) { newUntitledScript(); });
    commands.bindHandler(QStringLiteral("New1Click"), [this](Command*) { newUntitledScript(); });
}

ScriptWindowSubsystem::~ScriptWindowSubsystem()
{
    // A later main window's subsystem keeps its own hooks.
    if (current() != this)
        return;
    leave();
    slotWindowAccess() = {};
}

void ScriptWindowSubsystem::newUntitledScript()
{
    ++untitledCounter_;
    const QString caption = QStringLiteral("Untitled") + QString::number(untitledCounter_);
    NewScriptWindow(caption, workbench_.settings().New);
}

} // namespace nv
