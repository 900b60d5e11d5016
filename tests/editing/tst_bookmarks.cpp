// Bookmarks 1..9 of the active script through the real keys (Ctrl+Shift+k toggles, Ctrl+k goes to),
// the Edit menu and the editor popup, on script windows made by File > New: the menu's check marks and
// enabled go-to items follow the active script's bookmarks.
#include "FileFixture.h"

#include "editing/Bookmarks.h"

namespace {

using filetest::Ide;

const QString Text = QStringLiteral("line one\nline two\nline three\nline four\n");

// Qt's key codes for the digits 0 to 9 follow one another, so k = 3 gives Qt::Key_3; the tests use
// only 1 to 9.
Qt::Key digitKey(int k)
{
    return Qt::Key(Qt::Key_0 + k);
}

// Ctrl+Shift with the digit toggles bookmark k at the caret, the way a user presses it in the
// editor.
void toggleByKey(nv::ScriptEditor* e, int k)
{
    QTest::keyClick(e, digitKey(k), Qt::ControlModifier | Qt::ShiftModifier);
}

// Ctrl with the digit goes to bookmark k; when that bookmark is not set, the caret and the text
// stay as they were.
void gotoByKey(nv::ScriptEditor* e, int k)
{
    QTest::keyClick(e, digitKey(k), Qt::ControlModifier);
}

} // namespace

