// The drop-down menu editor: lists and menus in the working copy, the name rule, the choice grid, the
// line editor, OK and Cancel against the stored menus.
#include <QtTest>

#include "platform/MemorySettingsStore.h"
#include "platform/SettingsStore.h"
#include "scriptwin/DropDownLineEditor.h"
#include "scriptwin/DropDownMenuDialog.h"
#include "scriptwin/DropDownMenus.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Looks up a descendant of `w` by its object name; Qt's findChild gives null when no widget has
// that name, so callers that use the result at once rely on the dialog having built it.
template <class T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QString::fromLatin1(name));
}

// A missing button is reported by QVERIFY2, which returns from this helper only; the calling test
// then goes on with its next line.
void click(QWidget* dialog, const char* button)
{
    QPushButton* b = child<QPushButton>(dialog, button);
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Collects the entries in display order, so comparing with a QStringList checks both the names and
// their order.
QStringList items(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The user picks entry i of a box with the keyboard.
void pick(QComboBox* box, int i)
{
    // `i` must lie within 0..count-1. Stepping one key at a time makes the box pass through every
    // entry in between, as a user's keyboard would; for example, going from 0 to 2 sends Down
    // twice.
    box->setFocus();
    while (box->currentIndex() < i)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > i)
        QTest::keyClick(box, Qt::Key_Up);
}

QString cell(QWidget* d, int row, int column)
{
    // An item that was never created reads as an empty string, just like a cleared cell, so tests
    // cannot tell the two apart.
    const QTableWidgetItem* it = child<QTableWidget>(d, "StringGrid1")->item(row, column);
    return it ? it->text() : QString();
}

void setCell(QWidget* d, int row, int column, const QString& text)
{
    // Writes through the item and not through the cell editor; the item must already exist, so
    // this relies on the dialog having filled the grid with items.
    child<QTableWidget>(d, "StringGrid1")->item(row, column)->setText(text);
}

// The member order matters: `s` and `prompts` are initialised after `fakes`, so the fake store and
// the scripted prompts are in place before anything reads them.
struct Fixture {
    nv::test::Fakes fakes = nv::test::installFakes();
    nv::SettingsStore& s = nv::settings();
    nv::test::ScriptedPrompts& prompts = *fakes.prompts;
    std::unique_ptr<TMF_DropDownM> dialog;

    TMF_DropDownM* open()
    {
        // Replacing the pointer destroys any earlier dialog, so a pointer returned by an earlier
        // open() must not be used afterwards.
        dialog = std::make_unique<TMF_DropDownM>();
        dialog->show();   // opening builds the working copy
        return dialog.get();
    }
    // The line editor answers with these lines (OK) when it opens.
    void answerLines(const QString& text, int result = QDialog::Accepted)
    {
        // The hook runs for each dialog the prompts show. It fills Memo1 when that dialog has one
        // and hands back `result` as the dialog's answer. `text` and `result` are captured by
        // value because the hook outlives this call.
        prompts.setDialogHook([text, result](QWidget* w) {
            if (auto* memo = w->findChild<QPlainTextEdit*>("Memo1"))
                memo->setPlainText(text);
            return result;
        });
    }
    void addList(const QString& name)
    {
        // The name is queued before the click, so the input prompt that Button1 raises takes it at
        // once.
        prompts.pushInput(name);
        click(dialog.get(), "Button1");
    }
    void addMenu(const QString& name)
    {
        prompts.pushInput(name);
        click(dialog.get(), "Button4");
    }
};

} // namespace

