#pragma once
// The debugger's menu items as a user reaches them during a test: enabled as a running program has them,
// F6 (Toggle Breakpoint) on a line of a script window, and a script to set breakpoints in.
#include "app/MainWindow.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "scriptwin/ScriptWindow.h"
#include "editor/ScriptEditor.h"
#include "support/ProgramFixture.h"

#include <QtTest>

namespace nv::test {

// A script with a sub for the breakpoint tests; line 1 is code: it runs and is debugged like every other line.
inline const QStringList BreakpointScript{
    "print \"Content-type: text/plain\\n\\n\";", // 1
    "my $a = 1;",                                // 2
    "sub f {",                                   // 3
    "    my $x = 40;",                           // 4
    "    return $x + 2;",                        // 5
    "}",                                         // 6
    "my $c = f();",                              // 7
    "my $d = $c + $a;",                          // 8
    "print \"d=$d\\n\";",                        // 9
};

inline Command* mainItem(const char* name)
{
    return mainWindow()->commands()->command(QLatin1String(name));
}

inline void enableDebugCommands()
{
    for (const char* name : {"TBXItem13", "Run2", "TBXItem14", "StepInto1", "TBXItem15", "StepOver1", "TBXItem17",
                             "ToggleBreakpoint1", "TBXItem16", "StopReset1", "ClearallBreakpoint1"})
        mainItem(name)->setEnabled(true);
}

// F6 on an editor line (1-based).
inline void toggleAt(TMF_Cod* w, int line)
{
    w->editor()->moveCaret(line - 1, 0);
    enableDebugCommands();
    QVERIFY(mainItem("ToggleBreakpoint1")->click());
}

} // namespace nv::test
