// A line too long for the view to lay out is shown in part (its start, a note under it); that is the
// view's business alone. Every command on the text gives the bytes it gives with the line whole: each
// row runs once on a script whose long line the view cuts and once on the same script with a line short
// enough to be shown whole, and the saved (or exported) bytes must differ by the longer line alone.
#include "RecoveryFixture.h"
#include "SearchFixture.h"

#include "editing/FileService.h"
#include "editing/Recovery.h"
#include "editor/LongLines.h"
#include "support/WaitBounds.h"

#include <QClipboard>
#include <QInputMethodEvent>

#include <functional>

using searchtest::Answer;
using searchtest::SearchIde;

namespace {

constexpr int ShortRun = 2000;    // a line of about 2 KB: shown whole
constexpr int LongRun = 20000;    // a line of about 20 KB: cut for the view

// The script: its first line holds a run of `run` letters inside a string, with a bracket inside the
// string and the word "needle" after the run, in the unseen part of a cut line.
QByteArray script(int run)
{
    return "my $y = (q{" + QByteArray(run, 'a') + "( needle});\nprint length($y), \"\\n\";\n# tail\n";
}

// The column of "needle" in the first line.
int needleColumn(int run)
{
    return 11 + run + 2;
}

// The bytes the short script's result would be with the line as long as the long one's: every run of
// one character at least about as long as the short run grows by the difference.
QByteArray widened(const QByteArray& bytes)
{
    QByteArray out;
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype j = i;
        while (j < bytes.size() && bytes.at(j) == bytes.at(i))
            ++j;
        out += bytes.mid(i, j - i);
        if (j - i >= ShortRun - 16)
            out += QByteArray(LongRun - ShortRun, bytes.at(i));
        i = j;
    }
    return out;
}

struct Run {
    SearchIde& ide;
    QString path;
    int needle;
    nv::ScriptEditor* editor() const { return SearchIde::editor(0); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const { QTest::keyClick(editor(), key, modifiers); }
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers, int times) const
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(editor(), key, modifiers);
    }
    void type(const QString& text) const { QTest::keyClicks(editor(), text); }
    bool click(const char* item) const { return ide.click(QString::fromLatin1(item)); }
    // A menu item that follows the selection or the clipboard, once it has followed it.
    void clickEnabled(const char* item) const
    {
        QTRY_VERIFY_WITH_TIMEOUT(ide.command(QString::fromLatin1(item))->isEnabled(), nv::test::ProcessBound);
        QVERIFY(click(item));
    }
};

using Operation = std::function<void(Run&)>;

