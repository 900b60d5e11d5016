// The side panel's two "Paste at Cursor" buttons (table of characters, code library) clicked with the
// pointer through the X server under a window manager, as a user does: the click activates the side
// panel and takes the keyboard focus from the script editor, and the button still inserts its text at
// the caret of the editor that had the focus. Enabling follows the editor: off while the script window
// shows another page or the editor's own window moves the focus to another of its controls.
#include <QtTest>
#include "support/WaitBounds.h"
#include "support/X11Frames.h"

#include "editing/FileFixture.h"
#include "sidepanel/CharTable.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"

#include <QClipboard>
#include <QProcess>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

using filetest::Ide;

namespace {

constexpr int Bound = nv::test::DisplayBound;

struct Program : Ide {
    Program()
    {
        // A code library of one category with one snippet, there before the panel reads it.
        const QString lib = exe + "/Code Library";
        QDir().mkpath(lib + "/Cat");
        QFile snippet(lib + "/Cat/Greeting.txt");
        if (!snippet.open(QIODevice::WriteOnly) || snippet.write("print 1;\r\n") != 10)
            qWarning("the snippet was not written");
        snippet.close();
        nv::test::mainWindow()->settings().TipsOff = true;
        nv::test::createSidePanel();
        nv::test::mainWindow()->show();
        nv::test::sidePanel()->show();
        if (!QTest::qWaitForWindowExposed(nv::test::mainWindow(), nv::test::DisplayBound)
            || !QTest::qWaitForWindowExposed(nv::test::sidePanel(), nv::test::DisplayBound))
            qWarning("the main window or the side panel did not appear");
    }
    nv::Command* panelItem(const QString& name) { return nv::test::sidePanel()->Commands->command(name); }
};

// The toolbar button that shows a side-panel command.
QWidget* buttonOf(nv::Command* command)
{
    for (QToolBar* bar : nv::test::sidePanel()->findChildren<QToolBar*>())
        for (QAction* action : command->views())
            if (QWidget* w = bar->widgetForAction(action); w && w->isVisible())
                return w;
    return nullptr;
}

// A click with the pointer through the X server at a point of a widget, where the X server has it: the
// window manager sees it and activates the window under it, as for a user's click.
bool clickAt(QWidget* w, QPoint local)
{
    return nv::test::x11Click(w, local);
}
bool clickMiddle(QWidget* w)
{
    return clickAt(w, w->rect().center());
}

bool activeWithFocus(QWidget* window, QWidget* focus)
{
    return QTest::qWaitFor([=] { return QApplication::activeWindow() == window && QApplication::focusWidget() == focus; },
                           Bound);
}

// The user clicks into the editor below its text: the caret goes to the last line, the window is the
// active one and the editor has the keys.
bool clickIntoEditor(TMF_Cod* w)
{
    nv::ScriptEditor* editor = w->editor();
    const int last = editor->lineCount() - 1;
    nv::EditorMoveCaret(*editor, 0, 0);
    return clickAt(editor, QPoint(editor->width() / 2, editor->height() - 10))
           && QTest::qWaitFor([=] { return editor->caretLine() == last; }, Bound) && activeWithFocus(w, editor);
}

} // namespace

