// The editor operations other subsystems call by name: caret moves, inserting text and lines, the
// selection as lines or as a CR LF stream, replacing the selection.
#include <QtTest>

#include "editor/ScriptEditor.h"

#include <QBuffer>

// Every slot builds its own editor with loadText, so no state carries from one test to the next.
class ScriptWindowOpsTest : public QObject {
    Q_OBJECT
private slots:
    void moveCaret_andHome()
    {
        nv::ScriptEditor e;
        e.loadText("first\nsecond line");
        nv::EditorMoveCaret(e, 3, 1);
        QCOMPARE(e.caretPosition(), (nv::TextPosition{1, 3}));
        nv::EditorCaretHome(e);
        QCOMPARE(e.caretPosition(), (nv::TextPosition{1, 0}));
        // Once the caret may not pass a line's end, column 40 on "first" is held at its length, 5.
        e.setCaretBeyondLineEnd(false);
        nv::EditorMoveCaret(e, 40, 0);
        QCOMPARE(e.caretPosition(), (nv::TextPosition{0, 5}));
    }

    void insertText_beyondLineEndFillsBlanks_emptyChangesNothing()
    {
        nv::ScriptEditor e;
        e.loadText("ab\ncd");
        // An empty insert leaves the text unmodified.
        nv::EditorInsertText(e, "");
        QVERIFY(!e.isTextModified());
        // Column 4 on "ab" is two past the end, so the insert pads with two blanks, turns CR LF
        // into one break and leaves the caret after "y" at {1, 1}.
        nv::EditorMoveCaret(e, 4, 0);
        nv::EditorInsertText(e, "x\r\ny");
        QCOMPARE(e.wholeText(), QString("ab  x\ny\ncd"));
        QCOMPARE(e.caretPosition(), (nv::TextPosition{1, 1}));
        QVERIFY(e.isTextModified());
    }

    void splitLine_keepsTheCaret()
    {
        nv::ScriptEditor e;
        e.loadText("abcdef");
        nv::EditorMoveCaret(e, 2, 0);
        // The caret stays at {0, 2}, the end of the first half, rather than following the split.
        nv::EditorSplitLine(e);
        QCOMPARE(e.wholeText(), QString("ab\ncdef"));
        QCOMPARE(e.caretPosition(), (nv::TextPosition{0, 2}));
    }

    // With a tab stop of 4, the leading tab becomes four blanks only when keepTabs is false.
    void insertLines_expandsTabsUnlessTheEditorKeepsThem_data()
    {
        QTest::addColumn<bool>("keepTabs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("keeps tabs") << true << "\tone\ntwo\nrest";
        QTest::newRow("blanks") << false << "    one\ntwo\nrest";
    }
    void insertLines_expandsTabsUnlessTheEditorKeepsThem()
    {
        QFETCH(bool, keepTabs);
        QFETCH(QString, expected);
        nv::ScriptEditor e;
        e.setTabStop(4);
        e.setKeepTabs(keepTabs);
        e.loadText("rest");
        nv::EditorInsertLines(e, {"\tone", "two"});
        QCOMPARE(e.wholeText(), expected);
    }

    void selection_asLinesStreamAndReplacement()
    {
        nv::ScriptEditor e;
        e.loadText("alpha\nbeta\ngamma");
        QVERIFY(!nv::EditorHasSelection(e));
        QBuffer none;
        none.open(QIODevice::WriteOnly);
        nv::EditorSelectionToStream(e, none);
        QVERIFY(none.data().isEmpty());

        // From {0, 2} to {2, 0} the last line gives an empty piece, and the stream still ends it
        // with CR LF.
        e.select(0, 2, 2, 0);
        QVERIFY(nv::EditorHasSelection(e));
        QCOMPARE(nv::EditorSelectionLines(e), (QStringList{"pha", "beta", ""}));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        nv::EditorSelectionToStream(e, out);
        QCOMPARE(out.data(), QByteArray("pha\r\nbeta\r\n\r\n"));

        // A block takes columns 1 to 3 of each line, giving "lp", "et" and "am".
        e.selectBlock(0, 1, 2, 3);
        QCOMPARE(nv::EditorSelectionLines(e), (QStringList{"lp", "et", "am"}));

        e.select(1, 0, 1, 4);
        // The two-line text adds a line, and the caret ends after "B2" at {2, 2}.
        nv::EditorReplaceSelection(e, "BETA\r\nB2");
        QCOMPARE(e.wholeText(), QString("alpha\nBETA\nB2\ngamma"));
        QCOMPARE(e.caretPosition(), (nv::TextPosition{2, 2}));
    }
};

QTEST_MAIN(ScriptWindowOpsTest)
#include "tst_scriptwindowops.moc"
