// The program fixture every main-window test builds on: its open paths put scripts where the program
// does, and its end leaves nothing behind for the next case: no window, no process, no changed
// process-wide state.
#include <QtTest>

#include "scriptwin/ScriptWindowSubsystem.h"
#include "app/MainWindow.h"
#include "app/Theme.h"
#include "app/WindowMenu.h"
#include "editing/FileService.h"
#include "app/ProgramSubsystems.h"
#include "editing/EditingSubsystem.h"
#include "process/ChildProcess.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ProgramFolder.h"
#include "editor/ScriptEditor.h"
#include "platform/TempFolder.h"
#include "run/RequestVariables.h"
#include "run/RunMonitor.h"
#include "run/RunStart.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "sidepanel/SidePanelService.h"
#include "app/RunAccess.h"
#include "support/LiveRun.h"
#include "support/Processes.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/WaitBounds.h"

#include <QDeadlineTimer>
#include <QThread>
#include <optional>

using nv::test::ProgramFixture;
using nv::test::processGone;

namespace {

bool noScriptWindow()
{
    for (int k = 0; k < TMF_Cod::SlotCount; ++k)
        if (nv::test::scriptWindow(k))
            return false;
    return true;
}


} // namespace

class ProgramFixtureTest : public QObject {
    Q_OBJECT
private slots:
    void start_buildsTheMainWindow_andTheSidePanelWhenAsked_data()
    {
        QTest::addColumn<bool>("sidePanel");
        QTest::newRow("main window only") << false;
        QTest::newRow("with the side panel") << true;
    }
    void start_buildsTheMainWindow_andTheSidePanelWhenAsked()
    {
        QFETCH(bool, sidePanel);
        {
            ProgramFixture p({.sidePanel = sidePanel});
            QVERIFY(nv::test::mainWindow());
            QCOMPARE(ProgramFixture::mainWindow(), nv::test::mainWindow());
            QCOMPARE(nv::test::mainWindow()->creationState(), TMF_Start::Creation::Complete);
            QCOMPARE(nv::test::mainWindow()->executableFolder(), p.exe);
            QCOMPARE(nv::test::mainWindow()->tempFolder(), p.temp);
            QCOMPARE(bool(nv::test::sidePanel()), sidePanel);
            QVERIFY(p.prompts().messages().isEmpty());
        }
        QVERIFY(!nv::test::mainWindow());
        QVERIFY(!nv::test::sidePanel());
    }

    void newAndOpen_takeTheLowestFreeSlot()
    {
        ProgramFixture p;
        const QString path = p.root.path() + "/hello.pl";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("print \"hello\\n\";\n");
        f.close();

        TMF_Cod* first = ProgramFixture::newScript();
        QVERIFY(first);
        QCOMPARE(first, nv::test::scriptWindow(0));
        QCOMPARE(first->windowTitle(), QString("Untitled1"));
        TMF_Cod* opened = ProgramFixture::openScript(path);
        QVERIFY(opened);
        QCOMPARE(opened, nv::test::scriptWindow(1));
        QCOMPARE(ProgramFixture::slotOf(QStringLiteral("hello.pl")), 1);
        QCOMPARE(ProgramFixture::editor(1)->lineText(0), QString("print \"hello\\n\";"));
        QCOMPARE(ProgramFixture::openCount(), 2);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 1);

