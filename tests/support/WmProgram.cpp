/*
 * Starts the program for tests under a real window manager, and opens script windows only once
 * that manager has framed them. The constructor sets the waits, the tip setting, the prompts and
 * the command-line file before calling start(), then shows the main window. The destructor clears
 * the command-line argument again.
 */
#include "support/WmProgram.h"

#include "app/MainWindow.h"
#include "app/MainWindowDisplay.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Prompts.h"
#include "platform/Waits.h"
#include "scriptwin/ScriptWindow.h"
#include "support/ProgramFixture.h"
#include "support/X11Frames.h"

#include <QFile>
#include <QTest>
#include <QWidget>

namespace nv::test {

WmProgram::WmProgram() : WmProgram(Start{}) {}

WmProgram::WmProgram(const Start& how) : ProgramFixture(Options{.sidePanel = true, .start = false})
{
    nv::installWaits(nullptr);
    fakes.waits = nullptr;
    fakes.settings->write("\\Tips", "DTip", how.tip ? "f" : "t");
    if (how.tip)
        nv::installPrompts(nullptr);   // the real modal tip
    nv::setCommandLineArgument(QFile::encodeName(how.commandLineFile));
    start();
    MF_Start->show();
}

WmProgram::~WmProgram()
{
    nv::setCommandLineArgument({});
}

TMF_Cod* WmProgram::newScript()
{
    // Finds the first empty slot. With slots 0 and 1 taken, before becomes 2, and the new window
    // is looked up at 2.
    int before = 0;
    while (before < TMF_Start::SlotCount && nv::test::scriptWindow(before))
        ++before;
    MF_Start->commands()->command("TBXItem1")->click();
    TMF_Cod* w = nv::test::scriptWindow(before);
    if (w && !framed(w))
        return nullptr;
    return w;
}

bool WmProgram::framed(QWidget* window, int timeoutMs)
{
    // The check asks for top() > 0 because the extents read as all zero until the window manager
    // sets them.
    return QTest::qWaitFor([window] { return window->isVisible() && x11FrameExtents(window).top() > 0; }, timeoutMs);
}

} // namespace nv::test