class DropDownEditorTest : public QObject {
    Q_OBJECT
private slots:
    void emptyStore_onlyAddListOkCancelHelpEnabled()
    {
        Fixture f;
        TMF_DropDownM* d = f.open();
        QCOMPARE(d->windowTitle(), QString("Edit Drop-Down Menu"));
        QCOMPARE(child<QComboBox>(d, "ComboBox2")->count(), 0);
        QVERIFY(child<QPushButton>(d, "Button1")->isEnabled());
        for (const char* name : {"Button2", "Button3", "Button4", "Button5", "Button6", "Button9", "Button10"})
            QVERIFY2(!child<QPushButton>(d, name)->isEnabled(), name);
        QVERIFY(!child<QCheckBox>(d, "CheckBox1")->isEnabled());
        QVERIFY(!child<QTableWidget>(d, "StringGrid1")->isEnabled());   // the grid refuses every cell
        // Opening creates both the stored key and the working-copy key even when the store starts
        // out empty.
        QVERIFY(f.s.keyExists("\\DDMenu"));
        QVERIFY(f.s.keyExists("\\DDMenuTemp"));
        // OK with no list stores an empty tree and empty current names.
        click(d, "Button7");
        QVERIFY(f.s.keyExists("\\DDMenu"));
        QVERIFY(f.s.valueNames("\\DDMenu").isEmpty());
        // OK writes CurrList even when it is empty, so the value exists and is not left out.
        QVERIFY(f.s.valueExists("\\Input", "CurrList"));
        QCOMPARE(f.s.read("\\Input", "CurrList"), QString());
        QCOMPARE(f.s.read("\\Input", "CurrMenu"), QString());
    }

