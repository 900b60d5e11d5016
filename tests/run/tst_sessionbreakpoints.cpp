// Debug sessions with the real perl and perl5db.pl do what the editor shows: the first stop is marked
// as soon as the debugger stands there, every red line stops Run/Continue whichever command started the
// session, a line toggled or cleared during a session takes effect at once, and Return in the input line
// types the command and leaves the line empty for the next one, the reply showing in the pager pane.
#include "DebugKeys.h"
#include "RunFixture.h"

#include "run/DebugCurrentLine.h"
#include "run/BreakpointCommands.h"
#include "run/Breakpoints.h"
#include "run/DebugConsole.h"
#include "run/DebugSession.h"
#include "process/DebuggerPty.h"
#include "run/RunService.h"
#include "support/LiveRun.h"
#include "support/WaitBounds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

const QStringList Script = nv::test::BreakpointScript;

// A click in the break-point margin of the editor on the line (1-based).
void gutterClickAt(TMF_Cod* w, int line)
{
    ScriptEditor* editor = w->editor();
    const int y = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0,
                                            editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1)))
                  + editor->textHeight(line - 1) / 2;
    int x = 2;
    for (int m = 0; m < 5; ++m) {
        if (editor->marginSensitivity(m)) {
            for (int k = 0; k < m; ++k)
                x += editor->marginWidth(k);
            x += 2;
            break;
        }
    }
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(x, y));
}

// Types the line into the input line and presses Return there.
void enterLine(TMF_Cod* w, const QString& line)
{
    QLineEdit* edit = w->inputLine()->lineEdit();
    QTest::keyClicks(edit, line);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The name the slot's debugger knows the script by (the path perl was given).
QString scriptFile(int k)
{
    return DebuggerScriptFile(nv::test::runOf(k));
}

// The last command typed that sets or clears a breakpoint, with "FILE" for the script's name.
QString lastLineCommand(int k)
{
    const QStringList typed = SessionTerminal(nv::test::runOf(k))->typed();
    for (qsizetype i = typed.size() - 1; i >= 0; --i)
        if (typed[i].startsWith("|b ") || typed[i].startsWith("|B "))
            return QString(typed[i]).replace(scriptFile(k), "FILE");
    return QString();
}

// The last command typed whose reply goes to the pager (what the program asks perl on its own after a
// breakpoint command goes to the terminal).
QString lastPagerCommand(int k)
{
    const QStringList typed = SessionTerminal(nv::test::runOf(k))->typed();
    for (qsizetype i = typed.size() - 1; i >= 0; --i)
        if (typed[i].startsWith("|"))
            return typed[i];
    return QString();
}

} // namespace

