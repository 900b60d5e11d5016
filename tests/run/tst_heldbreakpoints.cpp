// The red lines are the breakpoints the real perl5db holds for the script: a breakpoint command the user
// types into the debugger's input line ("b 8", "B *", "disable 5", a sub's name, a line perl refuses)
// leaves red exactly the lines perl stops at in the script, also while the debugger stands in a module,
// whose own breakpoints are none of the script's. A script in a folder whose name is not UTF-8 gets its
// breakpoints by the bytes perl knows the file by.
#include "DebugKeys.h"
#include "RunFixture.h"

#include "platform/NativePath.h"
#include "process/DebuggerPty.h"
#include "run/BreakpointCommands.h"
#include "run/DebugConsole.h"
#include "run/RunService.h"
#include "support/LiveRun.h"
#include "support/WaitBounds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace nv;
using namespace nv::test;

namespace {

const QStringList Script = nv::test::BreakpointScript;

const QByteArray Module = "package Mod;\n"   // 1
                          "sub new {\n"      // 2
                          "    my $c = shift;\n"   // 3
                          "    my $s = {};\n"      // 4
                          "    return bless $s, $c;\n"   // 5
                          "}\n"              // 6
                          "1;\n";            // 7

bool writeRaw(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    return ::close(fd) == 0 && ok;
}

// Types the line into the input line and presses Return there.
void enterLine(TMF_Cod* w, const QString& line)
{
    QLineEdit* edit = w->inputLine()->lineEdit();
    QTest::keyClicks(edit, line);
    QTest::keyClick(edit, Qt::Key_Return);
}

QList<int> redLines(TMF_Cod* w)
{
    QList<int> lines;
    for (int line : w->editor()->breakPointLines())
        lines.append(line + 1);
    return lines;
}

// perl answered the last question about the slot's breakpoints.
bool answered(int k)
{
    const SlotRun& r = runOf(k);
    return r.BreakQueryAsked > 0 && r.BreakQueryAnswered == r.BreakQueryAsked;
}

// A script saved as `lines` at the file named by the bytes `path`, in slot k, as opening it does.
TMF_Cod* openNative(RunProgram& program, int k, const QByteArray& path, const QStringList& lines)
{
    if (!writeRaw(path, (lines.join('\n') + '\n').toUtf8()))
        return nullptr;
    const QString shown = pathFromNativeBytes(path);
    TMF_Cod* w = RunProgram::placeScript(k, shown.mid(shown.lastIndexOf('/') + 1), lines.join('\n'), shown);
    program.readyToRun(k);
    return w;
}

} // namespace

