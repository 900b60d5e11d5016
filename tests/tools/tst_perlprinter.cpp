// Perl > Perl Printer: the conversion of lines into print statements (a table of cases, and a round
// trip through the real perl that must print the original text), the dialog's controls per quoting
// mode, and the command on a script window made by File > New with its selection replaced.
#include "editing/FileFixture.h"

#include "platform/ErrorBox.h"
#include "help/HelpSystem.h"
#include "help/HelpWindow.h"
#include "support/Screenshot.h"
#include "tools/PerlPrinter.h"
#include "tools/PerlPrinterDialog.h"
#include "support/WaitBounds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {

using filetest::Ide;
using nv::PrintStatementOptions;
using nv::PrintQuoting;

// Builds the options from positional arguments in the struct's field order, so a row can set only
// what it needs; the defaults are no terminator, Multiple lines on and every escape off. For
// example, options(D, {}, true, false, true) turns on escapeArrays alone.
PrintStatementOptions options(PrintQuoting mode, const QString& terminator = {}, bool multiple = true, bool sequences = false,
                     bool arrays = false, bool scalars = false)
{
    PrintStatementOptions o;
    o.mode = mode;
    o.terminator = terminator;
    o.multipleLines = multiple;
    o.escapeSequences = sequences;
    o.escapeArrays = arrays;
    o.escapeScalars = scalars;
    return o;
}

// Runs the statements with the real perl and returns what they print.
QByteArray perlOutput(const QString& statements)
{
    // The temporary folder is deleted with its file when the function returns, which happens only
    // after perl has ended or timed out.
    QTemporaryDir dir;
    QFile file(dir.path() + "/p.pl");
    // Each failure returns a marker text in place of the output, so the calling QCOMPARE shows why
    // it failed.
    if (!file.open(QIODevice::WriteOnly))
        return "<no file>";
    // The file carries the statements' own line ends.
    file.write(statements.toUtf8());
    // Ends the last statement's line, which in the here-doc modes is the terminator's line.
    file.write("\n");
    file.close();
    QProcess perl;
    perl.start("perl", {file.fileName()});
    // ProcessBound limits the wait, so a perl that hangs fails the comparison instead of stalling
    // the run.
    if (!perl.waitForFinished(nv::test::ProcessBound))
        return "<perl did not end>";
    // Any text on standard error, warnings included, replaces the output, so a statement that
    // prints the right text but also warns still fails.
    const QByteArray err = perl.readAllStandardError();
    if (!err.isEmpty())
        return "<perl: " + err + ">";
    return perl.readAllStandardOutput();
}

// Chooses a mode in the quote list with the keyboard, as a user does.
void chooseMode(TMF_print* d, int mode)
{
    // The combo box needs focus, because the key clicks go to it and step the index one item at a
    // time, as the dialog would see it from a user.
    d->ComboBox1->setFocus();
    while (d->ComboBox1->currentIndex() < mode)
        QTest::keyClick(d->ComboBox1, Qt::Key_Down);
    while (d->ComboBox1->currentIndex() > mode)
        QTest::keyClick(d->ComboBox1, Qt::Key_Up);
}

// Selects as a user does: the last step of the selection is made with Shift and an arrow key (with
// Alt for a column block), so the editor reports its selection like any other.
void selectWithKeys(nv::ScriptEditor* e, int fromLine, int fromColumn, int toLine, int toColumn, bool block = false)
{
    // The range is set first, and then the two Shift-arrow presses make the editor end the
    // selection through its keyboard path. Alt keeps a column block a block.
    e->setFocus();
    if (block)
        e->selectBlock(fromLine, fromColumn, toLine, toColumn);
    else
        e->select(fromLine, fromColumn, toLine, toColumn);
    const Qt::KeyboardModifiers mods = block ? Qt::ShiftModifier | Qt::AltModifier : Qt::ShiftModifier;
    QTest::keyClick(e, Qt::Key_Right, mods);
    QTest::keyClick(e, Qt::Key_Left, mods);
}

// Clicks 5 pixels in from the left edge at half the height, which lands on the check indicator
// rather than in the middle of the caption.
void clickBox(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
}

} // namespace

// Required so QTest::addColumn and QFETCH can carry the struct in a data row.
Q_DECLARE_METATYPE(PrintStatementOptions)

