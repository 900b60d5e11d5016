// Next Bracket (Ctrl+E) and Previous Bracket (Ctrl+U) on script windows made by File > New, as a table
// of texts, carets and outcomes: where the caret goes, which line is marked in "Marked Block", which
// message is shown when the caret stays. Brackets inside strings and comments do not count.
#include "FileFixture.h"

#include "editing/BracketMatch.h"
#include "editor/ScriptEditorBrackets.h"
#include "support/Screenshot.h"

namespace {

using filetest::Ide;

// The long texts explain where the caret must be; in the table they go with a caret that is not on
// a curly brace, such as on plain text, on a '(' without a partner or at the end of a line.
const QString LongNext = QStringLiteral("Cannot find the closed brace '}'. The current position\r\n"
                                        "of the cursor must be set before the opening brace '{'.");
// The short texts go with a caret on a curly brace that finds no partner, including a brace inside
// a comment or a string.
const QString ShortNext = QStringLiteral("Cannot find the closed brace '}'.");
const QString LongPrevious = QStringLiteral("Cannot find the opening brace '{'. The current position\r\n"
                                            "of the cursor must be set before the closed brace '}'.");
const QString ShortPrevious = QStringLiteral("Cannot find the opening brace '{'.");

} // namespace

class BracketMatchTest : public QObject {
    Q_OBJECT
private slots:
    void jump_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("toLine");
        QTest::addColumn<int>("toColumn");
        // For curly braces the marked line is the line the caret lands on; parentheses and square
        // brackets mark none.
        QTest::addColumn<int>("marked");     // -1: no line marked
        QTest::addColumn<QString>("message");   // "" none

