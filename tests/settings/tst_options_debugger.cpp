// The Options command with a script running: a new debugger choice stops the running interpreter of
// every open slot and sets the debugger variables; the same choice leaves it running. Going back to the
// default choice takes the other choice's variables out of the scripts' environment: debug sessions then
// run with perl5db.pl again.
#include <QtTest>

#include "settings/OptionsForm.h"
#include "run/RunFixture.h"
#include "run/DebugConsole.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "support/LiveRun.h"
#include "support/WaitBounds.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QPushButton>

using nv::test::RunProgram;

namespace {

// Opens View > Options..., picks the debugger entry with the keyboard and presses OK.
void chooseDebugger(RunProgram& p, Qt::Key key)
{
    p.fakes.prompts->setDialogHook([key](QWidget* w) {
        if (auto* d = qobject_cast<TMF_Options*>(w)) {
            d->ComboBox3->setFocus();
            QTest::keyClick(d->ComboBox3, key);
            QTest::mouseClick(d->Button1, Qt::LeftButton);
        }
        return int(QDialog::Rejected);
    });
    QVERIFY(nv::test::mainWindow()->commands()->command("Options1")->click());
}

// Editor lines of a script to step through.
const QStringList Steps{"#!/usr/bin/perl", "my $a = 1;", "my $b = 2;", "print \"sum=\", $a + $b, \"\\n\";"};

// What the window offers with a script open in slot 4, then what F5 does: the debugger variable, the
// enabled state of Debug, Step Into, Step Over and Toggle Breakpoint, the Enter button and the error tab
// of the session, and last the error rows of the debugged script (which debugger loaded).
QStringList debugState(RunProgram& p)
{
    QStringList state{nv::EnvModel::instance().value("PERL5DB")};
    for (const char* name : {"Run2", "StepInto1", "StepOver1", "ToggleBreakpoint1", "TBXItem14", "TBXItem15"})
        state << QStringLiteral("%1=%2").arg(name).arg(nv::test::mainWindow()->commands()->command(QLatin1String(name))->isEnabled());
    TMF_Cod* w = nv::test::scriptWindow(4);
    for (const char* name : {"TBXItem13", "Run2"})
        nv::test::mainWindow()->commands()->command(QLatin1String(name))->setEnabled(true);
    if (!nv::test::mainWindow()->commands()->command("Run2")->click())   // F5
        return state << "F5 refused";
    state << QStringLiteral("enter=%1 tab=%2 state=%3")
                 .arg(w->enterButton()->isEnabled())
                 .arg(w->errorTabs()->currentIndex())
                 .arg(int(nv::test::runOf(4).SlotRunState));
    // F8 during the session does what the window offers.
    nv::test::mainWindow()->commands()->command("StepOver1")->click();
    if (!p.tickUntil([&] { return RunProgram::output(w).contains("sum=3"); }, nv::test::ProcessBound))
        return state << "no output: " + RunProgram::output(w) + RunProgram::errorRows(w).join('|');
    nv::StopClick(nv::test::liveRun());
    // The rows as the run left them: read once the monitor has seen its end.
    if (!p.tickUntilIdle(4))
        return state << "still running";
    return state << RunProgram::errorRows(w).join('|');
}

} // namespace