class PerlPrinterTest : public QObject {
    Q_OBJECT
private slots:
    void makePrintStatements_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<PrintStatementOptions>("opts");
        QTest::addColumn<QString>("expected");
        const auto S = PrintQuoting::Single;
        const auto D = PrintQuoting::Double;
        const auto H = PrintQuoting::HereDoc;
        const auto L = PrintQuoting::HereDocLiteral;
        QTest::newRow("single, multiple lines") << QStringList{"a", "b"} << options(S) << "print 'a\r\nb';";
        QTest::newRow("single, one statement per line")
            << QStringList{"it's", "C:\\x"} << options(S, {}, false) << "print 'it\\'s';\r\nprint 'C:\\\\x';";
        QTest::newRow("single, one line") << QStringList{"<p>"} << options(S) << "print '<p>';";
        // Only escapeArrays is on: @ gets a backslash, while the text's own \n is kept as an
        // escape, and the appended one follows it, giving "\@list\n\n".
        QTest::newRow("double, @ escaped, own escape kept")
            << QStringList{"@list\\n"} << options(D, {}, true, false, true) << "print \"\\@list\\n\\n\";";
        QTest::newRow("double, escape sequences stay") << QStringList{"C:\\temp\\new"} << options(D)
                                                       << "print \"C:\\temp\\new\\n\";";
        QTest::newRow("double, escape sequences printed literally")
            << QStringList{"C:\\temp\\new"} << options(D, {}, true, true) << "print \"C:\\\\temp\\\\new\\n\";";
        // Without escape sequences, a backslash inside the line stays single, but a trailing one
        // is doubled so it cannot escape the closing quote.
        QTest::newRow("double, backslash at the end doubled") << QStringList{"path\\"} << options(D)
                                                              << "print \"path\\\\\\n\";";
        QTest::newRow("double, quotes escaped") << QStringList{"say \"hi\""} << options(D)
                                                << "print \"say \\\"hi\\\"\\n\";";
        QTest::newRow("double, multiple lines has no effect")
            << QStringList{"a", "b"} << options(D, {}, false) << "print \"a\\n\";\r\nprint \"b\\n\";";
        QTest::newRow("double, $ escaped") << QStringList{"$x"} << options(D, {}, true, false, false, true)
                                           << "print \"\\$x\\n\";";
        QTest::newRow("here-doc") << QStringList{"<b>$x</b>"} << options(H, "END") << "print <<END;\r\n<b>$x</b>\r\nEND";
        QTest::newRow("here-doc, $ escaped, quotes kept")
            << QStringList{"<b>$x</b> \"q\""} << options(H, "END", true, false, false, true)
            << "print <<END;\r\n<b>\\$x</b> \"q\"\r\nEND";
        QTest::newRow("literal here-doc") << QStringList{"a", "b"} << options(L, "EOT") << "print <<'EOT';\r\na\r\nb\r\nEOT";
        // The literal here-doc leaves the text as written even with all three escapes chosen.
        QTest::newRow("literal here-doc keeps everything")
            << QStringList{"\\n $x @y 'q'"} << options(L, "EOT", true, true, true, true)
            << "print <<'EOT';\r\n\\n $x @y 'q'\r\nEOT";
        QTest::newRow("empty last line, double") << QStringList{"a", ""} << options(D) << "print \"a\\n\";\r\nprint \"\\n\";";
    }
    void makePrintStatements()
    {
        QFETCH(QStringList, lines);
        QFETCH(PrintStatementOptions, opts);
        QFETCH(QString, expected);
        QCOMPARE(nv::MakePrintStatements(lines, opts), expected);
    }

    // With every escape chosen, the statements print exactly the selected text.
    void perlPrintsTheOriginalText_data()
    {
        // The row's number is cast straight to PrintQuoting at the call below, so 0 to 3 have to
        // be the enum values for single, double, here-doc and literal here-doc, in the order the
        // rows name them.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("multiple");
        QTest::newRow("single, one statement") << 0 << true;
        QTest::newRow("single, statement per line") << 0 << false;
        QTest::newRow("double") << 1 << true;
        QTest::newRow("here-doc") << 2 << true;
        QTest::newRow("literal here-doc") << 3 << true;
    }
    void perlPrintsTheOriginalText()
    {
        QFETCH(int, mode);
        QFETCH(bool, multiple);
        // The lines cover quotes, backslashes before letters and at a line's end, $ @ % sigils, an
        // empty line and a quoted word with a trailing \'.
        const QStringList lines{"<a href=\"x.cgi?a=1&b=2\">it's</a>", "C:\\temp\\new \\\\n \\$ \\", "$price @list %h \\x41",
                                "tab\\t end\\", "", "  indented 'quoted' \\'"};
        const QString code =
            nv::MakePrintStatements(lines, options(PrintQuoting(mode), "HTML_END", multiple, true, true, true));
        QByteArray expected;
        // Single mode adds no line ends of its own. With Multiple lines, the lines are joined by
        // the line end inside the quote, which is "\n" after the replace below. With one statement
        // per line, they print back to back. Every other mode ends each line, so {"a", ""} in
        // double mode prints "a\n\n".
        if (mode == 0)
            expected = lines.join(multiple ? "\n" : "").toUtf8();
        else
            expected = (lines.join("\n") + "\n").toUtf8();
        // The script as the editor holds it: "\n" line ends.
        QByteArray printed = perlOutput(QString(code).replace("\r\n", "\n"));
        QCOMPARE(printed, expected);
    }

    void modeChanges_setTheControls()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "<p>");
        QVERIFY(w);
        selectWithKeys(w->editor(), 0, 0, 0, 3);
        bool checked = false;
        // The hook runs in place of the dialog's modal loop, and its return value is what the
        // command takes as the dialog's result.
        ide.prompts().setDialogHook([&checked](QWidget* dialog) {
            auto* d = qobject_cast<TMF_print*>(dialog);
            // Any other dialog is rejected, so it cannot block the run.
            if (!d)
                return int(QDialog::Rejected);
            // QCOMPARE and QVERIFY return from the function they sit in. Inside this immediately
            // called lambda, a failure returns only from the lambda, so the dialog is still
            // cancelled below, and checked stays false, which fails the check after the click.
            [&] {
                QCOMPARE(d->windowTitle(), QString("Perl Printer"));
                QCOMPARE(d->objectName(), QString("MF_print"));
                QCOMPARE(d->Label1->text(), QString("Quote:"));
                QCOMPARE(d->Label2->text(), QString("HERE_DOC:"));
                QCOMPARE(d->ComboBox1->count(), 4);
                QCOMPARE(d->ComboBox1->itemText(0), QString("' single '"));
                QCOMPARE(d->ComboBox1->itemText(1), QString("\" double \""));
                QCOMPARE(d->ComboBox1->itemText(2), QString("<<HERE_DOC"));
                QCOMPARE(d->ComboBox1->itemText(3), QString("<<'HERE_DOC'"));
                // Mode 0 as the command shows it.
                QCOMPARE(d->ComboBox1->currentIndex(), 0);
                QVERIFY(!d->Edit1->isEnabled());
                QVERIFY(!d->Label2->isEnabled());
                QVERIFY(d->Button1->isEnabled());
                for (QCheckBox* b : {d->CheckBox1, d->CheckBox2, d->CheckBox3})
                    QVERIFY(!b->isChecked() && !b->isEnabled());
                QVERIFY(d->CheckBox4->isChecked() && d->CheckBox4->isEnabled());
                QCOMPARE(d->CheckBox1->text(), QString("$scalar"));
                QCOMPARE(d->CheckBox4->text(), QString("Multiple lines"));
                NV_EXPECT_SCREENSHOT(d, "perl_printer_dialog_single");
                // Help opens topic 8007 in the help window and leaves the modal dialog open.
                QTest::mouseClick(d->Button3, Qt::LeftButton);
                QVERIFY(nv::help::window());
                QCOMPARE(nv::help::window()->currentTopic(), QString("8007"));
                QVERIFY(d->isVisible());

                // Double mode checks the @array box, enables the $ and escape boxes unchecked, and
                // keeps Multiple lines checked but disabled, since one statement per line is the
                // rule there.
                chooseMode(d, 1);
                QCOMPARE(d->ComboBox1->currentIndex(), 1);
                QVERIFY(d->CheckBox2->isChecked());
                QCOMPARE(d->CheckBox2->text(), QString("\\@array"));
                QVERIFY(!d->CheckBox1->isChecked() && d->CheckBox1->isEnabled());
                QVERIFY(!d->CheckBox3->isChecked() && d->CheckBox3->isEnabled());
                QVERIFY(d->CheckBox4->isChecked() && !d->CheckBox4->isEnabled());
                QVERIFY(!d->Edit1->isEnabled());
                QVERIFY(d->Button1->isEnabled());
                // Checking a box changes its caption to show the leading backslash that the choice
                // adds.
                clickBox(d->CheckBox1);
                clickBox(d->CheckBox3);
                QCOMPARE(d->CheckBox1->text(), QString("\\$scalar"));
                QCOMPARE(d->CheckBox3->text(), QString("\\Escape sequences"));
                NV_EXPECT_SCREENSHOT(d, "perl_printer_dialog_double");

                // Here-doc mode enables the terminator edit and disables OK until the terminator
                // is valid. The $ box comes back unchecked with its plain caption.
                chooseMode(d, 2);
                QVERIFY(d->Edit1->isEnabled());
                QVERIFY(d->Label2->isEnabled());
                QVERIFY(!d->Button1->isEnabled());
                QVERIFY(d->CheckBox2->isChecked());
                QVERIFY(!d->CheckBox1->isChecked());
                QCOMPARE(d->CheckBox1->text(), QString("$scalar"));
                // A leading digit, a hyphen and a space are each rejected; a leading underscore
                // and trailing digits are accepted.
                for (const char* bad : {"1A", "A-B", " "}) {
                    d->Edit1->clear();
                    QTest::keyClicks(d->Edit1, bad);
                    QVERIFY2(!d->Button1->isEnabled(), bad);
                }
                for (const char* good : {"_END", "HTML2"}) {
                    d->Edit1->clear();
                    QTest::keyClicks(d->Edit1, good);
                    QVERIFY2(d->Button1->isEnabled(), good);
                }
                NV_EXPECT_SCREENSHOT(d, "perl_printer_dialog_heredoc");

                // A valid terminator is kept, but OK waits for the next edit.
                chooseMode(d, 3);
                QCOMPARE(d->Edit1->text(), QString("HTML2"));
                QVERIFY(!d->Button1->isEnabled());
                for (QCheckBox* b : {d->CheckBox1, d->CheckBox2, d->CheckBox3})
                    QVERIFY(!b->isChecked() && !b->isEnabled());
                // One Backspace leaves "HTML", a valid edit, and that edit enables OK again.
                QTest::keyClick(d->Edit1, Qt::Key_Backspace);
                QVERIFY(d->Button1->isEnabled());

                // Returning to single mode clears and disables the edit and enables Multiple lines
                // again.
                chooseMode(d, 0);
                QVERIFY(d->Edit1->text().isEmpty());
                QVERIFY(!d->Edit1->isEnabled());
                QVERIFY(d->Button1->isEnabled());
                QVERIFY(d->CheckBox4->isEnabled());
                // Enter confirms nothing.
                QTest::keyClick(d->ComboBox1, Qt::Key_Return);
                QVERIFY(d->isVisible());
                checked = true;
            }();
            // Button2 cancels, so the command returns without touching the text and the script
            // stays unmodified, which the two checks after the click confirm.
            QTest::mouseClick(d->Button2, Qt::LeftButton);
            return d->result();
        });
        QVERIFY(ide.click("TextHTMLCGI1"));
        QVERIFY(checked);
        QCOMPARE(w->editor()->wholeText(), QString("<p>"));
        QVERIFY(!w->ScriptModified);
    }

    void command_replacesTheSelection_data()
    {
        QTest::addColumn<QString>("text");
        // The caret is the position after the inserted text. Statements are joined with "\n" in
        // the editor. For example, the second line "print 'C:\\x';" is 14 characters long, so the
        // caret is at {1, 14}.
        QTest::addColumn<QList<int>>("selection");   // from line, column, to line, column
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("terminator");
        QTest::addColumn<QStringList>("clicks");     // check boxes clicked after choosing the mode
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QList<int>>("caret");
        QTest::newRow("single, all lines")
            << "<p>\n</p>" << QList<int>{0, 0, 1, 4} << 0 << "" << QStringList{} << "print '<p>\n</p>';"
            << QList<int>{1, 6};
        QTest::newRow("single, statement per line")
            << "it's\nC:\\x" << QList<int>{0, 0, 1, 4} << 0 << "" << QStringList{"CheckBox4"}
            << "print 'it\\'s';\nprint 'C:\\\\x';" << QList<int>{1, 14};
        // Columns 4 to 13 hold "<b>@a</b>". The statement print "<b>\@a</b>\n"; is 21 characters
        // long and goes after "x = ", so the caret lands at 4 + 21 = 25, and the line's own ";"
        // follows it.
        QTest::newRow("double, part of a line") << "x = <b>@a</b>;" << QList<int>{0, 4, 0, 13} << 1 << ""
                                                << QStringList{} << "x = print \"<b>\\@a</b>\\n\";;" << QList<int>{0, 25};
        QTest::newRow("double, selection ending at column 0")
            << "a\nb" << QList<int>{0, 0, 1, 0} << 1 << "" << QStringList{} << "print \"a\\n\";\nprint \"\\n\";b"
            << QList<int>{1, 11};
        QTest::newRow("here-doc with $ escaped") << "<b>$x</b>" << QList<int>{0, 0, 0, 9} << 2 << "END"
                                                 << QStringList{"CheckBox1"} << "print <<END;\n<b>\\$x</b>\nEND"
                                                 << QList<int>{2, 3};
        QTest::newRow("literal here-doc") << "a\nb" << QList<int>{0, 0, 1, 1} << 3 << "EOT" << QStringList{}
                                          << "print <<'EOT';\na\nb\nEOT" << QList<int>{3, 3};
    }
    void command_replacesTheSelection()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, selection);
        QFETCH(int, mode);
        QFETCH(QString, terminator);
        QFETCH(QStringList, clicks);
        QFETCH(QString, expected);
        QFETCH(QList<int>, caret);
        Ide ide;
        TMF_Cod* w = newScript(ide, text);
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        selectWithKeys(e, selection[0], selection[1], selection[2], selection[3]);
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            auto* d = qobject_cast<TMF_print*>(dialog);
            if (!d)
                return int(QDialog::Rejected);
            // The mode comes first: the terminator edit is enabled only in the here-doc modes, and
            // a mode change resets the check boxes, so the clicks have to come after it.
            chooseMode(d, mode);
            if (!terminator.isEmpty())
                QTest::keyClicks(d->Edit1, terminator);
            for (const QString& name : clicks)
                clickBox(d->findChild<QCheckBox*>(name));
            QTest::mouseClick(d->Button1, Qt::LeftButton);
            return d->result();
        });
        QVERIFY(ide.click("TextHTMLCGI1"));
        // After OK, the selection is gone, the caret sits after the statements, the script counts
        // as modified and no message was shown.
        QCOMPARE(e->wholeText(), expected);
        QCOMPARE(e->caretPosition(), (nv::TextPosition{caret[0], caret[1]}));
        QVERIFY(!e->hasSelection());
        QVERIFY(w->ScriptModified);
        QVERIFY(ide.prompts().messageTexts().isEmpty());
    }

    // The converted selection inside a script: whatever the mode and the shape of the selection, the
    // script still compiles, prints the selected HTML and goes on after it.
    void command_resultCompilesAndRuns_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("selection");   // from line, column, to line, column, block
        // In the codeAfter text, code follows the selection's end on the same line, so a
        // here-doc's terminator must not share that line.
        const QString lines = "use strict;\n<p>a</p>\n<b>b</b>\nprint \"end\\n\";\n";
        const QString codeAfter = "use strict;\n<p>a</p>\n<b>b</b> print \"end\\n\";\n";
        const char* name[] = {"single", "double", "here-doc", "literal here-doc"};
        for (int mode = 0; mode < 4; ++mode) {
            QTest::addRow("%s, whole lines to column 0", name[mode]) << mode << lines << QList<int>{1, 0, 3, 0, 0};
            QTest::addRow("%s, to the end of a line", name[mode]) << mode << lines << QList<int>{1, 0, 2, 8, 0};
            QTest::addRow("%s, code after the selection", name[mode])
                << mode << codeAfter << QList<int>{1, 0, 2, 8, 0};
            QTest::addRow("%s, column block", name[mode]) << mode << lines << QList<int>{1, 0, 2, 8, 1};
        }
    }
    void command_resultCompilesAndRuns()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QList<int>, selection);
        Ide ide;
        TMF_Cod* w = newScript(ide, text);
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        if (selection[4]) {
            selectWithKeys(e, selection[0], selection[1], selection[2], selection[3], true);
        } else {
            // Shift+Down from the start of the first line, as whole lines are usually selected.
            e->setFocus();
            e->moveCaret(selection[0], selection[1]);
            while (e->caretLine() < selection[2])
                QTest::keyClick(e, Qt::Key_Down, Qt::ShiftModifier);
            while (e->caretColumn() < selection[3])
                QTest::keyClick(e, Qt::Key_Right, Qt::ShiftModifier);
        }
        // Confirms the selection really ends at the row's column, so each row tests the shape it
        // names.
        QCOMPARE(e->selectionRange()->lastColumn, selection[3]);
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            auto* d = qobject_cast<TMF_print*>(dialog);
            if (!d)
                return int(QDialog::Rejected);
            chooseMode(d, mode);
            // The here-doc modes keep OK disabled until the edit holds a valid terminator.
            if (mode >= 2)
                QTest::keyClicks(d->Edit1, "EOT");
            QTest::mouseClick(d->Button1, Qt::LeftButton);
            return d->result();
        });
        QVERIFY(ide.click("TextHTMLCGI1"));
        const QString script = e->wholeText();
        // The terminator has to stand alone on its line for perl to end the here-document there.
        if (mode >= 2)
            QVERIFY2(script.split('\n').contains("EOT"), qPrintable(script));
        QTemporaryDir dir;
        QFile file(dir.path() + "/p.pl");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        QProcess check;
        // perl -c only compiles, and its error text is added to the failure message. The full run
        // follows.
        check.start("perl", {"-c", file.fileName()});
        QVERIFY(check.waitForFinished(nv::test::ProcessBound));
        QVERIFY2(check.exitCode() == 0, qPrintable(script + "\n" + check.readAllStandardError()));
        QProcess run;
        run.start("perl", {file.fileName()});
        QVERIFY(run.waitForFinished(nv::test::ProcessBound));
        const QByteArray out = run.readAllStandardOutput();
        // Only the start is compared, because single mode adds no line end after the last line
        // while double mode does.
        QVERIFY2(out.startsWith("<p>a</p>\n<b>b</b>"), out.constData());
        QVERIFY2(out.endsWith("end\n"), out.constData());
        // A here-document prints exactly the selected lines.
        if (mode >= 2)
            QCOMPARE(out, QByteArray("<p>a</p>\n<b>b</b>\nend\n"));
    }

    void blockSelection_givesItsColumns()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "xab\nycd");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        // A block from column 1 to 3 on both lines takes "ab" and "cd". The default single mode
        // with Multiple lines joins them in one quote, and the statement replaces the block at its
        // first position, so "x" comes before it and "y" after its line end.
        selectWithKeys(e, 0, 1, 1, 3, true);
        QVERIFY(e->isBlockSelection());
        ide.prompts().setDialogHook([](QWidget* dialog) {
            auto* d = qobject_cast<TMF_print*>(dialog);
            QTest::mouseClick(d->Button1, Qt::LeftButton);
            return d->result();
        });
        QVERIFY(ide.click("TextHTMLCGI1"));
        QCOMPARE(e->wholeText(), QString("xprint 'ab\ncd';\ny"));
    }

    void cancel_changesNothing()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "<p>");
        QVERIFY(w);
        selectWithKeys(w->editor(), 0, 0, 0, 3);
        ide.prompts().setDialogHook([](QWidget* dialog) {
            auto* d = qobject_cast<TMF_print*>(dialog);
            // Escape rejects the dialog, so both the text and the selection stay as they were.
            QTest::keyClick(d->ComboBox1, Qt::Key_Escape);
            return d->result();
        });
        QVERIFY(ide.click("TextHTMLCGI1"));
        QCOMPARE(w->editor()->wholeText(), QString("<p>"));
        QVERIFY(w->editor()->hasSelection());
    }

    void noSelection_endsSilently()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "<p>");
        QVERIFY(w);
        // The command is disabled without a selection. Calling it directly shows that it ends
        // without a change or a message, even with an Accepted result waiting for a dialog.
        QVERIFY(!ide.command("TextHTMLCGI1")->isEnabled());
        ide.prompts().pushDialogResult(QDialog::Accepted);
        nv::PerlPrinterCommand(*nv::test::mainWindow(), *nv::test::mainWindow());
        QCOMPARE(w->editor()->wholeText(), QString("<p>"));
        QVERIFY(ide.prompts().messageTexts().isEmpty());
    }

    void noActiveScript_error1089()
    {
        Ide ide;
        // With no script window open, the command reports error 1089 as its only message.
        nv::test::mainWindow()->show();
        ide.prompts().pushDialogResult(QDialog::Accepted);
        nv::PerlPrinterCommand(*nv::test::mainWindow(), *nv::test::mainWindow());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{nv::errorCodeText(1089)});
    }
};

QTEST_MAIN(PerlPrinterTest)
#include "tst_perlprinter.moc"
