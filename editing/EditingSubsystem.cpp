// The editing layer of one main window: binds its commands and owns the state they keep during the run.
#include "editing/EditingSubsystem.h"

#include "editing/EditCommands.h"
#include "editing/FileService.h"
#include "editing/ExportCommands.h"
#include "editing/FindDialog.h"
#include "editing/ReplaceDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QSessionManager>

namespace nv {

EditingSubsystem::EditingSubsystem(const ScriptWorkParts& parts, CommandTable& commands,
                                   ScriptWindowSubsystem& scriptWindows)
    : parts_(parts), scriptWindows_(scriptWindows)
{
    // The state is this one's from here on: the bindings below already set parts of it.
    installFileCommands(*this, commands);   // File menu and the file buttons of the tool bar
    installExportCommands(*this, commands);   // File > Export to and File > Print
    installEditCommands(*this, commands);   // Edit menu, bookmarks, text and bracket commands, Go to Line
    installSearchCommands(*this, commands);   // Search menu: Find, Find Next, Replace
    // The program's quit without the close question and the session's end keep this program's unsaved
    // scripts (the termination signals, connected once for the process, by the composition root).
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { keepCopiesAtQuit(*this); });
#ifndef QT_NO_SESSIONMANAGER
    // The session is ending (the user may still cancel the logout): copies now; a later save or close
    // discards them as usual.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { writeRecoveryCopies(*this); });
#endif
}

EditingSubsystem::~EditingSubsystem()
{
    // The main window is being destroyed: nothing here reaches it. Pending reload offers go with this
    // object (their timers have it as context); the hooks that reach it are unset.
    uninstallFileAccess(*this);
    // The dialogs show this layer's state: they go with it.
    delete findDialog_;
    delete replaceDialog_;
}

TMF_Search& EditingSubsystem::findDialog()
{
    if (!findDialog_)
        findDialog_ = new TMF_Search(parts_.host.mainWindow(), search);
    return *findDialog_;
}

TMF_Replace& EditingSubsystem::replaceDialog()
{
    if (!replaceDialog_)
        replaceDialog_ = new TMF_Replace(parts_.host.mainWindow(), search, replace);
    return *replaceDialog_;
}

void EditingSubsystem::slotClosed(ScriptSlot&)
{
    for (const ScriptSlot& slot : parts_.slotTable.scriptSlots())
        if (slot.SlotInUse)
            return;
    ResetSearchState(*this);
}

} // namespace nv
