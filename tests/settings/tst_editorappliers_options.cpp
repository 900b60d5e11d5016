// The options applier: the fixed base sets, the member each of Op1 .. Op18 adds, what each member
// does to the QScintilla editor, and the behaviours the applier builds itself (double click selects
// the line, no dragging, smart tab, ungrouped undo, the caret limited at the line end).
#include <QtTest>

#include "editor/ScriptEditor.h"
#include "settings/EditorAppliers.h"
#include "editor/PerlLexer.h"
#include "support/Screenshot.h"
#include "support/TestEnv.h"

#include <QVBoxLayout>

using namespace nv;
using SB = QsciScintillaBase;

namespace {

// Window holds one ScriptEditor in a shown top-level widget. Tests can then send real key and
// mouse events, and the applier can find its targets by searching the window. The editor is a Qt
// child of window, so it is deleted with the Window and the raw pointer needs no delete.
struct Window {
    QWidget window;
    ScriptEditor* editor;
    explicit Window(const QString& text)
    {
        auto* layout = new QVBoxLayout(&window);
        editor = new ScriptEditor(&window);
        editor->setObjectName(QStringLiteral("DCMemo1"));
        preparePerlEditor(editor);
        layout->addWidget(editor);
        window.resize(640, 360);
        editor->loadText(text);
        // Showing, activating and focusing are needed so that QTest key clicks reach the editor
        // and child widgets such as the line separators can report isVisible.
        window.show();
        window.activateWindow();
        editor->setFocus();
    }
    EditorTargets targets() { return findEditorTargets(&window); }
    // Turns a line and column into a viewport pixel. The document position is the line start plus
    // the column, and Scintilla gives the top-left of that character. The point is moved 3 pixels
    // right and half a line height down, so a click lands inside the character cell rather than on
    // its edge.
    QPoint pointIn(int line, int column)
    {
        // The column is added to a Scintilla position, which counts bytes, so it matches
        // characters only for the ASCII texts used here.
        const long pos = editor->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + column;
        const int x = int(editor->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, pos));
        const int y = int(editor->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, pos));
        const int h = int(editor->SendScintilla(SB::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
        return QPoint(x + 3, y + h / 2);
    }
};

// Every call sets the same Ed1 .. Ed5 values and turns on only the listed Op numbers, so a test's
// settings differ from the all-off case by those flags alone. For example, withFlags({2, 3}) has
// only Op2 and Op3 on.
IdeSettings withFlags(std::initializer_list<int> on)
{
    IdeSettings s;
    s.Ed1 = 2, s.Ed2 = 8, s.Ed3 = 32, s.Ed4 = 80, s.Ed5 = 4;
    for (int op : on) s.setOp(op, true);
    return s;
}

// These members are present whatever the flags are. allFlagsOff compares against them in this
// order, while oneFlag sorts both sides first.
const QStringList kBaseEditor = {"moDrawGutter", "moThumbTracking", "moOverwriteCaret", "moLeftIndent",
                                 "moLineNumbersOnGutter", "moLimitLineNumbers"};
const QStringList kBaseStrings = {"soForceCutCopy", "soFindTextAtCursor", "soOverwriteBlocks"};

} // namespace

class EditorOptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt runs init before each test function and each data row, so every run starts with freshly
    // installed fakes.
    void init() { test::installFakes(); }
    void table_coversEveryMemberOnce();
    void allFlagsOff_exactlyTheBase();
    void oneFlag_addsItsMember_data();
    void oneFlag_addsItsMember();
    void setsAreReplaced_notMerged();
    void limitEol_keepsCaretAtLineEnd_data();
    void limitEol_keepsCaretAtLineEnd();
    void groupUndo_data();
    void groupUndo();
    void doubleClickLine_selectsTheLine_data();
    void doubleClickLine_selectsTheLine();
    void disableDrag_pressInSelectionDropsIt_data();
    void disableDrag_pressInSelectionDropsIt();
    void smartTab_goesUnderNextWordAbove_data();
    void smartTab_goesUnderNextWordAbove();
    void lineSeparators_screenshot();
};

