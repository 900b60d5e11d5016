// Search > Go to Line Number (Ctrl+G) on script windows made by File > New: the dialog, driven through
// its own text box and buttons, with good and bad numbers, Cancel and Esc, and its "G" history in the
// settings key "\Search".
#include "FileFixture.h"

#include "editing/GoToLine.h"
#include "editing/GoToLineDialog.h"
#include "support/Screenshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using filetest::Ide;

// Settings section holding the dialog's history; the tests read and write its entries G1 to G10
// there, and "-" stands for an empty entry that the combo box does not list.
const QString SearchKey = QStringLiteral("\\Search");

// Forty numbered lines, no line end after the last.
QString fortyLines()
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("print %1;").arg(i);
    // join puts a break only between items, so the text has exactly 40 lines and no final line
    // break; the range test appends breaks to it to get 41 and 42 lines.
    return lines.join('\n');
}

// Types each text into the dialog's box and presses OK, in order; records what the box showed first.
struct Answers {
    // Texts entered one after another, each replacing the box's text before OK is clicked; every
    // text but the last is expected to be refused.
    QStringList typed;
    // The box's text when the dialog first appeared, before anything was typed: the caret's line
    // counted from 1.
    QString preset;
    // Every item of the combo box in order, that is, the non-empty history entries as the dialog
    // loaded them.
    QStringList listed;
    bool stillOpenAfterEach = true;   // the dialog stayed open after every answer but the last
    // How many go-to-line dialogs the hook received; the tests expect exactly one per shortcut.
    int shown = 0;
};

