// The input line of the Std. Output page: lines typed with Enter reach a running script's standard input
// (the real perl), the debugger mode types "|" commands (and composes lines ending in a backslash) into
// the debugger driver, the errors for a script that is not alive, and the shared input history.
#include "RunFixture.h"

#include "platform/ErrorBox.h"
#include "platform/SettingsStore.h"
#include "run/InputLine.h"
#include "scriptwin/InputLineHint.h"
#include "support/ReplacedDebugger.h"
#include "run/RunService.h"
#include "support/LiveRun.h"
#include "support/Screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <QDeadlineTimer>
#include <QThread>

using namespace nv;
using namespace nv::test;

namespace {

const QString OutputKey = QStringLiteral("\\Output");

QString entry(int n)
{
    return settings().read(OutputKey, QStringLiteral("O%1").arg(n));
}

QStringList listItems(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Types a line into the input line and presses Return, as the user does.
void typeLine(TMF_Cod* w, const QString& text)
{
    QLineEdit* edit = w->inputLine()->lineEdit();
    edit->clear();
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);   // what an input method would give
    QTest::keyClick(edit, Qt::Key_Return);
}

// An echoing script: every line read is printed back in brackets, "bye" ends it.
const QStringList Echo{
    "#!/usr/bin/perl",
    "$| = 1;",
    "print \"ready\\n\";",
    "while (my $l = <STDIN>) {",
    "    chomp $l;",
    "    print \"got[$l]\\n\";",
    "    last if $l eq 'bye';",
    "}",
    "print \"done\\n\";",
};

// Interactive I/O chosen and the script started.
TMF_Cod* startInteractive(RunProgram& p, int slot, const QStringList& script)
{
    TMF_Cod* w = p.open(slot, script);
    w->item("TBXItem34")->click();
    w->inputTargetBox()->setChecked(true);
    w->CheckBox1Click();
    RunContinueClick(nv::test::liveRun());
    return w;
}

// A slot whose script lives (sleeping) and counts as a debug session, the input line in debugger mode.
TMF_Cod* startFakeSession(RunProgram& p, int slot, QStringList* typed, bool accept = true)
{
    TMF_Cod* w = p.open(slot, {"#!/usr/bin/perl", "sleep 30;"});
    RunContinueClick(nv::test::liveRun());
    nv::test::runOf(slot).SlotRunState = RunState::Debugging;
    nv::test::mainWindow()->settings().Debugger = QStringLiteral("0");
    // The debugger takes what is typed into it.
    struct Typing : nv::test::ReplacedDebugger {
        Typing(QStringList* typed, bool accept) : typed(typed), accept(accept) {}
        bool sendInput(ScriptSlot&, const QString& text) override
        {
            typed->append(text);
            return accept;
        }
        QStringList* typed;
        bool accept;
    };
    Typing::install(nv::test::liveRun(), std::make_unique<Typing>(typed, accept));
    w->inputTargetBox()->setChecked(false);
    w->CheckBox1Click();
    return w;
}

} // namespace

