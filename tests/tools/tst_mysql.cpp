// Database > Start / Stop MySQL Server and MySQL Properties on the real main window: the command lines
// run as real processes (argument vectors, no shell), the "Process is active." guard, the errors of
// lines that cannot be run, the properties dialog with its OK rule and the stored lines, the stop at
// shutdown, and that the Database items stay enabled.
#include "editing/FileFixture.h"

#include "platform/ErrorBox.h"
#include "forms/MySqlProperties.h"
#include "process/ChildProcess.h"
#include "support/FakeWaits.h"
#include "support/Screenshot.h"
#include "tools/MySqlServer.h"
#include "support/WaitBounds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <csignal>

namespace {

using filetest::Ide;

// Reads the NUL-separated argument vector that Linux exposes for a process. A file that cannot be
// opened, as for a process already gone, gives an empty array, and a zombie's file also reads
// empty.
QByteArray cmdlineOf(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// In every test here, slot 10 of the main window's process list holds the server that Start runs
// and slot 11 holds the stop command. A released slot gives a null pointer, which the shutdown
// test relies on.
nv::ChildProcess* entry(int k) { return nv::test::mainWindow()->processes()[size_t(k)].get(); }

} // namespace

class MySqlTest : public QObject {
    Q_OBJECT
private slots:
    void start_runsTheLineAndRefusesASecondStartWhileItRuns()
    {
        Ide ide;
        // Only the in-memory setting is changed, so the click runs exactly this line. /bin/sleep
        // 30 stays alive long enough for the second click to find it running.
        nv::test::mainWindow()->settings().MySQLStartCommand = QStringLiteral("/bin/sleep 30");
        QVERIFY(!nv::test::mainWindow()->mySqlServerStarted());
        QVERIFY(ide.click("StartMySQLServer1"));
        QVERIFY(nv::test::mainWindow()->mySqlServerStarted());
        QVERIFY(entry(10) && entry(10)->isAlive());
        const pid_t first = entry(10)->pid();
        // The start does not wait for the program to be executed: it is, soon after.
        QTRY_COMPARE_WITH_TIMEOUT(cmdlineOf(first), QByteArray("/bin/sleep\0" "30\0", 14), nv::test::ProcessBound);
        // A successful start shows no prompt at all.
        QVERIFY(ide.prompts().messages().isEmpty());

        // A second start while it runs: the message, nothing started.
        QVERIFY(ide.click("StartMySQLServer1"));
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"Process is active."});
        QCOMPARE(ide.prompts().last().icon, nv::Prompts::Icon::Error);
        QCOMPARE(ide.prompts().last().buttons, int(nv::Prompts::Ok));
        // The unchanged pid shows that the refused click started no second process in slot 10.
        QCOMPARE(entry(10)->pid(), first);