void EditorOptionsTest::table_coversEveryMemberOnce()
{
    QSet<QString> names;
    for (const EditorOptionInfo& info : editorOptionTable()) {
        // Comparing addresses proves that looking an option up returns the very table entry and
        // not a copy. The name set's size then equals the count only if no name repeats.
        QCOMPARE(&editorOptionInfo(info.option), &info);
        names.insert(QString::fromLatin1(info.name));
    }
    QCOMPARE(names.size(), kEditorOptionCount);
    // Each flag's member belongs to the set the flag edits; Op8 is the one separator option.
    for (const EditorFlagInfo& f : editorFlagTable()) {
        // Op17 has no member and points at the Count sentinel; its effect is checked through
        // wordWrap instead.
        if (f.op == 17) {
            QCOMPARE(f.option, EditorOption::Count);
            continue;
        }
        const OptionSet set = editorOptionInfo(f.option).set;
        // A flag's member lies in the Separator set exactly when the flag is Op8.
        QCOMPARE(set == OptionSet::Separator, f.op == 8);
    }
}

void EditorOptionsTest::allFlagsOff_exactlyTheBase()
{
    Window w(QStringLiteral("print 1;\n"));
    // Start from every flag on, so that switching them off shows the sets are replaced.
    IdeSettings all = withFlags({});
    all.EditorFlags.fill(true);
    // Applying every flag and then none would leave extra members if the applier merged sets; the
    // equality checks below would then fail.
    applyEditorOptions(w.targets(), all);
    applyEditorOptions(w.targets(), withFlags({}));
    const EditorOptionSets o = editorOptionSets(w.editor);
    QCOMPARE(o.names(OptionSet::Editor), kBaseEditor);
    QCOMPARE(o.names(OptionSet::Strings), kBaseStrings);
    QCOMPARE(o.names(OptionSet::Separator), QStringList());
    QCOMPARE(o.wordWrap, false);
    QCOMPARE(w.editor->wrapMode(), QsciScintilla::WrapNone);
    QCOMPARE(w.editor->marginWidth(0), 0);  // no line numbers
    QCOMPARE(w.editor->marginWidth(1), 32); // the gutter stays
    QCOMPARE(w.editor->edgeMode(), QsciScintilla::EdgeNone);
    QVERIFY(!w.editor->showSpecialSymbols());
    QVERIFY(!qobject_cast<PerlLexer*>(w.editor->lexer())->colorSyntax());
    QVERIFY(!w.editor->autoIndent());
}

void EditorOptionsTest::oneFlag_addsItsMember_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("member");  // "" for Op17
    // Adds one row per flag table entry, tagged with the Op number and caption; the member is
    // empty for the Count sentinel.
    for (const EditorFlagInfo& f : editorFlagTable())
        QTest::addRow("Op%d %s", f.op, f.caption)
            << f.op << (f.option == EditorOption::Count ? QString() : QString::fromLatin1(editorOptionInfo(f.option).name));
}

