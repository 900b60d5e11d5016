// The main window's creation: folders, CGI base variables, the reopen list, the settings, error 1001
// naming the unusable temporary folder while the rest of the creation still runs, and the exit write
// when the window closes.
#include <QtTest>
#include "app/MainWindow.h"
#include "platform/CommandTable.h"
#include "process/ChildProcess.h"
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "run/RunService.h"
#include "support/LiveRun.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

namespace {

// A program folder with "Syntax", a private temporary folder and fresh fakes.
// The cases create the main window themselves.
struct Program : nv::test::ProgramFixture {
    QString tempFolder;   // the private temporary folder, without the closing "/"

    Program() : ProgramFixture(Options{.folder = Folder::Bare, .start = false})
    {
        tempFolder = root.path() + "/norvn";
    }
    QStringList messages() const { return fakes.prompts->messageTexts(); }
};

QString error(int n)
{
    return QString("\r\n   Error: %1     ").arg(n);
}

} // namespace

class MainWindowCreateTest : public QObject {
    Q_OBJECT
private slots:
    void create_preparesFoldersEnvironmentAndSettings()
    {
        Program p;
        TMF_Start* w = CreateMainWindow();
        QCOMPARE(nv::test::mainWindow(), w);
        QCOMPARE(w->objectName(), QString("MF_Start"));
        QCOMPARE(w->windowTitle(), QString("Norvane"));
        QCOMPARE(w->creationState(), TMF_Start::Creation::Complete);
        QVERIFY(p.messages().isEmpty());

        for (const char* folder : {"Scripts", "Projects", "Input"})
            QVERIFY2(QFileInfo(p.exe + '/' + folder).isDir(), folder);
        QVERIFY(QFileInfo(p.tempFolder).isDir());
        // 0x0077 masks the group and other permission bits of QFileDevice::Permissions, so an
        // empty result means only the owner may read, write or enter the private temporary folder.
        QCOMPARE(QFileInfo(p.tempFolder).permissions() & 0x0077, QFileDevice::Permissions());
        // The window reports its temporary folder with a closing "/", unlike the fixture field, so
        // the expected value appends one.
        QCOMPARE(w->tempFolder(), p.tempFolder + '/');
        QCOMPARE(w->executableFolder(), p.exe);

        const nv::EnvModel& env = nv::EnvModel::instance();
        QCOMPARE(env.value("SERVER_SOFTWARE"), QString("Norvane/2.1"));
        QCOMPARE(env.value("GATEWAY_INTERFACE"), QString("CGI/Emulation"));
        // DOCUMENT_ROOT takes the same slash-terminated temporary folder as the window reports.
        QCOMPARE(env.value("DOCUMENT_ROOT"), p.tempFolder + '/');
        QCOMPARE(env.value("REMOTE_ADDR"), QString("127.0.0.1"));

        // The reopen list is loaded before the settings, with "-" for every missing entry.
        QCOMPARE(w->reopenList().size(), 15);
        // The store read shows that a missing entry is written back as "-", here the last of the
        // 15 entries.
        QCOMPARE(p.store().read("\\File\\ReOpen", "File15"), QString("-"));
        // The settings, with the program folder's Scripts as the execution directory.
        QCOMPARE(w->settings().Exe, QString("/usr/bin/perl"));
        QCOMPARE(w->settings().ProgramFolder, p.exe);
        // With nothing stored for the directory, the execution directory resolves to the program
        // folder's Scripts.
        QCOMPARE(w->ExecutionDirectory(10), p.exe + "/Scripts");
        // Start/Path holds the program folder after a normal creation; missingSyntax_1269 checks
        // that this value is absent when Syntax is gone.
        QCOMPARE(p.store().read("\\Start", "Path"), p.exe);

        // Empty slots, an empty run table and an empty process table.
        for (const ScriptSlot& slot : w->scriptSlots()) {
            QVERIFY(!slot.SlotInUse);
            QCOMPARE(slot.RunListPosition, RunList::NotListed);
            QVERIFY(!slot.window());
        }
        for (const nv::SlotRun& run : nv::test::liveRun().runs()) {
            QCOMPARE(run.SlotRunState, RunState::Idle);
            QVERIFY(!run.process());
            QVERIFY(!run.terminal());
            QVERIFY(!run.latest());
        }
        // The table has 13 entries; only those from SlotEntries onward are checked here, and each
        // must be empty.
        QCOMPARE(int(w->processes().size()), 13);
        for (size_t entry = nv::ProcessTable::SlotEntries; entry < w->processes().size(); ++entry)
            QVERIFY(!w->processes()[entry]);
        QVERIFY(w->terminalAvailable());
        QVERIFY(w->handoffBuffer().isEmpty());
    }

