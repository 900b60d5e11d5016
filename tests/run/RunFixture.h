#pragma once
// A main window with the real run engine, script windows in slots, and helpers that drive the run
// monitor's ticks while the real perl runs.
#include "app/MainWindow.h"
#include "process/ChildProcess.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "editor/ScriptEditor.h"
#include "platform/TempFolder.h"
#include "run/RequestVariables.h"
#include "run/RunMonitor.h"
#include "run/RunStart.h"
#include "scriptwin/OpenSlot.h"
#include "scriptwin/ScriptWindow.h"
#include "support/LiveRun.h"
#include "support/Processes.h"
#include "support/FakeWaits.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>

namespace nv::test {

struct RunProgram : ProgramFixture {
    RunProgram() : ProgramFixture(Options{.folder = Folder::Build, .systemEnvironment = true})
    {
        nv::test::mainWindow()->settings().Exe = QStringLiteral("/usr/bin/perl");
    }

    // A script window in slot k holding `lines`, made the active script.
    TMF_Cod* open(int k, const QStringList& lines, const QString& caption = QStringLiteral("test.cgi"))
    {
        TMF_Cod* w = placeScript(k, caption, lines.join('\n'), QStringLiteral("/scripts/") + caption);
        readyToRun(k);
        return w;
    }

    // A script window in slot k for the saved file `path` (written with `lines`), as opening it does: the
    // Run list names the file and the slot keeps its folder.
    TMF_Cod* openSaved(int k, const QString& path, const QStringList& lines)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write((lines.join('\n') + '\n').toUtf8()) < 0)
            return nullptr;
        file.close();
        const QString name = path.mid(path.lastIndexOf('/') + 1);
        TMF_Cod* w = placeScript(k, name, lines.join('\n'), path);
        readyToRun(k);
        return w;
    }

    // The slot is the active script in the Run list's first place, the Run commands are enabled and the
    // Stop enabling timer runs.
    void readyToRun(int k)
    {
        makeActive(k);
        for (const char* name : {"TBXSubmenuItem1", "RunContinue1"})
            if (Command* c = nv::test::mainWindow()->commands()->command(QLatin1String(name)))
                c->setEnabled(true);
        nv::test::liveRun().monitor().startTimer1();
    }

    void makeActive(int k)
    {
        nv::test::mainWindow()->ActivateSlot(k);
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[size_t(k)].RunListPosition, RunList::ActivePosition);
    }

    ChildProcess* process(int k) { return nv::test::runOf(k).process(); }

    // Ticks the monitor until the slot is idle again; false when it still runs after `ms` (a bound a busy
    // machine meets: a wait ends as soon as the run has).
    bool tickUntilIdle(int k, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            nv::test::liveRun().monitor().tick();
            if (nv::test::runOf(k).SlotRunState == RunState::Idle && !nv::test::runOf(k).OutputPolled)
                return true;
            if (deadline.hasExpired())
                return false;
            QThread::msleep(10);
        }
    }

    // Ticks until the condition holds (the monitor running meanwhile).
    bool tickUntil(const std::function<bool()>& cond, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            nv::test::liveRun().monitor().tick();
            if (cond())
                return true;
            if (deadline.hasExpired())
                return false;
            QThread::msleep(10);
        }
    }

    static QString output(TMF_Cod* w) { return w->outputPane()->text(); }
    static QStringList errorRows(TMF_Cod* w)
    {
        QStringList rows;
        for (int r = 0; r < w->errorGrid()->rowCount(); ++r) {
            const QTableWidgetItem* cell = w->errorGrid()->item(r, 0);
            rows.append(cell ? cell->text() : QString());
        }
        while (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();
        return rows;
    }
};

} // namespace nv::test