// The operations, as the user does them: real keys into the editor, the menu items, the dialogs.
const QMap<QString, Operation>& operations()
{
    static const QMap<QString, Operation> table = {
        {"recovery copy taken back", [](Run& r) {
             r.key(Qt::Key_End, Qt::ControlModifier);
             r.type("# kept");
             QCOMPARE(nv::writeRecoveryCopies(filetest::editing()), 1);
             recoverytest::endAbruptlyAndStartAgain(r.ide);
             r.ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
             nv::OfferRecoveredScripts(filetest::editing());
             QCOMPARE(r.ide.prompts().messageTexts().size(), 1);   // offered once
             QVERIFY(nv::test::scriptWindow(0) && nv::test::scriptWindow(0)->ScriptModified);
         }},
        {"Select All, a key", [](Run& r) { QVERIFY(r.click("All1")); r.type("x"); }},
        {"Select All, Delete", [](Run& r) { QVERIFY(r.click("All1")); r.key(Qt::Key_Delete); }},
        {"Select All, Backspace", [](Run& r) { QVERIFY(r.click("All1")); r.key(Qt::Key_Backspace); }},
        {"Select All, Cut, Paste twice", [](Run& r) {
             QVERIFY(r.click("All1"));
             QVERIFY(r.click("Cut1"));
             QVERIFY(r.editor()->wholeText().isEmpty());
             QVERIFY(r.click("Paste1"));
             QVERIFY(r.click("Paste1"));
         }},
        {"Select All, Delete, Undo", [](Run& r) {
             QVERIFY(r.click("All1"));
             r.key(Qt::Key_Delete);
             QVERIFY(r.click("Undo1"));
             r.editor()->setTextModified(true);   // saved although it holds what the file holds
         }},
        {"Select All, Delete, Undo, Redo", [](Run& r) {
             QVERIFY(r.click("All1"));
             r.key(Qt::Key_Delete);
             QVERIFY(r.click("Undo1"));
             QVERIFY(r.click("Redo1"));
         }},
        {"selection from the unseen part to the next line, Delete", [](Run& r) {
             r.editor()->select(0, r.needle - 5, 1, 2);
             r.key(Qt::Key_Delete);
         }},
        {"selection from the shown into the unseen part, typed over", [](Run& r) {
             r.editor()->select(0, 13, 0, r.needle + 3);
             r.type("Z");
         }},
        {"Backspace in the unseen part", [](Run& r) {
             r.editor()->moveCaret(0, r.needle - 2);
             r.key(Qt::Key_Backspace);
             r.key(Qt::Key_Backspace);
         }},
        {"Delete in the unseen part", [](Run& r) {
             r.editor()->moveCaret(0, r.needle);
             r.key(Qt::Key_Delete);
             r.key(Qt::Key_Delete);
         }},
        {"Ctrl+Backspace in the unseen part", [](Run& r) {
             r.editor()->moveCaret(0, r.needle + 6);
             r.key(Qt::Key_Backspace, Qt::ControlModifier);
         }},
        {"Ctrl+Delete in the unseen part", [](Run& r) {
             r.editor()->moveCaret(0, r.needle);
             r.key(Qt::Key_Delete, Qt::ControlModifier);
         }},
        {"Shift+Left in the unseen part, Delete", [](Run& r) {
             r.editor()->moveCaret(0, r.needle + 6);
             r.keys(Qt::Key_Left, Qt::ShiftModifier, 8);
             r.key(Qt::Key_Delete);
         }},
        {"Right into the unseen part, a key", [](Run& r) {
             r.editor()->moveCaret(0, r.needle - 3);
             r.keys(Qt::Key_Right, Qt::NoModifier, 4);
             r.type("x");
         }},
        {"End, Left, Backspace", [](Run& r) {
             r.editor()->moveCaret(0, 0);
             r.key(Qt::Key_End);
             r.keys(Qt::Key_Left, Qt::NoModifier, 3);
             r.key(Qt::Key_Backspace);
         }},
        {"Enter in the unseen part", [](Run& r) {
             r.editor()->moveCaret(0, r.needle);
             r.key(Qt::Key_Return);
         }},
        {"overwrite in the unseen part", [](Run& r) {
             nv::ScriptEditor::setOverwrite(true);
             r.editor()->moveCaret(0, r.needle);
             r.type("pin");
             nv::ScriptEditor::setOverwrite(false);
         }},
        {"Paste over a selection in the unseen part", [](Run& r) {
             QGuiApplication::clipboard()->setText("pin");
             r.editor()->moveCaret(0, r.needle);
             r.keys(Qt::Key_Right, Qt::ShiftModifier, 6);
             r.clickEnabled("Paste1");
         }},
        {"input method text over a selection in the unseen part", [](Run& r) {
             r.editor()->moveCaret(0, r.needle);
             r.keys(Qt::Key_Right, Qt::ShiftModifier, 6);
             QInputMethodEvent commit;
             commit.setCommitString("pin");
             QCoreApplication::sendEvent(r.editor(), &commit);
         }},
        {"Replace All", [](Run& r) {
             r.ide.replace({.text = "needle", .replaceWith = "pin", .close = Answer::Close::ReplaceAll});
         }},
        {"Replace All by a pattern", [](Run& r) {
             r.ide.replace({.text = "ne+dle", .replaceWith = "pin", .regExpr = true, .close = Answer::Close::ReplaceAll});
         }},
        {"Find, then a key", [](Run& r) {
             r.ide.find({.text = "needle"});
             QCOMPARE(SearchIde::selected(0), QString("needle"));
             r.type("pin");
         }},
        {"next bracket, then a key", [](Run& r) {
             r.editor()->moveCaret(0, 8);   // the "(" before the string
             QVERIFY(r.click("NextBracket1"));
             QVERIFY(r.ide.prompts().messageTexts().isEmpty());
             r.type("x");   // before the ")" after the string, not the "(" inside it
         }},
        {"Ctrl+J in the unseen part, then a key", [](Run& r) {
             r.editor()->moveCaret(0, r.needle);
             r.type(" for");
             r.key(Qt::Key_J, Qt::ControlModifier);
             r.type("$i");   // where the template's "|" stood
         }},
        {"Ctrl+J in the unseen part, a template chosen from the list", [](Run& r) {
             r.editor()->moveCaret(0, r.needle);
             r.type(" whi");
             r.key(Qt::Key_J, Qt::ControlModifier);   // "whi" names no template: the list of those it starts
             QTRY_VERIFY_WITH_TIMEOUT(r.editor()->isListActive(), nv::test::ProcessBound);
             r.key(Qt::Key_Return);
             r.type("$i");
         }},
        {"bookmark in the unseen part, then a key", [](Run& r) {
             r.editor()->moveCaret(0, r.needle);
             QVERIFY(r.click("Bookmark11"));
             r.editor()->moveCaret(2, 0);
             QVERIFY(r.click("Bookmark12"));
             r.type("x");
         }},
        {"Block Indent, Toggle Comment, Upper Case", [](Run& r) {
             QVERIFY(r.click("All1"));
             QVERIFY(r.click("BlockIndent1"));
             QVERIFY(r.click("ToggleComment1"));
             r.editor()->moveCaret(0, 20);
             r.key(Qt::Key_End, Qt::ShiftModifier);
             r.keys(Qt::Key_Right, Qt::ShiftModifier, 5);
             r.clickEnabled("UpperCase1");
         }},
        {"Block Indent, Block Outdent", [](Run& r) {
             QVERIFY(r.click("All1"));
             QVERIFY(r.click("BlockIndent1"));
             QVERIFY(r.click("BlockOutdent1"));
         }},
    };
    return table;
}