class HeldBreakpointsTest : public QObject {
    Q_OBJECT
private slots:
    void typedCommand_redLinesAreWhatPerlHolds_data()
    {
        QTest::addColumn<QList<int>>("before");   // red lines set before the start (1-based)
        QTest::addColumn<QString>("command");     // typed into the input line at the first stop
        QTest::addColumn<QList<int>>("after");    // red lines once perl answered
        QTest::addColumn<int>("stop");            // where Run/Continue stops next (0: the script ends)
        QTest::newRow("b N") << QList<int>{} << "b 8" << QList<int>{8} << 8;
        QTest::newRow("b N with a condition") << QList<int>{} << "b 8 $a > 0" << QList<int>{8} << 8;
        QTest::newRow("b N with a false condition") << QList<int>{5} << "b 8 0" << QList<int>{5} << 5;
        QTest::newRow("b sub") << QList<int>{} << "b f" << QList<int>{4} << 4;
        QTest::newRow("refused") << QList<int>{8} << "b 6" << QList<int>{8} << 8;
        QTest::newRow("B N") << QList<int>{5, 8} << "B 5" << QList<int>{8} << 8;
        QTest::newRow("B *") << QList<int>{5, 8} << "B *" << QList<int>{} << 0;
        QTest::newRow("disable") << QList<int>{5, 8} << "disable 5" << QList<int>{8} << 8;
        QTest::newRow("a composed command") << QList<int>{} << "b 9 \\\n$a" << QList<int>{9} << 9;
    }
    void typedCommand_redLinesAreWhatPerlHolds()
    {
        QFETCH(QList<int>, before);
        QFETCH(QString, command);
        QFETCH(QList<int>, after);
        QFETCH(int, stop);
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        for (int line : before)
            toggleAt(w, line);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());   // F5
        QVERIFY2(program.tickUntil([&] { return runOf(0).LastDebugLine == 1; }, ProcessBound), qPrintable(w->pagerPane()->text()));
        for (const QString& line : command.split('\n'))
            enterLine(w, line);
        QVERIFY2(program.tickUntil([&] { return answered(0); }, ProcessBound), qPrintable(w->pagerPane()->text()));
        QCOMPARE(redLines(w), after);
        // The question and its answer stay out of the pager; the user's command and its reply show.
        QVERIFY(!w->pagerPane()->text().contains("nvbreaks"));
        if (command == "b 6")
            QVERIFY2(w->pagerPane()->text().contains("Line 6 not breakable."), qPrintable(w->pagerPane()->text()));
        RunContinueClick(liveRun());
        if (stop) {
            QVERIFY2(program.tickUntil([&] { return runOf(0).LastDebugLine == stop; }, ProcessBound), qPrintable(w->pagerPane()->text()));
            QVERIFY(!program.output(w).contains("d="));
        } else {
            QVERIFY2(program.tickUntil([&] { return program.output(w).contains("d=43"); }, ProcessBound), qPrintable(w->pagerPane()->text()));
        }
        QVERIFY(fakes().prompts->messages().isEmpty());
        StopClick(liveRun());
    }

    void typedInAModule_actsOnTheScriptOnlyWhereItNamesIt_data()
    {
        QTest::addColumn<QString>("command");    // typed while the debugger stands in Mod::new; FILE: the script
        QTest::addColumn<QList<int>>("after");   // the script's red lines once perl answered
        QTest::addColumn<QString>("stops");      // where Run/Continue stops next: "Mod.pm:N", "script:N" or "end"
        QTest::newRow("b N: the module's line") << "b 4" << QList<int>{5} << "Mod.pm:4";
        QTest::newRow("b FILE:N: the script's") << "b FILE:4" << QList<int>{4, 5} << "script:4";
        QTest::newRow("B *: every file's") << "B *" << QList<int>{} << "end";
    }
    void typedInAModule_actsOnTheScriptOnlyWhereItNamesIt()
    {
        QFETCH(QString, command);
        QFETCH(QList<int>, after);
        QFETCH(QString, stops);
        QTemporaryDir home(QStringLiteral("/tmp/nvXXXXXX"));   // short: the input line takes 55 characters
        QVERIFY(QDir().mkpath(home.path() + "/lib"));
        QVERIFY(writeRaw(QFile::encodeName(home.path() + "/lib/Mod.pm"), Module));
        const QStringList script{"use lib '" + home.path() + "/lib';", // 1
                                 "use Mod;",                          // 2
                                 "my $o = Mod->new;",                 // 3
                                 "my $d = 1;",                        // 4
                                 "print \"d=$d\\n\";"};               // 5
        RunProgram program;
        const QString path = home.path() + "/s.pl";
        TMF_Cod* w = program.openSaved(1, path, script);
        QVERIFY(w);
        toggleAt(w, 5);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        QVERIFY2(program.tickUntil([&] { return runOf(1).LastDebugLine == 3; }, ProcessBound), qPrintable(w->pagerPane()->text()));
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem14")->click());   // F7 into Mod::new
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("Mod.pm:3)"); }, ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        enterLine(w, QString(command).replace("FILE", path));
        QVERIFY2(program.tickUntil([&] { return answered(1); }, ProcessBound), qPrintable(w->pagerPane()->text()));
        QCOMPARE(redLines(w), after);
        RunContinueClick(liveRun());
        if (stops == "end") {
            QVERIFY2(program.tickUntil([&] { return program.output(w).contains("d=1"); }, ProcessBound), qPrintable(w->pagerPane()->text()));
        } else if (stops.startsWith("Mod.pm")) {
            QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains(stops + ")"); }, ProcessBound),
                     qPrintable(w->pagerPane()->text()));
            QCOMPARE(redLines(w), after);   // the module's breakpoint is no red line of the script
        } else {
            const int line = stops.mid(7).toInt();
            QVERIFY2(program.tickUntil([&] { return runOf(1).LastDebugLine == line; }, ProcessBound), qPrintable(w->pagerPane()->text()));
        }
        StopClick(liveRun());
    }

    void nonUtf8Folder_breakpointsReachTheScript_data()
    {
        QTest::addColumn<QByteArray>("folder");   // inside the case's temporary folder
        QTest::newRow("no blank: b FILE:N") << QByteArray("caf\xe9");
        QTest::newRow("a blank: f FILE, then b N") << QByteArray("my caf\xe9");
    }
    void nonUtf8Folder_breakpointsReachTheScript()
    {
        QFETCH(QByteArray, folder);
        QTemporaryDir home;
        const QByteArray dir = QFile::encodeName(home.path()) + '/' + folder;
        QVERIFY(::mkdir(dir.constData(), 0700) == 0);
        RunProgram program;
        TMF_Cod* w = openNative(program, 2, dir + "/s.pl", Script);
        QVERIFY(w);
        toggleAt(w, 8);   // before the start
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        QVERIFY2(program.tickUntil([&] { return runOf(2).LastDebugLine == 1; }, ProcessBound), qPrintable(w->pagerPane()->text()));
        QCOMPARE(DebuggerScriptFileBytes(runOf(2)), dir + "/s.pl");
        toggleAt(w, 4);   // during the session
        enterLine(w, "b 9");   // typed by the user
        QVERIFY2(program.tickUntil([&] { return answered(2); }, ProcessBound), qPrintable(w->pagerPane()->text()));
        QCOMPARE(redLines(w), (QList<int>{4, 8, 9}));
        QVERIFY2(!w->pagerPane()->text().contains("not breakable"), qPrintable(w->pagerPane()->text()));
        RunContinueClick(liveRun());
        QVERIFY2(program.tickUntil([&] { return runOf(2).LastDebugLine == 4; }, ProcessBound), qPrintable(w->pagerPane()->text()));
        // Cleared during the session: perl no longer stops there.
        toggleAt(w, 8);
        enterLine(w, "B 9");
        QVERIFY2(program.tickUntil([&] { return answered(2); }, ProcessBound), qPrintable(w->pagerPane()->text()));
        QCOMPARE(redLines(w), QList<int>{4});
        RunContinueClick(liveRun());
        QVERIFY2(program.tickUntil([&] { return program.output(w).contains("d=43"); }, ProcessBound), qPrintable(w->pagerPane()->text()));
        QVERIFY(fakes().prompts->messages().isEmpty());
        StopClick(liveRun());
        ::unlink((dir + "/s.pl").constData());
        ::rmdir(dir.constData());
    }

    void nonUtf8Folder_runContinue_staysAtABreakpointOnTheFirstStatement()
    {
        QTemporaryDir home;
        const QByteArray dir = QFile::encodeName(home.path()) + "/caf\xe9";
        QVERIFY(::mkdir(dir.constData(), 0700) == 0);
        RunProgram program;
        TMF_Cod* w = openNative(program, 3, dir + "/s.pl", Script);
        QVERIFY(w);
        toggleAt(w, 1);
        RunContinueClick(liveRun());
        QVERIFY2(program.tickUntil([&] { return runOf(3).LastDebugLine == 1; }, ProcessBound), qPrintable(w->pagerPane()->text()));
        // The first stop, read from the terminal, is the script's line 1: the session stays there.
        QVERIFY(SessionTerminal(runOf(3))->typed().contains("|.\n"));
        QVERIFY(!SessionTerminal(runOf(3))->typed().contains("|c\n"));
        QVERIFY(!program.output(w).contains("Content-type"));
        StopClick(liveRun());
        ::unlink((dir + "/s.pl").constData());
        ::rmdir(dir.constData());
    }
};

QTEST_MAIN(HeldBreakpointsTest)
#include "tst_heldbreakpoints.moc"
