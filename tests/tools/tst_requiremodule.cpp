// Perl > Require Module on script windows made by File > New: the dialog filled with real keys and
// clicks, the statement's place ("Start of code" / "Cursor position"), "Remove path" against real files,
// Cancel, Esc, the browse button and the error for a missing active script.
#include "editing/FileFixture.h"

#include "platform/ErrorBox.h"
#include "help/HelpSystem.h"
#include "help/HelpWindow.h"
#include "support/Screenshot.h"
#include "tools/RequireModule.h"
#include "tools/RequireModuleDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using filetest::Ide;

enum class Close { Ok, Cancel, Esc };

// What the user does in the dialog; what the dialog showed is recorded.
struct Fill {
    QString name;
    bool removePath = false;
    bool startOfCode = true;
    Close close = Close::Ok;
    QString screenshot;
    // Seen in the dialog.
    int shown = 0;
    bool okBeforeTyping = true;
    bool okAfterTyping = false;
    QString placementCaption;
};

// Installs a dialog hook that drives the Require Module dialog with the choices in f and records
// what it saw. The lambda captures f by reference, so f must outlive the command run that shows
// the dialog. Any other dialog gets Rejected without being touched.
void answerWith(Ide& ide, Fill& f)
{
    // The hook runs while the command's dialog is open. Its return value is what the command
    // receives as the dialog's result.
    ide.prompts().setDialogHook([&f](QWidget* dialog) {
        auto* d = qobject_cast<TMF_Req_mod*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        ++f.shown;
        f.okBeforeTyping = d->Button1->isEnabled();
        // keyClicks types the name one character at a time, so the OK button's enabling reacts as
        // it would to real typing. okBeforeTyping and okAfterTyping capture the button state on
        // either side of the typing.
        QTest::keyClicks(d->DCFileNameEdit1, f.name);
        f.okAfterTyping = d->Button1->isEnabled();
        // A box is clicked only when its state differs from the wanted one, so the test works
        // whatever the dialog's default is.
        if (d->CheckBox1->isChecked() != f.removePath)
            QTest::mouseClick(d->CheckBox1, Qt::LeftButton, {}, QPoint(5, d->CheckBox1->height() / 2));
        if (d->CheckBox2->isChecked() != f.startOfCode)
            QTest::mouseClick(d->CheckBox2, Qt::LeftButton, {}, QPoint(5, d->CheckBox2->height() / 2));
        // The caption is read after any click on CheckBox2 because it follows the box's state. It
        // reads "Start of code" when checked and "Cursor position" when unchecked.
        f.placementCaption = d->CheckBox2->text();
        if (!f.screenshot.isEmpty())
            NV_EXPECT_SCREENSHOT(d, f.screenshot);
        switch (f.close) {
        case Close::Ok: QTest::mouseClick(d->Button1, Qt::LeftButton); break;
        case Close::Cancel: QTest::mouseClick(d->Button2, Qt::LeftButton); break;
        // Esc is sent to the file name edit, the widget a typing user would be in, not to the
        // dialog itself.
        case Close::Esc: QTest::keyClick(d->DCFileNameEdit1, Qt::Key_Escape); break;
        }
        // The dialog's own result is returned, so the command sees Accepted or Rejected exactly as
        // the clicks left it.
        return d->result();
    });
}

} // namespace

class RequireModuleTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a script text, a caret, the placement mode and a typed name, then the whole
    // text and caret expected afterwards. The rows cover start-of-code placement on short, empty
    // and blank-line scripts, and cursor placement on text, on blanks and on an empty script. The
    // last two rows check how the typed name is copied.
    void placement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");
        QTest::addColumn<bool>("startOfCode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("endLine");     // where the caret ends: right after the statement
        QTest::addColumn<int>("endColumn");

        const QString st = "require 'My.pm';";
        // n is the caret column after the statement. For "require 'My.pm';" it is 7 + 1 + 7 + 1 =
        // 16.
        const int n = st.size();
        QTest::newRow("one line: four empty lines come first") << "#!/usr/bin/perl" << 0 << 5 << true << "My.pm"
                                                                << "\n\n" + st + "\n\n#!/usr/bin/perl" << 2 << n;
        QTest::newRow("empty script") << "" << 0 << 0 << true << "My.pm" << "\n\n" + st + "\n\n" << 2 << n;
        QTest::newRow("two lines and a final line end") << "a\nb\n" << 1 << 0 << true << "My.pm"
                                                        << "\n\n" + st + "\n\na\nb\n" << 2 << n;
        // Line index 1 is already blank, so the statement takes line index 2 and only its own line
        // end is added.
        QTest::newRow("blank line 2: the statement becomes line 3")
            << "#!/usr/bin/perl\n\nuse strict;" << 0 << 0 << true << "My.pm"
            << "#!/usr/bin/perl\n\n" + st + "\nuse strict;" << 2 << n;
        // A line holding only blanks and tabs counts as blank and keeps those characters.
        QTest::newRow("line 2 of blanks and tabs keeps them") << "#!\n \t \nx" << 2 << 1 << true << "My.pm"
                                                              << "#!\n \t \n" + st + "\nx" << 2 << n;
        QTest::newRow("text on line 2: an empty line is made")
            << "#!/usr/bin/perl\nuse strict;\nprint 1;" << 2 << 3 << true << "My.pm"
            << "#!/usr/bin/perl\n\n" + st + "\nuse strict;\nprint 1;" << 2 << n;
        // In cursor mode the statement and a line end go in front of the caret's line, whatever
        // the caret column. The caret ends at (1, 16).
        QTest::newRow("cursor inside a line: a new line above it")
            << "x\n    print 1;\ny" << 1 << 6 << false << "My.pm" << "x\n" + st + "\n    print 1;\ny" << 1 << n;
        // On a line of only blanks, no line end is added. The result is "x\nrequire 'My.pm';
        // \ny".
        QTest::newRow("cursor on a line of blanks: they follow the statement")
            << "x\n    \ny" << 1 << 2 << false << "My.pm" << "x\n" + st + "    \ny" << 1 << n;
        QTest::newRow("cursor on an empty first line") << "" << 0 << 0 << false << "My.pm" << st << 0 << n;
        // The edit's surrounding blanks are trimmed. 23 is "require '" (9) plus "C:\lib\My.pm"
        // (12) plus "';" (2).
        QTest::newRow("name trimmed, path and backslashes kept")
            << "" << 0 << 0 << false << "  C:\\lib\\My.pm  " << "require 'C:\\lib\\My.pm';" << 0 << 23;
        // The apostrophe is copied without escaping, so the column is 9 + 7 + 2 = 18.
        QTest::newRow("apostrophe copied unchanged") << "" << 0 << 0 << false << "it's.pl" << "require 'it's.pl';" << 0
                                                     << 18;
    }
    // Runs one placement row through the real menu command and checks the text, the caret, the
    // modified flag, the absence of messages and undo.
    void placement()
    {
        QFETCH(QString, text);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        QFETCH(bool, startOfCode);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(int, endLine);
        QFETCH(int, endColumn);
        Ide ide;
        TMF_Cod* w = newScript(ide, text);
        // QVERIFY returns from the test on failure, so w is never used when null.
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->moveCaret(caretLine, caretColumn);
        Fill f;
        f.name = name;
        f.startOfCode = startOfCode;
        answerWith(ide, f);
        // The dialog is shown and answered inside this click, so f is complete once click returns.
        QVERIFY(ide.click("N28"));
        QCOMPARE(f.shown, 1);
        // OK starts disabled and is enabled by the typed name, matching dialog_defaultsAndLook.
        QVERIFY(!f.okBeforeTyping);
        QVERIFY(f.okAfterTyping);
        QCOMPARE(f.placementCaption, startOfCode ? QString("Start of code") : QString("Cursor position"));
        QCOMPARE(e->wholeText(), expected);
        QCOMPARE(e->caretPosition(), (nv::TextPosition{endLine, endColumn}));
        QVERIFY(w->ScriptModified);
        // No message box may appear on a successful insertion.
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        // The whole insertion is one step of the undo list.
        e->undo();
        QCOMPARE(e->wholeText(), text);
    }

    // Checks the dialog's titles, captions, defaults and Help topic, then cancels and checks that
    // the script is untouched.
    void dialog_defaultsAndLook()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "print 1;");
        QVERIFY(w);
        ide.prompts().setDialogHook([](QWidget* dialog) {
            auto* d = qobject_cast<TMF_Req_mod*>(dialog);
            if (!d)
                return int(QDialog::Rejected);
            // QCOMPARE and QVERIFY return from the function they are written in on failure. Inside
            // this immediately called lambda, a failure leaves only the lambda. Cancel is still
            // clicked and the hook still returns an int, so the dialog does not stay open.
            [&] {
                QCOMPARE(d->windowTitle(), QString("Require Module"));
                QCOMPARE(d->objectName(), QString("MF_Req_mod"));
                QCOMPARE(d->Label1->text(), QString("File name:"));
                QVERIFY(d->DCFileNameEdit1->text().isEmpty());
                QVERIFY(d->CheckBox1->isChecked());
                QCOMPARE(d->CheckBox1->text(), QString("Remove path"));
                QVERIFY(d->CheckBox2->isChecked());
                QCOMPARE(d->CheckBox2->text(), QString("Start of code"));
                QVERIFY(!d->Button1->isEnabled());
                QCOMPARE(d->Button1->text(), QString("OK"));
                QCOMPARE(d->Button2->text(), QString("Cancel"));
                QCOMPARE(d->Button3->text(), QString("Help"));
                QVERIFY(!d->DCFileNameEdit1->acceptDrops());
                // Blanks alone keep OK disabled; Enter confirms nothing.
                QTest::keyClicks(d->DCFileNameEdit1, "   ");
                QVERIFY(!d->Button1->isEnabled());
                QTest::keyClicks(d->DCFileNameEdit1, "x");
                QVERIFY(d->Button1->isEnabled());
                // Return with OK enabled must leave the dialog open.
                QTest::keyClick(d->DCFileNameEdit1, Qt::Key_Return);
                QVERIFY(d->isVisible());
                QTest::mouseClick(d->CheckBox2, Qt::LeftButton, {}, QPoint(5, d->CheckBox2->height() / 2));
                QCOMPARE(d->CheckBox2->text(), QString("Cursor position"));
                NV_EXPECT_SCREENSHOT(d, "require_module_dialog");
                // Help opens the help window at topic "8001" and the dialog stays open behind it.
                QTest::mouseClick(d->Button3, Qt::LeftButton);
                QVERIFY(nv::help::window());
                QCOMPARE(nv::help::window()->currentTopic(), QString("8001"));
                QVERIFY(d->isVisible());
            }();
            QTest::mouseClick(d->Button2, Qt::LeftButton);
            return d->result();
        });
        QVERIFY(ide.click("N28"));
        // Cancel after all those clicks leaves the script text as it was.
        QCOMPARE(w->editor()->wholeText(), QString("print 1;"));
    }

    void cancelAndEsc_insertNothing_data()
    {
        // The close choice travels through the table as an int and is turned back with
        // Close(close).
        QTest::addColumn<int>("close");
        QTest::newRow("Cancel") << int(Close::Cancel);
        QTest::newRow("Esc") << int(Close::Esc);
    }
    void cancelAndEsc_insertNothing()
    {
        QFETCH(int, close);
        Ide ide;
        TMF_Cod* w = newScript(ide, "#!/usr/bin/perl\nprint 1;");
        QVERIFY(w);
        // The caret is moved off the origin so the test can show that Cancel and Esc leave it
        // where it was.
        w->editor()->moveCaret(1, 2);
        Fill f;
        f.name = "My.pm";
        f.close = Close(close);
        answerWith(ide, f);
        QVERIFY(ide.click("N28"));
        QCOMPARE(f.shown, 1);
        QCOMPARE(w->editor()->wholeText(), QString("#!/usr/bin/perl\nprint 1;"));
        QCOMPARE(w->editor()->caretPosition(), (nv::TextPosition{1, 2}));
        // Nothing inserted, so the script is not marked modified.
        QVERIFY(!w->ScriptModified);
    }

    // The rows cover these Remove path cases. An existing file gives its bare name, with blanks
    // and brackets stripped. A pattern keeps its last part. A folder leaves an empty name. A
    // missing file or folder gives an error and inserts nothing. A relative name resolves from the
    // current folder.
    void removePath_data()
    {
        QTest::addColumn<QString>("name");      // "$D" stands for a temporary folder holding lib/My.pm
        QTest::addColumn<QString>("statement"); // "" when the check fails
        QTest::addColumn<QString>("message");
        QTest::newRow("existing file") << "$D/lib/My.pm" << "require 'My.pm';" << "";
        QTest::newRow("blanks around") << "  $D/lib/My.pm \t" << "require 'My.pm';" << "";
        QTest::newRow("in brackets") << "[$D/lib/My.pm]" << "require 'My.pm';" << "";
        QTest::newRow("pattern") << "$D/lib/*.pm" << "require '*.pm';" << "";
        QTest::newRow("a folder leaves no name") << "$D/lib" << "require '';" << "";
        QTest::newRow("folder with a slash") << "$D/lib/" << "require '';" << "";
        QTest::newRow("missing file") << "$D/lib/Other.pm" << "" << "File not found";
        QTest::newRow("missing folder") << "$D/nowhere/My.pm" << "" << "Path not found";
        QTest::newRow("relative to the current folder") << "lib/My.pm" << "require 'My.pm';" << "";
    }
    void removePath()
    {
        QFETCH(QString, name);
        QFETCH(QString, statement);
        QFETCH(QString, message);
        // QTemporaryDir removes the folder and lib/My.pm when the test ends.
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/lib");
        QFile file(dir.path() + "/lib/My.pm");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString oldCurrent = QDir::currentPath();
        // The current folder is switched so the relative row "lib/My.pm" finds the file. It is
        // restored right after the command, before any QCOMPARE can return early and leave it
        // changed for later tests.
        QDir::setCurrent(dir.path());
        Ide ide;
        TMF_Cod* w = newScript(ide, "");
        QVERIFY(w);
        Fill f;
        // name is copied first because QString::replace changes its object in place.
        f.name = QString(name).replace("$D", dir.path());
        f.removePath = true;
        // Cursor mode on an empty script inserts the statement alone, so the whole text equals the
        // expected statement.
        f.startOfCode = false;
        answerWith(ide, f);
        QVERIFY(ide.click("N28"));
        QDir::setCurrent(oldCurrent);
        QCOMPARE(w->editor()->wholeText(), statement);
        if (message.isEmpty()) {
            QVERIFY(ide.prompts().messageTexts().isEmpty());
        } else {
            // The error rows expect exactly one message, shown with the error icon, and the script
            // not marked modified.
            QCOMPARE(ide.prompts().messageTexts(), QStringList{message});
            QCOMPARE(ide.prompts().messages().constFirst().icon, nv::Prompts::Icon::Error);
            QVERIFY(!w->ScriptModified);
        }
    }

    // Browses for a file, turns off both default-checked boxes and confirms. The full chosen path
    // is then expected in the statement, at the cursor of an empty script.
    void browseButton_putsTheChosenPathInTheEdit()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "");
        QVERIFY(w);
        // pushFile queues the path that the next open-file prompt returns. BrowseAction must
        // therefore be triggered after this call.
        ide.prompts().pushFile("/srv/perl/lib/Tools.pm");
        ide.prompts().setDialogHook([](QWidget* dialog) {
            auto* d = qobject_cast<TMF_Req_mod*>(dialog);
            if (!d)
                return int(QDialog::Rejected);
            d->BrowseAction->trigger();
            QTest::mouseClick(d->CheckBox1, Qt::LeftButton, {}, QPoint(5, d->CheckBox1->height() / 2));
            QTest::mouseClick(d->CheckBox2, Qt::LeftButton, {}, QPoint(5, d->CheckBox2->height() / 2));
            QTest::mouseClick(d->Button1, Qt::LeftButton);
            return d->result();
        });
        QVERIFY(ide.click("N28"));
        const auto& shown = ide.prompts().shown();
        // The open-file prompt is looked up among all prompts shown, so its filter and filter
        // index can be checked.
        auto it = std::find_if(shown.begin(), shown.end(),
                               [](const auto& s) { return s.kind == nv::test::ScriptedPrompts::Kind::OpenFile; });
        QVERIFY(it != shown.end());
        QVERIFY(it->request.filter.startsWith("Perl files (*.pl;*.pm)"));
        QCOMPARE(it->request.filterIndex, 0);
        QCOMPARE(w->editor()->wholeText(), QString("require '/srv/perl/lib/Tools.pm';"));
    }

    // No script window is opened here. The command still shows the dialog first and reports the
    // missing active script only after OK.
    void noActiveScript_dialogFirstThenError1087()
    {
        Ide ide;
        nv::test::mainWindow()->show();
        Fill f;
        f.name = "My.pm";
        answerWith(ide, f);
        // The command is called directly with the main window as both arguments instead of through
        // a menu click.
        nv::RequireModuleCommand(*nv::test::mainWindow(), *nv::test::mainWindow());
        QCOMPARE(f.shown, 1);
        QCOMPARE(ide.prompts().messageTexts(), QStringList{nv::errorCodeText(1087)});
    }
};

QTEST_MAIN(RequireModuleTest)
#include "tst_requiremodule.moc"
