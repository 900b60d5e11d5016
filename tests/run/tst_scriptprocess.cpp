// Script processes with the real perl: the CGI request, the run files, the working folder, input files,
// standard input and stopping a script with the processes it started.
#include "platform/EnvModel.h"
#include "platform/TempFolder.h"
#include "run/RequestVariables.h"
#include "run/ScriptProcess.h"
#include "support/Processes.h"
#include "support/WaitBounds.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>
#include <csignal>

using namespace nv;
using nv::test::processGone;

namespace {

// Every test runs this fixed interpreter path, and initTestCase skips the whole suite when it is
// not executable.
const QString Perl = QStringLiteral("/usr/bin/perl");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An absent or unreadable file yields the marker "<missing>" rather than an empty array, so a
    // check that expects an empty run file still fails when the file was never written.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Lets the event loop write queued input while the script runs; false when it is still alive afterwards.
bool waitForEnd(ScriptProcess& p, int ms = nv::test::ProcessBound)
{
    // The bound is checked only between polls, so the wait can run over ms by one poll of about 5
    // ms plus 0.5 ms.
    QDeadlineTimer deadline(ms);
    while (p.isAlive()) {
        if (deadline.hasExpired())
            return false;
        // Pending writes to the script's standard input go out only while events are processed, so
        // a plain sleep loop could leave a script that reads its input waiting until the deadline.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

// Waits until the file's whole text matches the pattern.
bool waitForFile(const QString& path, const QString& pattern, int ms = nv::test::ProcessBound)
{
    // The anchored pattern must match the whole text read, so a partial line such as "123 " does
    // not satisfy "\d+ \d+\n" while the script is still writing.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    QDeadlineTimer deadline(ms);
    // The file is reread from disk on each pass; no events are processed here, so this suits only
    // scripts that need no further input.
    while (!re.match(QString::fromUtf8(readAll(path))).hasMatch()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}


ScriptStart run(const QStringList& lines)
{
    // All other ScriptStart fields keep their defaults, so callers set post, query, command,
    // inputFiles or executionDirectory afterwards as each test needs.
    ScriptStart s;
    s.interpreter = Perl;
    s.editorLines = lines;
    return s;
}

// The body is read only when CONTENT_LENGTH is set and non-zero, so a GET (empty length) or an
// empty POST (length 0) never blocks on standard input; each variable prints in brackets when
// defined and as undef otherwise.
const QStringList CgiEcho{
    "#!/usr/bin/perl -w",
    "print \"Content-type: text/plain\\n\\n\";",
    "my $body = '';",
    "read(STDIN, $body, $ENV{CONTENT_LENGTH}) if $ENV{CONTENT_LENGTH};",
    "for (qw(REQUEST_METHOD CONTENT_LENGTH QUERY_STRING SCRIPT_NAME SERVER_SOFTWARE GATEWAY_INTERFACE",
    "        NV_USER_VAR NV_IDE_ONLY)) {",
    "    print \"$_=\", (defined $ENV{$_} ? \"[$ENV{$_}]\" : 'undef'), \"\\n\";",
    "}",
    "print \"BODY=[$body]\\n\";",
};

} // namespace

class ScriptProcessTest : public QObject {
    Q_OBJECT
private:
    // A fresh temporary directory is made in init for every test function, so each test starts
    // with no run files left by another.
    std::unique_ptr<QTemporaryDir> tmp_;
    // It ends with a slash because the run file names are appended to it directly, as in folder_ +
    // "Out10.txt".
    QString folder_;

private slots:
    void initTestCase()
    {
        if (!QFileInfo(Perl).isExecutable())
            QSKIP("no /usr/bin/perl");
    }

    void init()
    {
        // Assigning the new directory destroys the previous test's one, removing its run files.
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
        folder_ = tmp_->path() + QStringLiteral("/norvn/");
        setTempFolderOverride(folder_);
        QVERIFY(ensureTempFolder());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // PERL5OPT is taken out of the model so switches from the environment the tests run in
        // cannot change perl's behaviour; one test sets it on purpose.
        env.remove("PERL5OPT");
        EnvModel::instance().reset(env);
        // These model values are what cgiRequest_reachesTheScript expects the script to print.
        EnvModel::instance().set("SERVER_SOFTWARE", "Norvane/2.1");
        EnvModel::instance().set("GATEWAY_INTERFACE", "CGI/Emulation");
        EnvModel::instance().set("DOCUMENT_ROOT", folder_);
        EnvModel::instance().set("NV_USER_VAR", "from the model");
        // Request variables left by an earlier test would otherwise show up in this test's script.
        clearRequestVariables();
    }
    void cleanup()
    {
        // The override is cleared so nothing after the test keeps using a folder that the next
        // init deletes.
        setTempFolderOverride(QString());
        // NV_IDE_ONLY is set in this process only by the CGI test; unsetting it keeps the next
        // rows and tests free of it.
        qunsetenv("NV_IDE_ONLY");
    }

    void cgiRequest_reachesTheScript_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("GET slot 0") << 0 << false << "a=1&b=two+words"
            << QByteArray("REQUEST_METHOD=[GET]\nCONTENT_LENGTH=[]\nQUERY_STRING=[a=1&b=two+words]\n"
                          "SCRIPT_NAME=[Out10.txt]\n");
        // CONTENT_LENGTH counts UTF-8 bytes: "name=J" is 6, the umlaut adds 2, "rg&x=%41" adds 8,
        // 16 in all.
        QTest::newRow("POST slot 3") << 3 << true << QStringLiteral("name=J\u00f6rg&x=%41")
            << QByteArray("REQUEST_METHOD=[POST]\nCONTENT_LENGTH=[16]\nQUERY_STRING=[]\n"
                          "SCRIPT_NAME=[Out13.txt]\n");
        // An empty POST still defines CONTENT_LENGTH, as 0, while an empty GET leaves it defined
        // but empty.
        QTest::newRow("POST empty slot 9") << 9 << true << ""
            << QByteArray("REQUEST_METHOD=[POST]\nCONTENT_LENGTH=[0]\nQUERY_STRING=[]\nSCRIPT_NAME=[Out19.txt]\n");
        QTest::newRow("GET empty slot 5") << 5 << false << ""
            << QByteArray("REQUEST_METHOD=[GET]\nCONTENT_LENGTH=[]\nQUERY_STRING=[]\nSCRIPT_NAME=[Out15.txt]\n");
    }
    void cgiRequest_reachesTheScript()
    {
        QFETCH(int, slot);
        QFETCH(bool, post);
        QFETCH(QString, query);
        QFETCH(QByteArray, expected);
        qputenv("NV_IDE_ONLY", "the IDE's own");   // not in the model: must not reach the script
        // The expected file names map slot 0 to Out10.txt and slot 3 to Out13.txt, so each slot
        // has its own run files.
        ScriptProcess p(slot);
        ScriptStart s = run(CgiEcho);
        s.post = post;
        s.query = query;
        const StartOutcome o = p.start(s);
        QVERIFY2(o.started(), qPrintable(o.error));
        QVERIFY(!o.requestVariablesFailed);
        QVERIFY(waitForEnd(p));
        QCOMPARE(p.pollExitCode(), 0);
        // Only a POST passes the query as the body on standard input; a GET sends nothing, so BODY
        // stays empty.
        const QByteArray body = post ? query.toUtf8() : QByteArray();
        QCOMPARE(readAll(folder_ + outFileName(slot)),
                 "Content-type: text/plain\n\n" + expected
                     + "SERVER_SOFTWARE=[Norvane/2.1]\nGATEWAY_INTERFACE=[CGI/Emulation]\n"
                       "NV_USER_VAR=[from the model]\nNV_IDE_ONLY=undef\nBODY=[" + body + "]\n");
        QCOMPARE(readAll(folder_ + errFileName(slot)), QByteArray());
        // The request variables must not be left in the test process's own environment after the
        // start.
        QVERIFY(qEnvironmentVariableIsEmpty("REQUEST_METHOD"));
    }

    void warnings_carryTheEditorsLineNumbers_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("scriptName");
        QTest::newRow("slot 0") << 0 << "temp1.cgi";
        // The script name counts from 1, so slot 9 writes temp10.cgi.
        QTest::newRow("slot 9") << 9 << "temp10.cgi";
    }
    void warnings_carryTheEditorsLineNumbers()
    {
        QFETCH(int, slot);
        QFETCH(QString, scriptName);
        ScriptProcess p(slot);
        const StartOutcome o = p.start(run({
            "print \"kept with the first line\\n\";",
            "my $x;",
            "my $y = $x + 1;",
            "print \"y=$y\\n\";",
            "",
            "warn \"custom\\n\";",
        }));
        QVERIFY2(o.started(), qPrintable(o.error));
        QVERIFY(waitForEnd(p));
        QVERIFY(QFile::exists(folder_ + scriptName));
        // The first editor line must run and print, so whatever the run file puts before the
        // script shares or replaces that line without dropping its code.
        QCOMPARE(readAll(folder_ + outFileName(slot)), QByteArray("kept with the first line\ny=1\n"));
        const QByteArray err = readAll(folder_ + errFileName(slot));
        QVERIFY2(err.contains("at " + (folder_ + scriptName).toUtf8() + " line 3.\n"), err.constData());
        QVERIFY(err.endsWith("custom\n"));
    }

    void shortScripts_runEveryLine_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        // An empty editor still starts perl and leaves both run files empty, with exit code 0.
        QTest::newRow("empty") << QStringList() << QByteArray() << QByteArray();
        QTest::newRow("one line") << QStringList{"print \"only line\\n\"; warn \"w\\n\";"} << QByteArray("only line\n")
                                  << QByteArray("w\n");
        // A lone interpreter line produces no output and no warning, yet the start still succeeds.
        QTest::newRow("interpreter line only") << QStringList{"#!/usr/bin/perl -w"} << QByteArray() << QByteArray();
    }
    void shortScripts_runEveryLine()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        ScriptProcess p(1);
        QVERIFY(p.start(run(lines)).started());
        QVERIFY(waitForEnd(p));
        QCOMPARE(p.pollExitCode(), 0);
        QCOMPARE(readAll(folder_ + "Out11.txt"), out);
        QCOMPARE(readAll(folder_ + "Err11.txt"), err);
    }

    void perlMessagesBeforeTheFirstLine_reachTheErrorFile()
    {
        // perl rejects this switch before reading the script, so its message comes before any line
        // of the run file.
        EnvModel::instance().set("PERL5OPT", "-Q");
        ScriptProcess p(2);
        QVERIFY(p.start(run({"", "print 1;"})).started());
        QVERIFY(waitForEnd(p));
        QVERIFY(p.pollExitCode() != 0);
        const QByteArray err = readAll(folder_ + "Err12.txt");
        // What perl says is all the error file holds: no blank line of the pre-written text before it.
        QVERIFY2(err.startsWith("Illegal switch in PERL5OPT: -Q"), err.constData());
        // The output file still holds the two bytes " \r\n" written before the start, because the
        // script never ran.
        QCOMPARE(readAll(folder_ + "Out12.txt"), QByteArray(" \r\n"));
    }

    void syntaxCheck_reportsOnTheErrorFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("verdict");
        QTest::newRow("ok") << QStringList{"#!perl", "print \"never run\\n\";"} << QByteArray("syntax OK\n");
        QTest::newRow("error") << QStringList{"#!perl", "", "print \"x\" +;"} << QByteArray("line 3");
    }
    void syntaxCheck_reportsOnTheErrorFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, verdict);
        ScriptProcess p(4);
        ScriptStart s = run(lines);
        s.command = PerlCommand::SyntaxCheck;
        QVERIFY(p.start(s).started());
        QVERIFY(waitForEnd(p));
        // The check mode runs nothing, so print "never run" must leave the output file empty.
        QCOMPARE(readAll(folder_ + "Out14.txt"), QByteArray());
        const QByteArray err = readAll(folder_ + "Err14.txt");
        QVERIFY2(err.contains(verdict), err.constData());
    }

    void executionDirectory_isTheWorkingFolder_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("used");
        // The placeholder "exec dir" is swapped for a real folder with a blank in its name inside
        // the test's temporary directory.
        QTest::newRow("existing, with a blank") << "exec dir" << true;
        QTest::newRow("dash") << "-" << false;
        QTest::newRow("empty") << "" << false;
        // A dash, an empty value or a folder that does not exist all leave the script in this
        // process's current directory.
        QTest::newRow("missing") << "/no/such/folder" << false;
    }
    void executionDirectory_isTheWorkingFolder()
    {
        QFETCH(QString, directory);
        QFETCH(bool, used);
        if (directory == "exec dir") {
            directory = tmp_->path() + "/exec dir";
            QVERIFY(QDir().mkpath(directory));
        }
        ScriptProcess p(0);
        ScriptStart s = run({"", "use Cwd;", "print getcwd();"});
        s.executionDirectory = directory;
        QVERIFY(p.start(s).started());
        QVERIFY(waitForEnd(p));
        QCOMPARE(QString::fromUtf8(readAll(folder_ + "Out10.txt")),
                 QFileInfo(used ? directory : QDir::currentPath()).canonicalFilePath());
    }

    void inputFiles_areArgumentsAndCarryTheirOwnRequest()
    {
        const QString a = tmp_->path() + "/in put.txt";
        // The blank, apostrophe and double quotes must reach @ARGV unchanged, each path as one
        // argument.
        const QString b = tmp_->path() + "/it's \"quoted\".txt";
        // writeTempFile writes into the temp folder, so the copy takes the text from folder_ +
        // "x".
        QVERIFY(writeTempFile("x", "first file\n") && QFile::copy(folder_ + "x", a));
        QVERIFY(QFile::copy(folder_ + "x", b));
        const QStringList script{"", "print map({ \"[$_]\\n\" } @ARGV);", "print scalar(<>);",
                                 "print $ENV{REQUEST_METHOD} // 'undef', ' ', $ENV{QUERY_STRING} // 'undef', ' ',",
                                 "  $ENV{CONTENT_LENGTH} // 'undef', \"\\n\";"};
        ScriptProcess p(6);
        ScriptStart s = run(script);
        s.inputFiles = {a, b};
        s.query = "from=pane";
        QVERIFY(p.start(s).started());
        QVERIFY(waitForEnd(p));
        QCOMPARE(readAll(folder_ + "Out16.txt"),
                 "[" + a.toUtf8() + "]\n[" + b.toUtf8() + "]\nfirst file\nGET from=pane \n");

        // A POST start of another slot changes nothing of the next input-file start's request.
        ScriptProcess other(7);
        // Slot 7's POST runs between two starts of slot 6, and slot 6's request must come out
        // again as GET from=pane.
        ScriptStart post = run({""});
        post.post = true;
        post.query = "old=body";
        QVERIFY(other.start(post).started());
        QVERIFY(waitForEnd(other));
        QVERIFY(p.start(s).started());
        QVERIFY(waitForEnd(p));
        QVERIFY(readAll(folder_ + "Out16.txt").endsWith("\nGET from=pane \n"));
    }

    // A POST run and then a run in input-files mode with a POST pane: the second script reads exactly
    // the pane's body from its standard input (no stale length, no blocking read).
    void postThenInputFiles_readsExactlyThePanesBody()
    {
        const QString file = tmp_->path() + "/input.txt";
        QVERIFY(writeTempFile("y", "file line\n") && QFile::copy(folder_ + "y", file));
        const QStringList script{"", "binmode STDIN; my $n = read(STDIN, my $body, $ENV{CONTENT_LENGTH});",
                                 "print \"$ENV{REQUEST_METHOD} $ENV{CONTENT_LENGTH} [$body] q=[$ENV{QUERY_STRING}]\\n\";"};
        ScriptProcess p(3);
        ScriptStart first = run(script);
        first.post = true;
        // The first body is 37 bytes, 26 letters and underscores, "=" and ten digits, much longer
        // than the second one.
        first.query = "a_much_longer_earlier_body=1234567890";
        QVERIFY(p.start(first).started());
        QVERIFY(waitForEnd(p));
        QCOMPARE(readAll(folder_ + "Out13.txt"),
                 QByteArray("POST 37 [a_much_longer_earlier_body=1234567890] q=[]\n"));

        ScriptStart second = run(script);
        second.post = true;
        second.query = "x=1";
        second.inputFiles = {file};
        QVERIFY(p.start(second).started());
        QVERIFY(waitForEnd(p));
        // A stale length of 37 would make read wait for 34 bytes that never come, so this also
        // checks that the run ends.
        QCOMPARE(readAll(folder_ + "Out13.txt"), QByteArray("POST 3 [x=1] q=[]\n"));
    }

    void tempFolderWithQuoteAndBackslash_stillRedirects()
    {
        // The folder name holds an apostrophe, a blank and a backslash, and redirection must still
        // reach Out10.txt and Err10.txt.
        folder_ = tmp_->path() + QStringLiteral("/it's a \\dir/");
        setTempFolderOverride(folder_);
        QVERIFY(ensureTempFolder());
        ScriptProcess p(0);
        QVERIFY(p.start(run({"", "print \"hello\\n\";", "warn \"careful\\n\";"})).started());
        QVERIFY(waitForEnd(p));
        QCOMPARE(p.pollExitCode(), 0);
        QCOMPARE(readAll(folder_ + "Out10.txt"), QByteArray("hello\n"));
        QCOMPARE(readAll(folder_ + "Err10.txt"), QByteArray("careful\n"));
    }

    void largePostBody_arrivesWholeWithoutBlocking()
    {
        QByteArray body;
        body.reserve(1 << 20);
        // Fields are built until the body reaches 1 MiB (1048576 bytes), each being field<i>=
        // followed by i % 50 copies of one letter and an ampersand, then cut to exactly that size.
        for (int i = 0; body.size() < (1 << 20); ++i)
            body += "field" + QByteArray::number(i) + "=" + QByteArray(i % 50, char('a' + i % 26)) + "&";
        body.truncate(1 << 20);
        ScriptProcess p(8);
        // The script sleeps 0.3 s before reading and loops until it has CONTENT_LENGTH bytes,
        // since one read may return fewer.
        ScriptStart s = run({"", "use Digest::MD5 qw(md5_hex);", "select(undef, undef, undef, 0.3);",
                             "my ($b, $n) = ('', 0);",
                             "while (length($b) < $ENV{CONTENT_LENGTH}) {",
                             "  $n = read(STDIN, $b, $ENV{CONTENT_LENGTH} - length($b), length($b)); last unless $n; }",
                             "print length($b), ' ', md5_hex($b), \"\\n\";"});
        s.post = true;
        // Latin-1 is enough because the body is all ASCII, so the bytes sent equal body and its
        // MD5 can be compared.
        s.query = QString::fromLatin1(body);
        QVERIFY(p.start(s).started());
        // Not all of the body fits at start, so the rest stays pending and is written through the
        // event loop that waitForEnd runs.
        QVERIFY(p.pendingInput() > 0);   // the rest goes as the script reads
        QVERIFY(waitForEnd(p));
        QCOMPARE(readAll(folder_ + "Out18.txt"),
                 QByteArray::number(body.size()) + ' '
                     + QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex() + '\n');
    }

    void typedInput_followsThePostBody()
    {
        ScriptProcess p(3);
        ScriptStart s = run({"", "read(STDIN, my $b, $ENV{CONTENT_LENGTH});", "my $l = <STDIN>;",
                             "print \"[$b][$l]\";"});
        s.post = true;
        s.query = "abc";
        QVERIFY(p.start(s).started());
        // Typed input is queued after the POST body, so read takes exactly "abc" and <STDIN> then
        // gets the typed line.
        QVERIFY(p.writeInput("typed line\n"));
        QVERIFY(waitForEnd(p));
        QCOMPARE(readAll(folder_ + "Out13.txt"), QByteArray("[abc][typed line\n]"));
        // Once the script has ended its input is closed, and writeInput reports failure.
        QVERIFY(!p.writeInput("too late\n"));
    }

    void onlyTheReadEndOfTheInputPipe_reachesTheScript()
    {
        ScriptProcess p(0);
        // Only file descriptors whose link target names a pipe are listed, so "0" alone means no
        // other end of the input pipe was inherited.
        QVERIFY(p.start(run({"", "opendir(my $d, '/proc/self/fd') or die;",
                             "my @pipes = grep { (readlink(\"/proc/self/fd/$_\") // '') =~ /^pipe:/ } readdir($d);",
                             "print join(',', @pipes), \"\\n\";"}))
                    .started());
        QVERIFY(waitForEnd(p));
        QCOMPARE(readAll(folder_ + "Out10.txt"), QByteArray("0\n"));
    }

    void stop_endsTheScriptAndTheProcessesItStarted_data()
    {
        QTest::addColumn<QString>("termHandler");
        QTest::newRow("plain") << "";
        // With TERM ignored, terminate must still end the script.
        QTest::newRow("ignores TERM") << "$SIG{TERM} = 'IGNORE';";
    }
    void stop_endsTheScriptAndTheProcessesItStarted()
    {
        QFETCH(QString, termHandler);
        ScriptProcess p(5);
        // The forked child loops forever, so the test passes only if stopping the script also ends
        // the child.
        QVERIFY(p.start(run({"", termHandler, "my $kid = fork();",
                             "if ($kid == 0) { select(undef, undef, undef, 0.05) while 1; }",
                             "print \"$$ $kid\\n\";", "select(undef, undef, undef, 0.05) while 1;"}))
                    .started());
        // Both pids are known only once the parent has printed them, so the test waits for that
        // whole line.
        QVERIFY(waitForFile(folder_ + "Out15.txt", "\\d+ \\d+\n"));
        const QList<QByteArray> pids = readAll(folder_ + "Out15.txt").trimmed().split(' ');
        QCOMPARE(pids.size(), 2);
        QCOMPARE(pids.at(0).toLongLong(), qint64(p.pid()));
        QVERIFY(p.isAlive());
        // StillActive is what pollExitCode gives while the process runs.
        QCOMPARE(p.pollExitCode(), ScriptProcess::StillActive);

        QVERIFY(p.terminate());
        QVERIFY(!p.isAlive());
        QVERIFY(p.pollExitCode() != ScriptProcess::StillActive);
        // The run files stay open after terminate until closeRunHandles is called.
        QVERIFY(p.runHandlesOpen());
        // The child may linger briefly after its parent ends, hence the timed retry.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pids.at(1).toLongLong()), nv::test::ProcessBound);
        // A second terminate with nothing running still returns true.
        QVERIFY(p.terminate());   // nothing left to end
    }

    void newStart_endsTheRunningProcessOfTheSlot()
    {
        ScriptProcess p(2);
        // The first script loops forever, so only the new start can end it.
        QVERIFY(p.start(run({"", "print \"first\\n\";", "sleep 1 while 1;"})).started());
        QVERIFY(waitForFile(folder_ + "Out12.txt", "first\n"));
        const pid_t first = p.pid();
        QVERIFY(p.start(run({"", "print \"second\\n\";"})).started());
        QVERIFY(p.pid() != first);
        // processGone is checked right after start with no wait, so start must have ended the
        // first process before returning.
        QVERIFY(processGone(first));
        QVERIFY(waitForEnd(p));
        // The output file holds only the second run's text, so a start rewrites the run files.
        QCOMPARE(readAll(folder_ + "Out12.txt"), QByteArray("second\n"));
    }

    void missingInterpreter_failsAfterWritingTheRunFiles()
    {
        ScriptProcess p(9);
        QVERIFY(!p.runHandlesOpen());
        ScriptStart s = run({"#!perl", "print 1;"});
        // The debug redirect line replaces the first editor line, which the expected text of
        // temp10.cgi shows.
        s.command = PerlCommand::Debug;   // a debug start writes its own first line
        s.interpreter = tmp_->path() + "/no/perl";
        const StartOutcome o = p.start(s);
        QCOMPARE(o.status, StartStatus::ProcessNotStarted);
        QVERIFY(!o.error.isEmpty());
        QCOMPARE(readAll(folder_ + "temp10.cgi"), redirectLine(RunFileSet(9), RedirectVariant::Debug).toUtf8() + "\nprint 1;");
        // The run files are written before the launch fails, so the output file keeps " \r\n".
        QCOMPARE(readAll(folder_ + "Out19.txt"), QByteArray(" \r\n"));
        // The error file says why, as a shell would.
        QCOMPARE(readAll(folder_ + "Err19.txt"), (o.error + " (exit code 127)\n").toUtf8());
        QVERIFY(o.error.contains(tmp_->path() + "/no/perl"));
        QVERIFY(p.runHandlesOpen());
        QVERIFY(!p.isAlive());
        // A start that never launched reports exit code 0, not StillActive, and accepts no input.
        QCOMPARE(p.pollExitCode(), 0);
        QVERIFY(!p.writeInput("x"));
        p.closeRunHandles();
        QVERIFY(!p.runHandlesOpen());
    }

    void unwritableRunFiles_startNothing()
    {
        // Err10.txt is a link to a path that does not exist, so writing the run files fails.
        QVERIFY(QFile::link(tmp_->path() + "/elsewhere", folder_ + "Err10.txt"));
        ScriptProcess p(0);
        const StartOutcome o = p.start(run({"", "print 1;"}));
        QCOMPARE(o.status, StartStatus::RunFilesNotWritten);
        QVERIFY(!o.error.isEmpty());
        QVERIFY(!p.isAlive());
        QVERIFY(!QFile::exists(folder_ + "temp1.cgi"));
        // Neither the script file nor the link's target may be created when the run files cannot
        // be written.
        QVERIFY(!QFile::exists(tmp_->path() + "/elsewhere"));
    }
};

// No widgets are needed; the core event loop is enough for the input writes that waitForEnd
// processes.
QTEST_GUILESS_MAIN(ScriptProcessTest)
#include "tst_scriptprocess.moc"