        // Closing the first frees its slot; the next New takes it again.
        ProgramFixture::click(QStringLiteral("TBXItem1"));
        QCOMPARE(ProgramFixture::openCount(), 3);
        QVERIFY(nv::test::scriptWindow(0)->close());
        ProgramFixture::flushDeletes();
        QVERIFY(!nv::test::scriptWindow(0));
        TMF_Cod* again = ProgramFixture::newScript();
        QCOMPARE(again, nv::test::scriptWindow(0));
        QCOMPARE(again->windowTitle(), QString("Untitled3"));
    }

    void placeScript_putsTheScriptInThatSlot_andMakesItActive()
    {
        ProgramFixture p;
        TMF_Cod* w = ProgramFixture::placeScript(6, QStringLiteral("six.cgi"), QStringLiteral("print 6;"),
                                                 QStringLiteral("/scripts/six.cgi"));
        QVERIFY(w);
        QCOMPARE(nv::test::scriptWindow(6), w);
        QCOMPARE(w->windowTitle(), QString("six.cgi"));
        QCOMPARE(ProgramFixture::openCount(), 1);
        QVERIFY(nv::test::mainWindow()->scriptSlots()[6].SlotInUse);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 6);
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(6), QString("/scripts/six.cgi"));
        QVERIFY(!nv::test::scriptWindow(0));
    }

    // A case that leaves windows, a modified text and changed process-wide state behind: the next
    // program starts as a fresh one would.
    void end_leavesAFreshProgram()
    {
        nv::test::ScriptedPrompts* shown = nullptr;   // lives until the next program installs its own
        {
            ProgramFixture p({.sidePanel = true});
            shown = &p.prompts();
            QVERIFY(ProgramFixture::newScript());
            QVERIFY(ProgramFixture::newScript());
            ProgramFixture::editor(1)->loadText(QStringLiteral("changed"));
            nv::test::scriptWindow(1)->ScriptModified = true;   // closing it would ask to save
            nv::ScriptEditor::setOverwrite(true);
            nv::ProgramSubsystems::of(nv::test::mainWindow())->editing->search.FindText = QStringLiteral("needle");
            nv::ProgramSubsystems::of(nv::test::mainWindow())->editing->search.CaseSensitive = true;
            nv::setLastOpenFolder(p.root.path());
            QVERIFY(nv::setCgiRequestVars(true, QStringLiteral("a=1"), QStringLiteral("/x.cgi"), 0));
            nv::theme::setScreenDepthOverride(8);
            nv::windowmenu::setScreenSizeOverride(QSize(640, 480));
            // Whatever the case's own dialog hook holds is gone before the end.
            p.prompts().setDialogHook([](QWidget*) -> int { qFatal("a dialog at the end"); });
        }
        QVERIFY(!nv::test::mainWindow());
        QVERIFY(!nv::test::sidePanel());
        QVERIFY(noScriptWindow());
        // The "Untitled" counter and the New failure went with the main window's script windows'
        // subsystem (tst_freshprogram shows a new one starts fresh).
        QVERIFY(!nv::ScriptEditor::overwrite());
        QCOMPARE(nv::LastOpenFolder(), QString());
        QVERIFY(nv::storedRequestVariables().isEmpty());
        QCOMPARE(nv::windowmenu::screenSize(), QGuiApplication::primaryScreen()->size());
        QVERIFY(nv::theme::screenDepth() != 8);
        // The question the modified script would have asked was never shown.
        QCOMPARE(shown->messageTexts(), QStringList());

        ProgramFixture next;
        // The run hooks went with the main window: the new one's table reaches its own run engine.
        const nv::RunAccess& hooks = nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->runAccess();
        QCOMPARE(hooks.owner, static_cast<const void*>(nv::ProgramSubsystems::of(nv::test::mainWindow())->run.get()));
        QVERIFY(hooks.killIfRunning && hooks.outputSource);
        // The search state went with the main window: the new one's is a fresh program's.
        QCOMPARE(nv::ProgramSubsystems::of(nv::test::mainWindow())->editing->search.FindText, QString());
        QVERIFY(!nv::ProgramSubsystems::of(nv::test::mainWindow())->editing->search.CaseSensitive);
        TMF_Cod* w = ProgramFixture::newScript();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Untitled1"));
        QVERIFY(!w->editor()->overwrite());
    }

    // A script still running when the case ends is stopped with its whole process group.
    void end_stopsARunningScript()
    {
        qint64 pid = 0;
        {
            ProgramFixture p({.folder = ProgramFixture::Folder::Build, .systemEnvironment = true});
            nv::test::mainWindow()->settings().Exe = QStringLiteral("/usr/bin/perl");
            QVERIFY(ProgramFixture::placeScript(3, QStringLiteral("sleeper.pl"), QStringLiteral("sleep 300;\n"),
                                                QStringLiteral("/scripts/sleeper.pl")));
            nv::RunContinueClick(nv::test::liveRun());
            nv::ChildProcess* child = nv::test::runOf(3).process();
            QVERIFY(child && child->isStarted());
            pid = child->pid();
            QVERIFY(pid > 0);
            QVERIFY(!processGone(pid));
        }
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), nv::test::ProcessBound);
        QVERIFY(noScriptWindow());
    }

    // The cases that prepare the store or the program folder first start the program themselves.
    void startLater_seesWhatWasPrepared()
    {
        ProgramFixture p({.start = false});
        QVERIFY(!nv::test::mainWindow());
        p.store().write(QStringLiteral("\\File\\ReOpen"), QStringLiteral("File1"), QStringLiteral("/home/u/a.pl"));
        p.start();
        QVERIFY(nv::test::mainWindow());
        QCOMPARE(nv::test::mainWindow()->reopenList().value(0), QString("/home/u/a.pl"));
        // A restart keeps the store.
        ProgramFixture::stop();
        QVERIFY(!nv::test::mainWindow());
        p.start();
        QCOMPARE(nv::test::mainWindow()->reopenList().value(0), QString("/home/u/a.pl"));
    }
};

QTEST_MAIN(ProgramFixtureTest)
#include "tst_programfixture.moc"
