#pragma once
// The program with an Input folder and a script window on its Std. Input page: the query editor's tests.
#include "app/MainWindow.h"
#include "platform/CommandTable.h"
#include "scriptwin/ScriptWindow.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace nv::test {

struct QueryProgram : ProgramFixture {
    QueryProgram() : ProgramFixture(Options{.folder = Folder::Bare, .start = false})
    {
        QDir().mkpath(exe + "/Input");
        start();
    }
    // File > New, on the Std. Input page; shown and active unless `shown` is false. Null when no window
    // came or it did not become active.
    TMF_Cod* newWindow(bool shown = true)
    {
        mainWindow()->commands()->command("TBXItem1")->click();
        TMF_Cod* w = nullptr;
        for (int k = TMF_Cod::SlotCount - 1; k >= 0 && !w; --k)
            w = scriptWindow(k);
        if (!w)
            return nullptr;
        w->setPage(TMF_Cod::PageStdInput);
        if (!shown)
            return w;
        w->resize(808, 479);
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w) ? w : nullptr;
    }
};

} // namespace nv::test