class InputLineTest : public QObject {
    Q_OBJECT
private slots:
    void typedLines_reachRunningScript_andComeBack()
    {
        RunProgram p;
        TMF_Cod* w = startInteractive(p, 2, Echo);
        QVERIFY(w->enterButton()->isEnabled());
        QCOMPARE(w->inputTargetBox()->text(), QString("  Interactive I/O:"));
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).contains("ready"); }));

        typeLine(w, "hello world");
        QCOMPARE(w->inputLine()->currentText(), QString());   // emptied for the next line
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).contains("got[hello world]"); }));
        typeLine(w, "");                                     // an empty line sends the line end alone
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).contains("got[]"); }));
        NV_EXPECT_SCREENSHOT(w, "inputline_interactive");
        typeLine(w, "bye");
        QVERIFY(p.tickUntilIdle(2));
        QCOMPARE(RunProgram::output(w), QString("ready\ngot[hello world]\ngot[]\ngot[bye]\ndone"));
        QVERIFY(p.fakes.prompts->messageTexts().isEmpty());

        // Both non-empty lines are in the history, newest first; the empty one is not.
        QCOMPARE(entry(1), QString("bye"));
        QCOMPARE(entry(2), QString("hello world"));
        QCOMPARE(entry(3), QString("h"));
        QCOMPARE(entry(4), QString("-"));
        QCOMPARE(listItems(w->inputLine()), (QStringList{"bye", "hello world", "h"}));
        QVERIFY(!w->enterButton()->isEnabled());   // the monitor saw the end
    }

    // Under the debugger in the Query Editor mode, the line set for the script's input cannot send: the
    // empty line says why, until the Interactive I/O mode is chosen.
    void scriptInputInQueryEditorMode_lineSaysWhy()
    {
        RunProgram p;
        TMF_Cod* w = p.open(1, Echo);
        for (const char* name : {"TBXItem15", "StepOver1", "TBXItem16", "StopReset1"})
            nv::test::mainWindow()->commands()->command(QLatin1String(name))->setEnabled(true);
        w->setPage(TMF_Cod::PageStdOutput);
        QVERIFY(w->item("TBXItem35")->isChecked());   // Query Editor
        QVERIFY(nv::test::mainWindow()->commands()->command("TBXItem15")->click());   // F8
        QCOMPARE(nv::test::runOf(1).SlotRunState, RunState::Debugging);
        QLineEdit* edit = w->inputLine()->lineEdit();
        QVERIFY(!w->inputTargetBox()->isChecked());   // debugger commands: nothing to explain
        QCOMPARE(edit->placeholderText(), QString());
        QVERIFY(w->enterButton()->isEnabled());

        QTest::mouseClick(w->inputTargetBox(), Qt::LeftButton, {}, QPoint(6, w->inputTargetBox()->height() / 2));
        QVERIFY(w->inputTargetBox()->isChecked());
        QVERIFY(!w->enterButton()->isEnabled());
        QCOMPARE(edit->placeholderText(), InputLineHintText());
        QCOMPARE(w->inputLine()->toolTip(), InputLineHintText());

        QVERIFY(w->item("TBXItem34")->click());   // Interactive I/O
        QCOMPARE(edit->placeholderText(), QString());
        QCOMPARE(w->inputLine()->toolTip(), QString());
        QTest::mouseClick(w->inputTargetBox(), Qt::LeftButton, {}, QPoint(6, w->inputTargetBox()->height() / 2));
        QTest::mouseClick(w->inputTargetBox(), Qt::LeftButton, {}, QPoint(6, w->inputTargetBox()->height() / 2));
        QVERIFY(w->inputTargetBox()->isChecked());
        QVERIFY(w->enterButton()->isEnabled());
        QCOMPARE(edit->placeholderText(), QString());
        StopClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(1));
    }

    void utf8Line_arrivesAsUtf8()
    {
        RunProgram p;
        TMF_Cod* w = startInteractive(p, 0, {"#!/usr/bin/perl", "$| = 1;", "my $l = <STDIN>; chomp $l;",
                                             "printf \"%d:%s\\n\", length($l), join(',', map { ord } split //, $l);"});
        typeLine(w, QString::fromUtf8("é"));
        QVERIFY(p.tickUntilIdle(0));
        QCOMPARE(RunProgram::output(w), QString("2:195,169"));
    }

    void endedScript_reports1008_andStillRecords()
    {
        RunProgram p;
        TMF_Cod* w = startInteractive(p, 4, {"exit 0;"});
        // The script has ended; the monitor has not looked yet (no events are processed while waiting),
        // so "Enter" is still on.
        QDeadlineTimer ended(60000);
        while (p.process(4)->isAlive() && !ended.hasExpired())
            QThread::msleep(5);
        QVERIFY(!p.process(4)->isAlive());
        QVERIFY(w->enterButton()->isEnabled());
        typeLine(w, "too late");
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList{errorCodeText(1008)});
        QCOMPARE(entry(1), QString("too late"));
        QCOMPARE(w->inputLine()->currentText(), QString());
        QCOMPARE(nv::test::runOf(4).PolledExitCode, 0u);
    }

    void scriptThatDoesNotRead_neverBlocksTheIde()
    {
        RunProgram p;
        TMF_Cod* w = startInteractive(p, 1, {"#!/usr/bin/perl", "sleep 30;"});
        QVERIFY(w->enterButton()->isEnabled());
        const QString big(4000, QLatin1Char('x'));
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 40; ++i)   // far more than a pipe holds
            SendScriptInput(nv::test::liveRun(), true, nv::test::slotOf(1), big + QLatin1Char('\n'));
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(p.process(1)->isAlive());
        QVERIFY(p.process(1)->pendingInput() > 0);
        QVERIFY(KillIfRunning(nv::test::liveRun(), nv::test::slotOf(1)));
    }

    void debuggerMode_typesCommands_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("command") << QStringList{"b 3"} << QStringList{"|b 3\n"};
        QTest::newRow("q empties") << QStringList{"q"} << QStringList{"|q\n"};
        QTest::newRow("R quits, empties") << QStringList{"R"} << QStringList{"|q\n"};
        QTest::newRow("R with blanks quits") << QStringList{" R "} << QStringList{"|q\n"};
        QTest::newRow("composed") << QStringList{"x \\", "y"} << QStringList{"|x \\\ny\n"};
        QTest::newRow("three composed lines") << QStringList{"a\\", "b\\", "c"} << QStringList{"|a\\\nb\\\nc\n"};
        QTest::newRow("composed, then plain") << QStringList{"a\\", "b", "n"} << QStringList{"|a\\\nb\n", "|n\n"};
    }
    void debuggerMode_typesCommands()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, typed);
        RunProgram p;
        QStringList sent;
        TMF_Cod* w = startFakeSession(p, 5, &sent);
        QVERIFY(w->enterButton()->isEnabled());
        QCOMPARE(w->inputTargetBox()->text(), QString("  Debugger: |"));
        for (const QString& line : lines) {
            typeLine(w, line);
            if (line.endsWith('\\'))
                QCOMPARE(w->inputLine()->currentText(), QString());   // the composing line is emptied
        }
        QCOMPARE(sent, typed);
        QCOMPARE(w->inputLine()->currentText(), QString());   // emptied for the next command
        QVERIFY(!nv::test::runOf(5).PendingDebuggerCommandSet);
        QVERIFY(p.fakes.prompts->messageTexts().isEmpty());
        QVERIFY(KillIfRunning(nv::test::liveRun(), nv::test::slotOf(5)));
    }

    void typedLine_isSentAsTyped_notCompletedFromTheHistory()
    {
        // The history holds a longer line that begins with the one typed: Return sends what was typed.
        RunProgram p;
        QStringList sent;
        TMF_Cod* w = startFakeSession(p, 6, &sent);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->inputLine()->lineEdit()->setFocus();
        QVERIFY(w->inputLine()->lineEdit()->hasFocus());
        typeLine(w, "b 31");
        typeLine(w, "L.");
        QCOMPARE(listItems(w->inputLine()).mid(0, 2), (QStringList{"L.", "b 31"}));
        typeLine(w, "b 3");
        typeLine(w, "L");
        QCOMPARE(sent, (QStringList{"|b 31\n", "|L.\n", "|b 3\n", "|L\n"}));
        QVERIFY(KillIfRunning(nv::test::liveRun(), nv::test::slotOf(6)));
    }

    void debuggerMode_errors_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("alive");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("error");   // 0: none
        QTest::addColumn<int>("typedCount");
        QTest::newRow("refused console") << 2 << true << false << 1010 << 1;
        QTest::newRow("not alive") << 2 << false << true << 1009 << 0;
        QTest::newRow("plain run: nothing") << 1 << true << true << 0 << 0;
    }
    void debuggerMode_errors()
    {
        QFETCH(int, state);
        QFETCH(bool, alive);
        QFETCH(bool, accept);
        QFETCH(int, error);
        QFETCH(int, typedCount);
        RunProgram p;
        QStringList sent;
        TMF_Cod* w = startFakeSession(p, 3, &sent, accept);
        if (!alive) {
            p.process(3)->terminate();
            QVERIFY(!p.process(3)->isAlive());
        }
        nv::test::runOf(3).SlotRunState = RunState(state);
        w->enterButton()->setEnabled(true);
        typeLine(w, "s");
        QCOMPARE(sent.size(), typedCount);
        QCOMPARE(p.fakes.prompts->messageTexts(), error ? QStringList{errorCodeText(error)} : QStringList{});
        QCOMPARE(entry(1), QString("s"));   // recorded all the same
        QVERIFY(KillIfRunning(nv::test::liveRun(), nv::test::slotOf(3)));
    }

    void pendingCommand_survivesTheSession()
    {
        RunProgram p;
        QStringList sent;
        TMF_Cod* w = startFakeSession(p, 6, &sent);
        typeLine(w, "p 1\\");
        QVERIFY(nv::test::runOf(6).PendingDebuggerCommandSet);
        QCOMPARE(nv::test::runOf(6).PendingDebuggerCommand, QString("p 1\\\n"));
        QVERIFY(KillIfRunning(nv::test::liveRun(), nv::test::slotOf(6)));
        QVERIFY(nv::test::runOf(6).PendingDebuggerCommandSet);
        QVERIFY(sent.isEmpty());
    }

    void history_rules_data()
    {
        QTest::addColumn<QStringList>("stored");    // O1.. as stored before ("" = missing)
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("after");     // O1.. afterwards (the rest checked as "-")
        QTest::addColumn<QStringList>("list");
        QTest::newRow("first line ever") << QStringList{} << "ls" << QStringList{"ls", "h"} << QStringList{"ls", "h"};
        QTest::newRow("known line moves up") << QStringList{"c", "b", "a"} << "a" << QStringList{"a", "c", "b", "-"}
                                             << QStringList{"a", "c", "b"};
        QTest::newRow("gap closed up") << QStringList{"c", "-", "a"} << "n" << QStringList{"n", "c", "a"}
                                       << QStringList{"n", "c", "a"};
        QTest::newRow("dash not recorded") << QStringList{"c"} << "-" << QStringList{"c"} << QStringList{};
        QTest::newRow("empty not recorded") << QStringList{"c"} << "" << QStringList{"c"} << QStringList{};
        QTest::newRow("no case folding") << QStringList{"Ab"} << "ab" << QStringList{"ab", "Ab"}
                                         << QStringList{"ab", "Ab"};
    }
    void history_rules()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, line);
        QFETCH(QStringList, after);
        QFETCH(QStringList, list);
        RunProgram p;
        for (int n = 0; n < stored.size(); ++n)
            settings().write(OutputKey, QStringLiteral("O%1").arg(n + 1), stored[n]);
        QComboBox box;
        box.setEditable(true);
        box.setEditText("typed");
        RecordInputLine(&box, line);
        QCOMPARE(box.currentText(), QString("typed"));   // the edit text stays
        if (line.isEmpty() || line == "-") {
            QCOMPARE(box.count(), 0);
            QCOMPARE(entry(1), stored.value(0));
            return;
        }
        for (int n = 1; n <= 50; ++n)
            QCOMPARE(entry(n), after.value(n - 1, QStringLiteral("-")));
        QCOMPARE(listItems(&box), list);
    }

    void history_fullDropsOldest()
    {
        RunProgram p;
        for (int n = 1; n <= 50; ++n)
            settings().write(OutputKey, QStringLiteral("O%1").arg(n), QStringLiteral("line%1").arg(n));
        QComboBox box;
        box.setEditable(true);
        RecordInputLine(&box, "new");
        QCOMPARE(box.count(), 50);
        QCOMPARE(entry(1), QString("new"));
        QCOMPARE(entry(2), QString("line1"));
        QCOMPARE(entry(50), QString("line49"));
        QVERIFY(!listItems(&box).contains("line50"));

        // A line already stored at the end moves to the top and is not kept twice.
        RecordInputLine(&box, "line49");
        QCOMPARE(entry(1), QString("line49"));
        QCOMPARE(entry(2), QString("new"));
        QCOMPARE(box.count(), 50);
        QCOMPARE(listItems(&box).count("line49"), 1);
        RecordInputLine(&box, "another");
        QCOMPARE(listItems(&box).count("line49"), 1);
        QCOMPARE(box.count(), 50);
    }

    void history_sharedByWindows()
    {
        RunProgram p;
        TMF_Cod* a = startInteractive(p, 0, Echo);
        TMF_Cod* b = p.open(1, {""});
        typeLine(a, "first");
        QVERIFY(KillIfRunning(nv::test::liveRun(), nv::test::slotOf(0)));
        // The other window's list is refreshed when it records a line of its own.
        RecordInputLine(b->inputLine(), "second");
        QCOMPARE(listItems(b->inputLine()), (QStringList{"second", "first", "h"}));
    }
};

QTEST_MAIN(InputLineTest)
#include "tst_inputline.moc"