    void create_reopenEntriesAreKept()
    {
        Program p;
        // File1 is stored and the other entries are left missing, so position 0 keeps the stored
        // path and position 1 is filled with "-".
        p.store().write("\\File\\ReOpen", "File1", "/home/u/a.pl");
        CreateMainWindow();
        QCOMPARE(nv::test::mainWindow()->reopenList().first(), QString("/home/u/a.pl"));
        QCOMPARE(nv::test::mainWindow()->reopenList().at(1), QString("-"));
    }

    void dataFolderThatCannotBeMade_isReportedAndCreationGoesOn_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("errors");
        // The three rows differ in the message: a blocked Scripts shows nothing, Projects gives
        // 1275 and Input gives 1276, each the bare error text from error().
        QTest::newRow("Scripts: not reported") << "Scripts" << QStringList{};
        QTest::newRow("Projects: 1275") << "Projects" << QStringList{error(1275)};
        QTest::newRow("Input: 1276") << "Input" << QStringList{error(1276)};
    }
    void dataFolderThatCannotBeMade_isReportedAndCreationGoesOn()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, errors);
        Program p;
        // A plain file at the folder's path makes the folder impossible to create, yet creation
        // must still complete and load the settings.
        QFile blocker(p.exe + '/' + folder);     // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CreateMainWindow();
        // The whole message list is compared, so a blocked Scripts must produce no message at all.
        QCOMPARE(p.messages(), errors);
        QCOMPARE(nv::test::mainWindow()->creationState(), TMF_Start::Creation::Complete);
        QCOMPARE(nv::test::mainWindow()->settings().Exe, QString("/usr/bin/perl"));
    }

    void unusableTemporaryFolder_1001_namesItAndWhy_andTheRestStillRuns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        // A link and a plain file at the path share one wording, while a parent that is a file
        // ends in the system's reason text.
        QTest::newRow("a link") << "link" << " is not a folder (or is a link)";
        QTest::newRow("a file") << "file" << " is not a folder (or is a link)";
        QTest::newRow("parent is a file") << "parent" << ": Not a directory";
    }
    void unusableTemporaryFolder_1001_namesItAndWhy_andTheRestStillRuns()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        Program p;
        QTemporaryDir elsewhere;
        QString folder = p.tempFolder;
        if (kind == "link") {
            // QFile::link makes a symbolic link to another real folder; the folder behind it is
            // fine, but the link itself must be refused.
            QVERIFY(QFile::link(elsewhere.path(), p.tempFolder));   // a link is refused
        } else if (kind == "file") {
            QFile f(p.tempFolder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            QFile f(elsewhere.path() + "/plain");
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The override points creation at a path below a plain file, so the folder cannot be
            // made and the failure reason is ": Not a directory".
            folder = elsewhere.path() + "/plain/norvn";
            nv::setTempFolderOverride(folder);
        }
        CreateMainWindow();
        QCOMPARE(p.messages().size(), 1);
        const QString text = p.messages().first();
        // The message starts with the 1001 prefix and a fixed line, then contains the folder path
        // and ends with the reason from the data row.
        QVERIFY2(text.startsWith(error(1001) + "\r\nThe temporary folder cannot be used:\r\n"), qPrintable(text));
        QVERIFY2(text.contains(folder), qPrintable(text));
        QVERIFY2(text.endsWith(why), qPrintable(text));
        QVERIFY(!nv::test::mainWindow()->tempFolderUsable());
        // What needs no temporary folder still happened: folders, CGI variables, settings, terminal check.
        QCOMPARE(nv::test::mainWindow()->creationState(), TMF_Start::Creation::Complete);
        QVERIFY(QFileInfo::exists(p.exe + "/Projects"));
        QCOMPARE(nv::EnvModel::instance().value("SERVER_SOFTWARE"), QString("Norvane/2.1"));
        QVERIFY(nv::test::mainWindow()->settingsLoaded());
        QCOMPARE(nv::test::mainWindow()->settings().Exe, QString("/usr/bin/perl"));
        QCOMPARE(nv::test::mainWindow()->settings().ProgramFolder, p.exe);
        QVERIFY(nv::test::mainWindow()->terminalAvailable());
        // Later commands find the structures and report their own errors.
        QCOMPARE(nv::test::mainWindow()->ExecutionDirectory(10), p.exe + "/Scripts");
        // These calls on slot 3 show that the run and process structures exist even when the
        // temporary folder is unusable.
        QVERIFY(nv::KillIfRunning(nv::test::liveRun(), nv::test::slotOf(3)));
        nv::CloseRunHandles(nv::test::runOf(3));
        QVERIFY(!nv::CanSendInput(nv::test::liveRun(), {true, true}, 3));
    }

    void debuggerChoice2_setsTheDebuggerVariables()
    {
        Program p;
        // Debugger choice "2" in the View/Perl section is what makes creation set PERL5DB and
        // PERLDB_OPTS.
        p.store().write("\\View\\Perl", "Debugger", "2");
        CreateMainWindow();
        QCOMPARE(nv::EnvModel::instance().value("PERL5DB"), QString("BEGIN { require 'perl5db.pl' }"));
        QVERIFY(nv::EnvModel::instance().contains("PERLDB_OPTS"));
    }

    void refusedUserVariable_1003_once_andCreationCompletes()
    {
        Program p;
        // Two variable names containing "=" are stored, in entries 3 and 5, yet the expected list
        // holds one 1003 message, not one for each refused variable.
        p.store().write("\\Perl\\EnvVar", "Opt3K", "A=B");
        p.store().write("\\Perl\\EnvVar", "Opt3V", "x");
        p.store().write("\\Perl\\EnvVar", "Opt5K", "C=D");
        p.store().write("\\Perl\\EnvVar", "Opt5V", "y");
        CreateMainWindow();
        QCOMPARE(p.messages(), QStringList{error(1003)});
        QCOMPARE(nv::test::mainWindow()->creationState(), TMF_Start::Creation::Complete);
        // SERVER_PORT still being "80" shows that setting the environment went on after the
        // refusal.
        QCOMPARE(nv::EnvModel::instance().value("SERVER_PORT"), QString("80"));
    }

    void missingSyntax_1269()
    {
        Program p;
        // Without Syntax, creation shows 1269 and the Start/Path value is not written.
        QDir(p.exe + "/Syntax").removeRecursively();
        CreateMainWindow();
        QCOMPARE(p.messages(), QStringList{error(1269)});
        QVERIFY(!p.store().valueExists("\\Start", "Path"));
    }

    void close_writesTheMenuHeldSettings()
    {
        Program p;
        CreateMainWindow();
        // The menus hold these choices while the program runs.
        nv::test::mainWindow()->commands()->command("TBXItem30")->click();
        nv::test::mainWindow()->commands()->command("Mac1")->click();
        // The window is shown and exposed before close() is called.
        nv::test::mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::mainWindow()));
        nv::test::mainWindow()->close();
        QCOMPARE(p.store().read("\\View\\XP", "St"), QString("st"));
        QCOMPARE(p.store().read("\\File\\Format", "Out"), QString("M"));
        // The close write also stores the execution directory as Set0, here the default Scripts
        // folder.
        QCOMPARE(p.store().read("\\View\\Dir", "Set0"), p.exe + "/Scripts");
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    // Built only with NORVANE_SCREENSHOT_TOOL; the case passes when saveScreenshot returns a
    // non-empty value for the shown window.
    void screenshot()
    {
        Program p;
        CreateMainWindow();
        nv::test::mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::mainWindow()));
        QVERIFY(!nv::test::saveScreenshot(nv::test::mainWindow(), "MF_Start").isEmpty());
    }
#endif
};

// QTEST_MAIN supplies main(), which builds the Qt application and runs every private slot above as
// a test.
QTEST_MAIN(MainWindowCreateTest)
#include "tst_mainwindowcreate.moc"
