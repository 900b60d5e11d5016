// Child processes: argument vectors, environment, folder, stdin pipe, output files, start failures,
// exit status and termination of the whole process group.
#include "process/ChildProcess.h"
#include "platform/NativePath.h"
#include "platform/EnvModel.h"
#include "process/Pty.h"
#include "support/SanitizerBuild.h"
#include "support/WaitBounds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using nv::ChildProcess;

namespace {

using nv::test::addressSanitizerBuild;

// Returns an empty array when the file cannot be opened, so a comparison against expected output
// fails with a visible diff rather than aborting the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// State letter of a process from /proc ('\0' when it no longer exists).
char processState(pid_t pid)
{
    // The command name inside the parentheses of /proc/<pid>/stat may itself contain spaces or
    // ')', so the state is found after the last ')': for "1234 (perl) S 1 ..." the ')' is at index
    // 10 and the state 'S' at index 12.
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return '\0';
    const QByteArray stat = f.readAll();
    const int close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() ? stat.at(close + 2) : '\0';
}

// Counts a zombie ('Z') or dead ('X') entry as gone, because such a process has ended even if
// nobody has reaped it yet.
bool processGone(pid_t pid)
{
    const char s = processState(pid);
    return s == '\0' || s == 'Z' || s == 'X';
}

} // namespace

