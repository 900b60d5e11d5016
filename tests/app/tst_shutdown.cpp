// The main window's showing (a fixed strip at the top of the screen with the side panel under it, the
// refusal of old systems, the command-line file) and its end: script windows closed in slot order with
// a refusal stopping everything, then every process the IDE started stopped with its whole process
// group before its handles go, and the menu-held settings written.
#include <QtTest>
#include "app/ProgramSubsystems.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "app/MainWindow.h"
#include "app/MainWindowDisplay.h"
#include "app/SlotWindowAccess.h"
#include "forms/MainItems.h"
#include "process/ChildProcess.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "sidepanel/SidePanelService.h"
#include "support/LiveRun.h"
#include "support/ProgramFixture.h"
#include "support/FakeWaits.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <csignal>

namespace {

// Builds the text the recorded prompts hold for a numbered error: error(1271) gives "\r\n   Error:
// 1271     ", with three spaces before the word and five after the number.
QString error(int n)
{
    return QString("\r\n   Error: %1     ").arg(n);
}

// A program folder, a private temporary folder, fresh fakes, the main window and the side panel.
struct Program : nv::test::ProgramFixture {
    // By default "t" goes into \Tips DTip before start(), so the window starts with tips off and
    // no tip timer. Passing false leaves the key unwritten and TipsOff false, which the tip-timer
    // test relies on.
    explicit Program(bool tipsOff = true) : ProgramFixture(Options{.sidePanel = true, .start = false})
    {
        if (tipsOff)
            fakes.settings->write("\\Tips", "DTip", "t");
        start();
    }
    // Message texts in the order the prompts received them; an empty list means nothing was shown.
    QStringList messages() const { return fakes.prompts->messageTexts(); }
};

nv::Command* item(const QString& name)
{
    return nv::test::mainWindow()->commands()->command(name);
}

// Ten open scripts whose windows close as asked, except that the window of refuseSlot answers Cancel
// to its save question (which clears MayClose).
struct ClosingScripts {
    QList<int> asked;   // slots asked to close, in order
    // Marks every slot in use and replaces the close hook. Each call records its slot. The
    // refusing slot clears MayClose and answers false while staying in use; any other slot is
    // freed and answers true. The hook keeps a pointer to this object, so the object must live
    // until the last close is asked.
    explicit ClosingScripts(int refuseSlot = -1)
    {
        for (ScriptSlot& s : nv::test::mainWindow()->scriptSlots())
            s.SlotInUse = true;
        nv::test::ProgramFixture::changeSlotWindowAccess([this, refuseSlot](nv::SlotWindowAccess& a) {
            a.close = [this, refuseSlot](int slot) {
                asked << slot;
                if (slot == refuseSlot) {
                    nv::test::mainWindow()->setMayClose(false);
                    return false;
                }
                nv::test::mainWindow()->scriptSlots()[size_t(slot)].SlotInUse = false;
                return true;
            };
        });
    }
};

// A perl script that starts a child of its own; the child writes its process id to pidFile.
std::unique_ptr<nv::ChildProcess> startScriptWithChild(const QString& pidFile)
{
    auto p = std::make_unique<nv::ChildProcess>();
    nv::ChildProcess::Options o;
    o.program = "perl";
    // With -e, $ARGV[0] is pidFile. The forked child writes its own process id ($$) there and
    // sleeps, and the parent sleeps too, so both are still alive when shutdown has to end them.
    o.arguments = {"-e",
                   "my $pid = fork(); if (!$pid) { open(my $f, '>', $ARGV[0]); print $f $$; close($f); sleep 100; exit 0 } "
                   "sleep 100;",
                   pidFile};
    // A failed start gives null, which the caller's QVERIFY on process() catches.
    if (!p->start(o))
        return nullptr;
    return p;
}

std::unique_ptr<nv::ChildProcess> startSleeper()
{
    auto p = std::make_unique<nv::ChildProcess>();
    nv::ChildProcess::Options o;
    o.program = "perl";
    o.arguments = {"-e", "sleep 100;"};
    // One perl process that only sleeps, or null if it does not start.
    return p->start(o) ? std::move(p) : nullptr;
}

// Ended: no such process, or only its zombie is left.
bool processGone(pid_t pid)
{
    // Signal 0 sends nothing and only checks that the id exists; a non-zero answer counts as gone.
    if (::kill(pid, 0) != 0)
        return true;
    // An existing id may be a zombie not yet reaped, and its state letter in /proc tells which. A
    // stat file that cannot be read also counts as gone.
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The state follows the last ")", since the command name in parentheses may itself hold one.
    // In "1234 (perl) Z 1 ..." the ")" is at index 10 and the state "Z" at index 12.
    const int close = text.lastIndexOf(')');
    return close > 0 && text.size() > close + 2 && text.at(close + 2) == 'Z';
}

pid_t readPid(const QString& file)
{
    QFile f(file);
    // A file that is not there yet gives 0, and empty or partly written text converts to 0 too, so
    // QTRY_VERIFY keeps polling until a positive id is there.
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return pid_t(f.readAll().trimmed().toInt());
}

} // namespace