        QTest::newRow("block three lines down") << "sub f {\n  a();\n  b();\n}\n" << 0 << 6 << true << 3 << 0 << 3 << "";
        // The columns are x 0, '{' 2, '{' 3, '}' 5, '}' 7; from the outer '{' the caret skips the
        // inner pair and lands on 7.
        QTest::newRow("two nested pairs on one line") << "x {{a}b} y" << 0 << 2 << true << 0 << 7 << 0 << "";
        QTest::newRow("a } in a string does not end the block")
            << "sub f {\n  print \"}\";\n}\n" << 0 << 6 << true << 2 << 0 << 2 << "";
        QTest::newRow("a } in a comment does not end the block")
            << "if (1) {\n  # }\n  x();\n}\n" << 0 << 7 << true << 3 << 0 << 3 << "";
        // In "f(a, (b)) {" the '(' at column 1 closes at column 8, past the inner "(b)".
        QTest::newRow("parenthesis with partner: no mark") << "f(a, (b)) {" << 0 << 1 << true << 0 << 8 << -1 << "";
        QTest::newRow("square brackets across lines") << "[a,\n [b]\n]" << 0 << 0 << true << 2 << 0 << -1 << "";
        QTest::newRow("parenthesis without partner: long") << "f(a, b\n" << 0 << 1 << true << 0 << 1 << -1 << LongNext;
        // At column 2 the caret is on the '}', not before a '{', so Next leaves it where it is.
        QTest::newRow("next before a }: long") << "{a}" << 0 << 2 << true << 0 << 2 << -1 << LongNext;
        QTest::newRow("next at the end of a line: long") << "{a}\nb" << 0 << 3 << true << 0 << 3 << -1 << LongNext;
        QTest::newRow("next on plain text: long") << "abc" << 0 << 1 << true << 0 << 1 << -1 << LongNext;
        // The '{' after # is inside a comment, so it is not matched even though a '}' follows on
        // the next line.
        QTest::newRow("{ in a comment: short") << "# {\n}\n" << 0 << 2 << true << 0 << 2 << -1 << ShortNext;
        QTest::newRow("{ without partner: short") << "{ a\nb" << 0 << 0 << true << 0 << 0 << -1 << ShortNext;
        QTest::newRow("previous from a block's }") << "if (1) {\n  x();\n}" << 2 << 0 << false << 0 << 7 << 0 << "";
        QTest::newRow("previous across a string's {")
            << "sub f {\n  print \"{\";\n}" << 2 << 0 << false << 0 << 6 << 0 << "";
        // The columns are f 0, '(' 1, a 2, '(' 3, b 4, ')' 5, ')' 6; from the outer ')' at 6 the
        // caret goes to the '(' at 1.
        QTest::newRow("previous from ): no mark") << "f(a(b))" << 0 << 6 << false << 0 << 1 << -1 << "";
        QTest::newRow("previous before a {: long") << "{a}" << 0 << 0 << false << 0 << 0 << -1 << LongPrevious;
        QTest::newRow("} without partner: short") << "a }" << 0 << 2 << false << 0 << 2 << -1 << ShortPrevious;
        // Column 3 is the '}' inside the quotes; because the string's brace does not count, it has
        // no partner even though a '{' sits at column 0.
        QTest::newRow("} in a string: short") << "{ \"}\"" << 0 << 3 << false << 0 << 3 << -1 << ShortPrevious;
    }
    void jump()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, forward);
        QFETCH(int, toLine);
        QFETCH(int, toColumn);
        QFETCH(int, marked);
        QFETCH(QString, message);
        Ide ide;
        TMF_Cod* w = newScript(ide, text);
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->moveCaret(line, column);
        // Ctrl+E is Next Bracket and Ctrl+U is Previous Bracket.
        QTest::keyClick(e, forward ? Qt::Key_E : Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(e->caretPosition(), (nv::TextPosition{toLine, toColumn}));
        QCOMPARE(nv::EditorMarkedLine(*e), marked);
        if (message.isEmpty()) {
            QVERIFY(ide.prompts().shown().isEmpty());
        } else {
            QCOMPARE(ide.prompts().messageTexts(), QStringList{message});
            QCOMPARE(ide.prompts().last().icon, nv::Prompts::Icon::Error);
        }
        // A jump never changes the text or sets the modified flag.
        QCOMPARE(e->wholeText(), text);
        QVERIFY(!w->ScriptModified);
    }

    void markedLine_goesAtTheNextChange_andWearsMarkedBlockColours()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "while (1) {\n  last;\n}\n");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->moveCaret(2, 0);
        QTest::keyClick(e, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(nv::EditorMarkedLine(*e), 0);
        NV_EXPECT_SCREENSHOT(w, "bracket_marked_line");
        // Typing a character is a change, and the change clears the mark.
        QTest::keyClick(e, Qt::Key_X);
        QCOMPARE(nv::EditorMarkedLine(*e), -1);
    }

    void popupItems_clickTheMainItems()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "{\n}\n");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        QVERIFY(w->item("NextBracket1")->click());
        QCOMPARE(e->caretPosition(), (nv::TextPosition{1, 0}));
        QVERIFY(w->item("PreviousBracket1")->click());
        QCOMPARE(e->caretPosition(), (nv::TextPosition{0, 0}));
        // Disabled main items make the popup's clicks do nothing.
        ide.command("NextBracket1")->setEnabled(false);
        w->item("NextBracket1")->click();
        QCOMPARE(e->caretPosition(), (nv::TextPosition{0, 0}));
    }

    void noActiveScript_showsTheError_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("error");
        // Next and Previous each have their own error number when no script is open.
        QTest::newRow("next") << true << 1310;
        QTest::newRow("previous") << false << 1311;
    }
    void noActiveScript_showsTheError()
    {
        QFETCH(bool, forward);
        QFETCH(int, error);
        Ide ide;
        // The commands are called directly, since this Ide opens no script window.
        if (forward)
            nv::NextBracketCommand(*nv::test::mainWindow());
        else
            nv::PreviousBracketCommand(*nv::test::mainWindow());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{QStringLiteral("\r\n   Error: %1     ").arg(error)});
    }
};

QTEST_MAIN(BracketMatchTest)
#include "tst_bracketmatch.moc"