class PasteAtCursorTest : public QObject {
    Q_OBJECT
private slots:
    void clickedButton_insertsAtTheCaretOfTheEditorThatHadTheFocus_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("between");   // the row or snippet clicked between the editor and the button
        QTest::addColumn<QString>("inserted");
        QTest::newRow("table of characters, a row clicked between") << int(TMF_Sub::CharactersPage) << true << "A";
        QTest::newRow("table of characters, from the editor to the button") << int(TMF_Sub::CharactersPage) << false
                                                                             << "A";
        QTest::newRow("code library, the snippet clicked between") << int(TMF_Sub::CodeLibraryPage) << true
                                                                    << "print 1;\n";
        QTest::newRow("code library, from the editor to the button") << int(TMF_Sub::CodeLibraryPage) << false
                                                                      << "print 1;\n";
    }
    void clickedButton_insertsAtTheCaretOfTheEditorThatHadTheFocus()
    {
        QFETCH(int, page);
        QFETCH(bool, between);
        QFETCH(QString, inserted);
        Program p;
        TMF_Sub* panel = nv::test::sidePanel();
        panel->SelectPanelPage(page);
        const bool characters = page == TMF_Sub::CharactersPage;
        QTableWidget* grid = nv::characterTable(panel)->grid();
        QTreeWidget* tree = nv::codeLibraryPage(panel)->tree();
        QTreeWidgetItem* snippet = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == "Greeting")
                snippet = *it;
        QVERIFY(snippet);
        const auto choose = [&] {
            if (characters) {
                grid->scrollToItem(grid->item(33, 1));   // "A"
                return clickAt(grid->viewport(), grid->visualItemRect(grid->item(33, 1)).center());
            }
            tree->scrollToItem(snippet);
            return clickAt(tree->viewport(), tree->visualItemRect(snippet).center());
        };
        if (!between) {
            // The row or snippet is chosen earlier, then the user goes back into the script.
            QVERIFY(choose());
            QTRY_VERIFY_WITH_TIMEOUT(characters ? grid->currentRow() == 33 : tree->currentItem() == snippet, Bound);
        }

        TMF_Cod* w = filetest::newScript(p, "first\nlast\n");
        QVERIFY(w);
        nv::ScriptEditor* editor = w->editor();
        QVERIFY(clickIntoEditor(w));
        nv::EditorMoveCaret(*editor, 0, 1);   // the start of "last"
        nv::Command* paste = p.panelItem(characters ? "TBXItem40" : "TBXItem34");
        if (between) {
            QVERIFY(choose());
            QTRY_VERIFY_WITH_TIMEOUT(characters ? grid->currentRow() == 33 : tree->currentItem() == snippet, Bound);
            // The click took the activation and the keys to the side panel.
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(panel), Bound);
        }
        QVERIFY(paste->isEnabled());
        QWidget* button = buttonOf(paste);
        QVERIFY(button);
        QVERIFY(clickMiddle(button));
        QTRY_COMPARE_WITH_TIMEOUT(editor->text(), "first\n" + inserted + "last\n", Bound);
        QVERIFY(p.prompts().messages().isEmpty());
        // A second click inserts once more, at the caret the first left.
        QVERIFY(paste->isEnabled());
        QVERIFY(clickMiddle(button));
        QTRY_COMPARE_WITH_TIMEOUT(editor->text(), "first\n" + inserted + inserted + "last\n", Bound);
    }

    // The main window's editing buttons likewise: a click on its Copy button activates the main window
    // and copies the selection of the editor that had the focus.
    void mainToolbarCopy_copiesTheSelectionOfTheEditorThatHadTheFocus()
    {
        Program p;
        TMF_Cod* w = filetest::newScript(p, "first\nlast\n");
        QVERIFY(w);
        QVERIFY(clickIntoEditor(w));
        w->editor()->setSelection(0, 0, 0, 5);   // "first"
        nv::Command* copy = p.command("TBXItem8");
        QTRY_VERIFY_WITH_TIMEOUT(copy->isEnabled(), Bound);
        QApplication::clipboard()->setText("before");
        QWidget* button = nullptr;
        for (QToolBar* bar : nv::test::mainWindow()->findChildren<QToolBar*>())
            for (QAction* action : copy->views())
                if (QWidget* b = bar->widgetForAction(action); b && b->isVisible())
                    button = b;
        QVERIFY(button);
        QVERIFY(clickMiddle(button));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(), QString("first"), Bound);
    }

    // Within the script window the buttons follow the editor: another page, or the focus moved to
    // another control of that window, switches them off; back in the editor they are on again.
    void enabling_followsTheEditorInItsOwnWindow()
    {
        Program p;
        TMF_Cod* w = filetest::newScript(p, "first\n");
        QVERIFY(w);
        nv::ScriptEditor* editor = w->editor();
        QVERIFY(clickIntoEditor(w));
        nv::Command* paste = p.panelItem("TBXItem40");
        QVERIFY(paste->isEnabled());

        // The Std. Input page: nothing to paste into.
        w->pages()->setCurrentIndex(TMF_Cod::PageStdInput);
        QTRY_VERIFY_WITH_TIMEOUT(!paste->isEnabled(), Bound);
        w->pages()->setCurrentIndex(TMF_Cod::PageScript);
        QVERIFY(clickIntoEditor(w));
        QTRY_VERIFY_WITH_TIMEOUT(paste->isEnabled(), Bound);

        // The page tabs take the focus inside the script window: the editor was left.
        QTabBar* tabs = w->pages()->findChild<QTabBar*>();
        QVERIFY(tabs);
        tabs->setFocusPolicy(Qt::StrongFocus);
        tabs->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(!paste->isEnabled(), Bound);
    }
};

QTEST_MAIN(PasteAtCursorTest)
#include "tst_pasteatcursor_wm.moc"
