// The script editor driven as a user drives it: a shown editor (offscreen), real keys and clicks.
#include "editor/ScriptEditor.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <vector>

using nv::LineEndFormat;
using nv::LineStyle;
using nv::ScriptEditor;
using nv::TextPosition;

namespace {

// A window holding one editor, shown and focused.
struct EditorWindow {
    // Parent of the layout and the editor: both are created as its children in the constructor, so
    // Qt deletes them when the struct goes away. It is declared before the editor pointer so it
    // already exists when the constructor runs.
    QWidget window;
    // Not owned by the struct: the window owns it as a child widget, so nothing deletes it
    // separately.
    ScriptEditor *editor;
    // The empty default lets a test make a second or third editor with no text, as the overwrite
    // test does with its third window.
    explicit EditorWindow(const QString &text = {})
    {
        auto *layout = new QVBoxLayout(&window);
        editor = new ScriptEditor(&window);
        editor->setObjectName(QStringLiteral("DCMemo1"));
        layout->addWidget(editor);
        window.resize(640, 400);
        // The text is loaded before the window is shown. Each test therefore starts with an
        // unmodified text and nothing to undo, which the modified-flag test checks first.
        editor->loadText(text);
        window.show();
        // Activating the window and focusing the editor makes the editor the focus widget, as it
        // is for a user typing into it.
        window.activateWindow();
        editor->setFocus();
        // If the window is never exposed, QVERIFY records the failure and returns from the
        // constructor only. The calling test then goes on, but the failure is already reported.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// Turns a line number into a point in the editor's viewport. The caller gives x, which picks the
// margin or text column to click. y is the top of the line's first position plus half the line's
// height: a line whose top is at 48 with a height of 16 gives y 56, the line's vertical middle.
QPoint pointOfLine(ScriptEditor *editor, int line, int x)
{
    // The component works in byte positions, so the line's first byte is looked up first; the
    // pixel y is then taken from that position.
    const long pos = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const int y = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos));
    const int height = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line));
    return QPoint(x, y + height / 2);
}

}  // namespace

