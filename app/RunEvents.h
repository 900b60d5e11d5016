#pragma once
// What the main window tells the run engine as the program ends. The main window owns one RunEvents
// (TMF_Start::runEvents()) and emits its signals from its shutdown (MainWindowDisplayClose.cpp); the
// composition root (app/ProgramAssembly.cpp) connects the run subsystem's reactions to them. The
// connections go with the main window.
//
// A new script window's run pages and the run monitor's first look at the Stop items answer
// nv::SlotEvents::slotOpened; the removal of a closing slot's run files answers slotClosing.
#include <QObject>

namespace nv {

class RunEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The program ends: every script still running is ended with its whole process group (bounded; one
    // that does not end is reported), then the process and terminal handles of each slot whose last start
    // left them open go.
    void runsEnding();
    // The program ends: every slot's run files leave the temporary folder.
    void runFilesReleasing();
};

} // namespace nv
