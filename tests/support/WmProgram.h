#pragma once
// The program as it starts under a real window manager: real waits (the window manager answers in its
// own time), no tip at start, the side panel, the main window shown. For the tests that read frames
// and places from X11.
#include "support/WaitBounds.h"
#include "support/ProgramFixture.h"

#include <QString>

class QWidget;
class TMF_Cod;

namespace nv::test {

struct WmProgram : ProgramFixture {
    // How the program starts: a file named on its command line, the tip of the day at start.
    struct Start {
        QString commandLineFile;
        bool tip = false;
    };
    WmProgram();
    explicit WmProgram(const Start& how);
    ~WmProgram() override;

    // File > New: the new window, once the window manager framed it; nullptr if it never was.
    TMF_Cod* newScript();
    // The window is shown and the window manager put its frame around it.
    static bool framed(QWidget* window, int timeoutMs = DisplayBound);
};

} // namespace nv::test