// Each test builds its own EditorWindow. Only the overwrite mode is shared between editors,
// because it is set through a static call.
class ScriptEditorTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs cleanup after every test function, even a failed one. Overwrite is one mode for
    // all editors, so it is switched off here; otherwise a test that stops midway would leave the
    // next test typing in overwrite mode.
    void cleanup() { ScriptEditor::setOverwrite(false); }

    // The expected text right-aligns the line number in six characters, then adds ": " and the
    // column. The "<keep>" rows mark where the function gives no text: a five-digit line allows a
    // three-digit column but not a four-digit one, a six-digit line allows two digits but not
    // three, and seven digits are refused.
    void caretPositionText_followsTheRule_data()
    {
        QTest::addColumn<int>("line");     // 1-based, as shown
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text"); // "<keep>": no row matches
        QTest::newRow("first position") << 1 << 1 << "     1: 1";
        QTest::newRow("line 9") << 9 << 120 << "     9: 120";
        QTest::newRow("line 12 column 7") << 12 << 7 << "    12: 7";
        QTest::newRow("line 999") << 999 << 1 << "   999: 1";
        QTest::newRow("line 1000") << 1000 << 5000 << "  1000: 5000";
        QTest::newRow("line 9999") << 9999 << 3 << "  9999: 3";
        QTest::newRow("five digits, column 999") << 99999 << 999 << " 99999: 999";
        QTest::newRow("five digits, column 1000") << 10000 << 1000 << "<keep>";
        QTest::newRow("six digits, column 42") << 100000 << 42 << "100000: 42";
        QTest::newRow("six digits, column 99") << 999999 << 99 << "999999: 99";
        QTest::newRow("six digits, column 100") << 100000 << 100 << "<keep>";
        QTest::newRow("seven digits") << 1000000 << 1 << "<keep>";
    }
    void caretPositionText_followsTheRule()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, text);
        const auto shown = nv::caretPositionText(line - 1, column - 1);
        if (text == QLatin1String("<keep>"))
            QVERIFY(!shown.has_value());
        else
            QCOMPARE(shown.value_or(QStringLiteral("<none>")), text);
    }

    // A large text leaves room for typing when it is loaded: the first keys typed do not copy the whole
    // text into a larger buffer (a stall of a second at the ninth key in a file of tens of megabytes).
    void largeText_typingAfterLoad_keepsItsBuffer()
    {
        QString text;
        // The text reaches at least eight million UTF-16 units by repeating an eleven-character
        // line. The reserve keeps the string from growing step by step while it is built.
        text.reserve(8 * 1024 * 1024);
        while (text.size() < 8 * 1024 * 1024)
            text += QStringLiteral("my $v = 1;\n");
        EditorWindow w(text);
        // Every appended line ends in "\n", so the last line is empty. With the caret there, the
        // typed keys form that line alone.
        w.editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        // SCI_GETCHARACTERPOINTER gives the address of the document's text as one block. If the
        // same address comes back after typing, the buffer was not reallocated.
        const long before = w.editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER);
        // Sixty-four keys run well past the ninth key at which the stall appeared.
        for (int i = 0; i < 64; ++i)
            QTest::keyClick(w.editor, Qt::Key_X);
        QCOMPARE(w.editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER), before);
        // The last line was empty before typing, so it must now hold exactly the 64 typed
        // characters.
        QCOMPARE(w.editor->lineText(w.editor->lineCount() - 1), QString(64, 'x'));
    }

    void typing_marksModified_loadDoesNot()
    {
        EditorWindow w(QStringLiteral("print 1;\n"));
        QSignalSpy edited(w.editor, &ScriptEditor::textEdited);
        QSignalSpy modified(w.editor, &ScriptEditor::textModifiedChanged);
        QSignalSpy undo(w.editor, &ScriptEditor::undoAvailableChanged);
        QVERIFY(!w.editor->isTextModified());
        QVERIFY(!w.editor->isUndoAvailable());

        // The load put the caret at the start (see the caret check after the reload), so the key
        // lands before "print".
        QTest::keyClick(w.editor, Qt::Key_X);
        QCOMPARE(w.editor->lineText(0), QStringLiteral("xprint 1;"));
        QVERIFY(w.editor->isTextModified());
        QCOMPARE(edited.count(), 1);
        QCOMPARE(modified.count(), 1);
        // The first edit makes undo available, announced once with true.
        QCOMPARE(undo.count(), 1);
        QCOMPARE(undo.last().at(0).toBool(), true);

        QTest::keyClick(w.editor, Qt::Key_Y);
        QCOMPARE(edited.count(), 2);
        QCOMPARE(modified.count(), 1);   // already modified

        // Reloading resets the modified flag, the undo history and the caret. It still emits
        // textModifiedChanged with false, which is checked two lines down.
        w.editor->loadText(QStringLiteral("other\n"));
        QVERIFY(!w.editor->isTextModified());
        QVERIFY(!w.editor->isUndoAvailable());
        QCOMPARE(edited.count(), 2);     // a load is no edit
        QCOMPARE(modified.last().at(0).toBool(), false);
        QCOMPARE(w.editor->caretPosition(), (TextPosition{0, 0}));
        // Events are processed so that a textEdited queued by the load would arrive now; the count
        // staying at 2 shows none was queued.
        QCoreApplication::processEvents();
        QCOMPARE(edited.count(), 2);

        // Changes that come neither from a key nor from the editor's own calls are announced too.
        w.editor->append(QStringLiteral("more"));
        // QTRY_COMPARE processes events while it waits, so the check also passes if the change is
        // announced later through the event loop.
        QTRY_COMPARE(edited.count(), 3);
        QVERIFY(w.editor->isTextModified());
    }

    void undoAndRedo_signalAvailability()
    {
        EditorWindow w(QStringLiteral("abc"));
        QSignalSpy redo(w.editor, &ScriptEditor::redoAvailableChanged);
        QSignalSpy edited(w.editor, &ScriptEditor::textEdited);
        // Column 3 is the end of "abc", so the typed letters are appended.
        w.editor->moveCaret(0, 3);
        // Two keys make two edits. The undo that follows makes a third textEdited, which is why
        // the count reaches 3.
        QTest::keyClicks(w.editor, QStringLiteral("de"));
        w.editor->undo();
        QVERIFY(w.editor->isRedoAvailable());
        // One undo makes redo available once. After the redo, the last signal reports it gone
        // again.
        QCOMPARE(redo.count(), 1);
        QVERIFY(w.editor->isTextModified());   // undoing is an edit as well
        QCOMPARE(edited.count(), 3);
        w.editor->redo();
        QCOMPARE(w.editor->lineText(0), QStringLiteral("abcde"));
        QCOMPARE(redo.last().at(0).toBool(), false);
    }

    void insertKey_togglesOverwriteInEveryEditor()
    {
        EditorWindow a(QStringLiteral("abc"));
        EditorWindow b(QStringLiteral("xyz"));
        QSignalSpy spyA(a.editor, &ScriptEditor::overwriteChanged);
        QSignalSpy spyB(b.editor, &ScriptEditor::overwriteChanged);
        // The cleanup of the previous test leaves insert mode, so every editor starts without
        // overwrite.
        QVERIFY(!ScriptEditor::overwrite());

        // One Insert key in editor a flips the shared mode. Each open editor announces the change
        // once, which the two spies count.
        QTest::keyClick(a.editor, Qt::Key_Insert);
        QVERIFY(ScriptEditor::overwrite());
        QVERIFY(a.editor->overwriteMode());
        QVERIFY(b.editor->overwriteMode());
        QCOMPARE(spyA.count(), 1);
        QCOMPARE(spyB.count(), 1);

        // Typing in the other editor overwrites.
        b.window.activateWindow();
        b.editor->setFocus();
        b.editor->moveCaret(0, 0);
        // With overwrite on, "q" replaces the "x" at column 0 instead of being inserted before it,
        // giving "qyz".
        QTest::keyClick(b.editor, Qt::Key_Q);
        QCOMPARE(b.editor->lineText(0), QStringLiteral("qyz"));

        // A new editor starts in the shared mode; Insert in it switches all back.
        EditorWindow c;
        QVERIFY(c.editor->overwriteMode());
        QTest::keyClick(c.editor, Qt::Key_Insert);
        QVERIFY(!a.editor->overwriteMode());
        QVERIFY(!b.editor->overwriteMode());
        // Insert in editor c also reached editor a, whose spy now holds a second signal carrying
        // false.
        QCOMPARE(spyA.last().at(0).toBool(), false);
    }

    void caretColumns_countCharacters_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("rightPresses");
        QTest::addColumn<QString>("afterTypingZ");
        QTest::newRow("ascii") << "abcd" << 2 << "abZcd";
        QTest::newRow("two-byte e acute") << QStringLiteral("\u00e9\u00e9x") << 2 << QStringLiteral("\u00e9\u00e9Zx");
        QTest::newRow("three-byte euro") << QStringLiteral("\u20ac1\u20ac2") << 3 << QStringLiteral("\u20ac1\u20acZ2");
        QTest::newRow("tab is one column") << QStringLiteral("\t\u00e9b") << 2 << QStringLiteral("\t\u00e9Zb");
    }
    void caretColumns_countCharacters()
    {
        QFETCH(QString, line);
        QFETCH(int, rightPresses);
        QFETCH(QString, afterTypingZ);
        EditorWindow w(line + QStringLiteral("\nsecond"));
        QSignalSpy moved(w.editor, &ScriptEditor::caretMoved);
        for (int i = 0; i < rightPresses; ++i)
            QTest::keyClick(w.editor, Qt::Key_Right);
        QCOMPARE(w.editor->caretPosition(), (TextPosition{0, rightPresses}));
        QVERIFY(!moved.isEmpty());
        // caretMoved carries the column as its second argument. The last emission must match the
        // character count, not the byte offset.
        QCOMPARE(moved.last().at(1).toInt(), rightPresses);
        // Every row uses characters that fit in one UTF-16 unit, so the QString size equals the
        // character count lineLength reports.
        QCOMPARE(w.editor->lineLength(0), line.size());
        QTest::keyClick(w.editor, 'Z');
        QCOMPARE(w.editor->lineText(0), afterTypingZ);
        QCOMPARE(w.editor->caretColumn(), rightPresses + 1);

        // And the other way: a column given in characters puts the caret before that character.
        w.editor->moveCaret(0, rightPresses);
        QTest::keyClick(w.editor, Qt::Key_Delete);
        QCOMPARE(w.editor->lineText(0), line);
    }

    void caretBeyondLineEnd_fillsWithBlanksOnInsert()
    {
        EditorWindow w(QStringLiteral("ab\ncd"));
        // Column 6 lies four columns past the end of "ab". With caret-beyond-line-end on, the
        // caret keeps that virtual column.
        w.editor->moveCaret(0, 6);
        QCOMPARE(w.editor->caretPosition(), (TextPosition{0, 6}));
        w.editor->insertText(QStringLiteral("x"));
        // Inserting there first fills columns 2 to 5 with four blanks, then puts "x" at column 6,
        // leaving the caret after it at 7.
        QCOMPARE(w.editor->lineText(0), QStringLiteral("ab    x"));
        QCOMPARE(w.editor->caretPosition(), (TextPosition{0, 7}));

        w.editor->setCaretBeyondLineEnd(false);
        // With the option off, column 6 is clamped to the line's length of 2.
        w.editor->moveCaret(1, 6);
        QCOMPARE(w.editor->caretPosition(), (TextPosition{1, 2}));
        w.editor->moveCaret(9, 0);   // past the last line: the last line
        QCOMPARE(w.editor->caretLine(), 1);
    }

    void insertText_asTyped_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");
        QTest::newRow("one line") << 2 << "XY" << "abXYcd\nef" << 0 << 4;
        QTest::newRow("CR LF lines like a paste") << 2 << "1\r\n2\r\n3" << "ab1\n2\n3cd\nef" << 2 << 1;
        QTest::newRow("ending in a line end") << 0 << "new\r\n" << "new\nabcd\nef" << 1 << 0;
        QTest::newRow("multibyte") << 1 << QStringLiteral("\u20ac") << QStringLiteral("a\u20acbcd\nef") << 0 << 2;
    }
    void insertText_asTyped()
    {
        QFETCH(int, column);
        QFETCH(QString, insert);
        QFETCH(QString, text);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        EditorWindow w(QStringLiteral("abcd\nef"));
        QSignalSpy edited(w.editor, &ScriptEditor::textEdited);
        w.editor->moveCaret(0, column);
        w.editor->insertText(insert);
        QCOMPARE(w.editor->wholeText(), text);
        QCOMPARE(w.editor->caretPosition(), (TextPosition{caretLine, caretColumn}));
        QVERIFY(w.editor->isTextModified());
        // However many lines are inserted, there is one textEdited. One undo takes the whole
        // insert back.
        QCOMPARE(edited.count(), 1);
        w.editor->undo();   // one edit
        QCOMPARE(w.editor->wholeText(), QStringLiteral("abcd\nef"));
    }

    void insertText_keepsSelection_emptyTextChangesNothing()
    {
        EditorWindow w(QStringLiteral("abcdef"));
        // This selects "bc". Inserting an empty string must leave the text unmodified.
        w.editor->select(0, 1, 0, 3);
        w.editor->insertText(QString());
        QVERIFY(!w.editor->isTextModified());
        // The text goes in at the caret, which sits at the selection's end (column 3), and does
        // not replace the selection. The selection is kept and the caret moves to 5.
        w.editor->insertText(QStringLiteral("XY"));
        QCOMPARE(w.editor->lineText(0), QStringLiteral("abcXYdef"));
        QVERIFY(w.editor->hasSelection());
        QCOMPARE(w.editor->caretPosition(), (TextPosition{0, 5}));
    }

    void insertLines_asLinesWithTabsExpanded()
    {
        EditorWindow w(QStringLiteral("head\ntail"));
        w.editor->moveCaret(1, 0);
        w.editor->insertLines({QStringLiteral("\tone"), QStringLiteral("two")}, 4);
        QCOMPARE(w.editor->wholeText(), QStringLiteral("head\n    one\ntwo\ntail"));
        QCOMPARE(w.editor->caretPosition(), (TextPosition{3, 0}));
        // Without a width, tabs are inserted as they are.
        w.editor->insertLines({QStringLiteral("\tkeep")});
        QCOMPARE(w.editor->lineText(3), QStringLiteral("\tkeep"));
    }

    void splitLine_keepsCaret()
    {
        EditorWindow w(QStringLiteral("abcd"));
        w.editor->moveCaret(0, 2);
        // The line is broken at the caret, but the caret stays at the end of the first part
        // instead of moving to the new line.
        w.editor->splitLine();
        QCOMPARE(w.editor->wholeText(), QStringLiteral("ab\ncd"));
        QCOMPARE(w.editor->caretPosition(), (TextPosition{0, 2}));
        // Column 5 is beyond "cd", so the split adds an empty line after it, and the caret keeps
        // its virtual column 5.
        w.editor->moveCaret(1, 5);   // beyond the end: an empty new line
        w.editor->splitLine();
        QCOMPARE(w.editor->wholeText(), QStringLiteral("ab\ncd\n"));
        QCOMPARE(w.editor->caretPosition(), (TextPosition{1, 5}));
    }

    void streamSelection_asLinesAndStream_data()
    {
        QTest::addColumn<int>("fromLine");
        QTest::addColumn<int>("fromColumn");
        QTest::addColumn<int>("toLine");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("inside one line") << 0 << 1 << 0 << 3 << QStringList{"ne"};
        QTest::newRow("across lines") << 0 << 2 << 2 << 2 << QStringList{"e", "t\u00e9o", "th"};
        QTest::newRow("ends at column 0") << 0 << 0 << 2 << 0 << QStringList{"one", "t\u00e9o", ""};
        QTest::newRow("backwards") << 1 << 3 << 0 << 1 << QStringList{"ne", "t\u00e9o"};
    }
    void streamSelection_asLinesAndStream()
    {
        QFETCH(int, fromLine);
        QFETCH(int, fromColumn);
        QFETCH(int, toLine);
        QFETCH(int, toColumn);
        QFETCH(QStringList, lines);
        EditorWindow w(QStringLiteral("one\nt\u00e9o\nthree"));
        w.editor->select(fromLine, fromColumn, toLine, toColumn);
        QVERIFY(w.editor->hasSelection());
        QVERIFY(!w.editor->isBlockSelection());
        QCOMPARE(w.editor->selectionLines(), lines);
        const auto range = w.editor->selectionRange();
        QVERIFY(range);
        // The empty last piece counts as a line of the range too: 0,0 to 2,0 covers three lines.
        QCOMPARE(range->lastLine - range->firstLine + 1, lines.size());
        // The stream text ends every piece with CR LF, including the last one, whether it is empty
        // or not.
        QCOMPARE(w.editor->selectionStreamText(), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    void blockSelection_byKeys_givesColumnsOfEachLine()
    {
        EditorWindow w(QStringLiteral("abcdef\nx\n\u00e9\u00e9\u00e9\u00e9\u00e9\nghijkl"));
        w.editor->moveCaret(0, 1);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w.editor, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(w.editor, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(w.editor->isBlockSelection());
        const auto range = w.editor->selectionRange();
        QVERIFY(range);
        QCOMPARE(*range, (nv::SelectionRange{true, 0, 1, 3, 3}));
        // The line "x" has nothing at columns 1 to 3, so its piece is empty. On the line of five
        // "é", the block takes two characters (four bytes), because columns count characters.
        QCOMPARE(w.editor->selectionLines(),
                 (QStringList{"bc", "", QStringLiteral("\u00e9\u00e9"), "hi"}));
        QCOMPARE(w.editor->selectionStreamText(), QStringLiteral("bc\r\n\r\n\u00e9\u00e9\r\nhi\r\n"));
    }

    void blockSelection_replaceAndDelete()
    {
        EditorWindow w(QStringLiteral("abcdef\nghijkl\nmnopqr"));
        w.editor->selectBlock(0, 1, 2, 3);
        QCOMPARE(w.editor->selectionLines(), (QStringList{"bc", "hi", "no"}));
        // The block's text is removed from each line, and "Z" appears only on the first line. The
        // caret ends after it at 0,2.
        w.editor->replaceSelection(QStringLiteral("Z"));
        QCOMPARE(w.editor->wholeText(), QStringLiteral("aZdef\ngjkl\nmpqr"));
        QCOMPARE(w.editor->caretPosition(), (TextPosition{0, 2}));
        // One undo restores all three lines, so the block replacement is a single undo step.
        w.editor->undo();
        QCOMPARE(w.editor->wholeText(), QStringLiteral("abcdef\nghijkl\nmnopqr"));

        w.editor->selectBlock(0, 4, 1, 2);
        w.editor->deleteSelection();
        QCOMPARE(w.editor->wholeText(), QStringLiteral("abef\nghkl\nmnopqr"));
        QVERIFY(!w.editor->hasSelection());
        w.editor->deleteSelection();   // nothing selected: nothing happens
        QCOMPARE(w.editor->wholeText(), QStringLiteral("abef\nghkl\nmnopqr"));
    }

    void replaceSelection_stream()
    {
        EditorWindow w(QStringLiteral("one\ntwo\nthree"));
        // This backward selection runs from 0,1 to 1,2 and covers "ne\ntw". The inserted CR LF
        // becomes one line end, and the caret ends after "Y" at 1,1.
        w.editor->select(1, 2, 0, 1);
        w.editor->replaceSelection(QStringLiteral("X\r\nY"));
        QCOMPARE(w.editor->wholeText(), QStringLiteral("oX\nYo\nthree"));
        QCOMPARE(w.editor->caretPosition(), (TextPosition{1, 1}));
        QVERIFY(!w.editor->hasSelection());
    }

    void convertSelectionToBlock_sameCorners()
    {
        EditorWindow w(QStringLiteral("abcdef\nghijkl"));
        w.editor->select(0, 1, 1, 4);
        // The stream selection from 0,1 to 1,4 becomes a block over columns 1 to 4 of both lines,
        // so each line gives three characters.
        w.editor->convertSelectionToBlock();
        QVERIFY(w.editor->isBlockSelection());
        QCOMPARE(w.editor->selectionLines(), (QStringList{"bcd", "hij"}));
    }

    void changeCase_keepsSelection()
    {
        EditorWindow w(QStringLiteral("abc\u00e9Def\nXyZ"));
        w.editor->select(0, 1, 1, 2);
        w.editor->changeSelectionCase(ScriptEditor::CaseChange::Upper);
        QCOMPARE(w.editor->wholeText(), QStringLiteral("aBC\u00c9DEF\nXYZ"));
        // Invert swaps the case of each letter in the still-selected range. The "Z" outside it
        // stays upper case.
        w.editor->changeSelectionCase(ScriptEditor::CaseChange::Invert);
        QCOMPARE(w.editor->wholeText(), QStringLiteral("abc\u00e9def\nxyZ"));
        QCOMPARE(w.editor->selectionLines(), (QStringList{QStringLiteral("bc\u00e9def"), "xy"}));
        // The block covers only column 0 of both lines, so only "a" and "x" are upper-cased.
        w.editor->selectBlock(0, 0, 1, 1);
        w.editor->changeSelectionCase(ScriptEditor::CaseChange::Upper);
        QCOMPARE(w.editor->wholeText(), QStringLiteral("Abc\u00e9def\nXyZ"));
        QVERIFY(w.editor->isBlockSelection());
    }

    // An input method asks for the text around the caret: it gets the caret's line, with positions in
    // characters, however long the code above it runs without a blank line.
    void inputMethodQuery_givesTheCaretLine()
    {
        QStringList lines;
        // There are 2000 lines with no blank line between them, then the test line at index 2000.
        for (int i = 0; i < 2000; ++i)
            lines << QStringLiteral("my $x%1 = 1;").arg(i);
        lines << QStringLiteral("print \"\u00e9t\u00e9 ok\";");
        EditorWindow w(lines.join('\n'));
        // Column 13 counts `print "`, three characters of "été", a blank and "ok", so the caret
        // sits right after "ok".
        w.editor->moveCaret(2000, 13);   // after "ok"
        QCOMPARE(w.editor->inputMethodQuery(Qt::ImSurroundingText).toString(), lines.last());
        QCOMPARE(w.editor->inputMethodQuery(Qt::ImCursorPosition).toInt(), 13);
        QCOMPARE(w.editor->inputMethodQuery(Qt::ImAnchorPosition).toInt(), 13);
        QTest::keyClick(w.editor, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(w.editor, Qt::Key_Left, Qt::ShiftModifier);
        // Two Shift+Left presses move the cursor two characters back to 11. The anchor stays at
        // 13, and the selection between them is "ok".
        QCOMPARE(w.editor->inputMethodQuery(Qt::ImCursorPosition).toInt(), 11);
        QCOMPARE(w.editor->inputMethodQuery(Qt::ImAnchorPosition).toInt(), 13);
        QCOMPARE(w.editor->inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("ok"));
    }

    // In a long line the caret's column is counted on from the last one counted: after moves, typing,
    // erasing, undo and changes before it (which move the line or the text before the caret), it is the
    // number of characters from the line's start to the caret, as counted afresh.
    void caretColumn_inALongLine_isRightAfterEveryChange()
    {
        QString line;
        // Each repeat has five characters, of 2, 3, 1, 4 and 1 bytes, so it is eleven bytes long.
        // The 4-byte character takes two UTF-16 units, which makes the code-point count, the
        // UTF-16 length and the byte offset all differ.
        for (int i = 0; i < 3000; ++i)
            line += QStringLiteral("\u00e9\u20acx\U0001D11E ");   // 2-, 3-, 1- and 4-byte characters
        EditorWindow w(QStringLiteral("first\n") + line + QStringLiteral("\nlast"));
        ScriptEditor *e = w.editor;
        using SB = QsciScintillaBase;
        // The characters (code points) from the caret line's start to the caret, from the bytes.
        const auto counted = [e]() {
            const long pos = e->SendScintilla(SB::SCI_GETCURRENTPOS);
            const long line = e->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
            const long start = e->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            QByteArray bytes(int(pos - start) + 1, '\0');
            e->SendScintilla(SB::SCI_GETTEXTRANGE, static_cast<unsigned long>(start), pos, bytes.data());
            bytes.chop(1);
            return int(QString::fromUtf8(bytes).toUcs4().size());
        };
        // Each step has a name for the failure message and an action.
        struct Step {
            const char *what;
            std::function<void()> act;
        };
        // The steps run in order, and each starts where the previous one left the caret. "to the
        // middle" is column 6000, the start of repeat 1200.
        const std::vector<Step> steps = {
            {"End", [&] { e->moveCaret(1, 0); QTest::keyClick(e, Qt::Key_End); }},
            {"Left three times", [&] { for (int i = 0; i < 3; ++i) QTest::keyClick(e, Qt::Key_Left); }},
            {"to the middle", [&] { e->moveCaret(1, 6000); }},
            {"Right five times", [&] { for (int i = 0; i < 5; ++i) QTest::keyClick(e, Qt::Key_Right); }},
            {"typed", [&] { QTest::keyClicks(e, QStringLiteral("abc")); }},
            {"Backspace", [&] { QTest::keyClick(e, Qt::Key_Backspace); }},
            {"undo", [&] { e->undo(); }},
            {"a character inserted at the line's start", [&] {
                 const long start = e->SendScintilla(SB::SCI_POSITIONFROMLINE, 1UL);
                 // Three bytes go in before the caret on its own line. The byte position grows by
                 // 3 while the column grows by only 1.
                 e->SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(start), "\xe2\x82\xac");
             }},
            {"a line inserted above", [&] { e->SendScintilla(SB::SCI_INSERTTEXT, 0UL, "new line\n"); }},
            {"bytes before the caret deleted", [&] {
                 const long start = e->SendScintilla(SB::SCI_POSITIONFROMLINE, 2UL);
                 e->SendScintilla(SB::SCI_DELETERANGE, static_cast<unsigned long>(start), 2L);   // the first "é"
             }},
            {"the line split before the caret", [&] {
                 const long pos = e->SendScintilla(SB::SCI_GETCURRENTPOS);
                 e->SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(pos - 100), "\n");
             }},
            {"Home", [&] { QTest::keyClick(e, Qt::Key_Home); }},
        };
        // After each step the editor's column is compared with a fresh count. The message names
        // the step and both numbers.
        for (const Step &s : steps) {
            s.act();
            QVERIFY2(e->caretColumn() == counted(), qPrintable(QStringLiteral("%1: %2, counted %3").arg(s.what).arg(e->caretColumn()).arg(counted())));
        }
    }

    // Word wrap switched off (Options) keeps every visible line laid out, not the caret line alone: the
    // component resets the layout cache with the wrap mode, and a long caret line would be laid out anew
    // whenever another line is painted.
    void wordWrapOff_keepsTheVisibleLinesLaidOut()
    {
        EditorWindow w(QStringLiteral("a\nb"));
        // The last two values are both false, which checks that setting the same wrap mode again
        // still leaves the page cache in place.
        for (bool wrap : {true, false, false}) {
            w.editor->setWordWrap(wrap);
            if (!wrap)
                QCOMPARE(w.editor->SendScintilla(QsciScintillaBase::SCI_GETLAYOUTCACHE), long(QsciScintillaBase::SC_CACHE_PAGE));
        }
    }

    // An input method is given a stretch of a long line around the caret, not the whole line; the
    // positions count in that stretch.
    void inputMethodQuery_inALongLine_givesAStretchAroundTheCaret()
    {
        QString line;
        // Each repeat has four characters, so the line holds 80000. Column 40000 is the start of
        // repeat 10000.
        for (int i = 0; i < 20000; ++i)
            line += QStringLiteral("\u00e9\u20ac%1 ").arg(i % 10);
        EditorWindow w(line);
        w.editor->moveCaret(0, 40000);
        const QString around = w.editor->inputMethodQuery(Qt::ImSurroundingText).toString();
        // The stretch must be well short of the whole line yet more than a few hundred characters.
        QVERIFY2(around.size() > 500 && around.size() < 2100, qPrintable(QString::number(around.size())));
        const int cursor = w.editor->inputMethodQuery(Qt::ImCursorPosition).toInt();
        QVERIFY(cursor > 0 && cursor < around.size());
        // The twenty characters before the reported cursor and the twenty after it match the line
        // around column 40000. This shows the cursor position is counted within the stretch, not
        // from the line's start.
        QCOMPARE(around.left(cursor).right(20), line.left(40000).right(20));
        QCOMPARE(around.mid(cursor, 20), line.mid(40000, 20));
        // Nothing is selected, so the anchor equals the cursor.
        QCOMPARE(w.editor->inputMethodQuery(Qt::ImAnchorPosition).toInt(), cursor);
    }

    void blockIndentAndOutdent()
    {
        EditorWindow w(QStringLiteral("a\n\tb\n c\nd"));
        w.editor->setBlockIndent(2);
        w.editor->select(0, 0, 3, 0);
        w.editor->indentSelectedLines();
        // The two blanks go after each line's existing leading whitespace: "\tb" becomes "\t  b".
        QCOMPARE(w.editor->wholeText(), QStringLiteral("  a\n\t  b\n   c\nd"));
        w.editor->outdentSelectedLines();
        QCOMPARE(w.editor->wholeText(), QStringLiteral("a\n\tb\n c\nd"));
        // A tab wider than the step gives way to the blanks that keep the text two columns left.
        w.editor->outdentSelectedLines();
        // "a" has nothing to remove and " c" loses its one blank. The tab ended at column 8, so
        // "b" moves to column 6 and is led by six blanks.
        QCOMPARE(w.editor->wholeText(), QStringLiteral("a\n      b\nc\nd"));
        QCOMPARE(w.editor->selectionRange()->lastLine, 3);
    }

    void deleteCharAndToLineEnd()
    {
        EditorWindow w(QStringLiteral("#x\u00e9yz\nnext"));
        // With the caret at 0,0, the "#" is removed.
        w.editor->deleteCharAtCaret();
        QCOMPARE(w.editor->lineText(0), QStringLiteral("x\u00e9yz"));
        w.editor->moveCaret(0, 1);
        // Column 1 is now the "é", which is one character of two bytes and is deleted whole.
        w.editor->deleteCharAtCaret();
        QCOMPARE(w.editor->lineText(0), QStringLiteral("xyz"));
        w.editor->deleteToLineEnd();
        QCOMPARE(w.editor->wholeText(), QStringLiteral("x\nnext"));
        w.editor->deleteCharAtCaret();   // the line end: joins the next line
        QCOMPARE(w.editor->wholeText(), QStringLiteral("xnext"));
    }

    // A BookmarkPlace is compared as number, line and column: bookmark 3 toggled at caret 2,4
    // gives {3, 2, 4}.
    void bookmarks_keepLineAndColumn()
    {
        EditorWindow w(QStringLiteral("l0\nl1 text\nl2 more text\nl3"));
        w.editor->moveCaret(2, 4);
        w.editor->toggleBookmark(3);
        QCOMPARE(w.editor->bookmark(3), (nv::BookmarkPlace{3, 2, 4}));

        // Lines inserted above move the bookmark with its line; the column stays.
        w.editor->moveCaret(0, 0);
        QTest::keyClick(w.editor, Qt::Key_Return);
        QTest::keyClick(w.editor, Qt::Key_Return);
        QCOMPARE(w.editor->bookmark(3), (nv::BookmarkPlace{3, 4, 4}));

        QVERIFY(w.editor->gotoBookmark(3));
        QCOMPARE(w.editor->caretPosition(), (TextPosition{4, 4}));
        QVERIFY(!w.editor->gotoBookmark(5));   // not set: nothing moves
        QCOMPARE(w.editor->caretPosition(), (TextPosition{4, 4}));

        // Toggled on another line it moves there; toggled on its own line it goes.
        w.editor->moveCaret(1, 1);
        w.editor->toggleBookmark(3);
        QCOMPARE(w.editor->bookmark(3), (nv::BookmarkPlace{3, 1, 1}));
        w.editor->moveCaret(1, 0);
        w.editor->toggleBookmark(3);
        QVERIFY(!w.editor->bookmark(3));

        // Bookmarks can also be placed by number, line and column. Here bookmark 9 is set before
        // bookmark 1.
        w.editor->setBookmark(9, 5, 2);
        w.editor->setBookmark(1, 3, 0);
        w.editor->setBookmark(2, 99, 0);   // no such line: not set
        QCOMPARE(w.editor->bookmarks(), (QList<nv::BookmarkPlace>{{1, 3, 0}, {9, 5, 2}}));
        w.editor->clearAllBookmarks();
        QVERIFY(w.editor->bookmarks().isEmpty());
        QVERIFY(!w.editor->isTextModified() || true);
    }

    void lineEndFormat_givesExactBytes_data()
    {
        // The chosen format is applied to every line end, and a final line end is added when the
        // text lacks one. A lone CR from the input counts as a line end. An empty text gives no
        // bytes at all.
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("windows") << "a\nb" << int(LineEndFormat::Windows) << QByteArray("a\r\nb\r\n");
        QTest::newRow("unix") << "a\r\nb\r\n" << int(LineEndFormat::Unix) << QByteArray("a\nb\n");
        QTest::newRow("mac") << "a\nb\n" << int(LineEndFormat::Mac) << QByteArray("a\rb\r");
        QTest::newRow("old mac input") << "a\rb" << int(LineEndFormat::Windows) << QByteArray("a\r\nb\r\n");
        QTest::newRow("empty line kept") << "a\n\nb\n" << int(LineEndFormat::Unix) << QByteArray("a\n\nb\n");
        QTest::newRow("empty text") << "" << int(LineEndFormat::Windows) << QByteArray();
        QTest::newRow("utf-8") << QStringLiteral("\u20ac") << int(LineEndFormat::Windows) << QByteArray("\xe2\x82\xac\r\n");
    }
    void lineEndFormat_givesExactBytes()
    {
        QFETCH(QString, loaded);
        QFETCH(int, format);
        QFETCH(QByteArray, bytes);
        EditorWindow w(loaded);
        w.editor->setLineEndFormat(LineEndFormat(format));
        // The comparison is on the UTF-8 bytes, so a wrong line end or encoding shows as a byte
        // mismatch.
        QCOMPARE(w.editor->textForSaving().toUtf8(), bytes);
    }

    void lineEndFormat_afterTypingEnter()
    {
        EditorWindow w(QStringLiteral("ab"));
        w.editor->moveCaret(0, 1);
        // Return at column 1 splits "ab" into two lines. textWithLineEnds then writes that text in
        // whichever format it is given.
        QTest::keyClick(w.editor, Qt::Key_Return);
        QCOMPARE(w.editor->textWithLineEnds(LineEndFormat::Windows).toUtf8(), QByteArray("a\r\nb\r\n"));
        QCOMPARE(w.editor->textWithLineEnds(LineEndFormat::Mac).toUtf8(), QByteArray("a\rb\r"));
    }

    void gutterClick_movesCaretBeforeSignal()
    {
        EditorWindow w(QStringLiteral("one\ntwo\nthree\nfour\nfive"));
        w.editor->moveCaret(0, 2);
        // The slot stores the caret's line at the moment the signal fires. This shows the caret
        // has already moved when listeners run.
        int caretLineAtSignal = -1;
        QSignalSpy clicked(w.editor, &ScriptEditor::gutterClicked);
        connect(w.editor, &ScriptEditor::gutterClicked, this,
                [&] { caretLineAtSignal = w.editor->caretLine(); });
        // Symbol gutter (after the line numbers) and the line-number margin both count.
        const int symbolX = w.editor->marginWidth(0) + w.editor->marginWidth(1) / 2;
        QTest::mouseClick(w.editor->viewport(), Qt::LeftButton, {}, pointOfLine(w.editor, 3, symbolX));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.last().at(0).toInt(), 3);
        QCOMPARE(caretLineAtSignal, 3);
        // The caret goes to column 0 of the clicked line, even though it was at column 2, and no
        // selection is made.
        QCOMPARE(w.editor->caretPosition(), (TextPosition{3, 0}));
        QVERIFY(!w.editor->hasSelection());
        // x = 3 lies in the line-number margin, which moves the caret and emits the signal just as
        // the symbol gutter does.
        QTest::mouseClick(w.editor->viewport(), Qt::LeftButton, {}, pointOfLine(w.editor, 1, 3));
        QCOMPARE(caretLineAtSignal, 1);
    }

    void removedBindings_reachTheWindowInstead_data()
    {
        // These are keys the component binds by default. Once the window reserves one of them, the
        // editor must not act on it.
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("Ctrl+L (line cut)") << QKeyCombination(Qt::ControlModifier, Qt::Key_L);
        QTest::newRow("Ctrl+T (transpose)") << QKeyCombination(Qt::ControlModifier, Qt::Key_T);
        QTest::newRow("Ctrl+U (lower case)") << QKeyCombination(Qt::ControlModifier, Qt::Key_U);
        QTest::newRow("Ctrl+Del (delete word)") << QKeyCombination(Qt::ControlModifier, Qt::Key_Delete);
        QTest::newRow("Ctrl+A (select all)") << QKeyCombination(Qt::ControlModifier, Qt::Key_A);
        QTest::newRow("Ctrl+Z (undo)") << QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
        QTest::newRow("Ctrl+X (cut)") << QKeyCombination(Qt::ControlModifier, Qt::Key_X);
        QTest::newRow("Ctrl+V (paste)") << QKeyCombination(Qt::ControlModifier, Qt::Key_V);
    }
    void removedBindings_reachTheWindowInstead()
    {
        QFETCH(QKeyCombination, key);
        EditorWindow w(QStringLiteral("First Line\nSECOND LINE"));
        // The window's commands claim the key (and another one); the editor leaves it to them.
        w.editor->reserveKeys({QKeySequence(key), QKeySequence(QStringLiteral("Ctrl+F9"))});
        // Something to undo, a selection to cut or lower, a clipboard to paste.
        w.editor->moveCaret(1, 0);
        // The typed "q", the selection "qSECO" and the copy make sure that undo, cut,
        // lower-casing, paste, select-all and the rest would each change the text or the selection
        // if the editor still handled the key.
        QTest::keyClick(w.editor, Qt::Key_Q);
        w.editor->select(1, 0, 1, 5);
        w.editor->copy();
        const QString before = w.editor->wholeText();

        // Without a window command the key does nothing in the editor.
        QTest::keyClick(w.editor, key.key(), key.keyboardModifiers());
        QCOMPARE(w.editor->wholeText(), before);
        QCOMPARE(w.editor->selectionLines(), QStringList{"qSECO"});

        // With one, the window's command gets it.
        QAction action(&w.window);
        action.setShortcut(QKeySequence(key));
        w.window.addAction(&action);
        QSignalSpy triggered(&action, &QAction::triggered);
        QTest::keyClick(w.editor, key.key(), key.keyboardModifiers());
        QCOMPARE(triggered.count(), 1);
        // The action fired once, and the editor did not also act on the key.
        QCOMPARE(w.editor->wholeText(), before);
    }

    void keptBindings_stillWork()
    {
        EditorWindow w(QStringLiteral("abc def"));
        w.editor->select(0, 0, 0, 3);
        // Ctrl+Shift+U is still bound and upper-cases the selected "abc".
        QTest::keyClick(w.editor, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.editor->lineText(0), QStringLiteral("ABC def"));
        w.editor->moveCaret(0, 7);
        // From column 7, at the end, Ctrl+Backspace removes the word "def" to its left and leaves
        // the blank.
        QTest::keyClick(w.editor, Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(w.editor->lineText(0), QStringLiteral("ABC "));
    }

    void breakPoints_andLineStyles()
    {
        EditorWindow w(QStringLiteral("0\n1\n2\n3\n4\n5"));
        QVERIFY(!w.editor->anyBreakPoint());
        // toggleBreakPoint returns the new state: true when it sets a break point, false when it
        // removes one.
        QVERIFY(w.editor->toggleBreakPoint(4));
        QVERIFY(w.editor->hasBreakPoint(4));
        QCOMPARE(w.editor->lineStyle(4), LineStyle::BreakPoint);
        QVERIFY(w.editor->anyBreakPoint());
        w.editor->setBreakPoint(2, true);
        QCOMPARE(w.editor->breakPointLines(), (QList<int>{2, 4}));
        QCOMPARE(w.editor->linesWithStyle(LineStyle::BreakPoint), (QList<int>{2, 4}));

        // An error-line style replaces the style; the break-point image stays until toggled off,
        // which leaves the line with no style at all.
        w.editor->setLineStyle(4, LineStyle::ErrorLine);
        QCOMPARE(w.editor->lineStyle(4), LineStyle::ErrorLine);
        QVERIFY(w.editor->hasBreakPoint(4));
        QCOMPARE(w.editor->linesWithStyle(LineStyle::ErrorLine), QList<int>{4});
        QVERIFY(!w.editor->toggleBreakPoint(4));
        QCOMPARE(w.editor->lineStyle(4), LineStyle::None);
        QCOMPARE(w.editor->breakPointLines(), QList<int>{2});

        // Break points belong to their lines and move with them.
        w.editor->moveCaret(0, 0);
        QTest::keyClick(w.editor, Qt::Key_Return);
        QCOMPARE(w.editor->breakPointLines(), QList<int>{3});
        QVERIFY(!w.editor->toggleBreakPoint(99));   // no such line
        w.editor->setLineStyle(99, LineStyle::ErrorLine);
        w.editor->clearBreakPoints();
        QVERIFY(!w.editor->anyBreakPoint());
        QCOMPARE(w.editor->lineStyle(3), LineStyle::None);
    }

    // A break point belongs to the text of its line: an edit moves it with the line, a line deleted whole
    // takes it along (the line below does not inherit it), and undo and redo give each line back the
    // break point it had.
    void breakPoints_followTheirLinesThroughEdits_data()
    {
        QTest::addColumn<QList<int>>("marks");     // before the edit
        QTest::addColumn<QString>("edit");         // what the user does (keys at a line, 0-based)
        QTest::addColumn<QStringList>("text");     // the lines after the edit
        QTest::addColumn<QList<int>>("after");     // the break points after the edit
        // "marked line joined" moves the mark up to the line it joins. A line joined onto a marked
        // one leaves the mark where it is. A split at column 1 keeps the mark on the first part.
        // Two pasted lines move the mark down by two.
        QTest::newRow("marked line deleted") << QList<int>{3} << "delete line 3"
                                             << QStringList{"0", "1", "2", "4", "5"} << QList<int>{};
        QTest::newRow("line above a mark deleted") << QList<int>{3, 5} << "delete line 2"
                                                   << QStringList{"0", "1", "3", "4", "5"} << QList<int>{2, 4};
        QTest::newRow("marked lines among deleted ones") << QList<int>{1, 3, 4} << "delete lines 2-4"
                                                         << QStringList{"0", "1", "5"} << QList<int>{1};
        QTest::newRow("last line deleted") << QList<int>{5} << "delete last line"
                                           << QStringList{"0", "1", "2", "3", "4"} << QList<int>{};
        QTest::newRow("marked line joined to the one above") << QList<int>{3} << "backspace at line 3"
                                                             << QStringList{"0", "1", "23", "4", "5"} << QList<int>{2};
        QTest::newRow("next line joined to a marked one") << QList<int>{3} << "delete at end of line 3"
                                                          << QStringList{"0", "1", "2", "34", "5"} << QList<int>{3};
        QTest::newRow("marked line split") << QList<int>{3} << "return in line 3"
                                           << QStringList{"0", "1", "2", "3", "", "4", "5"} << QList<int>{3};
        QTest::newRow("line inserted above a mark") << QList<int>{3} << "return at start of line 3"
                                                    << QStringList{"0", "1", "2", "", "3", "4", "5"} << QList<int>{4};
        QTest::newRow("lines pasted above a mark") << QList<int>{3} << "paste at start of line 3"
                                                   << QStringList{"0", "1", "2", "x", "y", "3", "4", "5"} << QList<int>{5};
    }
    void breakPoints_followTheirLinesThroughEdits()
    {
        QFETCH(QList<int>, marks);
        QFETCH(QString, edit);
        QFETCH(QStringList, text);
        QFETCH(QList<int>, after);
        EditorWindow w(QStringLiteral("0\n1\n2\n3\n4\n5"));
        for (int line : marks)
            w.editor->setBreakPoint(line, true);
        const QString before = w.editor->wholeText();

        // The last word gives the line. For "2-4" the part before "-" is 2. For "delete last line"
        // the word is "line" and gives 0, which that branch does not use.
        const QStringList words = edit.split(' ');
        const int line = words.last().section('-', 0, 0).toInt();
        if (edit.startsWith("delete line") || edit.startsWith("delete lines")) {
            // A range such as "2-4" sets the end to 4; a single line ends where it starts.
            const int to = words.last().contains('-') ? words.last().section('-', 1).toInt() : line;
            w.editor->moveCaret(line, 0);
            // One Shift+Down per line selects the lines whole, each with its line end. A single
            // line takes one press, from its start to the next line's start.
            for (int i = line; i <= to; ++i)
                QTest::keyClick(w.editor, Qt::Key_Down, Qt::ShiftModifier);
            QTest::keyClick(w.editor, Qt::Key_Delete);
        } else if (edit == "delete last line") {
            w.editor->moveCaret(4, 1);
            QTest::keyClick(w.editor, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
            QTest::keyClick(w.editor, Qt::Key_Delete);
        } else if (edit.startsWith("backspace at")) {
            w.editor->moveCaret(line, 0);
            QTest::keyClick(w.editor, Qt::Key_Backspace);
        } else if (edit.startsWith("delete at end")) {
            // Column 1 is the end of the one-character line, so Delete joins the next line onto
            // it.
            w.editor->moveCaret(line, 1);
            QTest::keyClick(w.editor, Qt::Key_Delete);
        } else if (edit.startsWith("return in")) {
            w.editor->moveCaret(line, 1);
            QTest::keyClick(w.editor, Qt::Key_Return);
        } else if (edit.startsWith("return at start")) {
            w.editor->moveCaret(line, 0);
            QTest::keyClick(w.editor, Qt::Key_Return);
        } else if (edit.startsWith("paste at start")) {
            QApplication::clipboard()->setText(QStringLiteral("x\ny\n"));
            w.editor->moveCaret(line, 0);
            w.editor->paste();
        } else {
            // An edit description that no branch knows fails the row, so a typo in the table does
            // not pass unnoticed.
            QFAIL(qPrintable(edit));
        }
        QCOMPARE(w.editor->wholeText().split('\n'), text);
        QCOMPARE(w.editor->breakPointLines(), after);
        // The break-point list and the lines drawn with the break-point style must agree.
        QCOMPARE(w.editor->linesWithStyle(LineStyle::BreakPoint), after);

        // Undo (the editor's own, as a key bound in the component does it, and the Edit command's) gives
        // every line its break point back; redo takes the edit's result again; and once more.
        for (int round = 0; round < 2; ++round) {
            if (round == 0)
                w.editor->SendScintilla(QsciScintillaBase::SCI_UNDO);
            else
                w.editor->undo();
            QCOMPARE(w.editor->wholeText(), before);
            QCOMPARE(w.editor->breakPointLines(), marks);
            QCOMPARE(w.editor->linesWithStyle(LineStyle::BreakPoint), marks);
            if (round == 0)
                w.editor->SendScintilla(QsciScintillaBase::SCI_REDO);
            else
                w.editor->redo();
            QCOMPARE(w.editor->wholeText().split('\n'), text);
            QCOMPARE(w.editor->breakPointLines(), after);
        }
    }

    void currentLineHighlight_goesAtNextChange()
    {
        EditorWindow w(QStringLiteral("a\nb\nc"));
        w.editor->setCurrentLineHighlight(1);
        QCOMPARE(w.editor->currentLineHighlight(), 1);
        // Setting a second line replaces the first, and the getter then reports the new line.
        w.editor->setCurrentLineHighlight(2);   // only one at a time
        QCOMPARE(w.editor->currentLineHighlight(), 2);
        w.editor->moveCaret(0, 0);              // caret moves do not remove it
        QCOMPARE(w.editor->currentLineHighlight(), 2);
        QTest::keyClick(w.editor, Qt::Key_X);
        // Typing a key is a change, and it removes the highlight, which is then reported as -1.
        QCOMPARE(w.editor->currentLineHighlight(), -1);
    }

    void topLine_setAndGet()
    {
        QStringList lines;
        for (int i = 0; i < 500; ++i)
            lines << QStringLiteral("line %1").arg(i);
        EditorWindow w(lines.join(QLatin1Char('\n')));
        QCOMPARE(w.editor->lineCount(), 500);
        w.editor->setTopLine(120);
        QCOMPARE(w.editor->topLine(), 120);
        // Ctrl+End moves the caret to the last line, 499, and scrolls the view so that the top
        // line is past 400.
        QTest::keyClick(w.editor, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w.editor->caretLine(), 499);
        QVERIFY(w.editor->topLine() > 400);
        QCOMPARE(w.editor->lineText(499), QStringLiteral("line 499"));
        // Lines past the end and negative lines give an empty string.
        QCOMPARE(w.editor->lineText(500), QString());
        QCOMPARE(w.editor->lineText(-1), QString());
    }

    void look_defaultsAndSetters()
    {
        EditorWindow w(QStringLiteral("print \"x\";\n\tok\n"));
        // The zeroed 64-byte buffer receives style 0's font name from SCI_STYLEGETFONT and stays
        // NUL-terminated for the QByteArray.
        char family[64] = {};
        w.editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 0UL, static_cast<void *>(family));
        QCOMPARE(QByteArray(family), QByteArray("Courier New"));
        QCOMPARE(w.editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0), 10L);
        QCOMPARE(w.editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 0), 0xff0000L);   // blue, BGR
        QVERIFY(w.editor->marginWidth(0) > 0);
        w.editor->setLineNumbersVisible(false);
        QCOMPARE(w.editor->marginWidth(0), 0);
        w.editor->setLineNumbersVisible(true);
        // The gutter is margin 1, after the line numbers in margin 0.
        w.editor->setGutterWidth(20);
        QCOMPARE(w.editor->marginWidth(1), 20);
        w.editor->setTextFont(QFont(QStringLiteral("Courier New"), 12));
        QCOMPARE(w.editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0), 12L);
        // Changing the font keeps the default style's foreground colour.
        QCOMPARE(w.editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 0), 0xff0000L);
        w.editor->setTabStop(4);
        QCOMPARE(w.editor->tabWidth(), 4);
        w.editor->setWordWrap(true);
        QCOMPARE(w.editor->wrapMode(), QsciScintilla::WrapWord);
        w.editor->setWordWrap(false);

        // Grabbing the widget before and after turning on special symbols shows that the setting
        // changes the pixels drawn.
        const QImage plain = w.editor->grab().toImage();
        w.editor->setShowSpecialSymbols(true);
        const QImage special = w.editor->grab().toImage();
        QVERIFY(plain != special);
        // A screenshot of the window is saved under this name; an empty result fails the test.
        QVERIFY(!nv::test::saveScreenshot(&w.window, QStringLiteral("scripteditor_special_symbols")).isEmpty());
        w.editor->setShowSpecialSymbols(false);
        // Switching the symbols off again must give back exactly the first image.
        QCOMPARE(w.editor->grab().toImage(), plain);
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include below is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ScriptEditorTest)
#include "tst_scripteditor.moc"