class TestChildProcess : public QObject {
    Q_OBJECT

private:
    // One temporary folder is shared by every test; helpers reuse fixed names such as out.txt, so
    // a later test sees files an earlier one left there.
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Runs perl with the given code and arguments, stdout to a file; returns what it printed.
    QByteArray runPerl(const QString& code, const QStringList& args = {}, ChildProcess::Options o = {})
    {
        // Program, arguments and stdout file are overwritten here, so callers set only the other
        // options, such as environment or folder.
        o.program = QStringLiteral("perl");
        // The code follows -e, so the extra arguments land in perl's @ARGV.
        o.arguments = QStringList { QStringLiteral("-e"), code } + args;
        o.stdoutPath = path(QStringLiteral("out.txt"));
        ChildProcess p;
        if (!p.start(o)) {
            qWarning() << p.errorString();
            // Marker strings instead of an empty result make a failed start or a hang show up in
            // the QCOMPARE message.
            return "<not started>";
        }
        if (!p.waitForExit(nv::test::ProcessBound))
            return "<still running>";
        return readAll(o.stdoutPath);
    }

private slots:
    // Without the folder every test that writes files would fail for an unrelated reason, so this
    // stops the run early.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Each row holds characters a shell or a command-line splitter would rewrite, split or drop;
    // the test expects each one to reach perl unchanged.
    void arguments_arriveIntact_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("spaces") << QStringList { "a b", "  lead and trail  " };
        QTest::newRow("quotes") << QStringList { "he said \"hi\"", "it's", "\"", "'" };
        QTest::newRow("shell characters") << QStringList { "$HOME", "*", "a;b", "`id`", "x|y", "<in>", "&" };
        QTest::newRow("backslashes") << QStringList { "C:\\temp\\x", "\\\"" };
        QTest::newRow("empty argument kept") << QStringList { "", "after empty" };
        QTest::newRow("non-ASCII") << QStringList { QString::fromUtf8("caf\xc3\xa9"), QString::fromUtf8("\xe2\x82\xac") };
    }
    void arguments_arriveIntact()
    {
        QFETCH(QStringList, args);
        // NUL cannot occur inside an argument, so joining with it is unambiguous: {"", "after
        // empty"} prints "\0after empty", while a dropped empty argument would print just "after
        // empty".
        const QByteArray out = runPerl(QStringLiteral("print join(\"\\0\", @ARGV)"), args);
        // Expected bytes are the UTF-8 encoding, so "café" must arrive as 63 61 66 c3 a9.
        QCOMPARE(out, args.join(QChar(0)).toUtf8());
    }

    // A name that is not UTF-8 (an input file, the working folder, a variable naming a file) reaches
    // perl as its own bytes, not as those of the name shown.
    void namesNotUtf8_arriveAsTheirBytes()
    {
        // Ends the name with a lone 0xE9 byte, which is not valid UTF-8 on its own.
        const QByteArray folder = QFile::encodeName(path(QStringLiteral("caf"))) + "\xE9";
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        // The guard removes the folder even when a later QVERIFY returns early.
        const auto remove = qScopeGuard([&] { ::rmdir(folder.constData()); });
        // The same QString is then used three ways: as an argument, inside an environment variable
        // and as the working folder.
        const QString held = nv::pathFromNativeBytes(folder);
        ChildProcess::Options o;
        o.workingFolder = held;
        o.environment = QStringList{QStringLiteral("NV_FILE=") + held};
        const QByteArray out = runPerl(QStringLiteral("use Cwd; print join(\"\\n\", $ARGV[0], $ENV{NV_FILE}, getcwd())"),
                                       {held}, o);
        // getcwd reports the path with symbolic links resolved, so the expected value is built
        // from the canonical path of the temporary folder.
        const QByteArray real = QFile::encodeName(QFileInfo(dir_.path()).canonicalFilePath()) + "/caf\xE9";
        // One line each for @ARGV[0], $ENV{NV_FILE} and getcwd, in the order the perl code prints
        // them.
        QCOMPARE(out, folder + '\n' + folder + '\n' + real);
    }

    void environment_given_isTheWholeEnvironment()
    {
        ChildProcess::Options o;
        // Only the first '=' separates name from value, so NV_TWO must arrive as "a=b"; the
        // expected output lists nothing else, so no other variable may be added.
        o.environment = QStringList { "NV_ONE=first value", "NV_TWO=a=b" };
        const QByteArray out = runPerl(
            QStringLiteral("print join(',', map { \"$_=$ENV{$_}\" } sort keys %ENV)"), {}, o);
        QCOMPARE(out, QByteArray("NV_ONE=first value,NV_TWO=a=b"));
    }

    void environment_default_isEnvModel_notTheIdeProcess()
    {
        // The variable exists only in the model; the next check proves the test process's own
        // environment lacks it, so the child can only have got it from the model.
        QVERIFY(nv::EnvModel::instance().set(QStringLiteral("NV_CHILD_TEST"), QStringLiteral("from model")));
        QVERIFY(qEnvironmentVariableIsEmpty("NV_CHILD_TEST"));
        const QByteArray out = runPerl(QStringLiteral("print $ENV{NV_CHILD_TEST}"));
        QCOMPARE(out, QByteArray("from model"));
    }

    void workingFolder_isUsed()
    {
        // The folder is removed when wd goes out of scope at the end of the test.
        QTemporaryDir wd;
        ChildProcess::Options o;
        o.workingFolder = wd.path();
        const QByteArray out = runPerl(QStringLiteral("use Cwd; print getcwd()"), {}, o);
        // Compared with the canonical path, since getcwd returns links resolved.
        QCOMPARE(QString::fromLocal8Bit(out), QFileInfo(wd.path()).canonicalFilePath());
    }

    void stdin_largeBody_arrivesWholeWithoutBlocking()
    {
        // 1 MiB plus 17 bytes, far more than a pipe holds; the pattern starts "ahovc..." (0, 7,
        // 14, 21, then 28 mod 26 = 2 added to 'a').
        QByteArray body(1024 * 1024 + 17, '\0');
        for (int i = 0; i < body.size(); ++i)
            body[i] = char('a' + (i * 7) % 26);
        ChildProcess p;
        ChildProcess::Options o;
        o.program = QStringLiteral("perl");
        // The child waits before it reads, so the pipe fills and the rest must stay queued.
        o.arguments = QStringList { "-e", "select(undef, undef, undef, 0.5); binmode STDIN; local $/; my $d = <STDIN>; "
                                          "print length($d), ' ', unpack('%32C*', $d)" };
        o.stdinPipe = true;
        o.stdoutPath = path("post.txt");
        QVERIFY2(p.start(o), qPrintable(p.errorString()));
        QElapsedTimer t;
        t.start();
        QVERIFY(p.write(body));
        QVERIFY(t.elapsed() < 500);            // returned while the child still reads
        QVERIFY(p.pendingInput() > 0);         // more than a pipe holds
        p.closeStdin();                        // closes only after the queue is written
        // Right after closeStdin the queue still holds data, so the pipe is reported open until
        // everything is written.
        QVERIFY(p.stdinOpen());
        // QTRY runs the event loop, which lets the queued input drain while the test waits.
        QTRY_VERIFY_WITH_TIMEOUT(!p.isAlive(), nv::test::ProcessBound);
        QCOMPARE(p.pendingInput(), 0);
        QVERIFY(!p.stdinOpen());
        quint32 sum = 0;
        for (char c : body)
            sum += uchar(c);
        // The sum is computed the same way here; at most about 1 M times 122 it cannot wrap a
        // quint32.
        QCOMPARE(readAll(o.stdoutPath), QByteArray::number(body.size()) + ' ' + QByteArray::number(sum));
        QCOMPARE(p.exitCode(), 0);
    }

    void stdin_withoutPipe_isAtEnd()
    {
        // Without stdinPipe the child sees end-of-file at once, rather than blocking on a read or
        // receiving the test process's own input.
        QCOMPARE(runPerl(QStringLiteral("my $l = <STDIN>; print defined $l ? 'data' : 'eof'")), QByteArray("eof"));
    }

    void stdin_childStopsReading_writeFailsWithoutKillingTheIde()
    {
        ChildProcess p;
        ChildProcess::Options o;
        o.program = QStringLiteral("perl");
        // The child closes stdout so the file is complete, then sleeps so that it is still alive
        // while its stdin pipe has no reader.
        o.arguments = QStringList { "-e", "close STDIN; print 'closed'; close STDOUT; sleep 5" };
        o.stdinPipe = true;
        o.stdoutPath = path("closed.txt");
        QVERIFY(p.start(o));
        // Waiting for "closed" ensures the write below happens only after the child has closed its
        // end.
        QTRY_COMPARE(readAll(o.stdoutPath), QByteArray("closed"));
        QVERIFY(!p.write(QByteArray(200000, 'x')));   // EPIPE, not SIGPIPE
        // A failed write also leaves stdin reported as closed.
        QVERIFY(!p.stdinOpen());
        // Ends the sleeping child instead of waiting five seconds.
        p.terminate();
    }

    void outputFiles_truncateOrAppend_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("expected");
        // Truncate keeps only the new line; Append keeps the seeded "old\n" in front of it.
        QTest::newRow("truncate") << int(ChildProcess::Output::Truncate) << QByteArray("out\n");
        QTest::newRow("append") << int(ChildProcess::Output::Append) << QByteArray("old\nout\n");
    }
    void outputFiles_truncateOrAppend()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, expected);
        const QString out = path("o.txt"), err = path("e.txt");
        // Both files are seeded with "old\n" so the two modes give different results.
        for (const QString& f : { out, err }) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("old\n");
        }
        ChildProcess p;
        ChildProcess::Options o;
        o.program = QStringLiteral("perl");
        // $| = 1 turns off perl's output buffering.
        o.arguments = QStringList { "-e", "$| = 1; print STDOUT qq(out\\n); print STDERR qq(err\\n)" };
        o.stdoutPath = out;
        o.stdoutMode = ChildProcess::Output(mode);
        o.stderrPath = err;
        o.stderrMode = ChildProcess::Output(mode);
        QVERIFY(p.start(o));
        QVERIFY(p.waitForExit(nv::test::ProcessBound));
        QCOMPARE(readAll(out), expected);
        // The stderr file follows the same pattern: "old\nout\n" becomes "old\nerr\n".
        QCOMPARE(readAll(err), QByteArray(expected).replace("out", "err"));
    }

    void otherDescriptors_areClosedInTheChild()
    {
        // A descriptor the IDE left inheritable must not reach the script.
        const int leaked = ::open("/dev/null", O_RDONLY);
        // A number above 2 shows it is not one of the standard streams.
        QVERIFY(leaked > 2);
        // POSIX::dup succeeds only for an open descriptor, so perl counts the open descriptors
        // from 3 to 1023 and closes each copy it makes.
        const QByteArray out = runPerl(QStringLiteral(
            "use POSIX (); my @open; for my $fd (3 .. 1023) { my $n = POSIX::dup($fd); "
            "if (defined $n) { push @open, $fd; POSIX::close($n) } } print scalar(@open)"));
        ::close(leaked);
        QCOMPARE(out, QByteArray("0"));
    }

    void startFailure_isReported_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("stdoutPath");
        QTest::addColumn<QString>("errorPart");
        // The errorPart column is a substring of the error text: the strerror message for the
        // system error, or the path that could not be used.
        QTest::newRow("missing program") << "/nonexistent/perl" << "" << "" << "No such file";
        QTest::newRow("not in PATH") << "no-such-program-nv" << "" << "" << "No such file";
        QTest::newRow("not executable") << "NOEXEC" << "" << "" << "Permission denied";
        QTest::newRow("missing folder") << "perl" << "/nonexistent/folder" << "" << "/nonexistent/folder";
        QTest::newRow("output file cannot open") << "perl" << "" << "/nonexistent/out.txt" << "/nonexistent/out.txt";
    }
    void startFailure_isReported()
    {
        QFETCH(QString, program);
        QFETCH(QString, folder);
        QFETCH(QString, stdoutPath);
        QFETCH(QString, errorPart);
        // The placeholder is replaced by a script that QFile creates without execute permission,
        // which gives "Permission denied".
        if (program == "NOEXEC") {
            program = path("noexec.sh");
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nexit 0\n");
        }
        ChildProcess p;
        ChildProcess::Options o;
        o.program = program;
        o.arguments = QStringList { "-e", "exit 0" };
        o.workingFolder = folder;
        o.stdoutPath = stdoutPath;
        // A refused start must leave the object neither started nor alive.
        QVERIFY(!p.start(o));
        QVERIFY2(p.errorString().contains(errorPart), qPrintable(p.errorString()));
        QVERIFY(!p.isStarted());
        QVERIFY(!p.isAlive());
    }

    void programThatCannotRun_saysWhyOnItsStandardError_data()
    {
        QTest::addColumn<QByteArray>("program");   // the program file's text; "" none at all
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("refusedAtOnce");   // start() fails; else the child ends with 127
        QTest::addColumn<QString>("reason");       // after "Cannot run <program>"
        // A script whose #! line names an interpreter that does not exist.
        const QByteArray missing("#!/nonexistent/interp\nexit 0\n");
        const QString missingReason = ": its interpreter /nonexistent/interp (on its \"#!\" line) cannot be executed: "
                                      "No such file or directory";
        const int truncate = int(ChildProcess::Output::Truncate), append = int(ChildProcess::Output::Append);
        QTest::newRow("no program, file replaced") << QByteArray() << truncate << true << ": No such file or directory";
        QTest::newRow("#! interpreter missing, file replaced") << missing << truncate << true << missingReason;
        QTest::newRow("#! interpreter missing, file appended to") << missing << append << true << missingReason;
        // Text with no #! line and no binary format; in these rows start() succeeds and the
        // failure shows up only as exit code 127.
        QTest::newRow("no known format, file replaced") << QByteArray("no program\n") << truncate << false
                                                        << ": Exec format error";
        QTest::newRow("no known format, file appended to") << QByteArray("no program\n") << append << false
                                                           << ": Exec format error";
    }
    void programThatCannotRun_saysWhyOnItsStandardError()
    {
        QFETCH(QByteArray, program);
        QFETCH(int, mode);
        QFETCH(bool, refusedAtOnce);
        QFETCH(QString, reason);
        const QString exe = path("cannot-run");
        // Removes the file left by an earlier row, so the "no program" row really has no file.
        QFile::remove(exe);
        if (!program.isEmpty()) {
            QFile f(exe);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(program);
            f.close();
            // The execute bit is set so that the failure is the one under test and not "Permission
            // denied".
            QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        }
        const QString err = path("cannot-run.err");
        {
            QFile f(err);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Seeded so that Truncate and Append give different file contents.
            f.write("old\n");
        }
        ChildProcess p;
        ChildProcess::Options o;
        o.program = exe;
        o.stderrPath = err;
        o.stderrMode = ChildProcess::Output(mode);
        // Requests the supervised start through the keeper.
        o.superviseDescendants = true;
        // For example "Cannot run <dir>/cannot-run: No such file or directory (exit code 127)\n";
        // errorString lacks the suffix, so the comparisons below append it.
        const QByteArray line = ("Cannot run " + exe + reason + " (exit code 127)\n").toUtf8();
        const QByteArray before = mode == int(ChildProcess::Output::Append) ? QByteArray("old\n") : QByteArray();
        if (refusedAtOnce) {
            QVERIFY(!p.start(o));
            QCOMPARE(p.errorString() + " (exit code 127)\n", QString::fromUtf8(line));
        } else {
            QVERIFY(p.start(o));
            QVERIFY(p.waitForExit(nv::test::ProcessBound));
            QVERIFY(!p.isAlive());   // reads the keeper's report
            QCOMPARE(p.exitCode(), 127);
            QCOMPARE(p.errorString() + " (exit code 127)\n", QString::fromUtf8(line));
        }
        // The same line lands in the stderr file, after "old\n" only in Append mode.
        QCOMPARE(readAll(err), before + line);
    }

    void exitStatus_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("signal");
        QTest::newRow("zero") << "exit 0" << 0 << 0;
        QTest::newRow("seven") << "exit 7" << 7 << 0;
        // Perl's die ends with exit code 255.
        QTest::newRow("die") << "die 'x'" << 255 << 0;
        // A signal death reports 128 plus the signal number, 128 + 9 = 137, as the exit code, and
        // the signal itself separately; a normal exit reports signal 0.
        QTest::newRow("killed") << "kill 'KILL', $$; sleep 5" << 128 + SIGKILL << int(SIGKILL);
    }
    void exitStatus()
    {
        QFETCH(QString, code);
        QFETCH(int, exitCode);
        QFETCH(int, signal);
        ChildProcess p;
        // Before any start the exit code is -1.
        QCOMPARE(p.exitCode(), -1);
        QVERIFY(p.start({ .program = "perl", .arguments = { "-e", code } }));
        QVERIFY(p.isStarted());
        QVERIFY(p.waitForExit(nv::test::ProcessBound));
        QVERIFY(!p.isAlive());
        QCOMPARE(p.exitCode(), exitCode);
        QCOMPARE(p.exitSignal(), signal);
    }

    void alive_untilReaped_andOwnGroup()
    {
        ChildProcess p;
        ChildProcess::Options o;
        o.program = "perl";
        // -MPOSIX loads the module that provides getpgrp; the sleep means only terminate ends the
        // child.
        o.arguments = QStringList { "-MPOSIX", "-e", "$| = 1; print getpgrp(); sleep 30" };
        o.stdoutPath = path("pgrp.txt");
        QVERIFY(p.start(o));
        QVERIFY(p.isAlive());
        // The child writes its output on its own schedule, so QTRY polls until it appears.
        QTRY_VERIFY(!readAll(o.stdoutPath).isEmpty());
        QCOMPARE(readAll(o.stdoutPath).toInt(), int(p.pid()));   // leads its own group
        QCOMPARE(::getsid(p.pid()), ::getsid(0));                 // in the IDE's session
        QVERIFY(p.isAlive());
        p.terminate();
        // terminate returns only after the child is reaped, so the status is known at once.
        QVERIFY(!p.isAlive());
        QCOMPARE(p.exitSignal(), int(SIGTERM));
    }

    void terminate_killsGrandchildrenAndIgnoredTerm_data()
    {
        QTest::addColumn<QString>("script");
        // sh -c gives $0 = "sh" and $1 = the pid file; $! is the pid of the backgrounded sleep.
        QTest::newRow("grandchild in background")
            << "sleep 300 & echo $! > \"$1\"; wait";
        // An ignored signal stays ignored across exec, so neither the shell nor its sleep reacts
        // to SIGTERM, and the loop re-enters wait whenever it returns; terminate must go beyond
        // SIGTERM.
        QTest::newRow("child ignores SIGTERM")
            << "trap '' TERM; sleep 300 & echo $! > \"$1\"; while :; do wait; done";
    }
    void terminate_killsGrandchildrenAndIgnoredTerm()
    {
        QFETCH(QString, script);
        const QString pidFile = path("grandchild.pid");
        QFile::remove(pidFile);
        ChildProcess p;
        QVERIFY(p.start({ .program = "/bin/sh", .arguments = { "-c", script, "sh", pidFile } }));
        // Waits for the newline so the pid is read only once it has been fully written.
        QTRY_VERIFY(readAll(pidFile).endsWith('\n'));
        const pid_t grandchild = readAll(pidFile).trimmed().toInt();
        QVERIFY(grandchild > 0);
        QVERIFY(!processGone(grandchild));
        const pid_t child = p.pid();
        QElapsedTimer t;
        t.start();
        p.terminate();
        // The whole escalation, up to the second row's ignored SIGTERM, must finish within 2.5
        // seconds.
        QVERIFY(t.elapsed() < 2500);
        QVERIFY(!p.isAlive());
        QVERIFY(processGone(child));
        // The grandchild is not this process's child, so it may briefly remain until whoever
        // adopts it reaps it; QTRY allows for that.
        QTRY_VERIFY(processGone(grandchild));
    }

    void destructor_terminatesRunningChild()
    {
        pid_t pid = 0;
        {
            ChildProcess p;
            QVERIFY(p.start({ .program = "perl", .arguments = { "-e", "sleep 300" } }));
            pid = p.pid();
            QVERIFY(!processGone(pid));
        }
        // Stricter than processGone: no /proc entry at all, so the destructor both killed and
        // reaped the child.
        QVERIFY(processState(pid) == '\0');   // killed and reaped: not even a zombie left
    }

    void start_again_afterExit()
    {
        ChildProcess p;
        QVERIFY(p.start({ .program = "perl", .arguments = { "-e", "exit 3" } }));
        // A start while the first child runs must be refused; if the first child has already
        // ended, a successful start is accepted.
        QVERIFY(!p.start({ .program = "perl", .arguments = { "-e", "exit 4" } }) || !p.isAlive());
        QVERIFY(p.waitForExit(nv::test::ProcessBound));
        QVERIFY(p.start({ .program = "perl", .arguments = { "-e", "exit 4" } }));
        QVERIFY(p.waitForExit(nv::test::ProcessBound));
        // The exit code comes from the latest run, not the first.
        QCOMPARE(p.exitCode(), 4);
    }

    // A supervised start goes through the small keeper program, never through a copy of the IDE: the
    // process the IDE waits for is the keeper, with an address space of its own size, and the script is
    // its child in a process group of its own.
    void supervisedStart_isTheKeeperNotACopyOfTheIde()
    {
        ChildProcess p;
        ChildProcess::Options o;
        o.program = "perl";
        o.arguments = QStringList { "-e", "$| = 1; print getppid(); sleep 30" };
        o.stdoutPath = path("keeper.txt");
        o.superviseDescendants = true;
        QVERIFY2(p.start(o), qPrintable(p.errorString()));
        // pid() is the script; waitedPid() is the keeper that the IDE waits for.
        QVERIFY(p.waitedPid() != p.pid());
        QTRY_VERIFY(!readAll(o.stdoutPath).isEmpty());
        // The script's parent, as perl reports it, is the keeper.
        QCOMPARE(readAll(o.stdoutPath).toInt(), int(p.waitedPid()));
        // Both the script and the keeper lead their own process groups.
        QCOMPARE(::getpgid(p.pid()), p.pid());
        QCOMPARE(::getpgid(p.waitedPid()), p.waitedPid());
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(p.waitedPid()));
        QVERIFY2(exe.endsWith("/norvane-keeper"), qPrintable(exe));
        QFile status(QStringLiteral("/proc/%1/status").arg(p.waitedPid()));
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray text = status.readAll();
        // A sanitizer build reserves terabytes of shadow address space in every program, the keeper too:
        // there the resident size tells the keeper from a copy of the IDE.
        const QByteArray field = addressSanitizerBuild ? "VmRSS:" : "VmSize:";
        // The line looks like "VmSize:\t   12345 kB"; the value after the field name is trimmed
        // and split, giving 12345.
        const qsizetype at = text.indexOf(field);
        QVERIFY(at >= 0);
        const qsizetype from = at + field.size();
        const qint64 kb = text.mid(from, text.indexOf('\n', at) - from).trimmed().split(' ').first().toLongLong();
        // Units are kB, so the bound is 64 MiB.
        QVERIFY2(kb > 0 && kb < 64 * 1024, qPrintable(QString::number(kb)));
        p.terminate();
        QVERIFY(!p.isAlive());
    }

    // An IDE started from a terminal: what it starts without a terminal of its own finds no /dev/tty (it
    // cannot read the user's keys there nor be stopped for trying), as in a session of its own. The IDE is
    // played by a shell that controls a terminal and starts perl, once through the keeper.
    void childWithoutTerminal_doesNotReachTheIdesTerminal_data()
    {
        QTest::addColumn<bool>("throughKeeper");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("the shell itself (the terminal is there)") << false << QByteArray("tty\n");
        QTest::newRow("through the keeper") << true << QByteArray("none\n");
    }
    void childWithoutTerminal_doesNotReachTheIdesTerminal()
    {
        QFETCH(bool, throughKeeper);
        QFETCH(QByteArray, expected);
        nv::PtyPair pty;
        QString error;
        QVERIFY2(pty.open(&error), qPrintable(error));
        // The slave side becomes the shell's terminal through terminalFd below.
        const int slave = pty.openSlave(&error);
        QVERIFY2(slave >= 0, qPrintable(error));
        const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
        QVERIFY(!perl.isEmpty());
        const QString code = QStringLiteral("print open(my $t, '+<', '/dev/tty') ? qq(tty\n) : qq(none\n)");
        QStringList command { perl, QStringLiteral("-e"), code };
        // The keeper is located relative to the folder holding the test binary.
        if (throughKeeper)
            command = QStringList { QCoreApplication::applicationDirPath() + "/../lib/norvane/norvane-keeper",
                                    QStringLiteral("exec"), QStringLiteral("0"), QString(), perl,
                                    QStringLiteral("perl"), QStringLiteral("-e"), code };
        const QString out = path("tty.txt");
        QFile::remove(out);
        ChildProcess p;
        ChildProcess::Options o;
        o.program = "/bin/sh";
        // out=$1 and shift leave only the command in "$@"; its stdout is redirected into the file.
        o.arguments = QStringList { "-c", "out=$1; shift; \"$@\" > \"$out\" 3>/dev/null", "sh", out } + command;
        o.terminalFd = slave;
        QVERIFY2(p.start(o), qPrintable(p.errorString()));
        ::close(slave);
        QVERIFY(p.waitForExit(nv::test::ProcessBound));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(readAll(out), expected);
    }

    void terminal_isControllingTerminalOfTheChild()
    {
        nv::PtyPair pty;
        QString error;
        QVERIFY2(pty.open(&error), qPrintable(error));
        const int slave = pty.openSlave(&error);
        QVERIFY2(slave >= 0, qPrintable(error));
        ChildProcess p;
        ChildProcess::Options o;
        o.program = "perl";
        // Perl fails if /dev/tty cannot be opened, writes through the terminal whether stdin and
        // stdout are terminals, then reads one line from stdin.
        o.arguments = QStringList { "-e", "open(my $t, '+<', '/dev/tty') or die qq(no tty: $!\\n); "
                                          "print $t 'tty:', (-t STDIN ? 'in' : 'x'), (-t STDOUT ? 'out' : 'x'), qq(\\n); "
                                          "my $l = <STDIN>; print qq(got:$l)" };
        o.terminalFd = slave;
        QVERIFY2(p.start(o), qPrintable(p.errorString()));
        ::close(slave);
        QByteArray seen;
        // Polls the master side in 100 ms steps for up to 10 s, accumulating everything the child
        // printed, and reports whether the text was seen.
        auto readUntil = [&](const QByteArray& what) {
            QElapsedTimer t;
            t.start();
            while (!seen.contains(what) && t.elapsed() < 10000) {
                struct pollfd pf { pty.masterFd(), POLLIN, 0 };
                if (::poll(&pf, 1, 100) > 0) {
                    char buf[512];
                    const ssize_t n = ::read(pty.masterFd(), buf, sizeof buf);
                    if (n > 0)
                        seen.append(buf, n);
                }
            }
            return seen.contains(what);
        };
        QVERIFY2(readUntil("tty:inout"), seen.constData());
        // Bytes written to the master arrive as typed input on the child's stdin.
        QCOMPARE(::write(pty.masterFd(), "hello\n", 6), ssize_t(6));
        QVERIFY2(readUntil("got:hello"), seen.constData());
        QVERIFY(p.waitForExit(nv::test::ProcessBound));
        QCOMPARE(p.exitCode(), 0);
    }
};

// A QCoreApplication without GUI is enough; QTRY needs its event loop, and applicationDirPath
// locates the keeper.
QTEST_GUILESS_MAIN(TestChildProcess)
#include "tst_childprocess.moc"
