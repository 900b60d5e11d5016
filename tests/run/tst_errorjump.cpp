// The jump from a Std. Error row to the script line it names: after a real syntax check a double-click
// on the message opens the Script page with the caret at the start of the line and the line marked as
// the error line; an edited script, rows without a marker or a usable number lead nowhere.
#include "RunFixture.h"

#include "run/ErrorLineJump.h"
#include "run/RunFiles.h"
#include "run/SyntaxCheck.h"
#include "settings/EditorAppliers.h"
#include "support/LiveRun.h"
#include "support/Screenshot.h"

#include <QTableWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

// A double-click on row `row` of the window's error grid, as the mouse gives it.
void doubleClickRow(TMF_Cod* w, int row)
{
    // Scrolling the row into view first means its cell rectangle lies inside the viewport, so the
    // clicks below land on that row.
    QTableWidget* grid = w->errorGrid();
    grid->scrollToItem(grid->item(row, 0));
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    // A real double-click comes as a click and then a double-click, so both are sent to the centre
    // of the row's first cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Writes text into column 0 of a row, reusing the cell if the grid already has one and otherwise
// creating it; the grid takes ownership of a new item.
void setRow(TMF_Cod* w, int row, const QString& text)
{
    if (QTableWidgetItem* cell = w->errorGrid()->item(row, 0))
        cell->setText(text);
    else
        w->errorGrid()->setItem(row, 0, new QTableWidgetItem(text));
}

const QStringList BadScript{"#!/usr/bin/perl", "my $x = 1;", "print \"a\\n\";", "", "if ($x { print 1; }",
                            "print \"b\\n\";"};

} // namespace

