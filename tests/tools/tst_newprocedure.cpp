// Perl > New Procedure on script windows made by File > New: the dialog filled with real keys, the
// skeleton placed at the caret's column, the name rule, Cancel, Esc and the error for a missing active
// script.
#include "editing/FileFixture.h"

#include "platform/ErrorBox.h"
#include "help/HelpSystem.h"
#include "help/HelpWindow.h"
#include "support/Screenshot.h"
#include "tools/NewProcedure.h"
#include "tools/NewProcedureDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using filetest::Ide;

// Types text with key presses; characters beyond ASCII come as key events carrying their text.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Code points below 128 go through keyClicks. Any other character is sent as a key event
        // with Key_unknown, whose text the widget inserts.
        if (c.unicode() < 128)
            QTest::keyClicks(widget, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// This sentinel leaves the dialog's preset arguments untouched, unlike "", which clears them.
const QString KeepArguments = QStringLiteral("<keep>");

// What the user does in the dialog; what the dialog showed is recorded.
struct Fill {
    QString name;
    QString arguments = KeepArguments;   // typed in place of the preset
    bool ok = true;                      // else Esc
    QString screenshot;
    // This counts how many times the dialog was run.
    int shown = 0;
    // This records whether OK was enabled when the dialog opened, before any typing.
    bool okBefore = true;
    // This records whether OK was enabled once the name had been typed.
    bool okAfter = false;
    // This holds the arguments field as the dialog showed it on opening.
    QString presetArguments;
};

// Installs a hook that drives the New Procedure dialog from f. Since f is captured by reference,
// it must live until the command that opens the dialog has returned.
void answerWith(Ide& ide, Fill& f)
{
    ide.prompts().setDialogHook([&f](QWidget* dialog) {
        auto* d = qobject_cast<TMF_New_subrout*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        ++f.shown;
        f.okBefore = d->Button1->isEnabled();
        f.presetArguments = d->Memo1->toPlainText();
        typeText(d->Edit1, f.name);
        f.okAfter = d->Button1->isEnabled();
        if (f.arguments != KeepArguments) {
            d->Memo1->setFocus();
            d->Memo1->selectAll();
            // selectAll followed by Delete empties the arguments field before the replacement
            // lines are typed.
            QTest::keyClick(d->Memo1, Qt::Key_Delete);
            // The lines are typed one at a time, with Return between them.
            for (const QString& line : f.arguments.split('\n')) {
                if (line != f.arguments.split('\n').constFirst())
                    QTest::keyClick(d->Memo1, Qt::Key_Return);
                QTest::keyClicks(d->Memo1, line);
            }
        }
        if (!f.screenshot.isEmpty())
            NV_EXPECT_SCREENSHOT(d, f.screenshot);
        if (f.ok)
            QTest::mouseClick(d->Button1, Qt::LeftButton);
        else
            QTest::keyClick(d->Edit1, Qt::Key_Escape);
        // Returning the dialog's own result lets the command see Accepted after OK and Rejected
        // after Esc.
        return d->result();
    });
}

} // namespace

class NewProcedureTest : public QObject {
    Q_OBJECT
private slots:
    void skeleton_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("endLine");
        QTest::addColumn<int>("endColumn");

