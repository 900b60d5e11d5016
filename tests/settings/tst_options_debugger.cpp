// The Options command with a script running: a new debugger choice stops the running interpreter of
// every open slot and sets the debugger variables; the same choice leaves it running.
#include <QtTest>

#include "forms/OptionsForm.h"
#include "run/RunFixture.h"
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
};

QTEST_MAIN(OptionsDebuggerTest)
#include "tst_options_debugger.moc"