class SessionBreakpointsTest : public QObject {
    Q_OBJECT
private slots:
    void debug_marksTheFirstStopAtOnce_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("saved");   // a saved script: the debugger names its file
        QTest::newRow("code on line 1") << Script << 1 << false;
        QStringList withInterpreter = Script;
        withInterpreter.prepend("#!/usr/bin/perl -w");
        QTest::newRow("#! line first") << withInterpreter << 2 << false;
        QTest::newRow("saved script") << Script << 1 << true;
        QTest::newRow("saved script, #! line first") << withInterpreter << 2 << true;
    }
    void debug_marksTheFirstStopAtOnce()
    {
        QFETCH(QStringList, script);
        QFETCH(int, line);
        QFETCH(bool, saved);
        RunProgram program;
        QTemporaryDir home;
        const QString path = home.path() + "/my scripts/shop.pl";
        QVERIFY(QDir().mkpath(home.path() + "/my scripts"));
        TMF_Cod* w = saved ? program.openSaved(0, path, script) : program.open(0, script);
        QVERIFY(w);
        enableDebugCommands();
        QVERIFY(mainItem("Run2")->click());   // F5
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == line; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(w->pagerPane()->text().contains(QStringLiteral("%1:%2)").arg(saved ? path : "temp1.cgi").arg(line)));
        QCOMPARE(w->editor()->currentLineHighlight(), line - 1);
        QCOMPARE(w->editor()->caretLine(), line - 1);
        StopClick(nv::test::liveRun());
    }

    void breakpointsSetBeforeTheStart_stopRunContinue_data()
    {
        QTest::addColumn<QString>("start");   // the toolbar item that starts the session; "" Run/Continue
        QTest::addColumn<int>("firstStop");   // where the start itself stops (0: at the first breakpoint)
        QTest::newRow("Debug") << "TBXItem13" << 1;
        QTest::newRow("Step Into") << "TBXItem14" << 2;
        QTest::newRow("Step Over") << "TBXItem15" << 2;
        QTest::newRow("Run/Continue") << "" << 0;
    }
    void breakpointsSetBeforeTheStart_stopRunContinue()
    {
        QFETCH(QString, start);
        QFETCH(int, firstStop);
        RunProgram program;
        TMF_Cod* w = program.open(2, Script);
        toggleAt(w, 8);
        toggleAt(w, 5);
        QCOMPARE(w->editor()->breakPointLines(), (QList<int>{4, 7}));
        enableDebugCommands();
        if (start.isEmpty())
            RunContinueClick(nv::test::liveRun());
        else
            QVERIFY(mainItem(qPrintable(start))->click());
        QCOMPARE(nv::test::runOf(2).SlotRunState, RunState::Debugging);
        if (firstStop) {
            QVERIFY2(program.tickUntil([&] { return nv::test::runOf(2).LastDebugLine == firstStop; }, nv::test::ProcessBound),
                     qPrintable(w->pagerPane()->text()));
            RunContinueClick(nv::test::liveRun());
        }
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(2).LastDebugLine == 5; }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
        QVERIFY(!program.output(w).contains("d="));
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(2).LastDebugLine == 8; }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
        QVERIFY(!program.output(w).contains("d="));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(program.tickUntil([&] { return program.output(w).contains("d=43"); }, nv::test::ProcessBound));
        StopClick(nv::test::liveRun());
        QVERIFY(fakes().prompts->messages().isEmpty());
    }

    void runContinue_staysAtABreakpointOnTheFirstStatement_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QList<int>>("breakpoints");   // 1-based
        QTest::addColumn<int>("first");                // where perl first stops
        QTest::addColumn<QString>("output");           // the whole output at the end
        QTest::newRow("line 1 is code") << Script << QList<int>{1} << 1 << "d=43";
        QTest::newRow("line 1 and a later line") << Script << QList<int>{1, 8} << 1 << "d=43";
        const QStringList hashBang{"#!/usr/bin/perl -w", "# counts", "", "print \"a\\n\";", "print \"b\\n\";"};
        QTest::newRow("#! script, first statement on line 4") << hashBang << QList<int>{4} << 4 << "a\nb";
    }
    void runContinue_staysAtABreakpointOnTheFirstStatement()
    {
        QFETCH(QStringList, script);
        QFETCH(QList<int>, breakpoints);
        QFETCH(int, first);
        QFETCH(QString, output);
        RunProgram program;
        TMF_Cod* w = program.open(3, script);
        for (int line : breakpoints)
            toggleAt(w, line);
        RunContinueClick(nv::test::liveRun());
        QCOMPARE(nv::test::runOf(3).SlotRunState, RunState::Debugging);
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(3).LastDebugLine == first; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        // It stays there, shown and marked, and nothing of the script has run.
        QVERIFY(w->pagerPane()->text().contains(QStringLiteral("temp4.cgi:%1)").arg(first)));
        QCOMPARE(w->editor()->currentLineHighlight(), first - 1);
        QVERIFY(SessionTerminal(nv::test::runOf(3))->typed().contains("|.\n"));
        QVERIFY(!SessionTerminal(nv::test::runOf(3))->typed().contains("|c\n"));
        QVERIFY(!program.output(w).contains(output.left(1)));
        for (int line : breakpoints.mid(1)) {
            RunContinueClick(nv::test::liveRun());
            QVERIFY2(program.tickUntil([&] { return nv::test::runOf(3).LastDebugLine == line; }, nv::test::ProcessBound),
                     qPrintable(w->pagerPane()->text()));
        }
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return program.output(w).trimmed().endsWith(output); }, nv::test::ProcessBound),
                 qPrintable(program.output(w) + "|" + w->pagerPane()->text()));
        StopClick(nv::test::liveRun());
        QVERIFY(fakes().prompts->messages().isEmpty());
    }

    void runContinue_withoutABreakpointOnTheFirstStop_goesOn()
    {
        RunProgram program;
        TMF_Cod* w = program.open(3, Script);
        toggleAt(w, 6);   // "}": perl cannot stop there
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return program.output(w).contains("d=43"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        // The debugger's reply to the breakpoint the IDE typed shows in the pager, and the line loses its mark.
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("Line 6 of '" + scriptFile(3) + "' not breakable."); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(program.tickUntil([&] { return w->editor()->breakPointLines().isEmpty(); }, nv::test::ProcessBound));
        StopClick(nv::test::liveRun());
    }

    void breakpointSetDuringTheSession_stopsRunContinue_data()
    {
        QTest::addColumn<bool>("gutter");
        QTest::newRow("Toggle Breakpoint") << false;
        QTest::newRow("gutter click") << true;
    }
    void breakpointSetDuringTheSession_stopsRunContinue()
    {
        QFETCH(bool, gutter);
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 1; }, nv::test::ProcessBound));
        w->setPage(TMF_Cod::PageScript);
        if (gutter)
            gutterClickAt(w, 8);
        else
            toggleAt(w, 8);
        QCOMPARE(w->editor()->breakPointLines(), QList<int>{7});
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 8; }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
        QVERIFY(!program.output(w).contains("d="));
        StopClick(nv::test::liveRun());
    }

    void notBreakableLine_toggledDuringTheSession_theReplyShows()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 1; }, nv::test::ProcessBound));
        toggleAt(w, 6);   // "}"
        // It goes at the debugger's next prompt.
        QVERIFY(program.tickUntil([&] { return SessionTerminal(nv::test::runOf(0))->typed().last() == "|b " + scriptFile(0) + ":6\n"; },
                                  nv::test::ProcessBound));
        QVERIFY2(program.tickUntil([&] {
            return w->pagerPane()->text().contains("  DB> b " + scriptFile(0) + ":6\nLine 6 of '" + scriptFile(0) + "' not breakable.");
        }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
        // perl holds no breakpoint there: no red line either.
        QVERIFY(program.tickUntil([&] { return w->editor()->breakPointLines().isEmpty(); }, nv::test::ProcessBound));
        QVERIFY(nv::test::runOf(0).SessionBreakLines.isEmpty());
        // The pane still shows where the debugger stands.
        QVERIFY(w->pagerPane()->text().contains("temp1.cgi:1)"));
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 1);
        StopClick(nv::test::liveRun());
    }

    void breakpointAfterAnEditDuringTheSession_goesToTheRunningLine()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 1; }, nv::test::ProcessBound));

        // Two lines inserted above "my $c = f();" (line 7 of the running copy).
        w->editor()->moveCaret(6, 0);
        w->editor()->insertText("my $note = 1;\nmy $more = 2;\n");
        QCOMPARE(w->editor()->lineText(8), QString("my $c = f();"));
        QCOMPARE(w->editor()->lineText(9), QString("my $d = $c + $a;"));

        // The shown line 10 is line 8 of what runs.
        toggleAt(w, 10);
        QVERIFY(program.tickUntil([&] { return SessionTerminal(nv::test::runOf(0))->typed().last() == "|b " + scriptFile(0) + ":8\n"; },
                                  nv::test::ProcessBound));
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("  DB> b " + scriptFile(0) + ":8   (line 10 in the editor)"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));

        // An inserted line is not in the running script: nothing is typed, the pager says so.
        const qsizetype typed = SessionTerminal(nv::test::runOf(0))->typed().size();
        toggleAt(w, 7);
        QCOMPARE(SessionTerminal(nv::test::runOf(0))->typed().size(), typed);
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("Line 7 is not in the running script"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QCOMPARE(w->editor()->breakPointLines(), (QList<int>{6, 9}));

        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("temp1.cgi:8)"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(!program.output(w).contains("d="));

        // Cleared again at the same place: the script runs to its end.
        toggleAt(w, 10);
        // "B" takes a line of the current file only: the script is made the current file first, and "."
        // goes back to where the debugger stands.
        const QStringList clearing{"f " + scriptFile(0) + "\n", "|B 8\n", ".\n"};
        QVERIFY(program.tickUntil([&] {
            const QStringList typed = SessionTerminal(nv::test::runOf(0))->typed();
            return typed.mid(typed.size() - 3) == clearing;
        }, nv::test::ProcessBound));
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return program.output(w).contains("d=43"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        StopClick(nv::test::liveRun());
    }

    void markedLineEditedDuringTheSession_theDebuggerFollows_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QList<int>>("marks");   // 1-based, after the edit
        QTest::addColumn<QString>("typed");      // the last command typed for it
        QTest::addColumn<QString>("note");       // what the pager says
        QTest::addColumn<int>("stop");           // where Run/Continue stops next (running line)
        QTest::addColumn<int>("shownAt");        // the editor line marked there (1-based)
        QTest::newRow("deleted") << "delete" << QList<int>{7} << "|B 5\n"
                                 << "  DB> B 5   (line 5 of the running script is no longer in the editor)" << 8 << 7;
        QTest::newRow("joined to the line above") << "join" << QList<int>{4, 7} << "|B 5\n"
                                                  << "Line 4 is not in the running script" << 8 << 7;
        QTest::newRow("deleted, then undone") << "delete, undo" << QList<int>{5, 8} << "|b FILE:5\n" << "  DB> b FILE:5" << 5 << 5;
        QTest::newRow("deleted, undone, redone") << "delete, undo, redo" << QList<int>{7} << "|B 5\n" << "  DB> B 5" << 8 << 7;
    }
    void markedLineEditedDuringTheSession_theDebuggerFollows()
    {
        QFETCH(QString, edit);
        QFETCH(QList<int>, marks);
        QFETCH(QString, typed);
        QFETCH(QString, note);
        QFETCH(int, stop);
        QFETCH(int, shownAt);
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        toggleAt(w, 5);   // "    return $x + 2;"
        toggleAt(w, 8);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 1; }, nv::test::ProcessBound));

        // With the keys: the whole line 5 selected and deleted, or joined to line 4 by Backspace.
        ScriptEditor* editor = w->editor();
        editor->moveCaret(4, 0);
        if (edit.startsWith("delete")) {
            QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
        } else {
            QTest::keyClick(editor, Qt::Key_Backspace);
        }
        if (edit.contains("undo"))
            editor->undo();
        if (edit.contains("redo"))
            editor->redo();
        QList<int> shown;
        for (int line : editor->breakPointLines())
            shown.append(line + 1);
        QCOMPARE(shown, marks);
        // The commands go one at each prompt of the debugger.
        QVERIFY2(program.tickUntil([&] { return lastLineCommand(0) == typed; }, nv::test::ProcessBound), qPrintable(lastLineCommand(0)));
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains(QString(note).replace("FILE", scriptFile(0))); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));

        // The script stops where the marks say, and the mark of the current line is on its editor line.
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == stop; }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
        QCOMPARE(editor->currentLineHighlight(), shownAt - 1);
        QCOMPARE(editor->caretLine(), shownAt - 1);
        QVERIFY(!program.output(w).contains("d="));
        StopClick(nv::test::liveRun());
    }

    void currentLineMark_followsAnInsertionAbove()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        toggleAt(w, 7);
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 7; }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
        ScriptEditor* editor = w->editor();
        QCOMPARE(editor->currentLineHighlight(), 6);

        // Two lines typed above line 1: the mark stays on "my $c = f();", now line 9.
        editor->moveCaret(0, 0);
        QTest::keyClicks(editor, "# one");
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "# two");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(editor->lineText(8), QString("my $c = f();"));
        QCOMPARE(editor->currentLineHighlight(), 8);
        QCOMPARE(editor->breakPointLines(), QList<int>{8});
        // The breakpoint still stands where it stood: nothing was typed for the insertion.
        QVERIFY(!lastLineCommand(0).startsWith("|B"));

        // The next step's line is shown where the editor has it.
        enableDebugCommands();
        QVERIFY(mainItem("StepOver1")->click());   // F8
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 8; }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
        QCOMPARE(editor->currentLineHighlight(), 9);
        QCOMPARE(editor->caretLine(), 9);
        StopClick(nv::test::liveRun());
    }

    void debug_ofAScriptThatDoesNotCompile_showsItsErrors_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("Debug") << "TBXItem13";
        QTest::newRow("Step Into") << "TBXItem14";
        QTest::newRow("Run/Continue with a breakpoint") << "";
    }
    void debug_ofAScriptThatDoesNotCompile_showsItsErrors()
    {
        QFETCH(QString, start);
        RunProgram program;
        TMF_Cod* w = program.open(5, {"print 1;", "my $x = ;", "print 2;"}, QStringLiteral("bad.pl"));
        toggleAt(w, 3);
        enableDebugCommands();
        w->errorTabs()->setCurrentIndex(TMF_Cod::ErrorPager);
        if (start.isEmpty())
            RunContinueClick(nv::test::liveRun());
        else
            QVERIFY(mainItem(qPrintable(start))->click());
        QVERIFY2(program.tickUntil([&] { return RunProgram::errorRows(w).join('|').contains("syntax error at bad.pl line 2"); }, nv::test::ProcessBound),
                 qPrintable(RunProgram::errorRows(w).join('|')));
        QTRY_COMPARE_WITH_TIMEOUT(w->errorTabs()->currentIndex(), int(TMF_Cod::ErrorStdError), nv::test::ProcessBound);
        StopClick(nv::test::liveRun());
    }

    void breakpointsClearedDuringTheSession_stopNoMore()
    {
        RunProgram program;
        TMF_Cod* w = program.open(1, Script);
        toggleAt(w, 4);
        toggleAt(w, 5);
        toggleAt(w, 8);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(1).LastDebugLine == 1; }, nv::test::ProcessBound));

        toggleAt(w, 4);   // off again: Run/Continue goes on to line 5
        QCOMPARE(w->editor()->breakPointLines(), (QList<int>{4, 7}));
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(1).LastDebugLine == 5; }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));

        // Clear all Breakpoints: the script runs to its end.
        QVERIFY(mainItem("ClearallBreakpoint1")->click());
        QVERIFY(w->editor()->breakPointLines().isEmpty());
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return program.output(w).contains("d=43"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        // It stopped nowhere on the way; once the debugger says the script ended, no line is marked.
        QVERIFY(program.tickUntil([&] { return w->pagerPane()->text().contains(ScriptEndedText()); }, nv::test::ProcessBound));
        QVERIFY(!w->pagerPane()->text().contains(":8)"));
        QCOMPARE(nv::test::runOf(1).LastDebugLine, 0);
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        StopClick(nv::test::liveRun());
    }

    void returnInTheInputLine_typesTheCommand_andTheReplyShows()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 1; }, nv::test::ProcessBound));
        QCOMPARE(w->inputTargetBox()->text(), QString("  Debugger: |"));
        QVERIFY(w->enterButton()->isEnabled());

        // A line that cannot stop: the debugger's short reply shows in the pager.
        enterLine(w, "b 3");
        QVERIFY(program.tickUntil([&] { return lastPagerCommand(0) == "|b 3\n"; }, nv::test::ProcessBound));
        QCOMPARE(w->inputLine()->currentText(), QString());   // ready for the next command
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("Line 3 not breakable."); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));

        // The next command is typed on its own, not onto the end of the last one.
        enterLine(w, "b 8");
        QVERIFY(program.tickUntil([&] { return lastPagerCommand(0) == "|b 8\n"; }, nv::test::ProcessBound));
        enterLine(w, "L");
        QVERIFY(program.tickUntil([&] { return SessionTerminal(nv::test::runOf(0))->typed().last() == "|L\n"; }, nv::test::ProcessBound));
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains(" 8:\tmy $d = $c + $a;"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        // A command over two lines, before the script has run at all: its reply shows too.
        enterLine(w, "p 'two' . \\");
        enterLine(w, "'lines'");
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("twolines"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        enterLine(w, "c");
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 8; }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
        QVERIFY(fakes().prompts->messages().isEmpty());
        StopClick(nv::test::liveRun());
    }

    void replies_afterTheScriptRan_showInThePager_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("reply");
        QTest::newRow("list of breakpoints") << "L" << " 8:\tmy $d = $c + $a;\n    break if (1)";
        QTest::newRow("print") << "p $c * 2" << "84";
        QTest::newRow("not breakable") << "b 6" << "Line 6 not breakable.";
        QTest::newRow("no reply at all") << "b 9" << "";
    }
    void replies_afterTheScriptRan_showInThePager()
    {
        // Once Run/Continue has run the script to a stop, the debugger keeps writing its prompts to the
        // pager: each later reply still shows whole, after the command it answers.
        QFETCH(QString, command);
        QFETCH(QString, reply);
        RunProgram program;
        TMF_Cod* w = program.open(4, Script);
        toggleAt(w, 8);
        enableDebugCommands();
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(4).LastDebugLine == 8; }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
        for (int round = 0; round < 2; ++round) {
            enterLine(w, command);
            const auto answered = [&] {
                const QString pane = w->pagerPane()->text();
                return pane.startsWith("  DB> " + command + "\n") && pane.contains(reply) && pane.contains("DB<");
            };
            QVERIFY2(program.tickUntil(answered, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
            QVERIFY(!w->pagerPane()->text().contains(QChar(0)));
            QCOMPARE(nv::test::runOf(4).LastDebugLine, 8);
        }
        StopClick(nv::test::liveRun());
    }
};

QTEST_MAIN(SessionBreakpointsTest)
#include "tst_sessionbreakpoints.moc"