// Runs one operation on the script with a run of `run` letters; the bytes saved (or exported).
QByteArray bytesAfter(const QString& operation, int run, bool exported)
{
    SearchIde ide;
    const QString path = ide.write("cut.pl", script(run));
    ide.open(path);
    if (!nv::test::scriptWindow(0) || !SearchIde::editor(0))
        return "?not opened";
    // Active, its editor focused as after a click into it (the editing commands come with that focus).
    TMF_Cod* window = nv::test::scriptWindow(0);
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return "?not shown";
    SearchIde::editor(0)->setFocus(Qt::MouseFocusReason);
    SearchIde::editor(0)->grab();   // painted, as the user sees it: the long line cut
    Run r{ide, path, needleColumn(run)};
    if (const Operation op = operations().value(operation))
        op(r);
    if (QTest::currentTestFailed())
        return "?failed";
    SearchIde::editor(0)->grab();
    if (exported) {
        const QString out = ide.files + "/page";
        ide.prompts().pushSaveFile(out);
        if (!ide.click("HTMLDocument1"))
            return "?not exported";
        return SearchIde::bytesOf(out + ".html");
    }
    if (!nv::SaveSlot(filetest::editing(), *nv::test::mainWindow()->slotAt(0)))
        return "?not saved";
    return SearchIde::bytesOf(path);
}

} // namespace

class CutLinesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        nv::installRecovery([]() -> nv::EditingSubsystem* { return nv::test::mainWindow() ? &filetest::editing() : nullptr; });
    }

    void operation_givesTheBytesOfTheLineShownWhole_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("exported");
        for (auto it = operations().cbegin(); it != operations().cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key() << false;
        QTest::newRow("export to HTML") << QString() << true;
        QTest::newRow("Replace All, export to HTML") << QString("Replace All") << true;
    }
    void operation_givesTheBytesOfTheLineShownWhole()
    {
        QFETCH(QString, operation);
        QFETCH(bool, exported);
        const QByteArray whole = bytesAfter(operation, ShortRun, exported);
        const QByteArray cut = bytesAfter(operation, LongRun, exported);
        QVERIFY2(!whole.startsWith('?'), whole.constData());
        QVERIFY2(!cut.startsWith('?'), cut.constData());
        QCOMPARE(cut.size(), widened(whole).size());
        QVERIFY(cut == widened(whole));
    }
};

QTEST_MAIN(CutLinesTest)
#include "tst_cutlines.moc"
