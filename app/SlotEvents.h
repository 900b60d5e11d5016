#pragma once
// The script slots' life as the layers above the application hear it. The main window owns one
// SlotEvents (ScriptSlotTable::slotEvents()); its slot table emits each slot signal from the one place
// the thing happens, and the composition root (app/ProgramAssembly.cpp) connects the subsystems'
// reactions to them. The connections go with the main window.
//
// The order of an opening: newScriptStarting (File > New only), the window made (slotWindowMade), its
// text loaded, the slot listed (slotOpened), the slot activated.
// The order of a close, as the script window's close runs it: the save question, the slot's run stopped
// (both answers, so they stay hooks), slotClosing, the caret and bookmarks kept (closingCaret,
// closingBookmark), the slot leaves the lists (slotUnlisted: the file commands without a target
// disabled), the other commands without a target disabled, the slot released, slotClosed, the script
// menus and Last Visited, the previous window activated.
//
// Each slot signal carries the slot itself: its number (ScriptSlot::index()) and, but at slotClosed, its
// script window (ScriptSlot::window()), so a reaction does not look them up again. The signals are
// delivered directly, while the slot is in the state each one describes.
#include "app/ScriptSlot.h"

#include <QObject>
#include <QString>

namespace nv {

class SlotEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // File > New began: the file commands a script offers come on (before a free slot is looked for).
    void newScriptStarting();
    // The slot's script window was made and shown, before its text is loaded and before the slot is in
    // use: the editor takes File > Saving Format.
    void slotWindowMade(ScriptSlot& slot);
    // A script window was made for the slot and listed in the Run/Continue list and the Window menu;
    // it is not yet the active script.
    void slotOpened(ScriptSlot& slot);
    // The slot's window came to the front: it is the active script at the head of the visit order, its
    // commands follow it and its shown page has the focus.
    void slotActivated(ScriptSlot& slot);
    // The slot became the active script (ActivateSlot: its window came on, its Run list entry or a
    // start made it so): what follows the active script's run (the Stop items) follows at once.
    void activeScriptChanged(ScriptSlot& slot);
    // The slot's window is about to close: the close was allowed and the slot's run stopped; the window
    // is still listed and its editor still there.
    void slotClosing(ScriptSlot& slot);
    // The closing slot has left the Run/Continue list and the Window menu; its window is still there.
    void slotUnlisted(ScriptSlot& slot);
    // The slot is free again (window, folder and run state reset) and has left the lists; the other
    // slots' SlotInUse tells how many scripts are left.
    void slotClosed(ScriptSlot& slot);
    // Another file was read into the slot's open window and the slot's folder is now that file's: the
    // execution directory shown follows it. Emitted by the editing layer, which reads the file.
    void slotFolderChanged(ScriptSlot& slot);

    // A closing script window's caret (line and column, 0-based) and top line, for the Reopen entry of
    // its script (`path`, as the Run/Continue list names it).
    void closingCaret(const QString& path, int line, int topLine, int column);
    // The same window's bookmark 1..9: its place, or -1, -1 when it is not set.
    void closingBookmark(const QString& path, int bookmark, int column, int line);
};

} // namespace nv