class ErrorJumpTest : public QObject {
    Q_OBJECT
private slots:
    void afterSyntaxCheck_doubleClickJumpsToLine()
    {
        // Slot 0 gets the script under the caption bad.cgi, which is the name the syntax message
        // must carry.
        RunProgram p;
        TMF_Cod* w = p.open(0, BadScript, QStringLiteral("bad.cgi"));
        SyntaxCheckClick(nv::test::liveRun());
        // The check runs in slot 0; this waits until that slot is idle and fails if it never gets
        // there.
        QVERIFY(p.tickUntilIdle(0));
        const QStringList rows = RunProgram::errorRows(w);
        // On failure the message lists every error row joined by '|', so the real output can be
        // seen.
        QVERIFY2(!rows.isEmpty() && rows.first().startsWith("syntax error at bad.cgi line 5,"), qPrintable(rows.join('|')));
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdOutput));
        applyAllEditorSettings(w, 0, nv::test::mainWindow()->settings());   // the look an opened script gets
        // Cleared here so the check after the jump shows that the jump itself sets nothing.
        w->ScriptModified = false;

        doubleClickRow(w, 0);
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        QCOMPARE(w->editor()->caretLine(), 4);
        QCOMPARE(w->editor()->caretColumn(), 0);
        QCOMPARE(w->editor()->currentLineHighlight(), 4);
        QCOMPARE(w->editor()->currentLineHighlightStyle(), LineStyle::ErrorLine);
        QVERIFY(!w->ScriptModified);                          // the jump is no edit
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[0].EditedSinceRun);
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[0].EditedSinceDebugStart);
        // The flag that hides editor changes must be off again once the jump is done.
        QVERIFY(!nv::test::mainWindow()->suppressChange());
        // The marked line's text takes the error line's text colour, not the debugger line's.
        const auto indicatorOn = [w](int indicator, int line) {
            // Two characters past the line start is inside the text on both lines tested, not at
            // an empty spot; the lambda reports whether the indicator has a nonzero value there.
            const long pos = w->editor()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + 2;
            return w->editor()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, static_cast<unsigned long>(indicator), pos) != 0;
        };
        // Retried while events run, because the indicator may be set only after queued events.
        QTRY_VERIFY(indicatorOn(EditorIndicators::ErrorLineText, 4));
        QVERIFY(!indicatorOn(EditorIndicators::CurrentLineText, 4));
        QVERIFY(!indicatorOn(EditorIndicators::ErrorLineText, 2));
        // Pending paint events are handled first, so the screenshot shows the marked line as
        // drawn.
        QCoreApplication::processEvents();
        NV_EXPECT_SCREENSHOT(w, "errorjump_marked");

        // The next change of the text takes the mark away.
        w->editor()->setFocus();
        QTest::keyClick(w->editor(), Qt::Key_X);
        // A highlight of -1 means no line is marked.
        QTRY_COMPARE(w->editor()->currentLineHighlight(), -1);
        QVERIFY(nv::test::mainWindow()->scriptSlots()[0].EditedSinceRun);
    }

    // A script edited after its check must not jump, because the message's line may no longer
    // match.
    void editedSinceRun_nothingHappens()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, BadScript, QStringLiteral("bad.cgi"));
        SyntaxCheckClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        // An edit on the Script page, then back to the messages.
        w->setPage(TMF_Cod::PageScript);
        w->editor()->moveCaret(0, 0);
        w->editor()->setFocus();
        // Return at the very start inserts a line above the shebang, which moves every later line
        // down by one.
        QTest::keyClick(w->editor(), Qt::Key_Return);
        QTRY_VERIFY(nv::test::mainWindow()->scriptSlots()[0].EditedSinceRun);
        w->setPage(TMF_Cod::PageStdOutput);

        doubleClickRow(w, 0);
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdOutput));   // not even the page changes
        QCOMPARE(w->editor()->caretLine(), 1);
        QCOMPARE(w->editor()->currentLineHighlight(), -1);

        // The next check makes the jump possible again (the line moved down by one).
        SyntaxCheckClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        doubleClickRow(w, 0);
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        QCOMPARE(w->editor()->caretLine(), 5);
    }

    // Each row must give no line: zero is no valid line, a word is no number, nothing follows the
    // marker, and upper-case S.CGI does not match the caption s.cgi.
    void rowsWithoutLine_leadNowhere_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("empty row") << "";
        QTest::newRow("no marker") << "Died somewhere";
        QTest::newRow("line 0") << "oops at s.cgi line 0.";
        QTest::newRow("letters after marker") << "oops at s.cgi line twelve.";
        QTest::newRow("marker at the end") << "oops at s.cgi line ";
        QTest::newRow("other letter case") << "oops at S.CGI line 3.";
    }
    void rowsWithoutLine_leadNowhere()
    {
        QFETCH(QString, row);
        RunProgram p;
        TMF_Cod* w = p.open(0, {"#!/usr/bin/perl", "1;", "2;", "3;"}, QStringLiteral("s.cgi"));
        w->setPage(TMF_Cod::PageStdOutput);
        setRow(w, 0, row);
        doubleClickRow(w, 0);
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdOutput));
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        // Row 30 is assumed to hold no text; a double-click there must leave the page as it is.
        doubleClickRow(w, 30);   // one of the empty rows below
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdOutput));
    }

    // Each case feeds ErrorRowLine directly; an expected line of 0 means the row names no line of
    // this script.
    void rowLine_markers_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("file");   // the script's file the run copy named ("": none)
        const QString mine = QStringLiteral("/home/u/cgi/mine.cgi");
        QTest::newRow("script's file") << 0 << "mine.cgi" << "Global symbol at /home/u/cgi/mine.cgi line 12, near" << 12 << mine;
        QTest::newRow("script's file with blanks") << 0 << "a b.pl" << "died at /home/u/my cgi/a b.pl line 6." << 6
                                                   << "/home/u/my cgi/a b.pl";
        // The script's path holds a tab, but the message shows four blanks there, and that still
        // counts as the script's file.
        QTest::newRow("script's file with a tab, shown as blanks") << 0 << "a.pl" << "died at /home/u/x    y/a.pl line 6." << 6
                                                                   << "/home/u/x\ty/a.pl";
        // The path is a module, not the script's file, so this row gives 0.
        QTest::newRow("a used module's own error") << 0 << "mine.cgi" << "syntax error at /home/u/cgi/lib/Shop.pm line 3, near \"= ;\""
                                                   << 0 << mine;
        QTest::newRow("the script's use of it") << 0 << "mine.cgi"
                                                << "Compilation failed in require at /home/u/cgi/mine.cgi line 5." << 5 << mine;
        // A different path that merely ends in the caption gives no line.
        QTest::newRow("a module named like the script") << 0 << "mine.cgi" << "oops at /home/u/cgi/lib/mine.cgi line 3." << 0 << mine;
        QTest::newRow("the module, then the script") << 0 << "mine.cgi"
                                                     << "at /usr/lib/mine.cgi line 3 from /home/u/cgi/mine.cgi line 9." << 9 << mine;
        QTest::newRow("caption after another path, then alone") << 0 << "mine.cgi" << "/lib/mine.cgi line 3, mine.cgi line 4." << 4 << "";
        QTest::newRow("caption marker") << 0 << "mine.cgi" << "Global symbol at mine.cgi line 12, near" << 12 << "";
        QTest::newRow("temporary marker") << 0 << "mine.cgi" << "at /tmp/x/temp1.cgi line 7." << 7 << "";
        // The temporary name wins over the caption whichever comes first.
        QTest::newRow("temporary marker decides, after") << 0 << "mine.cgi" << "mine.cgi line 3 and temp1.cgi line 9."
                                                         << 9 << "";
        QTest::newRow("temporary marker decides, before") << 0 << "mine.cgi" << "temp1.cgi line 9 and mine.cgi line 3."
                                                          << 9 << "";
        // These cases take slot 9's temporary name as temp10.cgi and slot 0's as temp1.cgi, so
        // neither matches the other's name.
        QTest::newRow("slot 9 marker") << 9 << "nine.pl" << "error at temp10.cgi line 4." << 4 << "";
        QTest::newRow("slot 9 ignores temp1") << 9 << "nine.pl" << "error at temp1.cgi line 4." << 0 << "";
        QTest::newRow("slot 0 ignores temp10") << 0 << "a.pl" << "error at temp10.cgi line 4." << 0 << "";
        QTest::newRow("first caption marker") << 0 << "a.pl" << "a.pl line 2, a.pl line 5." << 2 << "";
        QTest::newRow("caption with blanks") << 0 << "my file.pl" << "at my file.pl line 31." << 31 << "";
        QTest::newRow("leading zeros") << 0 << "a.pl" << "a.pl line 007." << 7 << "";
        QTest::newRow("digits to the end") << 0 << "a.pl" << "a.pl line 8" << 8 << "";
        // A number too large for an int gives 0, while 2147483647, the largest int, is still
        // accepted.
        QTest::newRow("too big") << 0 << "a.pl" << "a.pl line 99999999999." << 0 << "";
        QTest::newRow("largest") << 0 << "a.pl" << "a.pl line 2147483647." << 2147483647 << "";
        // Only digits directly after "line " count, so a second blank or a minus gives 0.
        QTest::newRow("blank before number") << 0 << "a.pl" << "a.pl line  4." << 0 << "";
        QTest::newRow("minus") << 0 << "a.pl" << "a.pl line -4." << 0 << "";
    }

    void rowLine_markers()
    {
        QFETCH(int, slot);
        QFETCH(QString, caption);
        QFETCH(QString, row);
        QFETCH(int, line);
        QFETCH(QString, file);
        // The slot's temporary script name is passed as the marker that stands for a run copy.
        QCOMPARE(ErrorRowLine(row, nv::tempScriptName(slot), caption, file), line);
    }

    void slot9_jumpByTemporaryMarker_beyondTheEndStaysInText()
    {
        RunProgram p;
        TMF_Cod* w = p.open(9, {"#!/usr/bin/perl", "1;", "2;"}, QStringLiteral("nine.pl"));
        setRow(w, 3, "at temp10.cgi line 2, near");
        doubleClickRow(w, 3);
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        QCOMPARE(w->editor()->caretLine(), 1);
        // A line past the end: the caret stops at the last line, nothing is marked, nothing breaks.
        w->setPage(TMF_Cod::PageStdOutput);
        setRow(w, 4, "at nine.pl line 400.");
        doubleClickRow(w, 4);
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        QCOMPARE(w->editor()->caretLine(), 2);
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ErrorJumpTest)
#include "tst_errorjump.moc"
