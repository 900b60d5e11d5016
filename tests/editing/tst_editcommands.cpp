// Undo, Redo, Cut, Copy and Paste of the active script through the real menus and keys, the editor
// popup's state as it opens, the keyboard-only actions (Ctrl+Y, Ctrl+Shift+G) and the blank-line column
// switch (Ctrl+Shift+F8), on script windows made by File > New.
#include "FileFixture.h"

#include "editing/EditCommands.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>

namespace {

using filetest::Ide;

// File > New, the text loaded, the window active and its editor focused (the editing commands come
// with the editor's focus).
bool enabled(Ide& ide, const char* name)
{
    nv::Command* c = ide.command(QString::fromLatin1(name));
    return c && c->isEnabled();
}

// Shift+Right n times from the caret: a selection made as a user makes it.
void selectRight(nv::ScriptEditor* e, int n)
{
    for (int i = 0; i < n; ++i)
        QTest::keyClick(e, Qt::Key_Right, Qt::ShiftModifier);
}

} // namespace

class EditCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void noActiveScript_showsTheCommandsError_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("error");
        QTest::newRow("Undo") << 0 << 1123;
        QTest::newRow("Redo") << 1 << 1124;
        QTest::newRow("Cut") << 2 << 1152;
        QTest::newRow("Copy") << 3 << 1153;
        QTest::newRow("Paste") << 4 << 1154;
    }
    void noActiveScript_showsTheCommandsError()
    {
        QFETCH(int, command);
        QFETCH(int, error);
        Ide ide;
        const std::function<void(nv::ScriptSlotTable&, nv::CommandEnabling&)> commands[] = {nv::UndoCommand, nv::RedoCommand, nv::CutCommand, nv::CopyCommand,
                                                  nv::PasteCommand};
        commands[command](*nv::test::mainWindow(), *nv::test::mainWindow());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{QStringLiteral("\r\n   Error: %1     ").arg(error)});
    }

    void cutCopy_followTheSelection_andActOnTheClipboard()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "print 1;\nprint 2;\n");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        QVERIFY(!enabled(ide, "Cut1"));
        QVERIFY(!enabled(ide, "Copy1"));
        QVERIFY(!enabled(ide, "TBXItem7"));
        selectRight(e, 5);
        QVERIFY(enabled(ide, "Cut1"));
        QVERIFY(enabled(ide, "TBXItem8"));
        // Edit > Copy by its key.
        QTest::keyClick(e, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("print"));
        QCOMPARE(e->lineText(0), QString("print 1;"));
        // The popup's Cut by its key.
        QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(e->lineText(0), QString(" 1;"));
        QVERIFY(!enabled(ide, "Cut1"));   // nothing is selected any more
        QVERIFY(enabled(ide, "Paste1"));
        // Paste at the end of line 2.
        e->moveCaret(1, 8);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->lineText(1), QString("print 2;print"));
        QVERIFY(w->ScriptModified);
    }

    void cutAndCopyWithoutSelection_leaveTheClipboard()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "abc\n");
        QVERIFY(w);
        QGuiApplication::clipboard()->setText("keep");
        nv::CutCommand(*nv::test::mainWindow(), *nv::test::mainWindow());
        nv::CopyCommand(*nv::test::mainWindow(), *nv::test::mainWindow());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("keep"));
        QCOMPARE(w->editor()->wholeText(), QString("abc\n"));
        QVERIFY(ide.prompts().messageTexts().isEmpty());
    }

    void pasteWithAnImageOnTheClipboard_doesNothing()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "abc\n");
        QVERIFY(w);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(image);
        nv::PasteCommand(*nv::test::mainWindow(), *nv::test::mainWindow());
        QCOMPARE(w->editor()->wholeText(), QString("abc\n"));
        QVERIFY(!enabled(ide, "Paste1"));
    }

    void undoRedo_byKeys_followTheHistory()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "x\n");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        QVERIFY(!enabled(ide, "Undo1"));
        QVERIFY(!enabled(ide, "Redo1"));
        QTest::keyClicks(e, "ab");
        QCOMPARE(e->lineText(0), QString("abx"));
        QVERIFY(enabled(ide, "Undo1"));
        QVERIFY(enabled(ide, "TBXItem5"));
        // Ctrl+Z (Edit > Undo) until nothing is left to undo.
        while (enabled(ide, "Undo1"))
            QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e->lineText(0), QString("x"));
        QVERIFY(enabled(ide, "Redo1"));
        QVERIFY(enabled(ide, "TBXItem6"));
        // Ctrl+Y works as Redo from the script window.
        QTest::keyClick(e, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(e->lineText(0) != QString("x"));
        QVERIFY(enabled(ide, "Undo1"));
    }

    void undoWithEmptyHistory_stillRefreshesTheItems()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "x\n");
        QVERIFY(w);
        ide.command("TBXItem5")->setEnabled(true);
        ide.command("Undo1")->setEnabled(true);
        ide.command("TBXItem6")->setEnabled(true);
        QVERIFY(ide.click("Undo1"));
        QCOMPARE(w->editor()->wholeText(), QString("x\n"));
        QVERIFY(!enabled(ide, "TBXItem5"));
        QVERIFY(!enabled(ide, "Undo1"));
        QVERIFY(!enabled(ide, "TBXItem6"));
        QVERIFY(ide.prompts().messageTexts().isEmpty());
    }

    void popup_mirrorsTheMainMenu_andDeleteFollowsItsOwnEditor()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "one two\nthree\n");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        QMenu* popup = w->popupMenu(1);
        QVERIFY(popup);
        const auto item = [w](const char* name) { return w->item(QString::fromLatin1(name)); };

        QVERIFY(enabled(ide, "ToggleComment1"));
        emit popup->aboutToShow();
        QVERIFY(!item("Cut3")->isEnabled());
        QVERIFY(!item("Copy4")->isEnabled());
        QVERIFY(!item("Delete3")->isEnabled());
        QVERIFY(item("SelectAll4")->isEnabled());
        QVERIFY(item("ToggleComment1")->isEnabled());
        QVERIFY(item("NextBracket1")->isEnabled());
        QVERIFY(item("Properties1")->isEnabled());

        selectRight(e, 3);
        emit popup->aboutToShow();
        QVERIFY(item("Cut3")->isEnabled());
        QVERIFY(item("Copy4")->isEnabled());
        QVERIFY(item("Delete3")->isEnabled());

        // The main menu says no (it describes the editor with the focus), the editor still has its
        // selection: Cut follows the main menu, Delete the window's own editor.
        nv::test::mainWindow()->DisableSelectionCommands();
        emit popup->aboutToShow();
        QVERIFY(!item("Cut3")->isEnabled());
        QVERIFY(!item("ColumnSelect1")->isEnabled());
        QVERIFY(!item("ToggleComment1")->isEnabled());
        QVERIFY(item("Delete3")->isEnabled());
        // And the reverse: the main menu offers Cut while this editor has no selection.
        e->moveCaret(1, 0);
        nv::test::mainWindow()->EnableSelectionCommands(true);
        emit popup->aboutToShow();
        QVERIFY(item("Cut3")->isEnabled());
        QVERIFY(!item("Delete3")->isEnabled());
        // Once the popup is closed its Delete key is offered again (it deletes only a selection).
        emit popup->aboutToHide();
        QVERIFY(item("Delete3")->isEnabled());
        QTest::keyClick(e, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(e->wholeText(), QString("one two\nthree\n"));

        // Bookmarks: the popup's toggle items take the main items' checks, its go-to items their state.
        nv::test::mainWindow()->EditorFocusEntered(0);
        QVERIFY(ide.click("Bookmark41"));
        emit popup->aboutToShow();
        QVERIFY(item("Bookmark41")->isChecked());
        QVERIFY(item("Bookmark42")->isEnabled());
        QVERIFY(!item("Bookmark31")->isChecked());
        QVERIFY(item("Bookmark31")->isEnabled());
        QVERIFY(!item("Bookmark32")->isEnabled());
    }

    // The editor's popup menu is made at its first opening (the context click or the Menu key); its
    // keys answer before that, and once made it shows the mirrored states and is reused.
    void popup_madeAtFirstOpening_showsTheStatesAndIsReused()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "one two\nthree\n");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        QVERIFY2(!w->PopupMenus[1], "no menu before it is opened");
        QVERIFY(!w->findChild<QMenu*>(QStringLiteral("TBXPopupMenu1")));

        selectRight(e, 3);
        const auto openByKey = [e] {
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4));
            QApplication::sendEvent(e, &menuKey);
        };
        openByKey();
        QTRY_VERIFY(w->PopupMenus[1] && w->PopupMenus[1]->isVisible());
        QMenu* popup = w->PopupMenus[1];
        const auto action = [popup](const char* name) { return popup->findChild<QAction*>(QString::fromLatin1(name)); };
        QVERIFY(action("Cut3") && action("Cut3")->isEnabled());
        QVERIFY(action("Delete3") && action("Delete3")->isEnabled());
        popup->hide();
        QTRY_VERIFY(!popup->isVisible());

        // Without a selection the same menu opens again, Delete (which follows its own editor) off.
        e->moveCaret(1, 0);
        openByKey();
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(w->PopupMenus[1], popup);
        QCOMPARE(w->findChildren<QMenu*>(QStringLiteral("TBXPopupMenu1")).size(), 1);
        QVERIFY(!action("Delete3")->isEnabled());
        popup->hide();
        // Closed, its Delete key acts again on a selection.
        QTRY_VERIFY(w->item(QStringLiteral("Delete3"))->isEnabled());
        selectRight(e, 2);
        QTest::keyClick(e, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(e->lineText(1), QString("ree"));
    }

    void popupDelete_deletesTheSelection()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "abcdef\n");
        QVERIFY(w);
        selectRight(w->editor(), 2);
        QTest::keyClick(w->editor(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(w->editor()->lineText(0), QString("cdef"));
        QVERIFY(QGuiApplication::clipboard()->text() != QString("ab"));
    }

    void ctrlShiftG_doesNothing()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "abc\n");
        QVERIFY(w);
        QTest::keyClick(w->editor(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->editor()->wholeText(), QString("abc\n"));
        QVERIFY(ide.prompts().shown().isEmpty());
        QVERIFY(!w->ScriptModified);
    }

    void blankLineColumn_keptOnlyWithTheSwitchAndAutoIndent_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("autoIndent");
        QTest::addColumn<int>("column");
        QTest::newRow("switch on, auto indent") << true << true << 8;
        QTest::newRow("switch off") << false << true << -1;
        QTest::newRow("auto indent unchecked") << true << false << -1;
    }
    void blankLineColumn_keptOnlyWithTheSwitchAndAutoIndent()
    {
        QFETCH(bool, switchOn);
        QFETCH(bool, autoIndent);
        QFETCH(int, column);
        Ide ide;
        TMF_Cod* w = newScript(ide, "sub x {\n        \n}\n");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        ide.command("AutoIndent1")->setChecked(autoIndent);
        e->setAutoIndent(autoIndent);
        QVERIFY(!nv::test::mainWindow()->blankLineIndent());
        if (switchOn)
            QTest::keyClick(e, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(nv::test::mainWindow()->blankLineIndent(), switchOn);
        e->moveCaret(1, 8);
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(e->caretLine(), 2);
        if (column >= 0)
            QCOMPARE(e->caretColumn(), column);
        else
            QVERIFY(!nv::test::mainWindow()->blankLineIndentPending());
        // A second Ctrl+Shift+F8 turns it off again.
        QTest::keyClick(e, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(nv::test::mainWindow()->blankLineIndent(), !switchOn);
    }
};

QTEST_MAIN(EditCommandsTest)
#include "tst_editcommands.moc"
