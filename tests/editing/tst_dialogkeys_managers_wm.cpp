// Real keys in the program's dialogs under a window manager (openbox, icewm and fluxbox): Tab (or
// Shift+Tab) to a button and Enter presses it (Go to Line's OK goes to the line, Cancel closes without
// moving; Options, Require Module and Perl Printer close with their Cancel); Enter in Go to Line's
// field goes to the line; and after Help was used from Go to Line and its window closed with Esc, the
// digits typed next reach the field.
#include <QtTest>
#include "support/WaitBounds.h"

#include "editing/GoToLineDialog.h"
#include "editor/ScriptEditor.h"
#include "help/HelpSystem.h"
#include "help/HelpWindow.h"
#include "platform/Prompts.h"
#include "scriptwin/ScriptWindow.h"
#include "support/WmProgram.h"
#include "support/X11Frames.h"

#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {

using Program = nv::test::WmProgram;
constexpr int Bound = nv::test::DisplayBound;

bool xkeys(const QStringList& keys)
{
    return keys.isEmpty() || QProcess::execute("xdotool", QStringList{"key", "--delay", "20"} + keys) == 0;
}

bool active(QWidget* w)
{
    return QTest::qWaitFor([w] { return w->isVisible() && w->windowHandle()->isExposed() && QApplication::activeWindow() == w; },
                           Bound);
}

// Presses the key until the focus is on `button` (the dialog's Tab order, as a user walks it).
bool tabTo(QDialog* d, QWidget* button, const QString& key)
{
    for (int i = 0; i < 40; ++i) {
        if (d->focusWidget() == button)
            return true;
        QWidget* before = d->focusWidget();
        if (!xkeys({key}) || !QTest::qWaitFor([d, before] { return d->focusWidget() != before; }, Bound))
            return false;
    }
    return d->focusWidget() == button;
}

} // namespace

class DialogKeysTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        nv::help::quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void enterOnTheFocusedButton_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("typed");    // keys typed into the dialog first
        QTest::addColumn<QString>("button");       // the button walked to, "" for none (Enter in the field)
        QTest::addColumn<QString>("walk");         // the key that walks there
        QTest::addColumn<int>("line");             // the caret's line afterwards
        QTest::newRow("Go to Line, Tab to OK") << "GotoLine1" << QStringList{"ctrl+a", "3"} << "Button1" << "Tab" << 2;
        QTest::newRow("Go to Line, Tab to Cancel") << "GotoLine1" << QStringList{"ctrl+a", "3"} << "Button2" << "Tab" << 0;
        QTest::newRow("Go to Line, Enter in the field") << "GotoLine1" << QStringList{"ctrl+a", "3"} << "" << "" << 2;
        QTest::newRow("Options, Shift+Tab to Cancel") << "Options1" << QStringList{} << "Button2" << "shift+Tab" << 0;
        QTest::newRow("Require Module, Tab to Cancel") << "N28" << QStringList{} << "Button2" << "Tab" << 0;
        QTest::newRow("Perl Printer, Tab to Cancel") << "TextHTMLCGI1" << QStringList{} << "Button2" << "Tab" << 0;
    }
    void enterOnTheFocusedButton()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, typed);
        QFETCH(QString, button);
        QFETCH(QString, walk);
        QFETCH(int, line);
        Program p;
        TMF_Cod* script = p.newScript();
        QVERIFY(script && active(script));
        script->editor()->loadText("1\n2\n3\n4\n5\n");
        script->editor()->moveCaret(0, 0);
        if (command == "TextHTMLCGI1") {
            // Perl Printer prints a selection, made as a user makes it (the editor reports it); the caret
            // stays on line 0.
            script->editor()->select(0, 0, 0, 1);
            QTest::keyClick(script->editor(), Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(script->editor(), Qt::Key_Left, Qt::ShiftModifier);
        }
        nv::installPrompts(nullptr);   // the real modal dialogs
        QStringList failures;
        const auto check = [&](bool ok, const QString& what) {
            if (!ok)
                failures << what;
            return ok;
        };
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!check(dialog, "no dialog is up") || !check(active(dialog), "the dialog never became active"))
                return;
            const auto closeDialog = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            check(xkeys(typed), "xdotool failed");
            if (!button.isEmpty()) {
                auto* b = dialog->findChild<QPushButton*>(button);
                if (!check(b && tabTo(dialog, b, walk), "the focus never reached " + button))
                    return;
            }
            check(xkeys({"Return"}), "xdotool failed");
            check(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, Bound), "Enter left the dialog open");
        });
        QVERIFY(p.click(command));
        QVERIFY(ran);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
        QCOMPARE(script->editor()->caretPosition().line, line);
    }

    // Help clicked with the pointer, its window closed with Esc: the dialog has the keys again, in the
    // field the user left, so the digits and Enter typed next go to that line.
    void afterHelp_theFieldHasTheKeys()
    {
        Program p;
        TMF_Cod* script = p.newScript();
        QVERIFY(script && active(script));
        script->editor()->loadText("1\n2\n3\n4\n5\n");
        nv::installPrompts(nullptr);
        QStringList failures;
        const auto check = [&](bool ok, const QString& what) {
            if (!ok)
                failures << what;
            return ok;
        };
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TMF_GotoLineNumber*>(QApplication::activeModalWidget());
            if (!check(dialog && active(dialog), "Go to Line is not up"))
                return;
            const auto closeDialog = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            // Where the button is on the screen as the X server has the dialog (Qt's idea of a window's
            // place can lag behind the window manager's moves).
            check(nv::test::x11Click(dialog->Button3, dialog->Button3->rect().center()), "no click reached the button");
            THelpWindow* help = nullptr;
            check(QTest::qWaitFor([&] { return (help = nv::help::window()) != nullptr; }, Bound), "Help opened nothing");
            if (!check(help && active(help), "the help window did not come up active"))
                return;
            check(xkeys({"Escape"}), "xdotool failed");
            check(QTest::qWaitFor([help] { return !help->isVisible(); }, Bound), "Esc did not close the help window");
            if (!check(active(dialog), "the dialog did not become active again"))
                return;
            check(xkeys({"ctrl+a", "4", "Return"}), "xdotool failed");
            check(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, Bound), "the digits and Enter went nowhere");
        });
        QVERIFY(p.click("GotoLine1"));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
        QCOMPARE(script->editor()->caretPosition().line, 3);
    }
};

QTEST_MAIN(DialogKeysTest)
#include "tst_dialogkeys_managers_wm.moc"