        QTest::newRow("default arguments, name trimmed")
            << "" << 0 << 0 << "  get_value  " << KeepArguments
            << "sub get_value {\nmy($arg1, $arg2) = @_;\n\n}\n\n" << 5 << 0;
        QTest::newRow("blank arguments: no my line") << "" << 0 << 0 << "f" << " \n\t\n" << "sub f {\n\n}\n\n" << 4 << 0;
        QTest::newRow("blank argument lines skipped, arguments trimmed")
            << "" << 0 << 0 << "f" << "$a\n\n  @rest  " << "sub f {\nmy($a, @rest) = @_;\n\n}\n\n" << 5 << 0;
        QTest::newRow("caret at column 4 of an empty line")
            << "a\n\nb" << 1 << 4 << "f" << "" << "a\n    sub f {\n\n    }\n\n\nb" << 5 << 4;
        QTest::newRow("caret inside a line: the skeleton goes above it")
            << "print 1;" << 0 << 2 << "f" << "" << "  sub f {\n\n  }\n\n\nprint 1;" << 4 << 2;
        QTest::newRow("arguments at the caret's column")
            << "x\n  y" << 1 << 2 << "g" << "$self"
            << "x\n  sub g {\n  my($self) = @_;\n\n  }\n\n\n  y" << 6 << 2;
    }
    void skeleton()
    {
        QFETCH(QString, text);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        QFETCH(QString, name);
        QFETCH(QString, arguments);
        QFETCH(QString, expected);
        QFETCH(int, endLine);
        QFETCH(int, endColumn);
        Ide ide;
        TMF_Cod* w = newScript(ide, text);
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->moveCaret(caretLine, caretColumn);
        Fill f;
        f.name = name;
        f.arguments = arguments;
        answerWith(ide, f);
        // The click on N29 opens the dialog, which the hook above answers.
        QVERIFY(ide.click("N29"));
        QCOMPARE(f.shown, 1);
        // OK starts disabled while the name is empty and becomes enabled once a valid name is
        // typed.
        QVERIFY(!f.okBefore);
        QVERIFY(f.okAfter);
        // The preset arguments are $arg1 and $arg2 on two lines, whatever the row later types.
        QCOMPARE(f.presetArguments, QString("$arg1\n$arg2"));
        QCOMPARE(e->wholeText(), expected);
        QCOMPARE(e->caretPosition(), (nv::TextPosition{endLine, endColumn}));
        QVERIFY(w->ScriptModified);
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        // A single undo removes the whole inserted skeleton.
        e->undo();
        QCOMPARE(e->wholeText(), text);
    }

    void caretBeyondLineEndOff_newLinesStartAtColumn0()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "    x");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->setCaretBeyondLineEnd(false);
        // Column 4 lies just before the x of "    x".
        e->moveCaret(0, 4);
        Fill f;
        f.name = "f";
        f.arguments = "";
        answerWith(ide, f);
        QVERIFY(ide.click("N29"));
        // The caret line moves down first; on the new empty line the caret cannot reach column 4.
        QCOMPARE(e->wholeText(), QString("sub f {\n\n}\n\n\n    x"));
    }

    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("2x") << "2x" << false;
        QTest::newRow("a-b") << "a-b" << false;
        QTest::newRow("my name") << "my name" << false;
        // A name with a non-ASCII letter is rejected.
        QTest::newRow("accented") << QString::fromUtf8("caf\u00e9") << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("_") << "_" << true;
        QTest::newRow("x9") << "x9" << true;
        QTest::newRow("Get_Value_2") << "Get_Value_2" << true;
        // Blanks around a valid name are accepted.
        QTest::newRow("blanks around") << "  ok  " << true;
    }
    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        Ide ide;
        TMF_Cod* w = newScript(ide, "print 1;");
        QVERIFY(w);
        Fill f;
        f.name = name;
        // The dialog is left with Esc, so only the OK state after typing is compared and nothing
        // is inserted.
        f.ok = false;
        answerWith(ide, f);
        QVERIFY(ide.click("N29"));
        QCOMPARE(f.okAfter, ok);
        QCOMPARE(w->editor()->wholeText(), QString("print 1;"));
    }

    void dialog_look_andCancel()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "print 1;");
        QVERIFY(w);
        bool checked = false;
        ide.prompts().setDialogHook([&checked](QWidget* dialog) {
            auto* d = qobject_cast<TMF_New_subrout*>(dialog);
            if (!d)
                return int(QDialog::Rejected);
            // The checks sit in an immediately invoked lambda so a failing QCOMPARE returns from
            // it alone, and Cancel below still closes the dialog.
            [&] {
                QCOMPARE(d->windowTitle(), QString("New Procedure"));
                QCOMPARE(d->objectName(), QString("MF_New_subrout"));
                QCOMPARE(d->Label1->text(), QString("Procedure name:"));
                QCOMPARE(d->Label2->text(), QString("Arguments:"));
                QVERIFY(d->Edit1->text().isEmpty());
                QCOMPARE(d->Button1->text(), QString("OK"));
                QCOMPARE(d->Button2->text(), QString("Cancel"));
                QCOMPARE(d->Button3->text(), QString("Help"));
                QTest::keyClicks(d->Edit1, "print_page");
                // Enter in the name confirms nothing.
                QTest::keyClick(d->Edit1, Qt::Key_Return);
                QVERIFY(d->isVisible());
                NV_EXPECT_SCREENSHOT(d, "new_procedure_dialog");
                // Help must open the help window at the expected topic while the dialog stays
                // open.
                QTest::mouseClick(d->Button3, Qt::LeftButton);
                QVERIFY(nv::help::window());
                QCOMPARE(nv::help::window()->currentTopic(), QString("8002"));
                QVERIFY(d->isVisible());
                checked = true;
            }();
            QTest::mouseClick(d->Button2, Qt::LeftButton);
            return d->result();
        });
        QVERIFY(ide.click("N29"));
        QVERIFY(checked);
        QCOMPARE(w->editor()->wholeText(), QString("print 1;"));
        // Cancel leaves the script unmodified.
        QVERIFY(!w->ScriptModified);
    }

    void esc_insertsNothing()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "print 1;");
        QVERIFY(w);
        Fill f;
        f.name = "valid_name";
        f.ok = false;
        answerWith(ide, f);
        QVERIFY(ide.click("N29"));
        QCOMPARE(f.shown, 1);
        QCOMPARE(w->editor()->wholeText(), QString("print 1;"));
        QVERIFY(!w->ScriptModified);
    }

    void noActiveScript_dialogFirstThenError1088()
    {
        Ide ide;
        // The main window is shown with no script window open.
        nv::test::mainWindow()->show();
        Fill f;
        f.name = "f";
        answerWith(ide, f);
        // The command is called directly, with the main window in both roles, so no script is
        // active. The dialog is still run and answered with OK before the error appears.
        nv::NewProcedureCommand(*nv::test::mainWindow(), *nv::test::mainWindow());
        QCOMPARE(f.shown, 1);
        // The only message shown is the text registered for code 1088.
        QCOMPARE(ide.prompts().messageTexts(), QStringList{nv::errorCodeText(1088)});
    }
};

QTEST_MAIN(NewProcedureTest)
#include "tst_newprocedure.moc"