class ShutdownTest : public QObject {
    Q_OBJECT
private slots:
    // ---- showing -------------------------------------------------------------------------------

    void geometry_data()
    {
        // The rows follow three rules: height = caption + menu bar + max(26, tool bar), side panel
        // top = height + 4, and script top base = height - 74. For 27 and 23 with a small tool
        // bar: 27 + 23 + 26 = 76, then 80 and 2; a 34-high tool bar gives 84, 88 and 10.
        QTest::addColumn<int>("caption");
        QTest::addColumn<int>("menuBar");
        QTest::addColumn<int>("toolBar");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("sidePanelTop");
        QTest::addColumn<int>("scriptTopBase");
        QTest::newRow("27 and 23") << 27 << 23 << 0 << 76 << 80 << 2;
        QTest::newRow("no title bar height: 28") << 0 << 23 << 0 << 77 << 81 << 3;
        QTest::newRow("menu bar below 8: 23") << 27 << 5 << 0 << 76 << 80 << 2;
        QTest::newRow("tool bar within its row") << 27 << 23 << 26 << 76 << 80 << 2;
        QTest::newRow("taller tool bar is not cut") << 27 << 23 << 34 << 84 << 88 << 10;
    }
    void geometry()
    {
        QFETCH(int, caption);
        QFETCH(int, menuBar);
        QFETCH(int, toolBar);
        QFETCH(int, height);
        QFETCH(int, sidePanelTop);
        QFETCH(int, scriptTopBase);
        // The caption and menu-bar values go through captionMetricOf and menuBarHeightOf first.
        // The rows expect a caption of 0 to count as 28 (77 = 28 + 23 + 26) and a menu bar of 5 to
        // count as 23.
        const nv::MainWindowGeometry g =
            nv::mainWindowGeometry(nv::captionMetricOf(caption), nv::menuBarHeightOf(menuBar), toolBar);
        QCOMPARE(g.height, height);
        QCOMPARE(g.sidePanelTop, sidePanelTop);
        QCOMPARE(g.scriptTopBase, scriptTopBase);
    }