// Installs a hook that the prompts fixture calls with each dialog the program shows, and whose
// return value becomes that dialog's result; it captures a by reference, so a must stay alive
// until the shortcut that opens the dialog has returned.
void answerWith(Ide& ide, Answers& a)
{
    ide.prompts().setDialogHook([&a](QWidget* dialog) {
        auto* d = qobject_cast<TMF_GotoLineNumber*>(dialog);
        // Any other dialog is rejected at once and is neither counted nor read.
        if (!d)
            return int(QDialog::Rejected);
        ++a.shown;
        // Read before the loop types anything, so preset and listed hold only what the dialog
        // filled in itself.
        a.preset = d->ComboBox1->currentText();
        for (int i = 0; i < d->ComboBox1->count(); ++i)
            a.listed << d->ComboBox1->itemText(i);
        for (int i = 0; i < a.typed.size(); ++i) {
            d->ComboBox1->setEditText(a.typed.at(i));
            QTest::mouseClick(d->Button1, Qt::LeftButton);
            // A refused number must leave the dialog open for the next try; the last text is not
            // checked, because a valid one is expected to close the dialog.
            if (i + 1 < a.typed.size() && !d->isVisible())
                a.stillOpenAfterEach = false;
        }
        // After the last OK this is Accepted when the number was taken, and it is handed back as
        // the dialog's result.
        return d->result();
    });
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data adds the rows for the slot of
// the same name, and QFETCH reads the current row's columns.
class GoToLineTest : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("caretLine");     // where the caret ends (it starts on line 5, column 3)
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("stored");    // "G1" afterwards

        // The refusal shows a quote, the text exactly as typed, then this tail, so the rows build
        // the expected text as a quote plus the typed text plus notInt.
        const QString notInt = QStringLiteral("\" is not a valid integer value.");
        // The upper bound is 40 because fortyLines has 40 lines.
        const QString range = QStringLiteral("Line number must be between 1 and 40.");
        QTest::newRow("12") << QStringList{"12"} << 11 << QStringList{} << "12";
        // Blanks around the number are trimmed both for parsing and for the stored entry, which
        // becomes "12" rather than "  12 ".
        QTest::newRow("12 with blanks around") << QStringList{"  12 "} << 11 << QStringList{} << "12";
        QTest::newRow("the last line") << QStringList{"40"} << 39 << QStringList{} << "40";
        QTest::newRow("the first line") << QStringList{"1"} << 0 << QStringList{} << "1";
        // "$A" is hexadecimal 10, so the caret goes to index 9, yet the history keeps the text as
        // typed.
        QTest::newRow("hexadecimal") << QStringList{"$A"} << 9 << QStringList{} << "$A";
        // "12a" is refused with the not-an-integer error and the dialog stays open; "3" then goes
        // to index 2, and only the accepted "3" lands in G1.
        QTest::newRow("12a, then 3") << QStringList{"12a", "3"} << 2 << QStringList{"\"12a" + notInt} << "3";
        QTest::newRow("blanks kept in the message") << QStringList{" x ", "2"} << 1 << QStringList{"\" x " + notInt}
                                                   << "2";
        // Both 41 and 0 lie outside 1..40 and give the same range message; 40 then goes to the
        // last line, index 39.
        QTest::newRow("41, then 0, then 40") << QStringList{"41", "0", "40"} << 39 << QStringList{range, range} << "40";
        // An empty box gives the integer error with nothing between the quotes, while "-1" does
        // parse and fails only the range check.
        QTest::newRow("empty, then -1, then 7") << QStringList{"", "-1", "7"} << 6
                                                << QStringList{"\"" + notInt, range} << "7";
    }
    void answers()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, caretLine);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);
        Ide ide;
        TMF_Cod* w = newScript(ide, fortyLines());
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        // Line index 5 is the sixth line, which is why the preset compared below is "6".
        e->moveCaret(5, 3);
        Answers a;
        a.typed = typed;
        answerWith(ide, a);
        // The dialog hook runs inside this key press, so every Answers field is filled by the time
        // it returns.
        QTest::keyClick(e, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(a.shown, 1);
        QCOMPARE(a.preset, QString("6"));
        QVERIFY(a.stillOpenAfterEach);
        QCOMPARE(ide.prompts().messageTexts(), messages);
        for (const auto& shown : ide.prompts().messages())
            QCOMPARE(shown.icon, nv::Prompts::Icon::Error);
        // The target is always column 0 of the chosen line, whatever column the caret had before.
        QCOMPARE(e->caretPosition(), (nv::TextPosition{caretLine, 0}));
        QCOMPARE(ide.store().read(SearchKey, "G1"), stored);
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        // Moving the caret must not mark the script as changed.
        QVERIFY(!w->ScriptModified);
    }

    // The range is every line the caret reaches: Ctrl+End's line is accepted, the next one refused.
    void rangeIsEveryLineCtrlEndReaches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("no line break at the end") << fortyLines() << 40;
        // A final break adds an empty line the caret can reach, so the range grows to 41.
        QTest::newRow("a line break at the end") << fortyLines() + "\n" << 41;
        QTest::newRow("an empty last line after the break") << fortyLines() + "\n\n" << 42;
        // A single line with its break gives two lines, because the empty line after the break
        // counts.
        QTest::newRow("one line with its break") << QString("print 1;\n") << 2;
        // CR LF counts as one break, so the count stays 41, the same as with a lone LF.
        QTest::newRow("CR LF at the end") << fortyLines().replace("\n", "\r\n") + "\r\n" << 41;
    }
    void rangeIsEveryLineCtrlEndReaches()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        Ide ide;
        TMF_Cod* w = newScript(ide, text);
        QVERIFY(w);
        QTest::keyClick(w->editor(), Qt::Key_End, Qt::ControlModifier);
        // caretLine counts from 0, so adding 1 gives the line count, for example 40 for
        // fortyLines.
        QCOMPARE(w->editor()->caretLine() + 1, lines);
        w->editor()->moveCaret(0, 0);
        Answers a;
        // One past the range is refused, then the last line itself is accepted; for 40 lines that
        // means "41" first, then "40" to index 39.
        a.typed = QStringList{QString::number(lines + 1), QString::number(lines)};
        answerWith(ide, a);
        QTest::keyClick(w->editor(), Qt::Key_G, Qt::ControlModifier);
        // The message's upper bound is the same count that Ctrl+End reached.
        QCOMPARE(ide.prompts().messageTexts(),
                 QStringList{QStringLiteral("Line number must be between 1 and %1.").arg(lines)});
        QCOMPARE(w->editor()->caretPosition(), (nv::TextPosition{lines - 1, 0}));
    }

    void presetIsTheCaretLine_andOkKeepsIt()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "a\nb\nc");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->moveCaret(0, 1);
        Answers a;
        answerWith(ide, a);
        // This hook replaces the one answerWith installed; it reads the preset, compares a
        // screenshot of the dialog and clicks OK without typing.
        ide.prompts().setDialogHook([&a](QWidget* dialog) {
            auto* d = qobject_cast<TMF_GotoLineNumber*>(dialog);
            a.preset = d->ComboBox1->currentText();
            NV_EXPECT_SCREENSHOT(d, "goto_line_dialog");
            QTest::mouseClick(d->Button1, Qt::LeftButton);
            return d->result();
        });
        // Opens the same dialog through the command named GotoLine1 instead of Ctrl+G.
        QVERIFY(ide.click("GotoLine1"));
        QCOMPARE(a.preset, QString("1"));
        QCOMPARE(e->caretPosition(), (nv::TextPosition{0, 0}));
    }

    void cancelAndEsc_leaveTheCaret_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc in the text box") << true;
    }
    void cancelAndEsc_leaveTheCaret()
    {
        QFETCH(bool, escape);
        Ide ide;
        TMF_Cod* w = newScript(ide, fortyLines());
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->moveCaret(7, 2);
        bool closed = false;
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            auto* d = qobject_cast<TMF_GotoLineNumber*>(dialog);
            // A valid number is typed first so the test shows it is dropped: the caret does not
            // move and no history entry is written.
            d->ComboBox1->setEditText("30");
            if (escape)
                QTest::keyClick(d->ComboBox1->lineEdit(), Qt::Key_Escape);
            else
                QTest::mouseClick(d->Button2, Qt::LeftButton);
            // Read inside the hook, while the dialog can still be queried.
            closed = !d->isVisible();
            return d->result();
        });
        QTest::keyClick(e, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(closed);
        QCOMPARE(e->caretPosition(), (nv::TextPosition{7, 2}));
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        // G1 holds "-", the empty marker, instead of the "30" that was typed.
        QCOMPARE(ide.store().read(SearchKey, "G1"), QString("-"));
    }

    void enterInTheTextBox_pressesOk()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, fortyLines());
        QVERIFY(w);
        ide.prompts().setDialogHook([](QWidget* dialog) {
            auto* d = qobject_cast<TMF_GotoLineNumber*>(dialog);
            d->ComboBox1->setEditText("20");
            // Return in the box works as OK: "20" goes to line index 19.
            QTest::keyClick(d->ComboBox1->lineEdit(), Qt::Key_Return);
            return d->result();
        });
        QTest::keyClick(w->editor(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(w->editor()->caretPosition(), (nv::TextPosition{19, 0}));
    }

    void history_chosenEntryMovesToTheTop()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, fortyLines());
        QVERIFY(w);
        // The history is 3, 5 and 9 in G1 to G3, with the remaining seven entries empty, ten
        // entries in all.
        ide.store().write(SearchKey, "G1", "3");
        ide.store().write(SearchKey, "G2", "5");
        ide.store().write(SearchKey, "G3", "9");
        for (int n = 4; n <= 10; ++n)
            ide.store().write(SearchKey, QStringLiteral("G%1").arg(n), "-");
        Answers first;
        first.typed = QStringList{"5"};
        answerWith(ide, first);
        QTest::keyClick(w->editor(), Qt::Key_G, Qt::ControlModifier);
        // The seven "-" entries are left out, and the rest keep their stored order.
        QCOMPARE(first.listed, (QStringList{"3", "5", "9"}));
        // Choosing "5" puts it in G1 and shifts the old entries down one place, leaving an empty
        // entry where "5" used to be: 3, 5, 9, -, ... becomes 5, 3, -, 9, ...
        QCOMPARE(ide.store().read(SearchKey, "G1"), QString("5"));
        QCOMPARE(ide.store().read(SearchKey, "G2"), QString("3"));
        QCOMPARE(ide.store().read(SearchKey, "G3"), QString("-"));
        QCOMPARE(ide.store().read(SearchKey, "G4"), QString("9"));
        Answers second;
        answerWith(ide, second);
        QTest::keyClick(w->editor(), Qt::Key_G, Qt::ControlModifier);
        // The empty G3 is skipped, so the list reads 5, 3, 9 with the chosen entry first.
        QCOMPARE(second.listed, (QStringList{"5", "3", "9"}));
        // The preset is the caret's line, never the last number typed.
        QCOMPARE(second.preset, QString("5"));
    }

    // The history only proposes: a typed "3" with "30" in the history goes to line 3, whether the user
    // presses Enter in the box or leaves it with Tab and clicks OK.
    void typedPrefixOfAnEntry_goesToTheTypedLine_data()
    {
        QTest::addColumn<bool>("tabFirst");
        QTest::newRow("Enter") << false;
        QTest::newRow("Tab, then OK") << true;
    }
    void typedPrefixOfAnEntry_goesToTheTypedLine()
    {
        QFETCH(bool, tabFirst);
        Ide ide;
        TMF_Cod* w = newScript(ide, fortyLines());
        QVERIFY(w);
        // The main window must be shown for the dialog to become an active window that receives
        // real key presses.
        nv::test::mainWindow()->show();
        ide.store().write(SearchKey, "G1", "30");
        for (int n = 2; n <= 10; ++n)
            ide.store().write(SearchKey, QStringLiteral("G%1").arg(n), "-");
        QString shown;
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            auto* d = qobject_cast<TMF_GotoLineNumber*>(dialog);
            if (!d)
                return int(QDialog::Rejected);
            d->show();
            d->activateWindow();
            // Without an active window the keys would not reach the completer; returning -1 ends
            // the hook, and the caret check below then fails.
            if (!QTest::qWaitForWindowActive(d))
                return -1;
            d->ComboBox1->setFocus();
            QLineEdit* edit = d->ComboBox1->lineEdit();
            // Selecting all and pressing Backspace clears the preset, so only the "3" typed key by
            // key remains, as a user would type it.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, "3");
            // Read right after typing, so completion must not have turned "3" into "30".
            shown = edit->text();
            if (tabFirst) {
                QTest::keyClick(edit, Qt::Key_Tab);
                QTest::mouseClick(d->Button1, Qt::LeftButton);
            } else {
                QTest::keyClick(edit, Qt::Key_Return);
            }
            return d->result();
        });
        QTest::keyClick(w->editor(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(shown, QString("3"));
        QCOMPARE(w->editor()->caretPosition(), (nv::TextPosition{2, 0}));
        // The history gets the typed "3", not the proposed "30".
        QCOMPARE(ide.store().read(SearchKey, "G1"), QString("3"));
    }

    void missingHistory_isWrittenAsEmptyEntries()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "a\n");
        QVERIFY(w);
        Answers a;
        answerWith(ide, a);
        QTest::keyClick(w->editor(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(a.listed.isEmpty());
        // Opening and closing the dialog once, with nothing stored before, writes all ten entries
        // G1 to G10, each as "-".
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(ide.store().read(SearchKey, QStringLiteral("G%1").arg(n)), QString("-"));
    }

    void parseInteger_rules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");   // -999 for "not an integer"
        QTest::newRow("plain") << "17" << 17;
        QTest::newRow("blanks") << " 17 " << 17;
        QTest::newRow("plus") << "+4" << 4;
        QTest::newRow("minus") << "-4" << -4;
        // "$" marks hexadecimal: 1F is 31.
        QTest::newRow("dollar hex") << "$1F" << 31;
        QTest::newRow("0x hex") << "0x10" << 16;
        // A lone X, upper case and without a leading 0, is also taken as a hexadecimal prefix.
        QTest::newRow("x hex") << "X10" << 16;
        QTest::newRow("letters") << "12a" << -999;
        // Blanks are trimmed only at the ends; a blank inside the number makes it invalid.
        QTest::newRow("inner blank") << "1 2" << -999;
        QTest::newRow("empty") << "" << -999;
        QTest::newRow("sign only") << "-" << -999;
        // A value beyond the range of int, over 2147483647, is refused rather than cut down.
        QTest::newRow("too big") << "99999999999" << -999;
        QTest::newRow("decimal point") << "1.0" << -999;
    }
    void parseInteger_rules()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        // parseInteger is static, so its rules are checked without opening a dialog.
        const std::optional<int> n = TMF_GotoLineNumber::parseInteger(text);
        if (value == -999)
            QVERIFY(!n);
        else
            QCOMPARE(n, std::optional<int>(value));
    }

    void noActiveScript_showsError1080()
    {
        Ide ide;
        int shown = 0;
        ide.prompts().setDialogHook([&shown](QWidget*) {
            ++shown;
            return int(QDialog::Rejected);
        });
        // This Ide has no script window, so the command is called directly on the main window.
        nv::GotoLineCommand(*nv::test::mainWindow());
        // The expected text, with its CR LF and padding blanks, must match character for
        // character.
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"\r\n   Error: 1080     "});
        QCOMPARE(shown, 0);   // no dialog without a script
    }
};

// QTEST_MAIN supplies a main() that runs the slots above; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(GoToLineTest)
#include "tst_gotoline.moc"
