// The debugger's current line: the location in the pager moves the editor's caret and mark, only when it
// changes; after the script was edited during the session, the mark goes on the editor line that holds
// the running line, and on none when the editor no longer has it.
#include "RunFixture.h"

#include "run/DebugCurrentLine.h"
#include "process/DebuggerPty.h"
#include "process/RunOutputTail.h"
#include "run/RunService.h"
#include "support/LiveRun.h"

#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

QStringList lines(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(QStringLiteral("my $v%1 = %1;").arg(i));
    return out;
}

// Puts text in the pager as if the debugger had printed it. The pane is set read-only again
// afterwards, whatever it was before.
void setPager(TMF_Cod* w, const QString& text)
{
    w->pagerPane()->setReadOnly(false);
    w->pagerPane()->setText(text);
    w->pagerPane()->setReadOnly(true);
}

} // namespace

// The table rows test the pure parsers: DebuggerLocationLine, DebuggerStopLine and
// DebuggerPty::terminalBytes. The other slots call TrackDebuggerLine on a real window and check
// the editor's 0-based caret and mark against the run's 1-based LastDebugLine.
class DebugCurrentLineTest : public QObject {
    Q_OBJECT
private slots:
    // An expected 0 means no location was found. For example, "main::(/t/norvn/temp1.cgi:12):" in
    // slot 0 gives 12. These give 0: digits that are not followed by ')', a number too large to
    // hold, a name that differs in case, and another slot's name. With two matches, the first one
    // counts (3, not 8).
    void locationLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "main::(/t/norvn/temp1.cgi:12):\tmy $a = 1;" << 0 << 12;
        QTest::newRow("in a sub") << "main::f(/t/temp1.cgi:6):" << 0 << 6;
        QTest::newRow("slot 9") << "main::(/t/temp10.cgi:7):" << 9 << 7;
        QTest::newRow("slot 9's text for slot 0") << "main::(/t/temp10.cgi:7):" << 0 << 0;
        QTest::newRow("other slot") << "main::(/t/temp2.cgi:7):" << 0 << 0;
        QTest::newRow("digits end the line") << "main::(/t/temp1.cgi:12" << 0 << 0;
        QTest::newRow("no digits") << "main::(/t/temp1.cgi:x):" << 0 << 0;
        QTest::newRow("too large") << "main::(/t/temp1.cgi:99999999999):" << 0 << 0;
        QTest::newRow("case matters") << "main::(/t/TEMP1.cgi:4):" << 0 << 0;
        QTest::newRow("first occurrence") << "temp1.cgi:3) then temp1.cgi:8)" << 0 << 3;
        QTest::newRow("blank") << " " << 0 << 0;
    }
    // The name searched for comes from tempScriptName(slot). Slot 9 therefore looks for
    // temp10.cgi, and slot 0's temp1.cgi does not match "temp10.cgi:".
    void locationLine()
    {
        QFETCH(QString, line);
        QFETCH(int, slot);
        QFETCH(int, expected);
        QCOMPARE(DebuggerLocationLine(line, tempScriptName(slot)), expected);
    }

    void stopLine_data()
    {
        QTest::addColumn<QString>("pager");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        const QString n = "/s/h.pl";
        QTest::newRow("none") << "  DB> n\n" << n << 0;
        QTest::newRow("one stop") << "main::(/s/h.pl:7):\tprint 1;\n" << n << 7;
        QTest::newRow("statement over several lines")
            << "main::(/s/h.pl:3):\tmy %h = (\nmain::(/s/h.pl:4):\t    alpha => 1,\n"
               "main::(/s/h.pl:5):\t    beta => [2, 3],\nmain::(/s/h.pl:6):\t);\n" << n << 3;
        QTest::newRow("a sub line after the statement")
            << "main::(/s/h.pl:7):\tprint \"x\\n\";\nmain::(/s/h.pl:8):\tsub twice {\n\x1b[4m  DB<2> \x1b[24m" << n << 7;
        QTest::newRow("long form") << "main::(/s/h.pl:3):\n3:\tmy %h = (\n4:\t    alpha => 1,\n5:\t);\n" << n << 3;
        QTest::newRow("in a sub") << "main::twice(/s/h.pl:9):\t    my $n = shift;\n" << n << 9;
        QTest::newRow("several stops: the last")
            << "main::(/s/h.pl:3):\tmy %h = (\nmain::(/s/h.pl:4):\t1,\n  DB<2> \nmain::(/s/h.pl:7):\tprint 1;\n"
               "main::(/s/h.pl:8):\tsub twice {\n" << n << 7;
        QTest::newRow("stop after a prompt on its line")
            << "main::(/s/h.pl:5):\tx();\n  DB<3> main::(/s/h.pl:6):\ty();\n" << n << 6;
        QTest::newRow("coloured prompt before the stop")
            << "main::(/s/h.pl:5):\tx();\n\x1b[4m  DB<3> \x1b[24m\x1b[1m\x1b[0mmain::(/s/h.pl:6):\ty();\n" << n << 6;
        QTest::newRow("next line of another place is a stop")
            << "main::(/s/h.pl:5):\tf();\nmain::f(/s/h.pl:6):\tmy $x;\n" << n << 6;
        QTest::newRow("a number back is a stop")
            << "main::(/s/h.pl:9):\tf();\nmain::(/s/h.pl:3):\tmy $x;\n" << n << 3;
        QTest::newRow("stop in another file") << "main::(/s/h.pl:5):\tf();\nFoo::f(/usr/lib/Foo.pm:12):\tmy $x;\n"
                                              << n << int(DebuggerElsewhere);
        QTest::newRow("stop in an eval") << "main::((eval 9)[/s/h.pl:4]:1):\t1;\n" << n << int(DebuggerElsewhere);
        QTest::newRow("another script's name ending alike") << "main::(/s/xh.pl:5):\tf();\n" << n
                                                            << int(DebuggerElsewhere);
        QTest::newRow("the copy's name") << "main::(/t/temp1.cgi:4):\t1;\n" << "temp1.cgi" << 4;
        QTest::newRow("slot 9's copy for slot 0") << "main::(/t/temp10.cgi:4):\t1;\n" << "temp1.cgi"
                                                  << int(DebuggerElsewhere);
        QTest::newRow("ended after the stop")
            << "main::(/s/h.pl:5):\tf();\nDebugged program terminated.  Use q to quit or R to restart,\n" << n
            << int(DebuggerEnded);
        QTest::newRow("a stop after the end") << "Debugged program terminated.  Use q\nmain::(/s/h.pl:2):\t1;\n" << n << 2;
        QTest::newRow("a listing is no stop") << "main::(/s/h.pl:7):\n/s/h.pl:\n 12:\tprint 12;\n12==>\tx;\n" << n << 7;
        QTest::newRow("printed text is no stop") << "main::(/s/h.pl:7):\tf();\n  DB<4> p 'a'\na main::(/s/h.pl:9): b\n"
                                                 << n << 7;
        QTest::newRow("CR LF") << "main::(/s/h.pl:3):\tmy @a = (\r\nmain::(/s/h.pl:4):\t1);\r\n" << n << 3;
    }
    // The pager is split on '\n' only, so in the CR LF row each line keeps its '\r'.
    void stopLine()
    {
        QFETCH(QString, pager);
        QFETCH(QString, name);
        QFETCH(int, expected);
        QCOMPARE(DebuggerStopLine(pager.split('\n'), QStringList{name}), expected);
    }

    // The pager pane decodes each line whole: a stop line whose folder is UTF-8 and whose source text is
    // Windows-1252 reads the folder differently from the name alone.
    void stopLine_nameBytes_data()
    {
        QTest::addColumn<QByteArray>("pager");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("expected");
        const QByteArray utf8Folder = "/s/caf\xc3\xa9/h.pl";
        const QByteArray cp1252Folder = "/s/caf\xe9/h.pl";
        QTest::newRow("UTF-8 folder, UTF-8 source")
            << QByteArray("main::(/s/caf\xc3\xa9/h.pl:7):\tprint \"\xc3\xa9\";\n") << utf8Folder << 7;
        QTest::newRow("UTF-8 folder, Windows-1252 source")
            << QByteArray("main::(/s/caf\xc3\xa9/h.pl:7):\tprint \"\xe9\";\n") << utf8Folder << 7;
        QTest::newRow("UTF-8 folder, ASCII source") << QByteArray("main::(/s/caf\xc3\xa9/h.pl:4):\t1;\n") << utf8Folder << 4;
        QTest::newRow("Windows-1252 folder, Windows-1252 source")
            << QByteArray("main::(/s/caf\xe9/h.pl:7):\tprint \"\xe9\";\n") << cp1252Folder << 7;
        QTest::newRow("Windows-1252 folder, UTF-8 source")
            << QByteArray("main::(/s/caf\xe9/h.pl:7):\tprint \"\xc3\xa9\";\n") << cp1252Folder << 7;
        QTest::newRow("another folder") << QByteArray("main::(/s/cafe/h.pl:7):\tprint \"\xe9\";\n") << utf8Folder
                                        << int(DebuggerElsewhere);
    }
    void stopLine_nameBytes()
    {
        QFETCH(QByteArray, pager);
        QFETCH(QByteArray, name);
        QFETCH(int, expected);
        QStringList lines;
        // Each byte line goes through RunOutputTail::decodeLine, the same decoding the pane uses,
        // so the folder is read as it appears on screen.
        for (const QByteArray& line : pager.split('\n'))
            lines.append(RunOutputTail::decodeLine(line));
        QCOMPARE(DebuggerStopLine(lines, DebuggerNameSpellings(name)), expected);
    }

    void continuationLines_markTheStatement_inThePane()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, lines(20));
        setPager(w, "  DB> n\nmain::(/x/temp1.cgi:3):\tmy %h = (\nmain::(/x/temp1.cgi:4):\t1,\n"
                    "main::(/x/temp1.cgi:5):\t);\n  DB<2> ");
        // The last argument is 0 while the session runs; the tests pass 1 at the session's end.
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        QCOMPARE(w->editor()->currentLineHighlight(), 2);
        QCOMPARE(w->editor()->caretLine(), 2);
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 3);
        // Into a module: no line of the script is current; back at the same line it is marked again.
        setPager(w, "  DB> s\nFoo::f(/usr/share/perl5/Foo.pm:12):\tmy $x;\n");
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 0);
        setPager(w, "  DB> r\nmain::(/x/temp1.cgi:3):\tmy %h = (\n");
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        QCOMPARE(w->editor()->currentLineHighlight(), 2);
    }

    void newLocation_movesCaretAndMark_onlyWhenItChanges()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, lines(20));
        setPager(w, "main::(/x/temp1.cgi:12):\tmy $v12 = 12;\n  DB<2> ");
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        QCOMPARE(w->editor()->caretLine(), 11);
        QCOMPARE(w->editor()->caretColumn(), 0);
        QCOMPARE(w->editor()->currentLineHighlight(), 11);
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 12);

        // The user moves the caret; the same location leaves it where it is.
        w->editor()->moveCaret(3, 2);
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        QCOMPARE(w->editor()->caretLine(), 3);

        setPager(w, "main::(/x/temp1.cgi:14):\n");
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        QCOMPARE(w->editor()->caretLine(), 13);
        QCOMPARE(w->editor()->currentLineHighlight(), 13);
    }

    void blankPager_orNoLocation_marksNothing_data()
    {
        QTest::addColumn<QString>("pager");
        QTest::newRow("blank") << " ";
        QTest::newRow("empty") << "";
        QTest::newRow("other slot's location") << "  DB> s\nmain::(/x/temp2.cgi:5):\n";
    }
    void blankPager_orNoLocation_marksNothing()
    {
        QFETCH(QString, pager);
        RunProgram program;
        TMF_Cod* w = program.open(0, lines(20));
        w->editor()->moveCaret(2, 0);
        setPager(w, pager);
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        QCOMPARE(w->editor()->caretLine(), 2);
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 0);
    }

    void lastLocationOfThePane_isMarked_data()
    {
        QTest::addColumn<QString>("pager");
        QTest::addColumn<int>("line");
        QTest::newRow("after the command") << "  DB> s\nmain::(/x/temp1.cgi:5):\tmy $v5 = 5;\n  DB<3> " << 5;
        QTest::newRow("two stops") << "  DB> n\n  DB> n\nmain::(/x/temp1.cgi:5):\n  DB<3> main::(/x/temp1.cgi:9):\n"
                                   << 9;
        QTest::newRow("a list after the stop") << "main::(/x/temp1.cgi:7):\n/x/temp1.cgi:\n 12:\tprint 12;\n" << 7;
    }
    void lastLocationOfThePane_isMarked()
    {
        QFETCH(QString, pager);
        QFETCH(int, line);
        RunProgram program;
        TMF_Cod* w = program.open(0, lines(20));
        setPager(w, pager);
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        QCOMPARE(w->editor()->currentLineHighlight(), line - 1);
        QCOMPARE(nv::test::runOf(0).LastDebugLine, line);
    }

    // Both panes show slot 9's copy name, temp10.cgi. Only window 9 marks a line, 6 for location
    // 7; window 0 marks nothing.
    void slot9_marksItsOwnLocation()
    {
        RunProgram program;
        TMF_Cod* w0 = program.open(0, lines(20), "a.cgi");
        TMF_Cod* w9 = program.open(9, lines(20), "b.cgi");
        setPager(w0, "main::(/x/temp10.cgi:7):\n");
        setPager(w9, "main::(/x/temp10.cgi:7):\n");
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(9), 0);
        QCOMPARE(w0->editor()->currentLineHighlight(), -1);
        QCOMPARE(w9->editor()->currentLineHighlight(), 6);
        QCOMPARE(nv::test::runOf(9).LastDebugLine, 7);
    }

    void editedScript_marksTheLineThatHoldsTheLocation_data()
    {
        QTest::addColumn<int>("location");   // the running copy's line
        QTest::addColumn<int>("marked");     // the editor's line (1-based), 0: none
        QTest::newRow("below the inserted lines") << 9 << 11;
        QTest::newRow("above them") << 2 << 2;
        QTest::newRow("a line edited in place") << 5 << 7;
        QTest::newRow("a deleted line") << 15 << 0;
    }
    void editedScript_marksTheLineThatHoldsTheLocation()
    {
        QFETCH(int, location);
        QFETCH(int, marked);
        RunProgram program;
        TMF_Cod* w = program.open(0, lines(20));
        // DebugCopyLines stands for the text the session runs; the editor's text is compared
        // against it to find where each running line now sits.
        nv::test::runOf(0).DebugCopyLines = lines(20);   // what the session runs
        // Real edits: two lines inserted after line 2, line 5 changed, line 15 deleted.
        w->editor()->moveCaret(2, 0);
        w->editor()->insertText("# one\n# two\n");
        w->editor()->moveCaret(6, 0);
        w->editor()->insertText("  ");
        w->editor()->select(16, 0, 17, 0);
        w->editor()->deleteSelection();
        QVERIFY(nv::test::mainWindow()->scriptSlots()[0].EditedSinceDebugStart);
        QCOMPARE(w->editor()->lineText(10), QString("my $v9 = 9;"));
        // The caret is put at 0 here, so in the deleted-line row, where no line holds the
        // location, the caret stays at 0.
        w->editor()->moveCaret(0, 0);

        setPager(w, QStringLiteral("main::(/x/temp1.cgi:%1):\n").arg(location));
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        // LastDebugLine keeps the copy's number even when no editor line holds it.
        QCOMPARE(nv::test::runOf(0).LastDebugLine, location);
        QCOMPARE(w->editor()->currentLineHighlight(), marked - 1);
        QCOMPARE(w->editor()->caretLine(), marked ? marked - 1 : 0);

        // The end call clears EditedSinceDebugStart, so the next session maps lines one to one
        // again.
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 1);   // the session's end
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[0].EditedSinceDebugStart);
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 0);
    }

    // A call with 1 clears LastDebugLine even when the pane is empty. Because of that, the next
    // session's location 4 counts as new, and the caret moves from 0 to 3 although the line did
    // not change.
    void reset_clearsLastLine_whateverThePaneHolds()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, lines(20));
        setPager(w, "main::(/x/temp1.cgi:4):\n");
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 4);
        setPager(w, "");
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 1);
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 0);
        // The next session's first location is marked again, even on the same line.
        setPager(w, "main::(/x/temp1.cgi:4):\n");
        w->editor()->moveCaret(0, 0);
        TrackDebuggerLine(nv::test::liveRun(), nv::test::slotOf(0), 0);
        QCOMPARE(w->editor()->caretLine(), 3);
    }

    // A CR LF or a lone CR each become one LF, the backslash of a composed command is kept, and
    // the text is encoded as UTF-8.
    void terminalBytes_endLinesWithNewline_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("command") << "|s\r\n" << QByteArray("|s\n");
        QTest::newRow("composed") << "|p 1 \\\r\n+ 2\r\n" << QByteArray("|p 1 \\\n+ 2\n");
        QTest::newRow("lone CR") << "b 3\r" << QByteArray("b 3\n");
        QTest::newRow("utf-8") << QString::fromUtf8("|p \"é\"\r\n") << QByteArray("|p \"\xc3\xa9\"\n");
    }
    void terminalBytes_endLinesWithNewline()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(DebuggerPty::terminalBytes(text), bytes);
    }
};

// QTEST_MAIN creates the application and runs each private slot; each _data slot supplies the rows
// for its test.
QTEST_MAIN(DebugCurrentLineTest)
#include "tst_debugcurrentline.moc"