    void firstShowing_placesTheStripAndTheSidePanel()
    {
        Program p;
        nv::test::mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::mainWindow()));
        const QRect screen = nv::test::mainWindow()->screen()->geometry();
        QVERIFY(nv::test::mainWindow()->shown());
        // The strip sits one pixel in from the screen's top-left corner and is two pixels narrower
        // than the screen, one pixel off each side.
        QCOMPARE(nv::test::mainWindow()->pos(), QPoint(screen.x() + 1, screen.y() + 1));
        QCOMPARE(nv::test::mainWindow()->frameGeometry().width(), screen.width() - 2);
        // The height leaves at least 26 for the tool bar row, and the script windows' base sits 74
        // above the strip's bottom. A 76-high strip gives a base of 2, which the side panel
        // copies.
        QVERIFY(nv::test::mainWindow()->mainWindowHeight() >= nv::test::mainWindow()->captionMetric() + nv::test::mainWindow()->menuBarHeight() + 26);
        QCOMPARE(nv::test::mainWindow()->scriptTopBase(), nv::test::mainWindow()->mainWindowHeight() - 74);
        QCOMPARE(nv::test::sidePanel()->ScriptTopBase, nv::test::mainWindow()->scriptTopBase());

        // The side panel: shown, under the strip, on its directory window.
        QTRY_VERIFY(nv::test::sidePanel()->isVisible());
        // The side panel starts four pixels below the strip, measured from the screen's top.
        QCOMPARE(nv::test::sidePanel()->y(), screen.y() + nv::test::mainWindow()->mainWindowHeight() + 4);
        QCOMPARE(nv::test::sidePanel()->PageIndex(), int(TMF_Sub::DirectoryPage));
        QCOMPARE(nv::test::sidePanel()->windowTitle(), QString("Directory Window"));
        // Image 31 marks the side panel page in use. The project item has none (-1) here; the
        // missing-project test expects the reverse.
        QCOMPARE(item("DirectoryWindow1")->imageIndex(), 31);
        QCOMPARE(item("Project1")->imageIndex(), -1);

        // The height stays; the width may shrink to 480 and no further.
        const int height = nv::test::mainWindow()->height();
        // The test asks for 300 wide and 200 taller; the height is expected back unchanged and the
        // width held at the minimum.
        nv::test::mainWindow()->resize(300, height + 200);
        QCOMPARE(nv::test::mainWindow()->height(), height);
        QCOMPARE(nv::test::mainWindow()->width(), nv::MainWindowMinimumWidth);
        // The tool bar shows its buttons whole.
        auto* toolBar = nv::test::mainWindow()->findChild<QToolBar*>("TBXToolbar1");
        // The tool bar's bottom edge must stay inside the client height.
        QVERIFY(toolBar->geometry().bottom() < nv::test::mainWindow()->height());
        QVERIFY(p.messages().isEmpty());
        // Tips are off: no tip timer.
        QVERIFY(!nv::test::mainWindow()->findChild<QTimer*>("Timer3"));
    }

    void windowManagerFrame_laysTheStripOutAgain()
    {
        Program p;
        nv::test::mainWindow()->show();
        QTRY_VERIFY(nv::test::sidePanel()->isVisible());
        const int client = nv::test::mainWindow()->height();
        // The title bar turned out 37 high: the strip keeps its client height, the side panel and
        // the script windows move down with it.
        nv::placeMainWindowStrip(*nv::test::mainWindow(), QMargins(0, 37, 0, 0));
        QCOMPARE(nv::test::mainWindow()->captionMetric(), 37);
        QCOMPARE(nv::test::mainWindow()->height(), client);
        QCOMPARE(nv::test::mainWindow()->mainWindowHeight(), 37 + client);
        QCOMPARE(nv::test::mainWindow()->scriptTopBase(), 37 + client - 74);
        QCOMPARE(nv::test::sidePanel()->ScriptTopBase, nv::test::mainWindow()->scriptTopBase());
        QCOMPARE(nv::test::sidePanel()->y(), nv::test::mainWindow()->screen()->geometry().y() + 37 + client + 4);
    }

    void firstShowing_startsTheTipTimer_unlessTipsAreOff()
    {
        Program p(false);
        // No DTip key was written, so TipsOff is false before the window shows.
        QVERIFY(!nv::test::mainWindow()->settings().TipsOff);
        nv::test::mainWindow()->show();
        auto* timer = nv::test::mainWindow()->findChild<QTimer*>("Timer3");
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        // The tip timer fires every 500 ms; it is stopped so it cannot fire while the fixture is
        // torn down.
        QCOMPARE(timer->interval(), 500);
        timer->stop();
    }

    void mainWindow_screenshot()
    {
        Program p;
        nv::test::mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::mainWindow()));
        // One script open, so the menus show what a working session shows.
        nv::test::mainWindow()->scriptSlots()[0].SlotInUse = true;
        nv::test::mainWindow()->EnableScriptMenus();
        nv::test::mainWindow()->RegisterScriptWindow(0, p.exe + "/Scripts/hello.pl");
        nv::test::mainWindow()->resize(1000, nv::test::mainWindow()->height());
        QVERIFY(!nv::test::saveScreenshot(nv::test::mainWindow(), "main_window").isEmpty());
        QTRY_VERIFY(nv::test::sidePanel()->isVisible());
        QVERIFY(!nv::test::saveScreenshot(nv::test::sidePanel(), "main_window_side_panel").isEmpty());

        // The Window menu with two open scripts, the active one marked.
        nv::test::mainWindow()->scriptSlots()[1].SlotInUse = true;
        nv::test::mainWindow()->RegisterScriptWindow(1, p.exe + "/Scripts/form handler.cgi");
        // Slot 1 is made current in the run list and its Window-menu entry marked active, so the
        // screenshot shows it as the active script.
        nv::test::mainWindow()->MakeCurrentInRunList(1);
        nv::test::mainWindow()->MarkActiveWindowItem(1);
        nv::test::mainWindow()->EnableLastVisited();
        QMenu* menu = item("TBXSubmenuItem4")->menuView();
        QVERIFY(menu);
        // Each menu pops up over the main window and is hidden after its screenshot, so the next
        // popup is the only menu showing.
        menu->popup(nv::test::mainWindow()->mapToGlobal(QPoint(300, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QVERIFY(!nv::test::saveScreenshot(menu, "main_window_window_menu").isEmpty());
        menu->hide();
        QMenu* run = item("TBXSubmenuItem1")->menuView();
        QVERIFY(run);
        run->popup(nv::test::mainWindow()->mapToGlobal(QPoint(300, 40)));
        QVERIFY(QTest::qWaitForWindowExposed(run));
        QVERIFY(!nv::test::saveScreenshot(run, "main_window_run_list").isEmpty());
        run->hide();
    }

    void toolbarPictures_data()
    {
        // Depths of 24 and 32 expect high-colour pictures. Depths of 16 and 0 (no device context)
        // expect plain ones, and so does 32 when TBXItem28 is checked.
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("office2000");
        QTest::addColumn<bool>("highColour");
        QTest::newRow("32 bits") << 32 << false << true;
        QTest::newRow("24 bits") << 24 << false << true;
        QTest::newRow("16 bits") << 16 << false << false;
        QTest::newRow("no device context") << 0 << false << false;
        QTest::newRow("Office 2000 at 32 bits") << 32 << true << false;
    }
    void toolbarPictures()
    {
        QFETCH(int, depth);
        QFETCH(bool, office2000);
        QFETCH(bool, highColour);
        Program p;
        // Both image lists start plain, so a high-colour result can only come from
        // chooseToolbarPictures.
        nv::test::mainWindow()->commands()->setImageVariant(nv::ImageList::Variant::Plain);
        nv::test::sidePanel()->SetHighColourImages(false);
        item("TBXItem28")->setChecked(office2000);
        // With TBXItem28 unchecked, TBXItem29 is checked instead, so one of the two is checked in
        // each row.
        if (!office2000)
            item("TBXItem29")->setChecked(true);
        nv::chooseToolbarPictures(*nv::test::mainWindow(), depth);
        const auto expected = highColour ? nv::ImageList::Variant::HighColour : nv::ImageList::Variant::Plain;
        QCOMPARE(nv::test::mainWindow()->commands()->imageVariant(), expected);
        // The side panel's command images must follow the same variant as the main window's.
        QCOMPARE(nv::test::sidePanel()->Commands->imageVariant(), expected);
    }

    void oldSystem_isRefusedAndTheProgramEnds_data()
    {
        // Codes 1, 2 and 5 are expected to be refused; codes 6, 3 and 0 are expected to be
        // accepted.
        QTest::addColumn<int>("osCode");
        QTest::addColumn<bool>("refused");
        QTest::newRow("NT 3.51") << 1 << true;
        QTest::newRow("NT 4.0") << 2 << true;
        QTest::newRow("95") << 5 << true;
        QTest::newRow("98") << 6 << false;
        QTest::newRow("2000") << 3 << false;
        QTest::newRow("other") << 0 << false;
    }
    void oldSystem_isRefusedAndTheProgramEnds()
    {
        QFETCH(int, osCode);
        QFETCH(bool, refused);
        Program p;
        // The code is set before show(), since the refusal is expected once the window is shown.
        nv::test::mainWindow()->setOsCodeForTest(osCode);
        nv::test::mainWindow()->show();
        // Lets events posted during showing run before the checks.
        QCoreApplication::processEvents();
        if (refused) {
            // A refusal shows RequirementsMessage once with the error icon, hides the window,
            // finishes shutdown and leaves the side panel hidden.
            QCOMPARE(p.messages(), QStringList({QString::fromLatin1(nv::RequirementsMessage)}));
            QCOMPARE(p.fakes.prompts->messages().first().icon, nv::Prompts::Icon::Error);
            // QTRY because the window may hide only after further events.
            QTRY_VERIFY(!nv::test::mainWindow()->isVisible());
            QVERIFY(nv::test::mainWindow()->shutdownDone());
            QVERIFY(!nv::test::sidePanel()->isVisible());
        } else {
            QVERIFY(p.messages().isEmpty());
            QVERIFY(nv::test::mainWindow()->isVisible());
            QVERIFY(nv::test::sidePanel()->isVisible());
        }
    }

    void commandLine_otherExtension_opensNothing()
    {
        Program p;
        // A .txt path and an empty string both open nothing and show no message.
        nv::openCommandLineFile("/tmp/notes.txt");
        nv::openCommandLineFile("");
        for (const ScriptSlot& s : nv::test::mainWindow()->scriptSlots())
            QVERIFY(!s.SlotInUse);
        QVERIFY(p.messages().isEmpty());
    }

    void commandLine_relativeScript_opensWithItsFullPath()
    {
        Program p;
        nv::test::mainWindow()->show();
        QTemporaryDir dir;
        QFile f(dir.filePath("hello.pl"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("print \"hi\\n\";\n");
        f.close();
        // The relative name is resolved against the current folder, which is put back at once so
        // later tests do not run in the temporary one.
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        nv::openCommandLineFile("./sub/../hello.pl");
        QDir::setCurrent(before);
        QVERIFY(nv::test::mainWindow()->scriptSlots()[0].SlotInUse);
        // The slot keeps the absolute path with "sub/.." removed, even though no sub folder
        // exists.
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(0), QDir(dir.path()).absoluteFilePath("hello.pl"));
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        QVERIFY(p.messages().isEmpty());
    }

    void commandLine_missingProject_reports1271_onTheProjectsPage()
    {
        Program p;
        // A missing .ppr from the command line reports error 1271, switches the side panel to its
        // projects page and moves image 31 from the directory item to the project item.
        nv::openCommandLineFile(p.root.path() + "/missing.ppr");
        QCOMPARE(p.messages(), QStringList({error(1271)}));
        QCOMPARE(nv::test::sidePanel()->PageIndex(), int(TMF_Sub::ProjectsPage));
        QCOMPARE(item("Project1")->imageIndex(), 31);
        QCOMPARE(item("DirectoryWindow1")->imageIndex(), -1);
    }

    // ---- closing ---------------------------------------------------------------------------------

    void close_closesEveryScriptInSlotOrder_thenShutsDown()
    {
        Program p;
        nv::test::mainWindow()->show();
        // No refusal: close() succeeds after every slot from 0 to 9 was asked once, in order.
        ClosingScripts scripts;
        QVERIFY(nv::test::mainWindow()->close());
        QCOMPARE(scripts.asked, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QVERIFY(nv::test::mainWindow()->shutdownDone());
        QVERIFY(!nv::test::mainWindow()->isVisible());
    }

    void cancelInSlot4_keepsTheRestOpen_andTheProgramRunning()
    {
        Program p;
        nv::test::mainWindow()->show();
        // Slot 4 refuses, so slots 5 to 9 are never asked and slots 0 to 3 are freed; slot 4 stays
        // in use along with the rest.
        ClosingScripts scripts(4);
        QVERIFY(!nv::test::mainWindow()->close());
        QCOMPARE(scripts.asked, QList<int>({0, 1, 2, 3, 4}));
        for (int k = 0; k < 10; ++k)
            QCOMPARE(nv::test::mainWindow()->scriptSlots()[size_t(k)].SlotInUse, k >= 4);
        QVERIFY(!nv::test::mainWindow()->shutdownDone());
        QVERIFY(nv::test::mainWindow()->isVisible());
        // The refused pass ends with the flag set again, ready for the next one.
        QVERIFY(nv::test::mainWindow()->mayClose());
    }

    void realScriptWindows_cancelInSlot4_thenNo_closesEverything()
    {
        Program p;
        nv::test::mainWindow()->show();
        // Six real script windows: slot k holds Untitled(k+1), so slot 4 is Untitled5.
        for (int i = 1; i <= 6; ++i)
            nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->newScript(QString("Untitled%1").arg(i), "print 1;\n");
        QVERIFY(nv::test::scriptWindow(5));
        // Only Untitled5 is modified, so it alone asks to save, and the queued Cancel answers that
        // question.
        nv::test::scriptWindow(4)->ScriptModified = true;
        p.fakes.prompts->pushMessageAnswer(nv::Prompts::Cancel);
        QVERIFY(!nv::test::mainWindow()->close());
        for (int k = 0; k < 6; ++k)
            QCOMPARE(nv::test::mainWindow()->scriptSlots()[size_t(k)].SlotInUse, k >= 4);
        // Exactly one save question was asked, so slots 0 to 3 closed without one.
        QCOMPARE(p.messages(), QStringList({"Save changes to Untitled5?"}));
        QVERIFY(nv::test::mainWindow()->isVisible());
        QVERIFY(!nv::test::mainWindow()->shutdownDone());

        // The second pass answers No to the same question: Untitled5 closes unsaved and every slot
        // ends free.
        p.fakes.prompts->pushMessageAnswer(nv::Prompts::No);
        QVERIFY(nv::test::mainWindow()->close());
        for (const ScriptSlot& s : nv::test::mainWindow()->scriptSlots())
            QVERIFY(!s.SlotInUse);
        QVERIFY(nv::test::mainWindow()->shutdownDone());
        // Runs the deferred deletions now, while the fixture still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void windowThatStaysOpen_refusesTheClose()
    {
        Program p;
        nv::test::mainWindow()->scriptSlots()[2].SlotInUse = true;
        // A window that neither closed nor cleared MayClose.
        nv::test::ProgramFixture::changeSlotWindowAccess([](nv::SlotWindowAccess& a) { a.close = [](int) { return false; }; });
        const bool closed = nv::test::mainWindow()->FormCloseQuery();
        QVERIFY(!closed);
        QVERIFY(nv::test::mainWindow()->scriptSlots()[2].SlotInUse);
        // Slot 2 is freed again so teardown finds no script open.
        nv::test::mainWindow()->scriptSlots()[2].SlotInUse = false;
    }

    void runningScripts_areStoppedWithTheirChildren_beforeTheirHandlesGo()
    {
        Program p;
        QTemporaryDir dir;
        // Slots 1, 4 and 7 each run a script that starts a child of its own; the ids of both are
        // kept to check they end.
        const QList<int> running = {1, 4, 7};
        QList<pid_t> scripts, children;
        for (int k : running) {
            const QString pidFile = dir.filePath(QString("child%1").arg(k));
            // processHandle() gives writable access to the slot's owned process.
            nv::test::runOf(k).processHandle() = startScriptWithChild(pidFile);
            QVERIFY(nv::test::runOf(k).process());
            nv::test::runOf(k).RunHandlesOpen = true;
            nv::test::runOf(k).SlotRunState = RunState::Running;
            scripts << nv::test::runOf(k).process()->pid();
            // The child writes its id only after the fork, so the loop waits for the file.
            QTRY_VERIFY(readPid(pidFile) > 0);
            children << readPid(pidFile);
        }
        // Slot 2 ran once and ended; its handles are still open.
        auto ended = startSleeper();
        // The sleeper is ended at once, so slot 2 has handles open but is never put in the running
        // state.
        ended->terminate();
        nv::test::runOf(2).processHandle() = std::move(ended);
        nv::test::runOf(2).RunHandlesOpen = true;

        // FormClose is called directly, without the close query.
        nv::test::mainWindow()->FormClose();

        for (int k : running) {
            // The running slots record StillActive as their exit code when stopped, and are left
            // Idle.
            QCOMPARE(nv::test::runOf(k).CheckedExitCode, nv::SlotRun::StillActive);
            QCOMPARE(nv::test::runOf(k).SlotRunState, RunState::Idle);
        }
        // Slot 2's already ended process is expected to report exit code 0.
        QCOMPARE(nv::test::runOf(2).CheckedExitCode, 0u);
        // All ten slots lose their process and have their handles closed, whether they were
        // running or not.
        for (int k = 0; k < 10; ++k) {
            QVERIFY(!nv::test::runOf(k).process());
            QVERIFY(!nv::test::runOf(k).RunHandlesOpen);
        }
        // Both the scripts and their children must end, not only the processes the slots own
        // directly.
        for (pid_t pid : scripts)
            QTRY_VERIFY(processGone(pid));
        for (pid_t pid : children)
            QTRY_VERIFY(processGone(pid));
        // Stopping the processes shows no message.
        QVERIFY(p.messages().isEmpty());
    }

    void mySQLServerStillRunning_getsTheStopCommand()
    {
        Program p;
        // Process entry 10 holds a running server, and its started flag is set.
        nv::test::mainWindow()->processes()[10] = startSleeper();
        nv::test::mainWindow()->setMySqlServerStarted(true);
        int stopClicks = 0;
        // The stop command ends the server and runs in entry 11.
        nv::test::mainWindow()->commands()->bindItem(nv::mainitem::StopMySqlServer, [&](nv::Command*) {
            ++stopClicks;
            nv::test::mainWindow()->processes()[10]->terminate();
            nv::test::mainWindow()->processes()[11] = startSleeper();
            nv::test::mainWindow()->setMySqlStopStarted(true);
        });
        // The item is disabled beforehand, yet one call is still expected at shutdown.
        item("StopMySQLServer1")->setEnabled(false);
        // Earlier waits are dropped, so only shutdown's waits are checked; one of them must be
        // 2000.
        p.fakes.waits->clear();

        nv::test::mainWindow()->FormClose();

        QCOMPARE(stopClicks, 1);
        QVERIFY(p.fakes.waits->waitTimes().contains(2000));
        // Both the server and the stop process are gone afterwards, and the stop item stays
        // disabled.
        QVERIFY(!nv::test::mainWindow()->processes()[10]);
        QVERIFY(!nv::test::mainWindow()->processes()[11]);
        QVERIFY(!item("StopMySQLServer1")->isEnabled());
    }

    void mySQLServerAlreadyEnded_getsNoStopCommand()
    {
        Program p;
        // The server's process has already ended, so shutdown must not run the stop command. Entry
        // 12 still holds a live process, whose id is kept to check it ends.
        auto server = startSleeper();
        server->terminate();
        nv::test::mainWindow()->processes()[10] = std::move(server);
        nv::test::mainWindow()->setMySqlServerStarted(true);
        nv::test::mainWindow()->processes()[12] = startSleeper();
        const pid_t renderer = nv::test::mainWindow()->processes()[12]->pid();
        nv::test::mainWindow()->setPodRendererStarted(true);
        int stopClicks = 0;
        nv::test::mainWindow()->commands()->bindItem(nv::mainitem::StopMySqlServer, [&](nv::Command*) { ++stopClicks; });

        nv::test::mainWindow()->FormClose();

        QCOMPARE(stopClicks, 0);
        QVERIFY(!nv::test::mainWindow()->processes()[10]);
        QVERIFY(!nv::test::mainWindow()->processes()[12]);
        QTRY_VERIFY(processGone(renderer));
    }

    void exit_writesTheMenuHeldSettings()
    {
        Program p;
        // The click on TBXItem28 is expected to be saved as "f" under \View\XP St at exit.
        item("TBXItem28")->click();   // the "Office 2000" look
        const QStringList recent = {"/srv/a", "/srv/b", "/srv/c"};
        // The items run from TBXItem37_1 (k = 1) to TBXItem46_10 (k = 10). The first three carry
        // paths and are shown; the rest are hidden with empty captions.
        for (int k = 1; k <= 10; ++k) {
            nv::Command* c = item(QString("TBXItem%1_%2").arg(36 + k).arg(k));
            QVERIFY(c);
            c->setCaption(k <= 3 ? recent[k - 1] : QString());
            c->setVisible(k <= 3);
        }
        nv::test::mainWindow()->settings().menu.executionDirectory = "/srv/exec";
        QVERIFY(nv::test::mainWindow()->close());
        QCOMPARE(p.store().read("\\View\\XP", "St"), QString("f"));
        QCOMPARE(p.store().read("\\View\\Dir", "Set"), QString("/srv/exec"));
        // Set0 to Set2 get the three paths in order; Set3 to Set9, whose items are hidden, are
        // written as "-".
        for (int i = 0; i < 10; ++i)
            QCOMPARE(p.store().read("\\View\\Dir", QString("Set%1").arg(i)), i < 3 ? recent[i] : QString("-"));
    }

    void shutdownRunsOnce()
    {
        // The first FormClose writes the settings, and the store is changed afterwards. The second
        // FormClose and close() must leave "changed" in place, so the shutdown work runs once.
        Program p;
        nv::test::mainWindow()->FormClose();
        p.store().write("\\View\\XP", "St", "changed");
        nv::test::mainWindow()->FormClose();
        QVERIFY(nv::test::mainWindow()->close());
        QCOMPARE(p.store().read("\\View\\XP", "St"), QString("changed"));
    }
};

QTEST_MAIN(ShutdownTest)
#include "tst_shutdown.moc"