void EditorOptionsTest::oneFlag_addsItsMember()
{
    QFETCH(int, op);
    QFETCH(QString, member);
    Window w(QStringLiteral("print 1;\nmy $x;\n"));
    applyEditorOptions(w.targets(), withFlags({op}));
    const EditorOptionSets o = editorOptionSets(w.editor);
    // Joining the three sets and sorting makes the check independent of which set holds the member
    // and where it sits.
    QStringList all = o.names(OptionSet::Editor) + o.names(OptionSet::Strings) + o.names(OptionSet::Separator);
    QStringList expected = kBaseEditor + kBaseStrings;
    if (!member.isEmpty()) expected << member;
    all.sort();
    expected.sort();
    QCOMPARE(all, expected);
    QCOMPARE(o.wordWrap, op == 17);

    // What the member switches on the editor (the other flags are off).
    ScriptEditor* e = w.editor;
    auto* lexer = qobject_cast<PerlLexer*>(e->lexer());
    QCOMPARE(e->autoIndent(), op == 1);
    QCOMPARE(e->indentationsUseTabs(), op == 3);
    QCOMPARE(e->backspaceUnindents(), op == 4);
    QCOMPARE(e->marginWidth(0) > 0, op == 5);
    QCOMPARE(e->edgeMode() == QsciScintilla::EdgeLine, op == 7);
    QWidget* separators = e->viewport()->findChild<QWidget*>(QStringLiteral("LineSeparators"));
    QCOMPARE(separators && separators->isVisible(), op == 8);
    // Base caret-beyond-line-end is on, and Op10 is the only flag expected to turn it off.
    QCOMPARE(e->caretBeyondLineEnd(), op != 10);
    const long virtualSpace = e->SendScintilla(SB::SCI_GETVIRTUALSPACEOPTIONS);
    // Only Op11 is expected to clear the rectangular-selection virtual space bit.
    QCOMPARE((virtualSpace & SB::SCVS_RECTANGULARSELECTION) == 0, op == 11);
    QCOMPARE(lexer->colorSyntax(), op == 14);
    QCOMPARE(e->wrapMode() == QsciScintilla::WrapWord, op == 17);
    QCOMPARE(e->showSpecialSymbols(), op == 18);
}

void EditorOptionsTest::setsAreReplaced_notMerged()
{
    Window w(QStringLiteral("x\n"));
    // The second apply, with only Op1 on, must drop line numbers, colour syntax and wrap left by
    // the first.
    applyEditorOptions(w.targets(), withFlags({5, 14, 17}));
    QVERIFY(editorOptionSets(w.editor).has(EditorOption::LineNumbers));
    applyEditorOptions(w.targets(), withFlags({1}));
    const EditorOptionSets o = editorOptionSets(w.editor);
    QVERIFY(!o.has(EditorOption::LineNumbers));
    QVERIFY(!o.has(EditorOption::ColorSyntax));
    QVERIFY(o.has(EditorOption::AutoIndent));
    QCOMPARE(w.editor->wrapMode(), QsciScintilla::WrapNone);
}

void EditorOptionsTest::limitEol_keepsCaretAtLineEnd_data()
{
    QTest::addColumn<bool>("op10");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    // With the text "ab\ncd\n" and the caret at (0,2), the end of "ab": under Op10 Right wraps to
    // (1,0); without it the caret goes into virtual space at (0,3).
    QTest::newRow("limit on: Right goes to the next line") << true << 1 << 0;
    QTest::newRow("limit off: Right goes past the end") << false << 0 << 3;
}

void EditorOptionsTest::limitEol_keepsCaretAtLineEnd()
{
    QFETCH(bool, op10);
    QFETCH(int, line);
    QFETCH(int, column);
    Window w(QStringLiteral("ab\ncd\n"));
    applyEditorOptions(w.targets(), op10 ? withFlags({10}) : withFlags({}));
    w.editor->moveCaret(0, 2);
    QTest::keyClick(w.editor, Qt::Key_Right);
    QCOMPARE(w.editor->caretPosition(), (TextPosition{line, column}));
}

void EditorOptionsTest::groupUndo_data()
{
    QTest::addColumn<bool>("op9");
    QTest::addColumn<QString>("afterUndo");
    // keyClicks types three separate characters. With Op9 one undo removes all three, leaving "",
    // while without it only "c" goes, leaving "ab".
    QTest::newRow("grouped: one undo takes the word") << true << "";
    QTest::newRow("not grouped: one undo takes one character") << false << "ab";
}

void EditorOptionsTest::groupUndo()
{
    QFETCH(bool, op9);
    QFETCH(QString, afterUndo);
    // Braces are needed because Window w(QString()) would declare a function rather than an
    // object.
    Window w{QString()};
    applyEditorOptions(w.targets(), op9 ? withFlags({9}) : withFlags({}));
    QTest::keyClicks(w.editor, QStringLiteral("abc"));
    QCOMPARE(w.editor->lineText(0), QStringLiteral("abc"));
    w.editor->undo();
    QCOMPARE(w.editor->lineText(0), afterUndo);
}

