// The application-wide shortcut dispatcher, driven by real key presses on the main window's table:
// disabled items and items under a disabled submenu ignore their keys, hidden items answer them, the
// active window's table comes before the main window's, nothing fires under a modal dialog, and keys
// that no enabled item takes reach the focused widget.
#include <QtTest>

#include "forms/MainMenus.h"
#include "platform/CommandTable.h"
#include "platform/ShortcutDispatcher.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QVBoxLayout>

using namespace nv;

namespace {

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
    QMainWindow main;
    QWidget* pane = new QWidget;
    QLineEdit* edit = new QLineEdit;
    CommandTable* table = nullptr;
    QStringList log;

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
        for (Command* c : table->commands()) {
            const QString h = c->handlerName();
            if (!h.isEmpty())
                table->bindHandler(h, [this, h](Command*) { log << h; });
        }
        table->attach(&main);
        ShortcutDispatcher::instance().setMainWindow(&main);
        activate(&main);
        edit->setFocus();
    }
    void enable(const QString& names)
    {
        for (const QString& n : names.split(',', Qt::SkipEmptyParts)) {
            Command* c = table->command(n.trimmed());
            QVERIFY2(c, qPrintable(n));
            c->setEnabled(true);
        }
    }
};

} // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT
private slots:
    void mainWindowKeys_data()
    {
        QTest::addColumn<QString>("enabled");   // items switched on before the key
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("handlers");  // what ran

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
        MainFixture f;
        f.enable(enabled);
        f.pane->setFocus();
        QTest::keyClick(f.pane, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.log, handlers);
    }

    void typing_isNotSwallowed()
    {
        MainFixture f;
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
        own.bindHandler("RunHere1Click", [&](Command*) { ownLog << "RunHere1Click"; });
        own.attach(&script);
        QTest::keyClick(scriptEdit, Qt::Key_F9);
        QCOMPARE(ownLog, QStringList{"RunHere1Click"});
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
        popup.bindHandler("Delete3Click", [&](Command*) { log << "Delete3Click"; });
        popup.attach(editor);
        activate(&script);

        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(log, QStringList{"Delete3Click"});
        input->setText("abc def");
        input->setFocus();
        input->setCursorPosition(0);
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
        QVERIFY(QApplication::activeModalWidget() == &dialog);

        QTest::keyClick(dialogEdit, Qt::Key_F1);
        QTest::keyClick(dialogEdit, Qt::Key_N, Qt::ControlModifier);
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
        own.bindHandler("DlgAction1Execute", [&](Command*) { ownLog << "DlgAction1Execute"; });
        own.attach(&dialog);
        QTest::keyClick(dialogEdit, Qt::Key_F1);
        QCOMPARE(ownLog, QStringList{"DlgAction1Execute"});
        QVERIFY(f.log.isEmpty());

        dialog.close();
        activate(&f.main);
        QTest::keyClick(f.edit, Qt::Key_F1);
        QCOMPARE(f.log, QStringList{"HelpTopics1Click"});
    }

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

QTEST_MAIN(ShortcutsTest)
#include "tst_shortcuts.moc"