class OptionsDebuggerTest : public QObject {
    Q_OBJECT
private slots:
    void newDebuggerChoice_stopsTheRunningScript()
    {
        RunProgram p;
        TMF_Cod* w = p.open(3, {"#!/usr/bin/perl", "$| = 1;", "print \"up\\n\";", "sleep 300;"});
        nv::RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).startsWith("up"); }));
        const qint64 pid = p.process(3)->pid();
        QVERIFY(pid > 0);
        chooseDebugger(p, Qt::Key_End);   // "perl5db.pl"
        QCOMPARE(nv::test::mainWindow()->settings().Debugger, QString("2"));
        QCOMPARE(nv::EnvModel::instance().value("PERL5DB"), QString("BEGIN { require 'perl5db.pl' }"));
        QVERIFY(p.tickUntil([&] { return nv::test::processGone(pid); }, nv::test::ProcessBound));
    }

    void sameDebuggerChoice_leavesTheScriptRunning()
    {
        RunProgram p;
        TMF_Cod* w = p.open(3, {"#!/usr/bin/perl", "$| = 1;", "print \"up\\n\";", "sleep 300;"});
        nv::RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).startsWith("up"); }));
        const qint64 pid = p.process(3)->pid();
        chooseDebugger(p, Qt::Key_Home);   // "Default (perl5db.pl)", as before
        QVERIFY(!nv::test::processGone(pid));
        QVERIFY(p.process(3)->isAlive());
        QVERIFY(nv::KillIfRunning(nv::test::liveRun(), nv::test::slotOf(3)));
        QVERIFY(p.tickUntil([&] { return nv::test::processGone(pid); }, nv::test::ProcessBound));   // the ending is asynchronous
    }

    void otherChoiceThenDefault_debugsWithPerl5db_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirm");   // the outside debugger asks first
        QTest::addColumn<QString>("perl5db");
        QTest::newRow("outside debugger") << int(Qt::Key_Down) << true << "BEGIN { require 'perlDB.pl' }";
        QTest::newRow("perl5db.pl") << int(Qt::Key_End) << false << "BEGIN { require 'perl5db.pl' }";
    }
    void otherChoiceThenDefault_debugsWithPerl5db()
    {
        QFETCH(int, key);
        QFETCH(bool, confirm);
        QFETCH(QString, perl5db);
        RunProgram p;
        nv::test::mainWindow()->settings().Exe = p.root.path() + "/no-perl-here/perl";   // no loader beside it: found by name
        nv::EnvModel::instance().set("PERLDB_OPTS", "stale");
        TMF_Cod* w = p.open(4, Steps);
        if (confirm)
            p.fakes.prompts->pushMessageAnswer(nv::Prompts::Yes);
        chooseDebugger(p, Qt::Key(key));
        QCOMPARE(nv::test::mainWindow()->settings().Debugger, QString(confirm ? "1" : "2"));
        QCOMPARE(nv::EnvModel::instance().value("PERL5DB"), perl5db);

        chooseDebugger(p, Qt::Key_Home);   // "Default (perl5db.pl)"
        QCOMPARE(nv::test::mainWindow()->settings().Debugger, QString("0"));
        QVERIFY(!nv::EnvModel::instance().contains("PERL5DB"));

        nv::test::mainWindow()->settings().Exe = QStringLiteral("/usr/bin/perl");
        for (const char* name : {"TBXItem14", "StepInto1"})
            nv::test::mainWindow()->commands()->command(QLatin1String(name))->setEnabled(true);
        QVERIFY(nv::test::mainWindow()->commands()->command("StepInto1")->click());
        QVERIFY2(p.tickUntil([&] { return nv::test::runOf(4).LastDebugLine == 3; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text() + RunProgram::errorRows(w).join('|')));
        QVERIFY(!RunProgram::errorRows(w).join('|').contains("perlDB.pl"));
        nv::StopClick(nv::test::liveRun());
    }

    void savedOutsideChoice_sameStateAndDebuggerAfterARestart()
    {
        RunProgram p;
        // An interpreter with an outside debugger beside it, whose loader says that it was loaded.
        QVERIFY(QDir().mkpath(p.root.path() + "/perl"));
        const QString perl = p.root.path() + "/perl/perl";
        QVERIFY(QFile::link("/usr/bin/perl", perl));
        QFile loader(p.root.path() + "/perl/PerlDB.pl");
        QVERIFY(loader.open(QIODevice::WriteOnly));
        loader.write("package DB; sub DB {} END { print STDERR \"outside debugger loaded\\n\" } 1;\n");
        loader.close();
        nv::test::mainWindow()->settings().Exe = perl;
        p.open(4, Steps);
        p.fakes.prompts->pushMessageAnswer(nv::Prompts::Yes);
        chooseDebugger(p, Qt::Key_Down);   // the outside debugger
        QCOMPARE(nv::test::mainWindow()->settings().Debugger, QString("1"));
        const QStringList afterOptions = debugState(p);
        QVERIFY2(afterOptions.last().contains("outside debugger loaded"), qPrintable(afterOptions.join('\n')));

        // A restart: a fresh process environment, the same stored settings.
        nv::test::ProgramFixture::stop();
        nv::EnvModel::instance().reset(QProcessEnvironment::systemEnvironment());
        p.start();
        QCOMPARE(nv::test::mainWindow()->settings().Debugger, QString("1"));
        p.open(4, Steps);
        QCOMPARE(debugState(p), afterOptions);
    }

    void sameDefaultChoice_keepsTheUsersPerl5db()
    {
        RunProgram p;
        nv::EnvModel::instance().set("PERL5DB", "BEGIN { require 'my5db.pl' }");
        p.open(2, Steps);
        chooseDebugger(p, Qt::Key_Home);
        QCOMPARE(nv::EnvModel::instance().value("PERL5DB"), QString("BEGIN { require 'my5db.pl' }"));
    }
};

QTEST_MAIN(OptionsDebuggerTest)
#include "tst_options_debugger.moc"
