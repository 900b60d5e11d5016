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

#include <QComboBox>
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
    QVERIFY(MF_Start->Menus->command("Options1")->click());
}

// Editor lines of a script to step through.
const QStringList Steps{"#!/usr/bin/perl", "my $a = 1;", "my $b = 2;", "print \"sum=\", $a + $b, \"\\n\";"};

} // namespace

class OptionsDebuggerTest : public QObject {
    Q_OBJECT
private slots:
    void newDebuggerChoice_stopsTheRunningScript()
    {
        RunProgram p;
        TMF_Cod* w = p.open(3, {"#!/usr/bin/perl", "$| = 1;", "print \"up\\n\";", "sleep 300;"});
        nv::RunContinueClick();
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).startsWith("up"); }));
        const qint64 pid = p.process(3)->pid();
        QVERIFY(pid > 0);
        chooseDebugger(p, Qt::Key_End);   // "perl5db.pl"
        QCOMPARE(MF_Start->Settings.Debugger, QString("2"));
        QCOMPARE(nv::EnvModel::instance().value("PERL5DB"), QString("BEGIN { require 'perl5db.pl' }"));
        QVERIFY(p.tickUntil([&] { return nv::test::processGone(pid); }, 5000));
    }

    void sameDebuggerChoice_leavesTheScriptRunning()
    {
        RunProgram p;
        TMF_Cod* w = p.open(3, {"#!/usr/bin/perl", "$| = 1;", "print \"up\\n\";", "sleep 300;"});
        nv::RunContinueClick();
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).startsWith("up"); }));
        const qint64 pid = p.process(3)->pid();
        chooseDebugger(p, Qt::Key_Home);   // "Default (perl5db.pl)", as before
        QVERIFY(!nv::test::processGone(pid));
        QVERIFY(p.process(3)->isAlive());
        QVERIFY(nv::KillIfRunning(3));
        QVERIFY(nv::test::processGone(pid));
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
        MF_Start->Settings.Exe = p.root.path() + "/no-perl-here/perl";   // no loader beside it: found by name
        nv::EnvModel::instance().set("PERLDB_OPTS", "stale");
        TMF_Cod* w = p.open(4, Steps);
        if (confirm)
            p.fakes.prompts->pushMessageAnswer(nv::Prompts::Yes);
        chooseDebugger(p, Qt::Key(key));
        QCOMPARE(MF_Start->Settings.Debugger, QString(confirm ? "1" : "2"));
        QCOMPARE(nv::EnvModel::instance().value("PERL5DB"), perl5db);

        chooseDebugger(p, Qt::Key_Home);   // "Default (perl5db.pl)"
        QCOMPARE(MF_Start->Settings.Debugger, QString("0"));
        QVERIFY(!nv::EnvModel::instance().contains("PERL5DB"));

        MF_Start->Settings.Exe = QStringLiteral("/usr/bin/perl");
        for (const char* name : {"TBXItem14", "StepInto1"})
            MF_Start->Menus->command(QLatin1String(name))->setEnabled(true);
        QVERIFY(MF_Start->Menus->command("StepInto1")->click());
        QVERIFY2(p.tickUntil([&] { return MF_Start->Slots[4].LastDebugLine == 3; }, 15000),
                 qPrintable(w->pagerPane()->text() + RunProgram::errorRows(w).join('|')));
        QVERIFY(!RunProgram::errorRows(w).join('|').contains("perlDB.pl"));
        nv::StopClick();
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
