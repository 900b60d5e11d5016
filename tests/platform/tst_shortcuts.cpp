// The application-wide shortcut dispatcher, driven by real key presses on the main window's table:
// disabled items and items under a disabled submenu ignore their keys, hidden items answer them, the
// active window's table comes before the main window's, nothing fires under a modal dialog, and keys
// that no enabled item takes reach the focused widget.
#include <QtTest>

#include "forms/MainMenus.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "platform/ShortcutDispatcher.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace nv;

namespace {

// Shows the window, asks for activation and waits until it is active. On failure QVERIFY returns
// only from this helper, so the calling test records the failure but goes on running.
void activate(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// The main window with its real menus and toolbar; every handler writes its name to the log. Its
// central area holds a pane that takes the focus without editing text of its own (the keys there are
// the tables' alone) and a line edit (a text field that keeps its own editing keys).
struct MainFixture {
    // Members are destroyed in reverse order, so the log and table go before the window. pane and
    // edit are raw pointers; the layout reparents them into the central widget, and the window
    // deletes them.
    QMainWindow main;
    QWidget* pane = new QWidget;
    QLineEdit* edit = new QLineEdit;
    // Filled in by the constructor from buildMainMenus; null before that.
    CommandTable* table = nullptr;
    // The handler names in the order they ran; tests compare it with an expected list, so a key
    // that fires twice or fires the wrong item shows up.
    QStringList log;

    // The order matters. Menus are built before handlers are bound, handlers before the table is
    // attached, and the window is registered with the dispatcher and activated before focus is
    // set, so that the focus lands in the active window.
    MainFixture()
    {
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        pane->setObjectName("pane");
        pane->setFocusPolicy(Qt::StrongFocus);
        pane->setMinimumSize(40, 20);
        layout->addWidget(pane);
        layout->addWidget(edit);
        main.setCentralWidget(central);
        table = buildMainMenus(&main);
        // Only commands with a handler name are bound. Each lambda captures its own name by value,
        // so each logs its own handler, and it captures this to reach the fixture's log.
        for (Command* c : table->commands()) {
            const QString h = c->handlerName();
            if (!h.isEmpty())
                table->bindItem(c->name(), [this, h](Command*) { log << h; });
        }
        table->attach(&main);
        // The dispatcher is a single shared instance, so every fixture points it at its own main
        // window.
        ShortcutDispatcher::instance().setMainWindow(&main);
        activate(&main);
        edit->setFocus();
    }
    // Takes a comma-separated list: parts are trimmed and empty parts skipped, so "" enables
    // nothing. An unknown name fails the test with that name as the message.
    void enable(const QString& names)
    {
        for (const QString& n : names.split(',', Qt::SkipEmptyParts)) {
            Command* c = table->command(n.trimmed());
            QVERIFY2(c, qPrintable(n));
            c->setEnabled(true);
        }
    }
};

// A window with one control of a given kind, holding "abc def" with the cursor at the start, and a
// table whose commands carry the editing keys and two command keys; each handler logs its name.
struct FieldFixture {
    QWidget window;
    QWidget* field = nullptr;
    // A table of its own rather than the main menus, so only the keys listed below are in play.
    CommandTable table{"MF_Keys"};
    QStringList log;

    // The kind string selects the control. Any kind not matched below, such as "pane", gives a
    // plain focusable widget with no text.
    explicit FieldFixture(const QString& kind)
    {
        auto* layout = new QVBoxLayout(&window);
        if (kind == "line edit") {
            auto* e = new QLineEdit("abc def");
            e->setCursorPosition(0);
            field = e;
        } else if (kind == "spin box") {
            auto* e = new QSpinBox;
            // Its text is then "12", which the spin-box rows expect.
            e->setValue(12);
            field = e;
        } else if (kind == "editable combo box") {
            auto* e = new QComboBox;
            e->setEditable(true);
            e->setEditText("abc def");
            // With the cursor at 0, Delete removes "a" and Ctrl+V inserts before it, giving "bc
            // def" and "Xabc def".
            e->lineEdit()->setCursorPosition(0);
            field = e;
        } else if (kind == "plain text" || kind == "read-only text") {
            // "plain text" makes an editable QPlainTextEdit; "read-only text" makes a QTextEdit.
            // QPlainTextEdit is not a QTextEdit subclass, so the qobject_cast below tells them
            // apart.
            auto* e = kind == "plain text" ? static_cast<QWidget*>(new QPlainTextEdit("abc def"))
                                           : static_cast<QWidget*>(new QTextEdit("abc def"));
            if (auto* t = qobject_cast<QTextEdit*>(e)) {
                // Read-only, but selectable from the keyboard, so Ctrl+A can select its text while
                // Ctrl+V is not its own and falls to the Paste command.
                t->setReadOnly(true);
                t->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
            } else {
                static_cast<QPlainTextEdit*>(e)->moveCursor(QTextCursor::Start);
            }
            field = e;
        } else {
            field = new QWidget;   // a pane that edits no text
            field->setFocusPolicy(Qt::StrongFocus);
        }
        layout->addWidget(field);
        // The keys overlap the fields' own editing keys (Ctrl+A/C/X/V/Z, Home, End, Del), plus F9
        // and Ctrl+S, which no field uses. This lets each row check both who keeps a key and who
        // passes it on.
        table.add({{.name = "ActionList1", .kind = CommandKind::ActionList},
                   {.name = "SelectAll", .parent = "ActionList1", .shortcut = "Ctrl+A", .handler = "SelectAll"},
                   {.name = "Copy", .parent = "ActionList1", .shortcut = "Ctrl+C", .handler = "Copy"},
                   {.name = "Cut", .parent = "ActionList1", .shortcut = "Ctrl+X", .handler = "Cut"},
                   {.name = "Paste", .parent = "ActionList1", .shortcut = "Ctrl+V", .handler = "Paste"},
                   {.name = "Undo", .parent = "ActionList1", .shortcut = "Ctrl+Z", .handler = "Undo"},
                   {.name = "Home", .parent = "ActionList1", .shortcut = "Home", .handler = "Home"},
                   {.name = "End", .parent = "ActionList1", .shortcut = "End", .handler = "End"},
                   {.name = "Delete", .parent = "ActionList1", .shortcut = "Del", .handler = "Delete"},
                   {.name = "Run", .parent = "ActionList1", .shortcut = "F9", .handler = "Run"},
                   {.name = "Save", .parent = "ActionList1", .shortcut = "Ctrl+S", .handler = "Save"}});
        // Binds every command with a handler, so the ActionList parent, which has none, is
        // skipped.
        for (Command* c : table.commands())
            if (!c->handlerName().isEmpty())
                table.bindItem(c->name(), [this, h = c->handlerName()](Command*) { log << h; });
        table.attach(&window);
        activate(&window);
        field->setFocus();
    }
    // The text the field shows and the part of it that is selected.
    QString text() const
    {
        if (auto* e = qobject_cast<QLineEdit*>(field))
            return e->text();
        if (auto* e = qobject_cast<QSpinBox*>(field))
            return e->text();
        if (auto* e = qobject_cast<QComboBox*>(field))
            return e->currentText();
        if (auto* e = qobject_cast<QPlainTextEdit*>(field))
            return e->toPlainText();
        if (auto* e = qobject_cast<QTextEdit*>(field))
            return e->toPlainText();
        return {};
    }
    QString selected() const
    {
        if (auto* e = qobject_cast<QLineEdit*>(field))
            return e->selectedText();
        // A spin box's text and selection live in its inner line edit, reached here through
        // findChild.
        if (auto* e = qobject_cast<QSpinBox*>(field))
            return e->findChild<QLineEdit*>()->selectedText();
        if (auto* e = qobject_cast<QComboBox*>(field))
            return e->lineEdit()->selectedText();
        if (auto* e = qobject_cast<QPlainTextEdit*>(field))
            return e->textCursor().selectedText();
        if (auto* e = qobject_cast<QTextEdit*>(field))
            return e->textCursor().selectedText();
        return {};
    }
};

// A second top-level window with a script editor, beside the main window with its real menus.
struct EditorWindowFixture : MainFixture {
    QWidget script;
    // A child of script, so the script window deletes it.
    ScriptEditor* editor = new ScriptEditor(&script);

    // The main window is shown and exposed first, then the script window is activated and takes
    // the focus. The main menu bar is thus visible but belongs to a window that is not active.
    EditorWindowFixture()
    {
        new QVBoxLayout(&script);
        script.layout()->addWidget(editor);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        editor->loadText("print 1;\n");
        activate(&script);
        editor->setFocus();
    }
};

} // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row is run on a fresh main window with the focus on the pane, so no text field keeps a
    // key. The rows cover disabled items, items under a disabled menu, an item enabled while its
    // menu is not, and keys that need no enabling.
    void mainWindowKeys_data()
    {
        QTest::addColumn<QString>("enabled");   // items switched on before the key
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("handlers");  // what ran

        // Stored as plain ints because the columns are int; they are cast back to Qt::Key and
        // KeyboardModifiers when the key is sent.
        const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier, none = 0;
        QTest::newRow("F9 while Run/Continue is disabled") << "" << int(Qt::Key_F9) << none << QStringList{};
        QTest::newRow("F9 runs the toolbar's Run/Continue")
            << "RunContinue1,TBXSubmenuItem1" << int(Qt::Key_F9) << none << QStringList{"TBXSubmenuItem1Click"};
        QTest::newRow("F9 forwarded to a disabled toolbar item") << "RunContinue1" << int(Qt::Key_F9) << none << QStringList{};
        QTest::newRow("F5 and F12 before any script") << "" << int(Qt::Key_F12) << none << QStringList{};
        QTest::newRow("Ctrl+Tab while the Window menu is disabled") << "" << int(Qt::Key_Tab) << ctrl << QStringList{};
        QTest::newRow("Ctrl+Tab: hidden item under the enabled Window menu")
            << "TBXSubmenuItem4" << int(Qt::Key_Tab) << ctrl << QStringList{"TBXItem32Click"};
        QTest::newRow("Ctrl+Shift+Tab") << "TBXSubmenuItem4" << int(Qt::Key_Tab) << (ctrl | shift) << QStringList{"TBXItem38Click"};
        QTest::newRow("Ctrl+Shift+Tab as Backtab") << "TBXSubmenuItem4" << int(Qt::Key_Backtab) << (ctrl | shift)
                                                   << QStringList{"TBXItem38Click"};
        QTest::newRow("Ctrl+W while the Window menu is disabled") << "TBXItem31" << int(Qt::Key_W) << ctrl << QStringList{};
        QTest::newRow("Ctrl+A under a disabled Select submenu") << "Edit1,All1" << int(Qt::Key_A) << ctrl << QStringList{};
        QTest::newRow("Ctrl+A with its menus enabled") << "Edit1,Select1,All1" << int(Qt::Key_A) << ctrl << QStringList{"All1Click"};
        QTest::newRow("Ctrl+F before any script") << "Find2" << int(Qt::Key_F) << ctrl << QStringList{};
        // The expected empty log with no items enabled shows the key firing nothing; whether the
        // focused widget also saw it is not checked here.
        QTest::newRow("Ctrl+Shift+G takes the key and does nothing") << "" << int(Qt::Key_G) << (ctrl | shift) << QStringList{};
        QTest::newRow("Ctrl+Shift+F8 blank-line indent") << "" << int(Qt::Key_F8) << (ctrl | shift) << QStringList{"MFLAction8Execute"};
        QTest::newRow("F3 with Search > Find Next enabled")
            << "Search1,FindNext1" << int(Qt::Key_F3) << none << QStringList{"FindNext1Click"};
        QTest::newRow("F3 by the action while the Search menu is disabled")
            << "FindNext1" << int(Qt::Key_F3) << none << QStringList{"FindNext1Click"};
        QTest::newRow("F3 with Find Next disabled") << "Search1" << int(Qt::Key_F3) << none << QStringList{};
        QTest::newRow("Ctrl+Y with Redo disabled") << "Edit1,TBXItem6" << int(Qt::Key_Y) << ctrl << QStringList{};
        QTest::newRow("Ctrl+Y runs Redo once") << "Edit1,Redo1,TBXItem6" << int(Qt::Key_Y) << ctrl << QStringList{"TBXItem6Click"};
        QTest::newRow("Ctrl+Y by the action under a disabled Edit menu")
            << "Redo1,TBXItem6" << int(Qt::Key_Y) << ctrl << QStringList{"TBXItem6Click"};
        QTest::newRow("Ctrl+I block indent") << "Edit1,BlockIndent1,TBXItem11" << int(Qt::Key_I) << ctrl << QStringList{"TBXItem11Click"};
        QTest::newRow("Ctrl+L add to code library")
            << "CodeLibrary1" << int(Qt::Key_L) << ctrl << QStringList{"CodeLibrary1Click"};
        QTest::newRow("Alt+X cut goes to the toolbar's Cut")
            << "Edit1,Cut1,TBXItem7" << int(Qt::Key_X) << alt << QStringList{"TBXItem7Click"};
        QTest::newRow("Alt+V pastes while Paste is enabled")
            << "Edit1,Paste1,TBXItem9" << int(Qt::Key_V) << alt << QStringList{"TBXItem9Click"};
        QTest::newRow("Ctrl+Shift+1 toggles bookmark 1")
            << "Edit1,Bookmark1,ToggleBookmark1,Bookmark11" << int(Qt::Key_1) << (ctrl | shift) << QStringList{"Bookmark11Click"};
        // The event carries Key_Exclam, the shifted 1, yet must reach the item bound to
        // Ctrl+Shift+1; keysOf is tested for this below.
        QTest::newRow("Ctrl+Shift+! reads as Ctrl+Shift+1")
            << "Edit1,Bookmark1,ToggleBookmark1,Bookmark11" << int(Qt::Key_Exclam) << (ctrl | shift) << QStringList{"Bookmark11Click"};
        QTest::newRow("Ctrl+9 goes to bookmark 9")
            << "Edit1,Bookmark1,GotoBookmark1,Bookmark92" << int(Qt::Key_9) << ctrl << QStringList{"Bookmark92Click"};
        QTest::newRow("Ctrl+Alt+U upper case under Change Case")
            << "Edit1,ChanjeCase1,UpperCase1" << int(Qt::Key_U) << (ctrl | alt) << QStringList{"UpperCase1Click"};
        QTest::newRow("F1 help topics") << "" << int(Qt::Key_F1) << none << QStringList{"HelpTopics1Click"};
        QTest::newRow("Ctrl+N new") << "" << int(Qt::Key_N) << ctrl << QStringList{"New1Click"};
        QTest::newRow("Ctrl+F9 starts the MySQL server") << "" << int(Qt::Key_F9) << ctrl << QStringList{"StartMySQLServer1Click"};
        QTest::newRow("Ctrl+F11 options") << "" << int(Qt::Key_F11) << ctrl << QStringList{"Options1Click"};
    }
    void mainWindowKeys()
    {
        QFETCH(QString, enabled);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, handlers);
        // A new fixture per row, so items enabled by one row never stay enabled for the next.
        MainFixture f;
        f.enable(enabled);
        f.pane->setFocus();
        QTest::keyClick(f.pane, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.log, handlers);
    }

    void typing_isNotSwallowed()
    {
        MainFixture f;
        // Plain letters must reach the line edit unchanged while the tables are attached.
        QTest::keyClicks(f.edit, "abc");
        QCOMPARE(f.edit->text(), QStringLiteral("abc"));
        // Ctrl+A belongs to a disabled item: the line edit gets it and selects its text.
        QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.edit->selectedText(), QStringLiteral("abc"));
        QVERIFY(f.log.isEmpty());
        // An enabled Select All does not take Ctrl+A from the text field either: it is the field's own.
        f.edit->deselect();
        f.enable("Edit1,Select1,All1");
        QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(f.log.isEmpty());
        QCOMPARE(f.edit->selectedText(), QStringLiteral("abc"));
        // Where no field edits, the item takes the key.
        f.pane->setFocus();
        QTest::keyClick(f.pane, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.log, QStringList{"All1Click"});
    }

    // Checks lookup order across windows: a key pressed in another top-level window falls through
    // to the main table, the window's own table is asked first, and the main window never asks the
    // other one.
    void secondTopLevelWindow_reachesMainTable_afterItsOwn()
    {
        MainFixture f;
        f.enable("RunContinue1,TBXSubmenuItem1");
        QWidget script;  // stands for a script window: another top-level window
        auto* scriptEdit = new QLineEdit(&script);
        new QVBoxLayout(&script);
        script.layout()->addWidget(scriptEdit);
        activate(&script);
        scriptEdit->setFocus();
        QCOMPARE(QApplication::activeWindow(), &script);

        QTest::keyClick(scriptEdit, Qt::Key_F9);
        QCOMPARE(f.log, QStringList{"TBXSubmenuItem1Click"});

        // The window's own table comes first for a key both have.
        CommandTable own("MF_Cod_10", &script);
        QStringList ownLog;
        own.add({{.name = "TBXPopupMenu1", .kind = CommandKind::Popup},
                 {.name = "RunHere1", .parent = "TBXPopupMenu1", .shortcut = "F9", .handler = "RunHere1Click"}});
        own.bindItem("RunHere1", [&](Command*) { ownLog << "RunHere1Click"; });
        own.attach(&script);
        QTest::keyClick(scriptEdit, Qt::Key_F9);
        QCOMPARE(ownLog, QStringList{"RunHere1Click"});
        // Still one entry: the own item took F9, and the main item did not also run.
        QCOMPARE(f.log.size(), 1);
        // A disabled item of the window's own table leaves the key to the main window.
        own.command("RunHere1")->setEnabled(false);
        QTest::keyClick(scriptEdit, Qt::Key_F9);
        QCOMPARE(f.log.size(), 2);
        QCOMPARE(ownLog.size(), 1);
        // The main window's table does not ask the other window's.
        f.edit->setFocus();
        own.command("RunHere1")->setEnabled(true);
        activate(&f.main);
        QTest::keyClick(f.edit, Qt::Key_F9);
        QCOMPARE(ownLog.size(), 1);
        QCOMPARE(f.log.size(), 3);
    }

    // The popup table is attached to one control, not to the window. Its items answer only while
    // focus is in that control; elsewhere in the same window the key goes to the focused widget.
    void popupTable_answersOnlyWhileFocusIsInItsPane()
    {
        MainFixture f;
        QWidget script;
        auto* editor = new QLineEdit(&script);   // the pane that has the popup menu
        auto* input = new QLineEdit(&script);    // another control of the same window
        auto* layout = new QVBoxLayout(&script);
        layout->addWidget(editor);
        layout->addWidget(input);
        CommandTable popup("MF_Cod_10", &script);
        QStringList log;
        popup.add({{.name = "TBXPopupMenu1", .kind = CommandKind::Popup},
                   {.name = "Delete3", .parent = "TBXPopupMenu1", .caption = "&Delete", .shortcut = "Ctrl+Del", .handler = "Delete3Click"}});
        popup.bindItem("Delete3", [&](Command*) { log << "Delete3Click"; });
        popup.attach(editor);
        activate(&script);

        editor->setFocus();
        // Sent while the attached line edit has focus, so the popup's item takes Ctrl+Del ahead of
        // the line edit.
        QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(log, QStringList{"Delete3Click"});
        input->setText("abc def");
        input->setFocus();
        input->setCursorPosition(0);
        // Ctrl+Del in a line edit deletes the word right of the cursor, "abc ", leaving "def".
        QTest::keyClick(input, Qt::Key_Delete, Qt::ControlModifier);  // the line edit deletes a word
        QCOMPARE(log.size(), 1);
        QCOMPARE(input->text(), QStringLiteral("def"));
    }

    void modalDialog_blocksMainWindowKeys()
    {
        MainFixture f;
        QDialog dialog(&f.main);
        auto* dialogEdit = new QLineEdit(&dialog);
        dialog.setModal(true);
        activate(&dialog);
        // The dialog must really be the active modal widget, or the checks below would prove
        // nothing.
        QVERIFY(QApplication::activeModalWidget() == &dialog);

        QTest::keyClick(dialogEdit, Qt::Key_F1);
        QTest::keyClick(dialogEdit, Qt::Key_N, Qt::ControlModifier);
        // A key sent straight to a widget of the main window is also dropped while the dialog is
        // modal.
        QTest::keyClick(f.edit, Qt::Key_F1);
        QVERIFY(f.log.isEmpty());
        // Keys no item took reach the dialog's controls.
        QTest::keyClicks(dialogEdit, "xy");
        QCOMPARE(dialogEdit->text(), QStringLiteral("xy"));

        // The dialog's own items still answer inside the dialog.
        CommandTable own("MF_Dialog", &dialog);
        QStringList ownLog;
        own.add({{.name = "ActionList1", .kind = CommandKind::ActionList},
                 {.name = "DlgAction1", .parent = "ActionList1", .shortcut = "F1", .handler = "DlgAction1Execute"}});
        own.bindItem("DlgAction1", [&](Command*) { ownLog << "DlgAction1Execute"; });
        own.attach(&dialog);
        QTest::keyClick(dialogEdit, Qt::Key_F1);
        QCOMPARE(ownLog, QStringList{"DlgAction1Execute"});
        QVERIFY(f.log.isEmpty());

        // After the dialog closes and the main window is active again, F1 reaches the main table
        // once more.
        dialog.close();
        activate(&f.main);
        QTest::keyClick(f.edit, Qt::Key_F1);
        QCOMPARE(f.log, QStringList{"HelpTopics1Click"});
    }

    // The open menu keeps F1 for itself, so the Help item bound to F1 does not run. K is taken by
    // the menu as an access key and chooses its item, and that item's handler then shows in the
    // log.
    void openPopupMenu_keepsKeysForItself()
    {
        MainFixture f;
        QMenu* help = f.main.findChild<QMenu*>("Help1");
        QVERIFY(help);
        help->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QTest::keyClick(help, Qt::Key_F1);
        QVERIFY(f.log.isEmpty());
        // The open menu's access keys still choose its items.
        QTest::keyClick(help, Qt::Key_K);
        QCOMPARE(f.log, QStringList{"KeyboardMap1Click"});
    }

    // Each row names the control, the key, the commands expected to run, and the field's text and
    // selection afterwards. An empty ran list means the field kept the key.
    void textField_keepsItsEditingKeys_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("ran");       // the commands that took the key
        QTest::addColumn<QString>("text");          // the field's text afterwards
        QTest::addColumn<QString>("selected");      // its selection afterwards

        const int ctrl = Qt::ControlModifier, none = 0;
        const QString all = "abc def";
        QTest::newRow("line edit: Ctrl+A selects the field's text") << "line edit" << int(Qt::Key_A) << ctrl << QStringList{} << all << all;
        QTest::newRow("line edit: Delete deletes in the field") << "line edit" << int(Qt::Key_Delete) << none << QStringList{} << "bc def" << "";
        // End only moves the cursor, so the text is unchanged and nothing is selected.
        QTest::newRow("line edit: Home and End move in the field") << "line edit" << int(Qt::Key_End) << none << QStringList{} << all << "";
        QTest::newRow("line edit: Ctrl+V pastes into the field") << "line edit" << int(Qt::Key_V) << ctrl << QStringList{} << "Xabc def" << "";
        // With no edits made yet, the field's undo leaves the text as it was, and the Undo command
        // is not logged.
        QTest::newRow("line edit: Ctrl+Z is the field's undo") << "line edit" << int(Qt::Key_Z) << ctrl << QStringList{} << all << "";
        QTest::newRow("line edit: F9 still runs") << "line edit" << int(Qt::Key_F9) << none << QStringList{"Run"} << all << "";
        QTest::newRow("line edit: Ctrl+S still saves") << "line edit" << int(Qt::Key_S) << ctrl << QStringList{"Save"} << all << "";
        QTest::newRow("spin box: Ctrl+A") << "spin box" << int(Qt::Key_A) << ctrl << QStringList{} << "12" << "12";
        QTest::newRow("spin box: F9 still runs") << "spin box" << int(Qt::Key_F9) << none << QStringList{"Run"} << "12" << "";
        QTest::newRow("input line: Ctrl+A") << "editable combo box" << int(Qt::Key_A) << ctrl << QStringList{} << all << all;
        QTest::newRow("input line: Delete") << "editable combo box" << int(Qt::Key_Delete) << none << QStringList{} << "bc def" << "";
        QTest::newRow("input line: Ctrl+S still saves") << "editable combo box" << int(Qt::Key_S) << ctrl << QStringList{"Save"} << all << "";
        QTest::newRow("cell editor: Ctrl+A") << "plain text" << int(Qt::Key_A) << ctrl << QStringList{} << all << all;
        QTest::newRow("cell editor: Delete") << "plain text" << int(Qt::Key_Delete) << none << QStringList{} << "bc def" << "";
        QTest::newRow("cell editor: F9 still runs") << "plain text" << int(Qt::Key_F9) << none << QStringList{"Run"} << all << "";
        QTest::newRow("read-only pane: Ctrl+A selects its text") << "read-only text" << int(Qt::Key_A) << ctrl << QStringList{} << all << all;
        QTest::newRow("read-only pane: Ctrl+V is not its own") << "read-only text" << int(Qt::Key_V) << ctrl << QStringList{"Paste"} << all << "";
        QTest::newRow("no text field: Ctrl+A goes to the command") << "pane" << int(Qt::Key_A) << ctrl << QStringList{"SelectAll"} << "" << "";
        QTest::newRow("no text field: Delete goes to the command") << "pane" << int(Qt::Key_Delete) << none << QStringList{"Delete"} << "" << "";
    }
    void textField_keepsItsEditingKeys()
    {
        QFETCH(QString, kind);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, ran);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        // Set before the fixture is built so that Ctrl+V has a known text to insert: "X".
        QGuiApplication::clipboard()->setText("X");
        FieldFixture f(kind);
        // The focus may sit in an inner child rather than the field itself, as in the spin box and
        // the editable combo box. The key goes to whatever really has focus, which must be the
        // field or one of its descendants.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && (focus == f.field || f.field->isAncestorOf(focus)));
        QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.log, ran);
        QCOMPARE(f.text(), text);
        QCOMPARE(f.selected(), selected);
    }

    // Alt+letter typed in the script window is expected to open the matching main-window menu if
    // that menu is enabled. A command bound to the same key comes first, and no menu opens.
    void altLetter_inAnotherWindow_opensTheMainMenu_data()
    {
        QTest::addColumn<QString>("enabled");   // main-window items switched on first
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");      // the menu that drops down; "" for none
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("Alt+F: File") << "" << int(Qt::Key_F) << "File1" << QStringList{};
        QTest::newRow("Alt+H: Help") << "" << int(Qt::Key_H) << "Help1" << QStringList{};
        QTest::newRow("Alt+E: Edit while it is disabled") << "" << int(Qt::Key_E) << "" << QStringList{};
        QTest::newRow("Alt+E: Edit once enabled") << "Edit1" << int(Qt::Key_E) << "Edit1" << QStringList{};
        QTest::newRow("Alt+Q: no menu has it") << "" << int(Qt::Key_Q) << "" << QStringList{};
        QTest::newRow("Alt+X: a command's key comes first") << "Edit1,Cut1,TBXItem7" << int(Qt::Key_X) << ""
                                                             << QStringList{"TBXItem7Click"};
    }
    void altLetter_inAnotherWindow_opensTheMainMenu()
    {
        QFETCH(QString, enabled);
        QFETCH(int, key);
        QFETCH(QString, menu);
        QFETCH(QStringList, ran);
        EditorWindowFixture f;
        f.enable(enabled);
        // Sent to the focused widget, the script editor, as a real key press would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        // Neither the text nor the modified flag may change, so the Alt+letter must not have been
        // typed into the editor.
        QCOMPARE(f.editor->text(), QString("print 1;\n"));
        QVERIFY(!f.editor->isModified());
        QCOMPARE(f.log, ran);
        QWidget* popup = QApplication::activePopupWidget();
        QCOMPARE(popup ? popup->objectName() : QString(), menu);
        // The menu opens without making the main window active.
        QCOMPARE(QApplication::activeWindow(), &f.script);
        if (popup)
            popup->close();
    }

    // After Alt+F opens the File menu from the script window, an access key must run the item,
    // close the menu, and leave the script window active with focus back in its editor.
    void altF_thenAccessKey_runsTheMenuItem_forTheWindowTypedIn()
    {
        EditorWindowFixture f;
        QTest::keyClick(f.editor, Qt::Key_F, Qt::AltModifier);
        QWidget* file = QApplication::activePopupWidget();
        QVERIFY(file);
        QCOMPARE(file->objectName(), QString("File1"));
        // The first item is the one a keyboard user lands on; N chooses New.
        QCOMPARE(static_cast<QMenu*>(file)->activeAction()->objectName(), QString("New1"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_N);   // to the open menu, as a key press goes
        QCOMPARE(f.log, QStringList{"New1Click"});
        // No popup may stay open once the item has run.
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::activeWindow(), &f.script);
        QCOMPARE(QApplication::focusWidget(), f.editor);
        QCOMPARE(f.editor->text(), QString("print 1;\n"));
    }

    // Under a modal dialog Alt+F must open no main-window menu, run nothing, and type nothing into
    // the dialog's field.
    void altLetter_underAModalDialog_staysWithTheDialog()
    {
        MainFixture f;
        QDialog dialog(&f.main);
        auto* edit = new QLineEdit(&dialog);
        dialog.setModal(true);
        activate(&dialog);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F, Qt::AltModifier);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(f.log.isEmpty());
        QVERIFY(edit->text().isEmpty());
    }

    // keysOf returns the key combinations a press can stand for. A shifted digit must include the
    // digit, Backtab must include Tab, and a lone modifier press gives none.
    void keysOf_readsShiftedDigitsAndBacktab()
    {
        QKeyEvent bang(QEvent::KeyPress, Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, "!");
        QVERIFY(ShortcutDispatcher::keysOf(&bang).contains(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_1)));
        QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(ShortcutDispatcher::keysOf(&backtab).contains(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Tab)));
        QKeyEvent shiftOnly(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QVERIFY(ShortcutDispatcher::keysOf(&shiftOnly).isEmpty());
        // On another layout Shift+3 may give another symbol: the key's scan code decides.
        QKeyEvent section(QEvent::KeyPress, Qt::Key_section, Qt::ControlModifier | Qt::ShiftModifier, 12, 0, 0, "§");
        QVERIFY(ShortcutDispatcher::keysOf(&section).contains(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_3)));
    }
};

// The full QApplication main is used because the tests create widgets and windows.
QTEST_MAIN(ShortcutsTest)
#include "tst_shortcuts.moc"