class BookmarksTest : public QObject {
    Q_OBJECT
private slots:
    void toggleOnAnotherLine_movesTheBookmark_andToggleOnItsLine_removesIt()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, Text);
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        // Command names end in 1 for the toggle item, which is checked while the bookmark is set,
        // and in 2 for the go-to item, which is enabled while it is set; with no bookmark at all,
        // both are off and so is Clear all.
        QVERIFY(!ide.command("Bookmark31")->isChecked());
        QVERIFY(!ide.command("Bookmark32")->isEnabled());
        QVERIFY(!ide.command("ClearAllBookmark1")->isEnabled());

        e->moveCaret(0, 2);
        toggleByKey(e, 3);
        QCOMPARE(e->bookmark(3), std::optional<nv::BookmarkPlace>({3, 0, 2}));
        QVERIFY(ide.command("Bookmark31")->isChecked());
        QVERIFY(ide.command("Bookmark32")->isEnabled());
        QVERIFY(ide.command("ClearAllBookmark1")->isEnabled());

        // Another line: the bookmark moves there and stays checked.
        QTest::keyClick(e, Qt::Key_Down);
        QTest::keyClick(e, Qt::Key_Down);
        // Toggling a bookmark that is already set, from another line, moves it instead of removing
        // it.
        toggleByKey(e, 3);
        QCOMPARE(e->bookmark(3)->line, 2);
        QVERIFY(ide.command("Bookmark31")->isChecked());

        // Its own line: removed, and Clear all goes with the last bookmark.
        toggleByKey(e, 3);
        QVERIFY(!e->bookmark(3));
        QVERIFY(!ide.command("Bookmark31")->isChecked());
        QVERIFY(!ide.command("Bookmark32")->isEnabled());
        QVERIFY(!ide.command("ClearAllBookmark1")->isEnabled());
        // No toggle in this test may show a prompt.
        QVERIFY(ide.prompts().shown().isEmpty());
    }

    void removingOneOfTwo_keepsClearAllEnabled()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, Text);
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        toggleByKey(e, 7);
        e->moveCaret(3, 0);
        toggleByKey(e, 2);
        toggleByKey(e, 2);
        QVERIFY(!ide.command("Bookmark21")->isChecked());
        QVERIFY(ide.command("Bookmark71")->isChecked());
        QVERIFY(ide.command("ClearAllBookmark1")->isEnabled());
    }

    void gotoByKey_jumpsToLineAndColumn_data()
    {
        QTest::addColumn<int>("k");
        // Rows for the first, a middle and the last bookmark number.
        for (int k : {1, 5, 9})
            QTest::newRow(qPrintable(QStringLiteral("bookmark %1").arg(k))) << k;
    }
    void gotoByKey_jumpsToLineAndColumn()
    {
        QFETCH(int, k);
        Ide ide;
        TMF_Cod* w = newScript(ide, Text);
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->moveCaret(2, 5);
        toggleByKey(e, k);
        e->moveCaret(0, 0);
        gotoByKey(e, k);
        QCOMPARE(e->caretPosition(), (nv::TextPosition{2, 5}));
        // The menu's Goto item does the same.
        e->moveCaret(3, 1);
        // "Bookmark" + k + "2" is the menu's go-to item, for example Bookmark52 when k = 5;
        // QVERIFY requires the click to succeed.
        QVERIFY(ide.click(QStringLiteral("Bookmark%1").arg(k) + "2"));
        QCOMPARE(e->caretPosition(), (nv::TextPosition{2, 5}));
    }

    void gotoAnUnsetBookmark_doesNothing()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, Text);
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->moveCaret(1, 3);
        gotoByKey(e, 1);
        // The text, the caret, the prompts and the modified flag are all checked, so an unset
        // bookmark is seen to change nothing.
        QCOMPARE(e->wholeText(), Text);
        QCOMPARE(e->caretLine(), 1);
        QCOMPARE(e->caretColumn(), 3);
        // The command is called directly, not through a key, and bookmark 4 is not set either.
        nv::GotoBookmarkCommand(*nv::test::mainWindow(), 4);
        QCOMPARE(e->caretPosition(), (nv::TextPosition{1, 3}));
        QVERIFY(ide.prompts().shown().isEmpty());
        QVERIFY(!w->ScriptModified);
    }

    void popupItems_forwardToTheMainMenu()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, Text);
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->moveCaret(1, 4);
        // w->item names the popup's items, which share the main menu's names; clicking one runs
        // the main command, so the main item's check mark follows.
        QVERIFY(w->item("Bookmark61")->click());
        QCOMPARE(e->bookmark(6), std::optional<nv::BookmarkPlace>({6, 1, 4}));
        QVERIFY(ide.command("Bookmark61")->isChecked());
        e->moveCaret(0, 0);
        QVERIFY(w->item("Bookmark62")->click());
        QCOMPARE(e->caretPosition(), (nv::TextPosition{1, 4}));
    }

    void clearAll_removesEveryBookmark_andDisablesTheItems()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, Text);
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        for (int k = 1; k <= 9; k += 2) {
            e->moveCaret(k % 4, 0);
            toggleByKey(e, k);
        }
        QCOMPARE(e->bookmarks().size(), 5);
        // Only the odd bookmarks were set, so the loop below also checks that the even ones stay
        // unchecked and disabled.
        QVERIFY(ide.click("ClearAllBookmark1"));
        QVERIFY(e->bookmarks().isEmpty());
        QVERIFY(!ide.command("ClearAllBookmark1")->isEnabled());
        for (int k = 1; k <= 9; ++k) {
            QVERIFY(!ide.command(QStringLiteral("Bookmark%1").arg(k) + "1")->isChecked());
            QVERIFY(!ide.command(QStringLiteral("Bookmark%1").arg(k) + "2")->isEnabled());
        }
    }

    void clearAllWithoutBookmarks_stillDisablesTheItems()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, Text);
        QVERIFY(w);
        // The items are switched on by hand while no bookmark is set, so only the clear command
        // itself can turn them off again.
        for (const char* name : {"ClearAllBookmark1", "Bookmark12", "Bookmark52"})
            ide.command(name)->setEnabled(true);
        ide.command("Bookmark41")->setChecked(true);
        // Both arguments are the main window; even with no bookmarks the command resets the items.
        nv::ClearAllBookmarksCommand(*nv::test::mainWindow(), *nv::test::mainWindow());
        QVERIFY(!ide.command("ClearAllBookmark1")->isEnabled());
        QVERIFY(!ide.command("Bookmark12")->isEnabled());
        QVERIFY(!ide.command("Bookmark52")->isEnabled());
        QVERIFY(!ide.command("Bookmark41")->isChecked());
    }

    void bookmarksBelongToTheActiveScript()
    {
        Ide ide;
        TMF_Cod* first = newScript(ide, Text);
        QVERIFY(first);
        // Bookmark 1 is set in the first script before the second one opens.
        toggleByKey(first->editor(), 1);
        TMF_Cod* second = newScript(ide, Text);
        QVERIFY(second);
        // The new script takes slot 1 and becomes active, so the menu now shows its empty set and
        // Bookmark11 is unchecked.
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 1);
        QVERIFY(!ide.command("Bookmark11")->isChecked());
        toggleByKey(second->editor(), 2);
        // Bookmark 2 lands only in the second script, and the second script never gets the first
        // script's bookmark 1.
        QVERIFY(!first->editor()->bookmark(2));
        QVERIFY(second->editor()->bookmark(2));
        QVERIFY(!second->editor()->bookmark(1));
    }

    void noActiveScript_showsTheBookmarksError_data()
    {
        QTest::addColumn<int>("kind");   // 0 toggle, 1 go to, 2 clear all
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("error");
        // Only the ends of each range are checked: toggle gives 1158 for k = 1 and 1166 for k = 9,
        // go to gives 1167 and 1175, and clear all gives 1176.
        QTest::newRow("toggle 1") << 0 << 1 << 1158;
        QTest::newRow("toggle 9") << 0 << 9 << 1166;
        QTest::newRow("go to 1") << 1 << 1 << 1167;
        QTest::newRow("go to 9") << 1 << 9 << 1175;
        QTest::newRow("clear all") << 2 << 0 << 1176;
    }
    void noActiveScript_showsTheBookmarksError()
    {
        QFETCH(int, kind);
        QFETCH(int, k);
        QFETCH(int, error);
        // No script is opened, so each command finds no active script.
        Ide ide;
        if (kind == 0)
            nv::ToggleBookmarkCommand(*nv::test::mainWindow(), *nv::test::mainWindow(), k);
        else if (kind == 1)
            nv::GotoBookmarkCommand(*nv::test::mainWindow(), k);
        else
            nv::ClearAllBookmarksCommand(*nv::test::mainWindow(), *nv::test::mainWindow());
        // The error appears as a single message whose text wraps the number in a fixed pattern of
        // a line break and spaces.
        QCOMPARE(ide.prompts().messageTexts(), QStringList{QStringLiteral("\r\n   Error: %1     ").arg(error)});
    }
};

QTEST_MAIN(BookmarksTest)
#include "tst_bookmarks.moc"
