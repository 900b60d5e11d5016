// The help window on a display without a window manager, where no frame gives it a close box or a
// place: Esc, Ctrl+W and Alt+F4 (real keys from the X server) close it and leave the program running,
// its own Close button closes it, it opens clear of the main window's bar, and opened from Go to Line
// it leaves the dialog in sight; closed again, the keys go back to the dialog's field.
#include <QtTest>
#include "support/WaitBounds.h"

#include "app/MainWindow.h"
#include "editing/GoToLineDialog.h"
#include "editor/ScriptEditor.h"
#include "help/HelpSystem.h"
#include "help/HelpWindow.h"
#include "platform/Prompts.h"
#include "platform/WindowFrame.h"
#include "scriptwin/ScriptWindow.h"
#include "support/WmProgram.h"
#include "support/X11Frames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {

using Program = nv::test::WmProgram;
constexpr int Bound = nv::test::DisplayBound;

// Keys typed on the X server's keyboard: they reach the window that has the input focus.
bool xkeys(const QStringList& keys)
{
    return QProcess::execute("xdotool", QStringList{"key", "--delay", "20"} + keys) == 0;
}

bool activeAndExposed(QWidget* w)
{
    return QTest::qWaitFor([w] { return w->isVisible() && w->windowHandle()->isExposed() && QApplication::activeWindow() == w; },
                           Bound);
}

QString text(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class HelpWindowNoWmTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!nv::windowManagerRunning(), "a window manager is running");
    }

    void cleanup()
    {
        nv::help::quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void keyCloses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Esc") << "Escape";
        QTest::newRow("Ctrl+W") << "ctrl+w";
        QTest::newRow("Alt+F4") << "alt+F4";
    }
    // Help Topics (F1) opens the window clear of the main bar, with a close button of its own; the key
    // closes it and nothing else: the main window and its script stay.
    void keyCloses()
    {
        QFETCH(QString, key);
        Program p;
        TMF_Cod* script = p.ProgramFixture::newScript();
        QVERIFY(script && activeAndExposed(script));
        QVERIFY(p.click("HelpTopics1"));
        THelpWindow* help = nv::help::window();
        QVERIFY(help && activeAndExposed(help));
        QVERIFY(help->closeButton()->isVisible());
        const QRect bar = nv::test::x11FrameGeometry(nv::test::mainWindow());
        const QRect shown = nv::test::x11FrameGeometry(help);
        QVERIFY2(!shown.intersects(bar), qPrintable(text(shown) + " covers the main bar " + text(bar)));
        QVERIFY(xkeys({key}));
        QTRY_VERIFY_WITH_TIMEOUT(!help->isVisible(), Bound);
        QVERIFY(nv::test::mainWindow()->isVisible());
        QVERIFY(script->isVisible());
        // The window it was opened from has the keys again.
        QVERIFY(activeAndExposed(script));
    }

    void closeButton_closes()
    {
        Program p;
        nv::help::showContents();
        THelpWindow* help = nv::help::window();
        QVERIFY(help && activeAndExposed(help));
        QTest::mouseClick(help->closeButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!help->isVisible(), Bound);
    }

    // Help from Go to Line: the help window covers neither the dialog nor the main bar; Esc closes it,
    // and the digits typed next reach the dialog's field, Enter goes to that line.
    void fromGoToLine_leavesTheDialogInSight_andGivesItsFieldTheKeysBack()
    {
        Program p;
        TMF_Cod* script = p.ProgramFixture::newScript();
        QVERIFY(script && activeAndExposed(script));
        script->editor()->loadText("1\n2\n3\n4\n5\n");
        nv::installPrompts(nullptr);   // the real modal dialog
        QStringList failures;
        const auto check = [&](bool ok, const QString& what) {
            if (!ok)
                failures << what;
            return ok;
        };
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            auto* dialog = qobject_cast<TMF_GotoLineNumber*>(QApplication::activeModalWidget());
            if (!check(dialog, "Go to Line is not up") || !check(activeAndExposed(dialog), "the dialog never became active"))
                return;
            const auto closeDialog = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            QTest::mouseClick(dialog->Button3, Qt::LeftButton);
            THelpWindow* help = nv::help::window();
            if (!check(help && activeAndExposed(help), "the help window did not come up active"))
                return;
            const QRect shown = nv::test::x11FrameGeometry(help);
            const QRect box = nv::test::x11FrameGeometry(dialog);
            const QRect bar = nv::test::x11FrameGeometry(nv::test::mainWindow());
            check(!shown.intersects(box), text(shown) + " covers the dialog " + text(box));
            check(!shown.intersects(bar), text(shown) + " covers the main bar " + text(bar));
            check(xkeys({"Escape"}), "xdotool failed");
            check(QTest::qWaitFor([help] { return !help->isVisible(); }, Bound), "Esc did not close the help window");
            if (!check(activeAndExposed(dialog), "the dialog did not get the keys back"))
                return;
            QWidget* focus = dialog->focusWidget();
            check(focus == dialog->ComboBox1 || focus == dialog->ComboBox1->lineEdit(),
                  "the focus is not in the line number's field: " + (focus ? focus->objectName() : QString("none")));
            check(xkeys({"ctrl+a", "3", "Return"}), "xdotool failed");
            check(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, Bound), "Enter in the field did not go to the line");
        });
        QVERIFY(p.click("GotoLine1"));
        QVERIFY(ran);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
        QCOMPARE(script->editor()->caretPosition().line, 2);
    }
};

QTEST_MAIN(HelpWindowNoWmTest)
#include "tst_helpwindow_nowm.moc"