        // Once the server has ended, Start runs it again.
        entry(10)->terminate();
        // The prompts are cleared so the emptiness check after the next click sees only what that
        // click shows.
        ide.prompts().clearShown();
        QVERIFY(ide.click("StartMySQLServer1"));
        QVERIFY(ide.prompts().messages().isEmpty());
        QVERIFY(entry(10)->isAlive());
        // A different pid proves a new process was started rather than the old entry being kept.
        QVERIFY(entry(10)->pid() != first);
        // The sleeper is ended here so no child outlives the test.
        entry(10)->terminate();
    }

    void stop_runsEvenWithoutAServer()
    {
        Ide ide;
        // /bin/true exits with code 0 at once, so the test can wait for its exit and read a clean
        // code.
        nv::test::mainWindow()->settings().MySQLStopCommand = QStringLiteral("/bin/true");
        QVERIFY(ide.click("StopMySQLServer1"));
        QVERIFY(nv::test::mainWindow()->mySqlStopStarted());
        // Stopping sets only the stop flag; the server flag stays false because no server was
        // started in this test.
        QVERIFY(!nv::test::mainWindow()->mySqlServerStarted());
        QVERIFY(entry(11));
        QVERIFY(entry(11)->waitForExit(nv::test::ProcessBound));
        QCOMPARE(entry(11)->exitCode(), 0);
        QVERIFY(ide.prompts().messages().isEmpty());
    }

    void lineIsSplitIntoArgumentsNeverGivenToAShell()
    {
        Ide ide;
        const QString spaced = ide.files + "/a b";
        const QString plain = ide.files + "/c";
        // The first path contains a blank and is quoted, while the second is bare. The quoted one
        // must arrive as the single argument ending in "/a b".
        nv::test::mainWindow()->settings().MySQLStopCommand = QStringLiteral("/usr/bin/touch \"%1\" %2").arg(spaced, plain);
        QVERIFY(ide.click("StopMySQLServer1"));
        QVERIFY(entry(11)->waitForExit(nv::test::ProcessBound));
        QCOMPARE(entry(11)->exitCode(), 0);
        QVERIFY(QFileInfo::exists(spaced));
        QVERIFY(QFileInfo::exists(plain));
        // The absence of a file named "a" proves the quotes held, so the blank did not split the
        // path.
        QVERIFY(!QFileInfo::exists(ide.files + "/a"));
        // A redirection is only an argument of echo: no shell creates the file.
        const QString redirected = ide.files + "/redirected";
        // Without a shell, ">" and the path are just two more arguments that echo prints.
        nv::test::mainWindow()->settings().MySQLStopCommand = QStringLiteral("/bin/echo hi > %1").arg(redirected);
        QVERIFY(ide.click("StopMySQLServer1"));
        QVERIFY(entry(11)->waitForExit(nv::test::ProcessBound));
        QCOMPARE(entry(11)->exitCode(), 0);
        QVERIFY(!QFileInfo::exists(redirected));
    }

    void linesThatCannotRun_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("code");
        // The rows cover a missing program and a line with no program at all. Each menu item has
        // its own expected code, the same for both kinds of failure.
        QTest::newRow("start: no such program") << "StartMySQLServer1" << "/nonexistent/mysqld --console" << 1298;
        QTest::newRow("start: blank line") << "StartMySQLServer1" << "   " << 1298;
        QTest::newRow("stop: no such program") << "StopMySQLServer1" << "/nonexistent/mysqladmin shutdown" << 1299;
        QTest::newRow("stop: empty line") << "StopMySQLServer1" << "" << 1299;
    }
    void linesThatCannotRun()
    {
        QFETCH(QString, item);
        QFETCH(QString, line);
        QFETCH(int, code);
        Ide ide;
        // Both lines get the row's value, so whichever item the row clicks runs it.
        nv::test::mainWindow()->settings().MySQLStartCommand = line;
        nv::test::mainWindow()->settings().MySQLStopCommand = line;
        QVERIFY(ide.click(item));
        // Exactly one message is shown, the text registered for the row's code.
        QCOMPARE(ide.prompts().messageTexts(), QStringList{nv::errorCodeText(code)});
        QVERIFY(!nv::test::mainWindow()->mySqlServerStarted());
        // A line that cannot run leaves neither started flag set.
        QVERIFY(!nv::test::mainWindow()->mySqlStopStarted());
    }

    void properties_editsAndStoresTheLines()
    {
        Ide ide;
        nv::test::mainWindow()->settings().MySQLStartCommand = QStringLiteral("/usr/sbin/mysqld");
        nv::test::mainWindow()->settings().MySQLStopCommand = QStringLiteral("/usr/bin/mysqladmin shutdown");
        bool shown = false;
        // The hook stands in for the modal run of the dialog. Dialogs of any other type are
        // declined, so only the properties dialog is driven.
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            auto* d = qobject_cast<TMF_MySQLPr*>(dialog);
            if (!d)
                return int(QDialog::Rejected);
            // The checks run in an immediately invoked lambda because QCOMPARE and QVERIFY leave a
            // failing test with a bare return, which the int-returning hook cannot do. After a
            // failure, the OK click below still closes the dialog.
            [&] {
                shown = true;
                QCOMPARE(d->objectName(), QString("MF_MySQLPr"));
                QCOMPARE(d->windowTitle(), QString("MySQL Properties"));
                QCOMPARE(d->Label1->text(), QString("Command to Start the MySQL daemon server"));
                QCOMPARE(d->Label2->text(), QString("Command to Stop the MySQL daemon server"));
                QCOMPARE(d->Button1->text(), QString("OK"));
                QCOMPARE(d->Button2->text(), QString("Cancel"));
                QCOMPARE(d->Button3->text(), QString("Help"));
                QCOMPARE(d->Edit1->text(), QString("/usr/sbin/mysqld"));
                QCOMPARE(d->Edit2->text(), QString("/usr/bin/mysqladmin shutdown"));
                QVERIFY(d->Button1->isEnabled());
                NV_EXPECT_SCREENSHOT(d, "mysql_properties");
                // Blanks alone disable OK, in either field.
                d->Edit1->selectAll();
                // Because of selectAll, these three blanks replace the whole field.
                QTest::keyClicks(d->Edit1, "   ");
                QVERIFY(!d->Button1->isEnabled());
                // Typed after the three blanks, this makes the field four leading blanks,
                // "/bin/sleep 30" and one trailing blank, the exact value compared after the
                // dialog.
                QTest::keyClicks(d->Edit1, " /bin/sleep 30 ");
                QVERIFY(d->Button1->isEnabled());
                // An empty stop field disables OK just as blanks do in the start field.
                d->Edit2->clear();
                QVERIFY(!d->Button1->isEnabled());
                QTest::keyClicks(d->Edit2, "/bin/true");
                QVERIFY(d->Button1->isEnabled());
            }();
            QTest::mouseClick(d->Button1, Qt::LeftButton);
            // The dialog's own result is returned so the code that opened it sees Accepted after
            // the OK click.
            return d->result();
        });
        QVERIFY(ide.click("MySQLProperties1"));
        QVERIFY(shown);
        // Stored as typed, blanks included, in memory and in the store.
        QCOMPARE(nv::test::mainWindow()->settings().MySQLStartCommand, QString("    /bin/sleep 30 "));
        QCOMPARE(nv::test::mainWindow()->settings().MySQLStopCommand, QString("/bin/true"));
        // Both lines are read back from the "\\Database" key of the settings store, under the
        // names "Start" and "Stop".
        QCOMPARE(ide.store().read("\\Database", "Start"), QString("    /bin/sleep 30 "));
        QCOMPARE(ide.store().read("\\Database", "Stop"), QString("/bin/true"));

        // The new lines are the ones that run.
        QVERIFY(ide.click("StartMySQLServer1"));
        QVERIFY(entry(10) && entry(10)->isAlive());
        // The surrounding blanks are dropped when the line is split, so the process still gets
        // exactly the two arguments "/bin/sleep" and "30".
        QTRY_COMPARE_WITH_TIMEOUT(cmdlineOf(entry(10)->pid()), QByteArray("/bin/sleep\0" "30\0", 14), nv::test::ProcessBound);
        entry(10)->terminate();
    }

    void properties_cancelAndEscChangeNothing_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    void properties_cancelAndEscChangeNothing()
    {
        QFETCH(bool, esc);
        Ide ide;
        nv::test::mainWindow()->settings().MySQLStartCommand = QStringLiteral("/usr/sbin/mysqld");
        nv::test::mainWindow()->settings().MySQLStopCommand = QStringLiteral("/bin/true");
        // The stored value is read before the dialog runs, so the test can check it is untouched
        // whatever it was.
        const QString stored = ide.store().read("\\Database", "Start");
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            auto* d = qobject_cast<TMF_MySQLPr*>(dialog);
            if (!d)
                return int(QDialog::Rejected);
            // An "x" is typed so the field differs from the setting; storing on Cancel or Esc
            // would then show up in the checks.
            QTest::keyClicks(d->Edit1, "x");
            if (esc)
                QTest::keyClick(d->Edit1, Qt::Key_Escape);
            else
                QTest::mouseClick(d->Button2, Qt::LeftButton);
            // Both ways out are expected to give Rejected and leave the settings as they were.
            return d->result();
        });
        QVERIFY(ide.click("MySQLProperties1"));
        QCOMPARE(nv::test::mainWindow()->settings().MySQLStartCommand, QString("/usr/sbin/mysqld"));
        QCOMPARE(nv::test::mainWindow()->settings().MySQLStopCommand, QString("/bin/true"));
        QCOMPARE(ide.store().read("\\Database", "Start"), stored);
    }

    void shutdown_stopsTheServerTheIdeStarted()
    {
        Ide ide;
        nv::test::mainWindow()->settings().MySQLStartCommand = QStringLiteral("/bin/sleep 30");
        nv::test::mainWindow()->settings().MySQLStopCommand = QStringLiteral("/bin/true");
        QVERIFY(ide.click("StartMySQLServer1"));
        const pid_t server = entry(10)->pid();
        QVERIFY(!nv::test::mainWindow()->mySqlStopStarted());
        // The recorded waits are cleared so that only waits made during the shutdown below are
        // seen.
        ide.fakes.waits->clear();
        // FormClose runs the main window's close handling directly, without the window ever being
        // shown.
        nv::test::mainWindow()->FormClose();
        // The stop command ran, the shutdown gave the server its time, the entries are released.
        QVERIFY(nv::test::mainWindow()->mySqlStopStarted());
        // A wait of 2000 must be among those the shutdown requested.
        QVERIFY(ide.fakes.waits->waitTimes().contains(2000));
        // The shutdown releases both slots, so entry gives null for each.
        QVERIFY(!entry(10));
        QVERIFY(!entry(11));
        // The server is either gone from /proc or left only as a zombie with an empty command
        // line.
        QTRY_VERIFY(cmdlineOf(server).isEmpty() || !QFileInfo::exists(QStringLiteral("/proc/%1").arg(server)));
    }

    // A server that ends unsuccessfully within its first seconds is reported with the end of what it printed
    // (both streams); one that ends well there (a starter that put the server in the background) is not.
    // The ended server is reaped at once, without anyone asking after it.
    void serverEndingAtOnce_isReportedWithItsOutput_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("message");   // "" when nothing is reported
        const QString head = "The MySQL server ended right after it was started (";
        // Each row gives the body of a fake server script and the exact message expected. Output
        // from stderr and stdout appears in the order printed, with lines joined by CR LF.
        QTest::newRow("refuses to run as root")
            << QByteArray("echo 'mysqld: Please consult the Knowledge Base to find out how to run mysqld as root!' >&2\n"
                          "echo '[ERROR] Aborting'\nexit 1\n")
            << head + "exit code 1).\r\nIt printed:\r\n\r\nmysqld: Please consult the Knowledge Base to find out how "
                      "to run mysqld as root!\r\n[ERROR] Aborting";
        QTest::newRow("prints nothing") << QByteArray("exit 3\n") << head + "exit code 3).\r\nIt printed nothing.";
        // The script kills itself with SIGUSR1, so the message names a signal number instead of an
        // exit code.
        QTest::newRow("ended by a signal") << QByteArray("echo dying\nkill -USR1 $$\n")
                                           << head + "signal 10).\r\nIt printed:\r\n\r\ndying";
        // 500 lines of about 25 characters give far more output than a message keeps. This row's
        // message is checked piece by piece in the test itself.
        QTest::newRow("much output: its end")
            << QByteArray("i=0; while [ $i -lt 500 ]; do echo \"line $i of the start-up\"; i=$((i+1)); done\nexit 1\n")
            << "";   // checked below
        // An exit with code 0 inside the window counts as a good start and shows nothing.
        QTest::newRow("ends well") << QByteArray("echo 'starting in the background'\nexit 0\n") << "";
    }
    void serverEndingAtOnce_isReportedWithItsOutput()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, message);
        Ide ide;
        // The script is written as a file with a shell shebang. Owner read, write and execute are
        // set so the start line can run it directly.
        const QString server = ide.write("fake-mysqld", "#!/bin/sh\n" + script);
        QVERIFY(QFile::setPermissions(server, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The script ignores the extra argument.
        nv::test::mainWindow()->settings().MySQLStartCommand = server + " --user=root";
        QVERIFY(ide.click("StartMySQLServer1"));
        QVERIFY(entry(10));
        const pid_t pid = entry(10)->pid();
        // The early-end watch is a QTimer child of the server entry, found by its published name.
        // Right after the start, it must be running with the published interval.
        QTimer* firstSeconds = entry(10)->findChild<QTimer*>(nv::MySQLServerWatchName);
        QVERIFY(firstSeconds && firstSeconds->isActive());
        QCOMPARE(firstSeconds->interval(), nv::MySQLServerEarlyEndMs);
        // Restarting it with an hour's interval keeps the window open until the script ends. A
        // slow machine therefore cannot let it lapse and turn the case into an unreported late
        // end.
        firstSeconds->start(3600 * 1000);   // the first seconds last as long as a loaded machine needs
        // Reaped as soon as it ended: no zombie is left.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)), nv::test::ProcessBound);
        // Handling the early end stops the watch.
        QVERIFY(!firstSeconds->isActive());
        const QStringList shown = ide.prompts().messageTexts();
        // The much-output row has no fixed message, so its text is checked by shape.
        if (QByteArray(QTest::currentDataTag()) == "much output: its end") {
            QCOMPARE(shown.size(), 1);
            // The "..." after the heading marks that the head of the output was cut before the
            // kept lines.
            QVERIFY2(shown.first().contains("exit code 1).\r\nIt printed:\r\n\r\n...\r\nline "), qPrintable(shown.first()));
            QVERIFY2(shown.first().endsWith("\r\nline 499 of the start-up"), qPrintable(shown.first()));
            QVERIFY2(!shown.first().contains("line 1 of"), qPrintable(shown.first()));
            // The whole output would exceed 12000 characters, so staying under 2300 shows only its
            // tail was kept.
            QVERIFY(shown.first().size() < 2300);
        } else if (message.isEmpty()) {
            QCOMPARE(shown, QStringList{});
        } else {
            QCOMPARE(shown, QStringList{message});
            QCOMPARE(ide.prompts().last().icon, nv::Prompts::Icon::Error);
        }
        // Its output file went with it; a new start is not refused.
        QVERIFY(!QFileInfo::exists(ide.temp + "MySQL.txt"));
        ide.prompts().clearShown();
        nv::test::mainWindow()->settings().MySQLStartCommand = QStringLiteral("/bin/sleep 30");
        QVERIFY(ide.click("StartMySQLServer1"));
        // The ended server no longer counts as running, so Start does not answer with the
        // active-process message.
        QVERIFY(!ide.prompts().messageTexts().contains("Process is active."));
        entry(10)->terminate();
    }

    // Stop MySQL Server with no server running: the stop command fails and says so with what it printed;
    // a stop that ends well says nothing.
    void stopCommandFailing_isReportedWithItsOutput_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("message");   // "" when nothing is reported
        QTest::newRow("no server to stop")
            << QByteArray("echo \"mysqladmin: connect to server at 'localhost' failed\" >&2\n"
                          "echo \"error: 'Can't connect to local MySQL server'\" >&2\nexit 1\n")
            << "The command to stop the MySQL server failed (exit code 1).\r\nIt printed:\r\n\r\nmysqladmin: connect to "
               "server at 'localhost' failed\r\nerror: 'Can't connect to local MySQL server'";
        QTest::newRow("prints nothing") << QByteArray("exit 2\n")
                                        << "The command to stop the MySQL server failed (exit code 2).\r\nIt printed nothing.";
        QTest::newRow("stops the server") << QByteArray("echo stopped\nexit 0\n") << "";
    }
    void stopCommandFailing_isReportedWithItsOutput()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, message);
        Ide ide;
        const QString stop = ide.write("fake-mysqladmin", "#!/bin/sh\n" + script);
        QVERIFY(QFile::setPermissions(stop, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The fake script ignores the extra arguments.
        nv::test::mainWindow()->settings().MySQLStopCommand = stop + " -u root shutdown";
        QVERIFY(ide.click("StopMySQLServer1"));
        QVERIFY(nv::test::mainWindow()->mySqlStopStarted());
        QVERIFY(entry(11));
        const pid_t pid = entry(11)->pid();
        // The stop command is reaped as soon as it ends, which is when its /proc entry disappears.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)), nv::test::ProcessBound);
        if (message.isEmpty()) {
            // A stop that ends well shows nothing.
            QCOMPARE(ide.prompts().messageTexts(), QStringList{});
        } else {
            // The check is retried because the message may appear only after the reap that the
            // wait above observed.
            QTRY_COMPARE_WITH_TIMEOUT(ide.prompts().messageTexts(), QStringList{message}, nv::test::ProcessBound);
            QCOMPARE(ide.prompts().last().icon, nv::Prompts::Icon::Error);
        }
        // The stop command's output file is removed as well.
        QVERIFY(!QFileInfo::exists(ide.temp + "MySQLStop.txt"));
    }

    // A server still running after its first seconds is not reported when it ends later, and is reaped
    // at once then; so is every stop command.
    void laterEnds_notReported_andEveryEndedChildIsReaped()
    {
        Ide ide;
        // exec replaces the shell with sleep, so the pid in slot 10 is the sleeping process itself
        // and the signal below reaches it.
        const QString server = ide.write("fake-mysqld", "#!/bin/sh\necho 'ready for connections'\nexec sleep 60\n");
        QVERIFY(QFile::setPermissions(server, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        nv::test::mainWindow()->settings().MySQLStartCommand = server;
        nv::test::mainWindow()->settings().MySQLStopCommand = QStringLiteral("/bin/true");
        QVERIFY(ide.click("StartMySQLServer1"));
        const pid_t pid = entry(10)->pid();
        QTimer* firstSeconds = entry(10)->findChild<QTimer*>(nv::MySQLServerWatchName);
        QVERIFY(firstSeconds);
        // An interval of zero makes the watch fire at the next pass of the event loop, as if the
        // first seconds had gone by.
        firstSeconds->start(0);   // its first seconds pass
        QTRY_VERIFY(!firstSeconds->isActive());
        // The server is still alive once the window has closed.
        QVERIFY(QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));

        QVERIFY(ide.click("StopMySQLServer1"));
        const pid_t stop = entry(11)->pid();
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(stop)), nv::test::ProcessBound);
        // Running the stop does not disturb slot 10, and /bin/true ends with code 0.
        QCOMPARE(entry(11)->exitCode(), 0);

        ::kill(pid, SIGUSR1);   // it fails now, long after its start
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)), nv::test::ProcessBound);
        // The entry keeps the signal the server died of, even though no message is shown for it.
        QCOMPARE(entry(10)->exitSignal(), SIGUSR1);
        QCOMPARE(ide.prompts().messageTexts(), QStringList{});
    }

    void databaseItemsAreAlwaysEnabled()
    {
        Ide ide;
        // These five Database items are checked both before and after a file is opened.
        const QStringList items{"StartMySQLServer1", "StopMySQLServer1", "MySQLProperties1", "MySQLScript1",
                                "MSAccessScript1"};
        for (const QString& name : items)
            QVERIFY2(ide.command(name) && ide.command(name)->isEnabled(), qPrintable(name));
        // The main window is shown so the click below reaches a visible item.
        nv::test::mainWindow()->show();
        QVERIFY(ide.click("TBXItem1"));
        // The click opens exactly one file, and the items must stay enabled afterwards.
        QCOMPARE(ide.openCount(), 1);
        for (const QString& name : items)
            QVERIFY2(ide.command(name)->isEnabled(), qPrintable(name));
        // Both server items keep their keyboard shortcuts.
        QCOMPARE(ide.command("StartMySQLServer1")->shortcut(), QKeySequence("Ctrl+F9"));
        QCOMPARE(ide.command("StopMySQLServer1")->shortcut(), QKeySequence("Ctrl+F8"));
    }
};

QTEST_MAIN(MySqlTest)
#include "tst_mysql.moc"
