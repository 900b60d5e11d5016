// The editing layer of one main window: binds its commands, owns the state they keep during the run and
// hands it to the free accessors while the main window lives.
#include "editing/EditingSubsystem.h"

#include "app/Workbench.h"
#include "editing/EditCommands.h"
#include "editing/ExportCommands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

namespace nv {

EditingSubsystem::EditingSubsystem(Workbench& workbench, CommandTable& commands) : workbench_(workbench)
{
    // The state is this one's from here on: the bindings below already set parts of it.
    installFileCommands(commands);   // File menu and the file buttons of the tool bar
    installExportCommands(commands);   // File > Export to and File > Print
    installEditCommands(workbench_);   // Edit menu, bookmarks, text and bracket commands, Go to Line
    installSearchCommands(commands);   // Search menu: Find, Find Next, Replace
    // Termination signals keep unsaved scripts (connected once for the process); so do the program's
    // quit without the close question and the session's end, for this program's scripts.
    installRecovery();
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [] { keepCopiesAtQuit(); });
#ifndef QT_NO_SESSIONMANAGER
    // The session is ending (the user may still cancel the logout): copies now; a later save or close
    // discards them as usual.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) { writeRecoveryCopies(); });
#endif
}

EditingSubsystem::~EditingSubsystem()
{
    // The main window is being destroyed: nothing here reaches it. Pending reload offers go with this
    // object (their timers have it as context).
    leave();
}

void EditingSubsystem::slotClosed(int)
{
    for (const ScriptSlot& slot : workbench_.scriptSlots())
        if (slot.SlotInUse)
            return;
    ResetSearchState();
}

FileDialogMemory& fileDialogMemory()
{
    if (EditingSubsystem* editing = EditingSubsystem::current())
        return editing->dialogs;
    static FileDialogMemory scratch;
    return scratch;
}

EditorSearch& editorSearch()
{
    if (EditingSubsystem* editing = EditingSubsystem::current())
        return editing->engine;
    static EditorSearch scratch;
    return scratch;
}

} // namespace nv
