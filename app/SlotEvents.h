#pragma once
// The script slots' life as the layers above the application hear it. The main window owns one
// SlotEvents (TMF_Start::slotEvents()); its slot table emits each signal from the one place the thing
// happens, and the composition root (app/ProgramAssembly.cpp) connects the subsystems' reactions to them.
// The connections go with the main window.
//
// The order of a close, as the script window's close runs it: the save question, the slot's run stopped
// (both answers, so they stay hooks), slotClosing, the caret and bookmarks kept, the slot leaves the
// lists, the commands without a target disabled, the slot released, slotClosed, the script menus and
// Last Visited, the previous window activated. Each signal carries the slot (0..9).
#include <QObject>

namespace nv {

class SlotEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A script window was made for the slot and listed in the Run/Continue list and the Window menu;
    // it is not yet the active script.
    void slotOpened(int slot);
    // The slot's window came to the front: it is the active script at the head of the visit order, its
    // commands follow it and its shown page has the focus.
    void slotActivated(int slot);
    // The slot's window is about to close: the close was allowed and the slot's run stopped; the window
    // is still listed and its editor still there.
    void slotClosing(int slot);
    // The slot is free again (window, folder and run state reset) and has left the lists; the other
    // slots' SlotInUse tells how many scripts are left.
    void slotClosed(int slot);
};

} // namespace nv
