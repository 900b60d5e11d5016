// Breakpoints: Toggle Breakpoint and gutter clicks mark editor lines (never a "#!" line 1), Clear all
// Breakpoints removes them, and the Clear item follows the script last looked at.
#include "RunFixture.h"

#include "platform/ErrorBox.h"
#include "run/BreakpointCommands.h"
#include "run/Breakpoints.h"
#include "run/RunService.h"
#include "support/LiveRun.h"

#include <QMouseEvent>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

// Builds `count` script lines "print 1;" to "print N;", so every line is a statement and editor
// line k (0-based) holds "print k+1;".
QStringList lines(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(QStringLiteral("print %1;").arg(i));
    return out;
}

// Looks a command up by its object name in the main window's command table.
Command* mainItem(const char* name)
{
    return nv::test::mainWindow()->commands()->command(QLatin1String(name));
}

// Enables both commands the tests click to toggle a breakpoint, since a click on a disabled
// command does nothing.
void enableToggle()
{
    for (const char* name : {"TBXItem17", "ToggleBreakpoint1"})
        mainItem(name)->setEnabled(true);
}

} // namespace

class BreakpointsTest : public QObject {
    Q_OBJECT
private slots:
    void toggleTwice_clearsLineAndItem()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, lines(10));
        enableToggle();
        w->editor()->moveCaret(4, 3);
        QVERIFY(mainItem("ToggleBreakpoint1")->click());
        QCOMPARE(w->editor()->breakPointLines(), QList<int>{4});
        QCOMPARE(w->editor()->lineStyle(4), LineStyle::BreakPoint);
        QVERIFY(mainItem("ClearallBreakpoint1")->isEnabled());
        QCOMPARE(BreakpointCommands(nv::test::slotOf(0), "/home/me/x.pl"), QByteArrayList{"|b /home/me/x.pl:5\n"});

        enableToggle();   // the editor's focus handlers enable it again when it has the focus
        QVERIFY(mainItem("TBXItem17")->click());
        QVERIFY(w->editor()->breakPointLines().isEmpty());
        QCOMPARE(w->editor()->lineStyle(4), LineStyle::None);
        QVERIFY(!mainItem("ClearallBreakpoint1")->isEnabled());
    }

    void lineOne_takesABreakpointUnlessItIsAnInterpreterLine_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QList<int>>("marked");
        QTest::newRow("#! line") << "#!/usr/bin/perl -w" << QList<int>{6};
        QTest::newRow("#! line after blanks") << "  #!perl" << QList<int>{6};
        QTest::newRow("statement") << "print 1;" << QList<int>{0, 6};
    }
    void lineOne_takesABreakpointUnlessItIsAnInterpreterLine()
    {
        QFETCH(QString, first);
        QFETCH(QList<int>, marked);
        RunProgram program;
        QStringList script = lines(10);
        script[0] = first;
        TMF_Cod* w = program.open(0, script);
        enableToggle();
        w->editor()->setBreakPoint(6, true);
        // Clear all is disabled first, so that its check afterwards shows the toggle itself
        // updated it, even in the "#!" rows where nothing new was marked.
        mainItem("ClearallBreakpoint1")->setEnabled(false);
        w->editor()->moveCaret(0, 2);
        ToggleBreakpointClick(nv::test::liveRun());
        QCOMPARE(w->editor()->breakPointLines(), marked);
        // The Clear item is still brought up to date.
        QVERIFY(mainItem("ClearallBreakpoint1")->isEnabled());
        // A gutter click on the same line toggles it back (or, on a "#!" line, still does nothing).
        GutterClick(nv::test::liveRun(), w);
        QCOMPARE(w->editor()->breakPointLines(), QList<int>{6});
    }

    void f6_isOfferedOnEveryLineThatRuns_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("onLineOne");
        QTest::newRow("statement on line 1") << "print 1;" << true;
        QTest::newRow("comment on line 1") << "# counter" << true;
        QTest::newRow("#! line") << "#!/usr/bin/perl -w" << false;
    }
    void f6_isOfferedOnEveryLineThatRuns()
    {
        QFETCH(QString, first);
        QFETCH(bool, onLineOne);
        RunProgram program;
        QStringList script = lines(5);
        script[0] = first;
        TMF_Cod* w = program.open(0, script);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->setPage(TMF_Cod::PageScript);
        ScriptEditor* editor = w->editor();
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(mainItem("ToggleBreakpoint1")->isEnabled());
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(editor->caretLine(), 0);
        QCOMPARE(mainItem("ToggleBreakpoint1")->isEnabled(), onLineOne);
        QCOMPARE(mainItem("TBXItem17")->isEnabled(), onLineOne);
        QTest::keyClick(editor, Qt::Key_F6);
        QCOMPARE(editor->breakPointLines(), onLineOne ? QList<int>{0} : QList<int>{});
        // The focus coming back to the editor on line 1 gives the same answer.
        w->setPage(TMF_Cod::PageStdOutput);
        QTRY_VERIFY(!mainItem("ToggleBreakpoint1")->isEnabled());
        w->setPage(TMF_Cod::PageScript);
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        QCOMPARE(mainItem("ToggleBreakpoint1")->isEnabled(), onLineOne);
    }

    void gutterClick_togglesTheClickedLine()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, lines(10));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->setPage(TMF_Cod::PageScript);
        ScriptEditor* editor = w->editor();
        const int y = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0,
                                                editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 3)))
                      + editor->textHeight(3) / 2;
        // x becomes the widths of all margins left of the first click-sensitive one, plus 4
        // pixels: if margin 0 is sensitive, x = 4; if margin 1 is, and margin 0 is 30 wide, x = 2
        // + 30 + 2 = 34. If no margin among 0 to 4 is sensitive, x stays 2.
        int x = 2;   // inside the first margin that takes clicks
        for (int m = 0; m < 5; ++m) {
            if (editor->marginSensitivity(m)) {
                for (int k = 0; k < m; ++k)
                    x += editor->marginWidth(k);
                x += 2;
                break;
            }
        }
        // A single click both moves the caret to the clicked line and marks it, and it enables
        // Clear all.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(x, y));
        QCOMPARE(editor->caretLine(), 3);
        QCOMPARE(editor->breakPointLines(), QList<int>{3});
        QVERIFY(mainItem("ClearallBreakpoint1")->isEnabled());
    }

    // With the Debugger setting at "1", a gutter click on the caret line marks nothing, and Clear
    // all stays disabled.
    void gutterClick_withOutsideDebugger_togglesNothing()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, lines(10));
        nv::test::mainWindow()->settings().Debugger = "1";
        w->editor()->moveCaret(3, 0);
        GutterClick(nv::test::liveRun(), w);
        QVERIFY(w->editor()->breakPointLines().isEmpty());
        QVERIFY(!mainItem("ClearallBreakpoint1")->isEnabled());
    }

    void clearAll_clearsActiveScriptOnly()
    {
        RunProgram program;
        TMF_Cod* other = program.open(1, lines(12), "other.cgi");
        other->editor()->setBreakPoint(5, true);
        TMF_Cod* w = program.open(0, lines(12));
        w->editor()->setBreakPoint(2, true);
        w->editor()->setBreakPoint(8, true);
        w->editor()->setLineStyle(8, LineStyle::ErrorLine);   // a breakpoint line shown otherwise
        mainItem("ClearallBreakpoint1")->setEnabled(true);
        QVERIFY(mainItem("ClearallBreakpoint1")->click());
        QVERIFY(w->editor()->breakPointLines().isEmpty());
        QCOMPARE(w->editor()->lineStyle(2), LineStyle::None);
        QCOMPARE(w->editor()->lineStyle(8), LineStyle::None);
        QVERIFY(!mainItem("ClearallBreakpoint1")->isEnabled());
        QCOMPARE(other->editor()->breakPointLines(), QList<int>{5});
    }

    // Unlike the Clear all item, this clears every open slot, whichever one is active.
    void clearAllBreakpoints_clearsEveryOpenScript()
    {
        RunProgram program;
        TMF_Cod* a = program.open(0, lines(12), "a.cgi");
        TMF_Cod* b = program.open(4, lines(12), "b.cgi");
        a->editor()->setBreakPoint(3, true);
        b->editor()->setBreakPoint(9, true);
        ClearAllBreakpoints(nv::test::liveRun());
        QVERIFY(a->editor()->breakPointLines().isEmpty());
        QVERIFY(b->editor()->breakPointLines().isEmpty());
    }

    // The breakpoints are set out of order (9, then 2) but come out ascending and 1-based: 3, then
    // 10. For a name with a blank, "f" selects the file, bare "b N" lines follow, and "." ends the
    // list. An empty slot gives no commands.
    void breakpointCommands_lowestLineFirst()
    {
        RunProgram program;
        TMF_Cod* w = program.open(2, lines(12));
        w->editor()->setBreakPoint(9, true);
        w->editor()->setBreakPoint(2, true);
        QCOMPARE(BreakpointCommands(nv::test::slotOf(2), "/s/x.pl"), (QByteArrayList{"|b /s/x.pl:3\n", "|b /s/x.pl:10\n"}));
        // A name that "b FILE:LINE" cannot carry: the script is made the debugger's current file first.
        QCOMPARE(BreakpointCommands(nv::test::slotOf(2), "/my s/x.pl"),
                 (QByteArrayList{"f /my s/x.pl\n", "|b 3\n", "|b 10\n", ".\n"}));
        QVERIFY(BreakpointCommands(nv::test::slotOf(5), "/s/x.pl").isEmpty());   // no script in that slot
    }

    // A colon or bytes that are not UTF-8 still fit "b FILE:LINE". Blanks, tabs and relative names
    // use the "f" form, and clearing ("B") always does. Only the "b"/"B" lines are marked for the
    // pager.
    void lineCommands_nameTheScript_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArrayList>("typed");   // text, "|" before those whose reply goes to the pager
        QTest::newRow("set") << QByteArray("/home/me/shop.pl") << true
                             << QByteArrayList{"|b /home/me/shop.pl:4", "|b /home/me/shop.pl:9"};
        QTest::newRow("set, colon in the name") << QByteArray("/tmp/a:b/x.pl") << true
                                                << QByteArrayList{"|b /tmp/a:b/x.pl:4", "|b /tmp/a:b/x.pl:9"};
        // perl knows the file by its bytes: a name that is not UTF-8 goes as it is.
        QTest::newRow("set, name not UTF-8") << QByteArray("/home/me/caf\xe9/x.pl") << true
                                             << QByteArrayList{"|b /home/me/caf\xe9/x.pl:4", "|b /home/me/caf\xe9/x.pl:9"};
        QTest::newRow("set, blank in the name") << QByteArray("/home/me/my s/x.pl") << true
                                                << QByteArrayList{"f /home/me/my s/x.pl", "|b 4", "|b 9", "."};
        QTest::newRow("set, tab in the name") << QByteArray("/home/me/a\tb.pl") << true
                                              << QByteArrayList{"f /home/me/a\tb.pl", "|b 4", "|b 9", "."};
        QTest::newRow("set, relative name") << QByteArray("load.pl") << true
                                            << QByteArrayList{"f load.pl", "|b 4", "|b 9", "."};
        QTest::newRow("clear") << QByteArray("/home/me/shop.pl") << false
                               << QByteArrayList{"f /home/me/shop.pl", "|B 4", "|B 9", "."};
        QTest::newRow("clear, name not UTF-8") << QByteArray("/home/me/caf\xe9/x.pl") << false
                                               << QByteArrayList{"f /home/me/caf\xe9/x.pl", "|B 4", "|B 9", "."};
    }
    void lineCommands_nameTheScript()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, set);
        QFETCH(QByteArrayList, typed);
        QByteArrayList got;
        // Rebuilds the typed form: a "|" is put in front of each command whose reply goes to the
        // pager.
        for (const DebuggerLineCommand& c : BreakpointLineCommands(file, {4, 9}, set))
            got.append((c.toPager ? "|" : "") + c.text);
        QCOMPARE(got, typed);
        // An empty line list gives no commands at all, not even the "f" and "." around them.
        QVERIFY(BreakpointLineCommands(file, {}, set).isEmpty());
    }

    // True when the first word, after leading bars and blanks, is b, B, disable, enable, d or D
    // standing alone ("b12" and "bt" do not count). In a command continued with a backslash, only
    // the first line is looked at.
    void commandsThatMayChangeBreakpoints_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("may");
        QTest::newRow("b N") << "|b 12\n" << true;
        QTest::newRow("b N with a condition") << "|b 12 $x > 1\n" << true;
        QTest::newRow("b alone") << "|b\n" << true;
        QTest::newRow("b sub") << "|b Mod::new\n" << true;
        QTest::newRow("B *") << "|B *\n" << true;
        QTest::newRow("blanks first, two bars") << "||  B 3\n" << true;
        QTest::newRow("disable") << "|disable 9\n" << true;
        QTest::newRow("enable") << "|enable 9\n" << true;
        QTest::newRow("older d") << "|d 12\n" << true;
        QTest::newRow("older D") << "|D\n" << true;
        QTest::newRow("composed, b first") << "|b 4 $a \\\n> 0\n" << true;
        QTest::newRow("composed, b on a continued line") << "|p 1 \\\nb 4\n" << false;
        QTest::newRow("a name that begins so") << "|b12\n" << false;
        QTest::newRow("print") << "|p $b\n" << false;
        QTest::newRow("continue") << "|c 12\n" << false;
        QTest::newRow("list") << "|L b\n" << false;
        QTest::newRow("breakable, a word") << "|bt\n" << false;
    }
    void commandsThatMayChangeBreakpoints()
    {
        QFETCH(QString, typed);
        QFETCH(bool, may);
        QCOMPARE(MayChangeBreakpoints(typed), may);
    }

    // The answer is a line "nvbreaks-<serial>: <lines>". It counts only for the serial asked, and
    // only once a line break ends it. An empty list is still an answer, and when the answer
    // appears twice the last one wins.
    void queryAnswer_readFromTheTerminal_data()
    {
        QTest::addColumn<QByteArray>("shown");
        QTest::addColumn<int>("serial");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QList<int>>("lines");
        // The terminal echoes the typed question followed by CRLF, so every row begins with that
        // echo, and the echo alone is no answer.
        const QByteArray echo = BreakpointQueryCommand("/home/me/shop.pl", 3) + "\r\n";
        QTest::newRow("lines") << echo + "\r\nnvbreaks-3: 4 9 12\r\n\r\n  DB<5> " << 3 << true << QList<int>{4, 9, 12};
        QTest::newRow("none") << echo + "\r\nnvbreaks-3: \r\n" << 3 << true << QList<int>{};
        QTest::newRow("only the echo") << echo << 3 << false << QList<int>{};
        QTest::newRow("an earlier question's") << echo + "\r\nnvbreaks-2: 4\r\n" << 3 << false << QList<int>{};
        QTest::newRow("not whole yet") << echo + "\r\nnvbreaks-3: 4 9" << 3 << false << QList<int>{};
        QTest::newRow("the last of two") << QByteArray("nvbreaks-3: 1\r\nnvbreaks-3: 5\r\n") << 3 << true << QList<int>{5};
    }
    void queryAnswer_readFromTheTerminal()
    {
        QFETCH(QByteArray, shown);
        QFETCH(int, serial);
        QFETCH(bool, answered);
        QFETCH(QList<int>, lines);
        QList<int> got;
        QCOMPARE(BreakpointQueryAnswer(shown, serial, &got), answered);
        if (answered)
            QCOMPARE(got, lines);
    }

    // A refusal counts only when it names exactly this script (not ".bak", not another file). A
    // prompt may come before it and "\r" after it, and a line refused twice is listed once.
    void refusedLines_readFromTheReplies_data()
    {
        QTest::addColumn<QStringList>("pager");
        QTest::addColumn<QList<int>>("plainSets");
        QTest::addColumn<QList<int>>("refused");
        const QString f = "/home/me/shop.pl";
        QTest::newRow("named") << QStringList{"  DB> b " + f + ":6", "Line 6 of '" + f + "' not breakable."}
                               << QList<int>{} << QList<int>{6};
        QTest::newRow("after a prompt, twice") << QStringList{"  DB<3> Line 6 of '" + f + "' not breakable.",
                                                              "  DB<4> Line 6 of '" + f + "' not breakable.\r"}
                                               << QList<int>{} << QList<int>{6};
        QTest::newRow("another file") << QStringList{"Line 6 of '/home/me/lib/Mod.pm' not breakable."} << QList<int>{}
                                      << QList<int>{};
        QTest::newRow("a name that holds the script's") << QStringList{"Line 6 of '" + f + ".bak' not breakable."}
                                                        << QList<int>{} << QList<int>{};
        QTest::newRow("plain, set so") << QStringList{"Line 7 not breakable.", "Line 8 not breakable."} << QList<int>{7}
                                       << QList<int>{7};
        QTest::newRow("plain, the user's own") << QStringList{"Line 3 not breakable."} << QList<int>{} << QList<int>{};
        // Text after the closing period means the script printed the line, not the debugger.
        QTest::newRow("printed by the script") << QStringList{"Line 6 of '" + f + "' not breakable. really"}
                                               << QList<int>{} << QList<int>{};
    }
    void refusedLines_readFromTheReplies()
    {
        QFETCH(QStringList, pager);
        QFETCH(QList<int>, plainSets);
        QFETCH(QList<int>, refused);
        QCOMPARE(RefusedBreakpointLines(pager, "/home/me/shop.pl", plainSets), refused);
    }

    // Slot 0 has a breakpoint, so Clear all is enabled; slot 1 has none, and -1 (no slot) also
    // disables it.
    void activating_updatesClearItem()
    {
        RunProgram program;
        TMF_Cod* with = program.open(0, lines(8), "with.cgi");
        with->editor()->setBreakPoint(3, true);
        program.open(1, lines(8), "without.cgi");
        UpdateClearBreakpointsItem(nv::test::liveRun(), 0);
        QVERIFY(mainItem("ClearallBreakpoint1")->isEnabled());
        UpdateClearBreakpointsItem(nv::test::liveRun(), 1);
        QVERIFY(!mainItem("ClearallBreakpoint1")->isEnabled());
        UpdateClearBreakpointsItem(nv::test::liveRun(), -1);
        QVERIFY(!mainItem("ClearallBreakpoint1")->isEnabled());
    }

    // With no script open, clicking Clear all shows exactly one message, the text of error code
    // 1183.
    void clearAll_withoutActiveScript_reports1183()
    {
        RunProgram program;
        mainItem("ClearallBreakpoint1")->setEnabled(true);
        QVERIFY(mainItem("ClearallBreakpoint1")->click());
        QCOMPARE(fakes().prompts->messageTexts(), QStringList{errorCodeText(1183)});
    }
};

// Uses a full QApplication, because the tests show windows and send key and mouse events to them.
QTEST_MAIN(BreakpointsTest)
#include "tst_breakpoints.moc"
