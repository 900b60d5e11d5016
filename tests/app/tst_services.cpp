// The first versions of the neighbouring services the shell relies on: the input-line rule, the
// reopen list loader and the project check.
#include <QtTest>
#include "app/MainWindow.h"
#include "editing/FileService.h"
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "run/RunService.h"
#include "sidepanel/SidePanelService.h"
#include "app/RunAccess.h"
#include "support/LiveRun.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

class ServicesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row sets the input conditions for slot 4. An interactive run needs the interactive flag
    // and the checked box, with run state 1. A run in state 2 needs the interactive flag off, the
    // box unchecked and a debugger setting of "0" or "2". Every other mix, and an idle slot, is
    // expected to refuse input.
    void canSendInput_data()
    {
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<bool>("checkBox1");
        QTest::addColumn<int>("runState");
        QTest::addColumn<QString>("debugger");
        QTest::addColumn<bool>("expected");
        QTest::newRow("interactive, running") << true << true << 1 << "0" << true;
        QTest::newRow("interactive, idle") << true << true << 0 << "0" << false;
        QTest::newRow("interactive mode, box unchecked, running") << true << false << 1 << "0" << false;
        QTest::newRow("debugging, debugger mode") << false << false << 2 << "0" << true;
        QTest::newRow("debugging, choice 2") << false << false << 2 << "2" << true;
        QTest::newRow("debugging with the outside debugger") << false << false << 2 << "1" << false;
        QTest::newRow("debugging, box checked, not interactive") << false << true << 2 << "0" << false;
        QTest::newRow("plain run, not interactive") << false << false << 1 << "0" << false;
    }
    void canSendInput()
    {
        QFETCH(bool, interactive);
        QFETCH(bool, checkBox1);
        QFETCH(int, runState);
        QFETCH(QString, debugger);
        QFETCH(bool, expected);
        // A bare program folder with no run creation, so the test writes slot 4's run state and
        // the debugger setting itself before asking.
        nv::test::ProgramFixture program({.folder = nv::test::ProgramFixture::Folder::Bare, .runCreation = false});
        nv::test::runOf(4).SlotRunState = RunState(runState);
        nv::test::mainWindow()->settings().Debugger = debugger;
        // The same flags against slot 10, one past the last slot, must give false in every row,
        // whatever slot 4 answers.
        QCOMPARE(nv::CanSendInput(nv::test::liveRun(), {interactive, checkBox1}, 4), expected);
        QVERIFY(!nv::CanSendInput(nv::test::liveRun(), {interactive, checkBox1}, 10));
    }

    void servicesWithoutMainWindow_doNotCrash()
    {
        // The hooks below are called with a null table, which matches the state this check
        // confirms: no main window exists.
        QVERIFY(!nv::test::mainWindow());
        // Without a main window the run hooks answer as if no script had ever run.
        QVERIFY(nv::runs::killIfRunning(nullptr, 0));
        QVERIFY(nv::runs::outputRawLines(nullptr, 0).isEmpty());
        QVERIFY(!nv::runs::outputSource(nullptr, 0).exact);
        QCOMPARE(nv::runs::pageFilePath(nullptr, 0), QString());
        // With no table the page lines come back as given, so "a <b>" keeps its "<" unescaped.
        QCOMPARE(nv::runs::outputPageLines(nullptr, {QStringLiteral("a <b>")}), QStringList{QStringLiteral("a <b>")});
        // The bytes put CRLF after each line, the last one included: "a" and "b" give
        // "a\r\nb\r\n", six bytes.
        QCOMPARE(nv::runs::outputPageBytes(nullptr, {QStringLiteral("a"), QStringLiteral("b")}), QByteArray("a\r\nb\r\n"));
        // A main window's table whose run engine went (or was never set) answers the same.
        const nv::RunAccess emptied;
        QVERIFY(nv::runs::killIfRunning(&emptied, 3));
        QCOMPARE(nv::runs::pageFileName(&emptied, 3), QString());
    }

    void reopenList_writesDashesForMissingEntries()
    {
        nv::MemorySettingsStore store;
        // Only File2 is stored before the load.
        store.write("\\File\\ReOpen", "File2", "/home/u/b.pl");
        const QStringList list = nv::LoadReopenList(store);
        // The list has 15 entries, and File2's path lands at index 1. Every missing key reads back
        // as "-" both in the list and in the store afterwards, as File1 and File15 show.
        QCOMPARE(list.size(), 15);
        QCOMPARE(list.at(0), QString("-"));
        QCOMPARE(list.at(1), QString("/home/u/b.pl"));
        QCOMPARE(store.read("\\File\\ReOpen", "File1"), QString("-"));
        QCOMPARE(store.read("\\File\\ReOpen", "File15"), QString("-"));
    }

    void reopenList_failingStore_givesEmptyEntries()
    {
        nv::MemorySettingsStore store;
        store.write("\\File\\ReOpen", "File1", "/home/u/a.pl");
        // File3 is marked as holding a value of another type and the write to File2 is set to
        // fail; the load must still finish with 15 entries.
        store.markForeignType("\\File\\ReOpen", "File3");
        store.failOnWrite("\\File\\ReOpen", "File2");
        const QStringList list = nv::LoadReopenList(store);
        QCOMPARE(list.size(), 15);
        // File1's stored path is read back unchanged ahead of the failing entries.
        QCOMPARE(list.at(0), QString("/home/u/a.pl"));
        QCOMPARE(list.at(1), QString("-"));   // the refused write still gives the entry
        QCOMPARE(list.at(14), QString("-"));
    }

    void openProject_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<bool>("opened");
        // The expected message is the error number with a CRLF and three spaces before it and five
        // spaces after it.
        QTest::newRow("missing") << "missing" << QStringList{"\r\n   Error: 1257     "} << false;
        // A folder with the project's name is no project file: it counts as missing.
        QTest::newRow("folder") << "folder" << QStringList{"\r\n   Error: 1257     "} << false;
        QTest::newRow("readable") << "file" << QStringList{} << true;
    }
    void openProject()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, errors);
        QFETCH(bool, opened);
        // The installed prompts record each message text, so the row's error list can be compared
        // exactly afterwards.
        auto fakes = nv::test::installFakes();
        QTemporaryDir dir;
        const QString path = dir.path() + "/p.ppr";
        // Each row prepares p.ppr differently: nothing for "missing", a folder for "folder", an
        // empty file for "file".
        if (kind == "folder")
            QDir().mkpath(path);
        if (kind == "file") {
            QFile f(path);
            // Opening for writing creates the empty file, and the QFile closes it when the block
            // ends, before the project is opened.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        nv::test::createSidePanel();
        // A known earlier path shows whether OpenProject replaced it: it must stay after a failed
        // open and become p.ppr after a readable one.
        nv::test::sidePanel()->OpenProjectPath = "/before.ppr";
        // Both failing rows expect error 1257; the 1256 argument produces no message in any row
        // here.
        nv::OpenProject(nv::test::sidePanel(), path, 1257, 1256);
        QCOMPARE(fakes.prompts->messageTexts(), errors);
        if (opened)
            QCOMPARE(nv::test::sidePanel()->OpenProjectPath, path);
        else
            QCOMPARE(nv::test::sidePanel()->OpenProjectPath, QString("/before.ppr"));
        // The side panel is removed so the next row creates a fresh one.
        nv::test::destroySidePanel();
    }
};

QTEST_MAIN(ServicesTest)
#include "tst_services.moc"