void EditorOptionsTest::doubleClickLine_selectsTheLine_data()
{
    QTest::addColumn<bool>("op13");
    QTest::newRow("line") << true;
    QTest::newRow("editor's own double click") << false;
}

void EditorOptionsTest::doubleClickLine_selectsTheLine()
{
    QFETCH(bool, op13);
    Window w(QStringLiteral("print 1;\nmy $value = 1;\nprint 2;\n"));
    applyEditorOptions(w.targets(), op13 ? withFlags({13}) : withFlags({}));
    // Column 5 of the second line falls inside "$value", so the editor's own double click would
    // select a word there, not the line.
    const QPoint at = w.pointIn(1, 5);
    QTest::mouseDClick(w.editor->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The expected pair ends with an empty string, so with Op13 the selection runs through the
    // line break to the start of the next line.
    QCOMPARE(w.editor->selectionLines() == (QStringList{"my $value = 1;", ""}), op13);
}

void EditorOptionsTest::disableDrag_pressInSelectionDropsIt_data()
{
    QTest::addColumn<bool>("op16");
    QTest::newRow("dragging disabled") << true;
    QTest::newRow("dragging allowed") << false;
}

void EditorOptionsTest::disableDrag_pressInSelectionDropsIt()
{
    QFETCH(bool, op16);
    Window w(QStringLiteral("print \"hello world\";\n"));
    applyEditorOptions(w.targets(), op16 ? withFlags({16}) : withFlags({}));
    w.editor->select(0, 7, 0, 18);
    QTest::mousePress(w.editor->viewport(), Qt::LeftButton, Qt::NoModifier, w.pointIn(0, 10));
    // Allowed: the press may start a drag, so the selection stays while the button is down.
    QCOMPARE(w.editor->hasSelection(), !op16);
    QTest::mouseRelease(w.editor->viewport(), Qt::LeftButton, Qt::NoModifier, w.pointIn(0, 10));
    QVERIFY(!w.editor->hasSelection());
    QCOMPARE(w.editor->caretPosition().line, 0);
}

void EditorOptionsTest::smartTab_goesUnderNextWordAbove_data()
{
    QTest::addColumn<bool>("op2");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("line");
    QTest::newRow("smart tab: under $name") << true << 3 << "   ";
    QTest::newRow("plain tab: a tab character") << false << 1 << "\t";
}

void EditorOptionsTest::smartTab_goesUnderNextWordAbove()
{
    QFETCH(bool, op2);
    QFETCH(int, column);
    QFETCH(QString, line);
    Window w(QStringLiteral("my $name = 1;\n\n"));
    applyEditorOptions(w.targets(), op2 ? withFlags({2, 3}) : withFlags({3}));
    w.editor->moveCaret(1, 0);
    QTest::keyClick(w.editor, Qt::Key_Tab);
    QCOMPARE(w.editor->lineText(1), line);
    QCOMPARE(w.editor->caretPosition(), (TextPosition{1, column}));
    if (op2) {  // the next Tab goes on under "="
        QTest::keyClick(w.editor, Qt::Key_Tab);
        // Column 9 is the start of "=", the next word on the line above after $name.
        QCOMPARE(w.editor->caretPosition(), (TextPosition{1, 9}));
    }
}

void EditorOptionsTest::lineSeparators_screenshot()
{
    Window w(QStringLiteral("#!/usr/bin/perl\nuse strict;\nmy $x = 1;  # one\nprint \"x: $x\\n\";\n"));
    // Line numbers, the edge line, separators, colour syntax and special symbols are on together,
    // so one image shows how the separators sit among them.
    applyEditorOptions(w.targets(), withFlags({5, 7, 8, 14, 18}));
    // The short wait lets the event loop paint before the grab; an empty returned path means the
    // screenshot was not saved.
    QTest::qWait(20);
    QVERIFY(!test::saveScreenshot(&w.window, QStringLiteral("editor_options_separators")).isEmpty());
}

QTEST_MAIN(EditorOptionsTest)
#include "tst_editorappliers_options.moc"
