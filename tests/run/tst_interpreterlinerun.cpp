// The "#!" line's switches take part as when the script is started by that line: a run, a syntax check
// and a debug session of a "-T" script run tainted (and perl stops an insecure system() as on a server),
// "-w" there warns with the program's warnings off, "-l" ends each print, and a switch perl refuses on a
// "#!" line makes perl refuse the script as it would.
#include "RunFixture.h"

#include "run/DebugSession.h"
#include "run/RunService.h"
#include "support/LiveRun.h"
#include "support/WaitBounds.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

Command* mainItem(const char* name)
{
    return nv::test::mainWindow()->commands()->command(QLatin1String(name));
}

QString rowsText(TMF_Cod* w)
{
    return RunProgram::errorRows(w).join(QLatin1Char('\n'));
}

} // namespace

class InterpreterLineRunTest : public QObject {
    Q_OBJECT
private slots:
    void taintSwitch_runsTainted_andStopsAnInsecureSystem()
    {
        RunProgram p;
        nv::test::mainWindow()->settings().Warn = false;
        TMF_Cod* w = p.open(0, {"#!/usr/bin/perl -T", "print \"tainting=${^TAINT}\\n\";",
                                "system(\"echo $ENV{QUERY_STRING}\");", "print \"after\\n\";"});
        w->queryStringPane()->setPlainText("name=echoed");
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        const QString out = RunProgram::output(w);
        QVERIFY2(out.startsWith("tainting=1"), qPrintable(out));
        QVERIFY2(!out.contains("after") && !out.contains("echoed"), qPrintable(out));
        const QString rows = rowsText(w);
        QVERIFY2(rows.contains("Insecure") && rows.contains("while running with -T switch at")
                     && rows.contains(" line 3."),
                 qPrintable(rows));
        QCOMPARE(w->errorTabs()->currentIndex(), int(TMF_Cod::ErrorStdError));
    }

    void warningSwitch_warnsWithTheProgramsWarningsOff()
    {
        RunProgram p;
        nv::test::mainWindow()->settings().Warn = false;
        TMF_Cod* w = p.open(1, {"#!/usr/bin/perl -w", "my $x;", "print \"v=\" . $x;"}, "warn.cgi");
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(1));
        QCOMPARE(RunProgram::output(w), QString("v="));
        QVERIFY2(rowsText(w).startsWith("Use of uninitialized value $x in concatenation"), qPrintable(rowsText(w)));
    }

    void lineEndSwitch_endsEachPrint()
    {
        RunProgram p;
        TMF_Cod* w = p.open(2, {"#!/usr/bin/perl -l", "print 'a';", "print 'b';"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        QCOMPARE(RunProgram::output(w), QString("a\nb"));   // without -l: "ab"
    }

    void syntaxCheck_runsTainted()
    {
        RunProgram p;
        nv::test::mainWindow()->settings().Warn = false;
        TMF_Cod* w = p.open(3, {"#!/usr/bin/perl -T", "BEGIN { print STDERR \"tainting=${^TAINT}\\n\" }", "print 1;"},
                            "check.cgi");
        Command* item = mainItem("SyntaxCheck1");
        QVERIFY(item);
        item->setEnabled(true);
        QVERIFY(item->click());
        QVERIFY(p.tickUntilIdle(3));
        const QStringList rows = RunProgram::errorRows(w);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], QString("tainting=1"));
        QVERIFY2(rows[1].endsWith("syntax OK"), qPrintable(rows[1]));
    }

    void debugSession_runsTainted()
    {
        RunProgram p;
        TMF_Cod* w = p.open(4, {"#!/usr/bin/perl -T", "print \"tainting=${^TAINT}\\n\";", "my $y = 2;",
                                "print \"y=$y\\n\";"});
        for (const char* name : {"TBXItem15", "StepOver1", "TBXItem16", "StopReset1"})
            mainItem(name)->setEnabled(true);
        QVERIFY(mainItem("TBXItem15")->click());   // F8: the first stop, then one step over the print
        QCOMPARE(nv::test::runOf(4).SlotRunState, RunState::Debugging);
        QVERIFY2(p.tickUntil([&] { return nv::test::runOf(4).LastDebugLine == 3; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY2(p.tickUntil([&] { return RunProgram::output(w).contains("tainting=1"); }, nv::test::ProcessBound),
                 qPrintable(RunProgram::output(w)));
        StopClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(4));
    }

    // perl refuses "-M" on a "#!" line ("Too late"): the script does not run, and Std. Error says why.
    void refusedSwitch_perlRefusesTheScript()
    {
        RunProgram p;
        TMF_Cod* w = p.open(5, {"#!/usr/bin/perl -w -Mstrict", "print \"ran\\n\";"}, "late.cgi");
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(5));
        QVERIFY(!RunProgram::output(w).contains("ran"));
        QVERIFY2(rowsText(w).contains("Too late for \"-Mstrict\" option at") && rowsText(w).contains(" line 1."),
                 qPrintable(rowsText(w)));
    }
};

QTEST_MAIN(InterpreterLineRunTest)
#include "tst_interpreterlinerun.moc"