    // Tab into a filled cell and typing replaces its text, as in the query grid; F2 edits at its end. A
    // blank Value is filled in from its Choice as it is entered, and is replaced the same way.
    void tabIntoAFilledCell_typingReplacesIt_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("f2");
        QTest::addColumn<QString>("expected");
        // The cell editor opens with its text selected, so the typed "9" replaces the "1".
        QTest::newRow("Tab, type") << "1" << false << "9";
        // F2 puts the cursor after "1", so typing appends to it: "19".
        QTest::newRow("Tab, F2, type") << "1" << true << "19";
        QTest::newRow("Tab into a Value filled in, type") << "" << false << "9";
        // The blank Value takes "red" from its Choice when the grid enters it; F2 then appends,
        // giving "red9".
        QTest::newRow("Tab into a Value filled in, F2, type") << "" << true << "red9";
    }
    void tabIntoAFilledCell_typingReplacesIt()
    {
        QFETCH(QString, value);
        QFETCH(bool, f2);
        QFETCH(QString, expected);
        Fixture f;
        TMF_DropDownM* d = f.open();
        f.addList("Colours");
        f.addMenu("Primary");
        // A Value left blank is filled in as it is entered: the Choice is typed in its cell first.
        setCell(d, 0, 0, value.isEmpty() ? QString() : QString("red"));
        setCell(d, 0, 1, value);
        d->activateWindow();
        QApplication::setActiveWindow(d);
        auto* g = child<QTableWidget>(d, "StringGrid1");
        // Clicking the centre of cell (0, 0) moves focus into the grid; QTRY waits because the
        // focus change may arrive later.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
        QTRY_VERIFY(QApplication::focusWidget() && g->isAncestorOf(QApplication::focusWidget()));
        if (value.isEmpty()) {
            QTest::keyClicks(QApplication::focusWidget(), "red");
            // Typing alone leaves the Value blank; only committing the Choice and moving on fills
            // it in.
            QCOMPARE(cell(d, 0, 1), QString());
        }
        // Tab commits the Choice and moves to column 1, which opens the cell editor on the Value.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(g->currentColumn(), 1);
        QCOMPARE(cell(d, 0, 0), QString("red"));
        if (f2)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && g->isAncestorOf(editor));
        QTest::keyClicks(editor, "9");
        QCOMPARE(editor->text(), expected);
        QTest::keyClick(editor, Qt::Key_Return);
        // Return commits the edit; QTRY allows the write to the cell to happen after the key
        // event.
        QTRY_COMPARE(cell(d, 0, 1), expected);
    }

    void addListMenuAndChoices_okStoresThemAndTheCurrentMenu()
    {
        Fixture f;
        TMF_DropDownM* d = f.open();
        f.addList("Colours");
        QCOMPARE(d->ShownList, QString("Colours"));
        QVERIFY(child<QPushButton>(d, "Button4")->isEnabled());
        QVERIFY(!child<QPushButton>(d, "Button9")->isEnabled());
        f.addMenu("Primary");
        QCOMPARE(d->ShownMenu, QString("Primary"));
        QVERIFY(child<QPushButton>(d, "Button9")->isEnabled());
        // Lines keep their spaces (" blue"), and the trailing newline adds no fourth choice, which
        // is why Choice4 is absent when the menu is stored.
        f.answerLines("red\ngreen\n blue\n");
        click(d, "Button9");
        QCOMPARE(f.prompts.last().caption, QString("Edit Choices"));
        QCOMPARE(cell(d, 0, 0), QString("red"));
        QCOMPARE(cell(d, 0, 1), QString("red"));   // a blank value takes its choice
        QCOMPARE(cell(d, 2, 0), QString(" blue"));
        f.answerLines("#f00\n#0f0\n");
        // Button10 edits the Values. Two lines for three rows set rows 0 and 1 and empty row 2's
        // Value, while its Choice stays.
        click(d, "Button10");
        QCOMPARE(cell(d, 1, 1), QString("#0f0"));
        QCOMPARE(cell(d, 2, 1), QString());        // fewer lines: the values after them are emptied
        QCOMPARE(cell(d, 2, 0), QString(" blue"));
        // Selecting a cell fills the blank value from its choice.
        child<QTableWidget>(d, "StringGrid1")->setCurrentCell(4, 0);
        QCOMPARE(cell(d, 2, 1), QString(" blue"));
        // The checked box is stored as "ms" = "t" and comes back as choices.multiple.
        QTest::mouseClick(child<QCheckBox>(d, "CheckBox1"), Qt::LeftButton);
        // Nothing reaches the store before OK.
        QVERIFY(f.s.valueNames("\\DDMenu").isEmpty());
        click(d, "Button7");
        QCOMPARE(f.s.read("\\DDMenu", "Name1"), QString("Colours"));
        QCOMPARE(f.s.read("\\DDMenu\\Colours", "Name1"), QString("Primary"));
        const QString key = "\\DDMenu\\Colours\\Primary";
        QCOMPARE(f.s.read(key, "Choice1"), QString("red"));
        QCOMPARE(f.s.read(key, "Value1"), QString("#f00"));
        QCOMPARE(f.s.read(key, "Choice3"), QString(" blue"));
        QCOMPARE(f.s.read(key, "Value3"), QString(" blue"));
        QVERIFY(!f.s.valueExists(key, "Choice4"));
        QCOMPARE(f.s.read(key, "ms"), QString("t"));
        QCOMPARE(f.s.read("\\Input", "CurrList"), QString("Colours"));
        QCOMPARE(f.s.read("\\Input", "CurrMenu"), QString("Primary"));
        // The query editor's reader sees it.
        const nv::dropdown::CurrentMenu cur = nv::dropdown::readCurrentMenu(f.s);
        QVERIFY(cur.recorded);
        QVERIFY(cur.choices.multiple);
        QCOMPARE(cur.choices.captions, (QStringList{"red", "green", " blue"}));
        QCOMPARE(cur.choices.values, (QStringList{"#f00", "#0f0", " blue"}));
    }

    void cancel_leavesTheStoredMenus()
    {
        Fixture f;
        f.s.write("\\DDMenu", "Name1", "L");
        f.s.write("\\DDMenu\\L", "Name1", "M");
        f.s.write("\\DDMenu\\L\\M", "Choice1", "c");
        f.s.write("\\Input", "CurrList", "L");
        f.s.write("\\Input", "CurrMenu", "M");
        // This cast assumes that installFakes made nv::settings() a MemorySettingsStore; root()
        // takes a snapshot of the whole tree so it can be compared after Cancel.
        const auto before = static_cast<nv::MemorySettingsStore&>(f.s).root();
        TMF_DropDownM* d = f.open();
        QCOMPARE(cell(d, 0, 0), QString("c"));
        f.addList("Other");
        f.addMenu("X");
        setCell(d, 0, 0, "changed");
        click(d, "Button8");
        QVERIFY(!d->isVisible());
        auto after = static_cast<nv::MemorySettingsStore&>(f.s).root();
        // Only the working copy differs.
        after.keys.remove("DDMenuTemp");
        auto expected = before;
        // The working copy is rebuilt on every opening and stays behind after Cancel, so it is
        // left out on both sides of the comparison.
        expected.keys.remove("DDMenuTemp");
        QVERIFY(after == expected);
        // The next opening shows the stored state again; Esc closes it as Cancel does.
        TMF_DropDownM* again = f.open();
        QCOMPARE(items(child<QComboBox>(again, "ComboBox2")), QStringList{"L"});
        QCOMPARE(cell(again, 0, 0), QString("c"));
        f.addList("Esc");
        // Escape ends the dialog as Rejected, the same as Button8, and the list "Esc" never
        // reaches DDMenu.
        QTest::keyClick(again, Qt::Key_Escape);
        QVERIFY(!again->isVisible());
        QCOMPARE(again->result(), int(QDialog::Rejected));
        QCOMPARE(nv::dropdown::readNames(f.s, "\\DDMenu"), QStringList{"L"});
    }

    void ok_withAWorkingCopyThatCannotBeRead_keepsTheStoredMenus()
    {
        Fixture f;
        f.s.write("\\DDMenu", "Name1", "L");
        f.s.write("\\DDMenu\\L", "Name1", "M");
        f.s.write("\\DDMenu\\L\\M", "Choice1", "kept");
        TMF_DropDownM* d = f.open();
        f.addList("new");
        // The store fails on a key inside the working copy: no error is shown, nothing is lost.
        f.fakes.settings->failOnKey("\\DDMenuTemp\\L");
        click(d, "Button7");
        f.fakes.settings->clearFailures();
        QVERIFY(f.prompts.messageTexts().isEmpty());
        QCOMPARE(f.s.read("\\DDMenu\\L\\M", "Choice1"), QString("kept"));
        QCOMPARE(nv::dropdown::readNames(f.s, "\\DDMenu"), QStringList{"L"});
    }

    void nameRule_refusesBlankBackslashAndTrimmedDuplicates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // Names are trimmed before the duplicate check, so " a" and "a " both clash with "a".
        QTest::newRow("leading blank duplicate") << " a" << false;
        QTest::newRow("trailing blank duplicate") << "a " << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("empty") << "" << false;
        // The comparison is case-sensitive, so "A" counts as a new name.
        QTest::newRow("other case") << "A" << true;
        QTest::newRow("percent") << "50%" << true;
    }
    void nameRule_refusesBlankBackslashAndTrimmedDuplicates()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        Fixture f;
        TMF_DropDownM* d = f.open();
        f.addList("a");
        // This clears the prompt record left by the first list, so only the second add's messages
        // are checked.
        f.prompts.clearShown();
        f.addList(name);
        QComboBox* lists = child<QComboBox>(d, "ComboBox2");
        if (accepted) {
            QCOMPARE(items(lists), (QStringList{"a", name}));
            QVERIFY(f.prompts.messageTexts().isEmpty());
            // Names that differ only in case, or hold "%", keep keys of their own.
            f.addMenu("m");
            click(d, "Button7");
            QVERIFY(f.s.keyExists("\\DDMenu\\a"));
            // The key comes from menuKey() instead of plain concatenation, so names with "%" or a
            // different case are looked up as stored. Key a\m must not exist: "m" was added to the
            // second list.
            QVERIFY(f.s.keyExists(nv::dropdown::menuKey("\\DDMenu", name, "m")));
            QVERIFY(!f.s.keyExists("\\DDMenu\\a\\m"));
        } else {
            QCOMPARE(items(lists), QStringList{"a"});
            QCOMPARE(f.prompts.messageTexts(), QStringList{"Invalid Name."});
            QCOMPARE(f.prompts.messages().first().icon, nv::Prompts::Icon::Error);
        }
    }

    void deletingList3Of5_renumbersAndShowsList2()
    {
        Fixture f;
        TMF_DropDownM* d = f.open();
        for (const char* n : {"l1", "l2", "l3", "l4", "l5"})
            f.addList(n);
        QComboBox* lists = child<QComboBox>(d, "ComboBox2");
        // Index 2 is "l3".
        pick(lists, 2);
        QCOMPARE(d->ShownList, QString("l3"));
        click(d, "Button3");
        // After deleting the list, the later names move up (Name4 becomes Name3, and so on), the
        // last NameN is removed along with l3's subkey, and the entry before the deleted one is
        // shown.
        QCOMPARE(items(lists), (QStringList{"l1", "l2", "l4", "l5"}));
        QCOMPARE(lists->currentText(), QString("l2"));
        QCOMPARE(d->ShownList, QString("l2"));
        QCOMPARE(nv::dropdown::readNames(f.s, "\\DDMenuTemp"), (QStringList{"l1", "l2", "l4", "l5"}));
        QVERIFY(!f.s.valueExists("\\DDMenuTemp", "Name5"));
        QVERIFY(!f.s.keyExists("\\DDMenuTemp\\l3"));
        click(d, "Button7");
        QCOMPARE(nv::dropdown::readNames(f.s, "\\DDMenu"), (QStringList{"l1", "l2", "l4", "l5"}));
        // Deleting the first shows the new first.
        TMF_DropDownM* again = f.open();
        pick(child<QComboBox>(again, "ComboBox2"), 0);
        // With no entry before the deleted one, the new first entry is shown instead.
        click(again, "Button3");
        QCOMPARE(child<QComboBox>(again, "ComboBox2")->currentText(), QString("l2"));
    }

    void switchingMenusAndLists_keepsTheEditedChoices()
    {
        Fixture f;
        TMF_DropDownM* d = f.open();
        f.addList("L");
        f.addMenu("one");
        setCell(d, 0, 0, "a");
        setCell(d, 1, 0, "b");
        setCell(d, 3, 0, "after a gap");
        f.addMenu("two");
        QCOMPARE(cell(d, 0, 0), QString());
        setCell(d, 0, 0, "z");
        QComboBox* menus = child<QComboBox>(d, "ComboBox1");
        pick(menus, 0);
        QCOMPARE(d->ShownMenu, QString("one"));
        QCOMPARE(cell(d, 0, 0), QString("a"));
        QCOMPARE(cell(d, 1, 0), QString("b"));
        // Row 2 is blank, so row 3 is dropped when the grid is saved into the working copy; stored
        // choices end at the first blank Choice.
        QCOMPARE(cell(d, 3, 0), QString());   // rows after the first blank choice are not stored
        f.addList("M");
        // A new list starts with no menus, so the menu box is emptied.
        QCOMPARE(items(menus), QStringList{});
        pick(child<QComboBox>(d, "ComboBox2"), 0);
        QCOMPARE(items(menus), (QStringList{"one", "two"}));
        QCOMPARE(cell(d, 0, 0), QString("a"));
        pick(menus, 1);
        QCOMPARE(cell(d, 0, 0), QString("z"));
        // Renaming a menu to its own name moves nothing; a new name moves its choices.
        f.prompts.pushInput("two");
        // Renaming a menu to its own name changes nothing. "deux" keeps the position of Name2 and
        // moves the choices from the key "two" to its own key, and CurrMenu follows the new name.
        click(d, "Button5");
        f.prompts.pushInput("deux");
        click(d, "Button5");
        QCOMPARE(items(menus), (QStringList{"one", "deux"}));
        click(d, "Button7");
        QCOMPARE(f.s.read("\\DDMenu\\L\\deux", "Choice1"), QString("z"));
        QCOMPARE(f.s.read("\\DDMenu\\L", "Name2"), QString("deux"));
        QVERIFY(!f.s.keyExists("\\DDMenu\\L\\two"));
        QCOMPARE(f.s.read("\\Input", "CurrMenu"), QString("deux"));
    }

    void lineEditor_countsLinesAndTransfersAtMost100()
    {
        Fixture f;
        TMF_DropDownM* d = f.open();
        f.addList("L");
        f.addMenu("M");
        QStringList many;
        for (int i = 1; i <= 101; ++i)
            many << QString("c%1").arg(i);
        QString counter;
        QColor colour;
        // The hook reads the counter label after setting the text, so it records the count and
        // colour that the memo change produced.
        f.prompts.setDialogHook([&](QWidget* w) {
            w->findChild<QPlainTextEdit*>("Memo1")->setPlainText(many.join('\n'));
            auto* label = w->findChild<QLabel*>("Label1");
            counter = label->text();
            colour = label->palette().color(QPalette::WindowText);
            return int(QDialog::Accepted);
        });
        click(d, "Button9");
        QCOMPARE(counter, QString("101 lines"));
        QCOMPARE(colour, QColor(Qt::red));
        // Only the first 100 lines are moved into the grid: row 99 holds "c100" and "c101" is
        // dropped.
        QCOMPARE(cell(d, 99, 0), QString("c100"));
        // Fewer lines, an empty line in between: the transfer stops there and later rows are emptied.
        f.answerLines("x\n\ny");
        click(d, "Button9");
        QCOMPARE(cell(d, 0, 0), QString("x"));
        // The Value was filled from "c1" by the earlier transfer, and replacing the Choice does
        // not change it.
        QCOMPARE(cell(d, 0, 1), QString("c1"));
        QCOMPARE(cell(d, 1, 0), QString());
        QCOMPARE(cell(d, 1, 1), QString());
        QCOMPARE(cell(d, 99, 0), QString());
        // Cancel changes nothing.
        f.answerLines("q", QDialog::Rejected);
        click(d, "Button9");
        QCOMPARE(cell(d, 0, 0), QString("x"));

        TMF_KeysValues lines;
        lines.setLines({"one"});
        // The count uses the singular for one line and the plural for zero.
        QCOMPARE(lines.findChild<QLabel*>("Label1")->text(), QString("1 line"));
        lines.setLines({});
        QCOMPARE(lines.findChild<QLabel*>("Label1")->text(), QString("0 lines"));
        lines.findChild<QPlainTextEdit*>("Memo1")->setPlainText("a\nb\n");
        // A trailing newline does not start a counted line: "a\nb\n" counts 2.
        QCOMPARE(lines.findChild<QLabel*>("Label1")->text(), QString("2 lines"));
        // Asking for a line past the end gives an empty string.
        QCOMPARE(lines.line(5), QString());
    }

    void limits_refuseThe101stListBeforeAskingForAName()
    {
        Fixture f;
        for (int n = 1; n <= 100; ++n)
            f.s.write("\\DDMenu", QString("Name%1").arg(n), QString("list %1").arg(n));
        // The stored current list has spaces around it and still selects "list 7", so the name is
        // trimmed before the lookup.
        f.s.write("\\Input", "CurrList", " list 7 ");
        TMF_DropDownM* d = f.open();
        QCOMPARE(child<QComboBox>(d, "ComboBox2")->count(), 100);
        QCOMPARE(child<QComboBox>(d, "ComboBox2")->currentText(), QString("list 7"));
        // With 100 lists stored the limit is already reached, so the message comes before any
        // input prompt, as the loop below checks.
        click(d, "Button1");
        QCOMPARE(f.prompts.messageTexts(), QStringList{"Maximum quantity of the lists - 100."});
        for (const auto& shown : f.prompts.shown())
            QVERIFY(shown.kind != nv::test::ScriptedPrompts::Kind::Input);
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    // Built only with NORVANE_SCREENSHOT_TOOL. It stores one list with four choice/value pairs,
    // then captures the menu editor and the line editor.
    void screenshot_editorWithAMenu()
    {
        Fixture f;
        f.s.write("\\DDMenu", "Name1", "Web forms");
        f.s.write("\\DDMenu\\Web forms", "Name1", "Colours");
        const QString key = "\\DDMenu\\Web forms\\Colours";
        const char* choices[][2] = {{"Red", "#ff0000"}, {"Green", "#00ff00"}, {"Blue", "#0000ff"}, {"Black", "#000000"}};
        for (int i = 0; i < 4; ++i) {
            f.s.write(key, QString("Choice%1").arg(i + 1), choices[i][0]);
            f.s.write(key, QString("Value%1").arg(i + 1), choices[i][1]);
        }
        // Stored "ms" = "t" shows as a checked CheckBox1 when the dialog opens.
        f.s.write(key, "ms", "t");
        TMF_DropDownM* d = f.open();
        QVERIFY(child<QCheckBox>(d, "CheckBox1")->isChecked());
        QVERIFY(!nv::test::saveScreenshot(d, "dropdown_menu_editor").isEmpty());
        TMF_KeysValues lines;
        lines.setWindowTitle("Edit Choices");
        lines.setLines({"Red", "Green", "Blue", "Black"});
        lines.show();
        QVERIFY(!nv::test::saveScreenshot(&lines, "dropdown_line_editor").isEmpty());
    }
#endif
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot, feeding each
// test the rows of its _data slot.
QTEST_MAIN(DropDownEditorTest)
#include "tst_dropdowneditor.moc"
