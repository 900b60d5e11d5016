// Help opened from a modal dialog under a real window manager: the Help button of the Options dialog
// (page Editor) shows the help window in front of the dialog, and while the dialog stays open the help
// window answers a click on its contents and the window manager's close box. It stands beside the
// dialog and below the main bar. Help opened with no dialog up stays an ordinary window that a dialog
// opened later keeps out of reach.
#include <QtTest>
#include "support/WaitBounds.h"

#include "help/HelpSystem.h"
#include "help/HelpWindow.h"
#include "app/MainWindow.h"
#include "platform/Command.h"
#include "platform/Prompts.h"
#include "settings/OptionsForm.h"
#include "support/WmProgram.h"
#include "support/X11Frames.h"

#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWindow>
#include <functional>

namespace {

using Program = nv::test::WmProgram;
constexpr int Bound = nv::test::DisplayBound;

// The window is shown, framed by the window manager and the active window.
bool framedAndActive(QWidget* w)
{
    return QTest::qWaitFor([w] { return w->isVisible() && nv::test::x11FrameExtents(w).top() > 0
                                        && QApplication::activeWindow() == w; }, Bound);
}

// Clicks the middle of a contents item with the pointer, through the X server: the click reaches the
// program as a user's does, where a modal dialog's block applies (QTest's own mouse events for
// widgets are handed to the widget directly, past that block).
// The click goes where the X server has the window (the window manager may have moved it since Qt last
// heard), and only while the help window is the one in front at that point.
bool clickItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    return nv::test::x11Click(tree->viewport(), tree->visualItemRect(item).center());
}

// A contents item of another topic than the one shown.
QTreeWidgetItem* otherTopic(THelpWindow* help)
{
    for (QTreeWidgetItemIterator it(help->contentsTree()); *it; ++it) {
        const QString id = (*it)->data(0, Qt::UserRole).toString();
        if (!id.isEmpty() && id != help->currentTopic())
            return *it;
    }
    return nullptr;
}

} // namespace

class HelpFromDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        nv::help::quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void optionsHelp_usableWhileTheDialogStaysOpen()
    {
        Program p;
        nv::installPrompts(nullptr);   // the real Options dialog, shown modally
        QStringList failures;
        bool ran = false;
        const auto check = [&](bool ok, const QString& what) {
            if (!ok)
                failures << what;
            return ok;
        };
        QTimer::singleShot(0, [&] {
            ran = true;
            auto* dialog = qobject_cast<TMF_Options*>(QApplication::activeModalWidget());
            if (!check(dialog, "the Options dialog is not up") || !check(framedAndActive(dialog), "the dialog never became active"))
                return;
            const auto closeDialog = qScopeGuard([dialog] { dialog->reject(); });
            dialog->PageControl1->setCurrentIndex(1);   // Editor
            QTest::mouseClick(dialog->Button3, Qt::LeftButton);
            THelpWindow* help = nv::help::window();
            if (!check(help && framedAndActive(help), "the help window did not come up active"))
                return;
            check(help->currentTopic() == "412", "not the Editor page's topic: " + help->currentTopic());
            // Beside the dialog, below the main bar: neither the dialog's controls nor the menus hidden.
            check(QTest::qWaitFor([&] {
                      const QRect shown = nv::test::x11FrameGeometry(help);
                      return !shown.intersects(nv::test::x11FrameGeometry(dialog))
                          && !shown.intersects(nv::test::x11FrameGeometry(nv::test::mainWindow()));
                  }, Bound),
                  "the help window covers the dialog or the main bar");
            check(QApplication::activeModalWidget() == dialog, "the dialog is no longer the modal one");
            // In front of the dialog.
            check(QTest::qWaitFor([&] { return nv::test::x11StackingIndex(help) > nv::test::x11StackingIndex(dialog); }, Bound),
                  "the help window is behind the dialog");
            // A click on the contents shows that page, the dialog still open.
            QTreeWidgetItem* item = otherTopic(help);
            if (!check(item, "no other topic in the contents"))
                return;
            const QString wanted = item->data(0, Qt::UserRole).toString();
            check(clickItem(help->contentsTree(), item), "xdotool did not click");
            check(QTest::qWaitFor([&] { return help->currentTopic() == wanted; }, Bound),
                  "a click on the contents did nothing: " + help->currentTopic());
            // The window manager's close box closes it.
            check(nv::test::x11RequestClose(qEnvironmentVariable("DISPLAY"), quint32(help->winId())), "no close request sent");
            check(QTest::qWaitFor([&] { return !help->isVisible(); }, Bound), "the close box did not close the help window");
            check(dialog->isVisible() && QApplication::activeModalWidget() == dialog, "the dialog went with it");
            // Opened again from the dialog, it answers again.
            QTest::mouseClick(dialog->Button3, Qt::LeftButton);
            check(framedAndActive(help), "the help window did not come back");
        });
        QVERIFY(p.click("Options1"));
        QVERIFY(ran);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
    }

    // Help opened before the dialog belongs to no dialog; the dialog's own Help brings it up for the
    // dialog, and it answers the pointer there; Help Topics afterwards gives it back to no dialog.
    void helpOpenedBefore_comesUpForTheDialog_thenBelongsToNone()
    {
        Program p;
        nv::installPrompts(nullptr);
        nv::help::showContents();
        THelpWindow* help = nv::help::window();
        QVERIFY(help && framedAndActive(help));
        QCOMPARE(help->windowHandle()->transientParent(), static_cast<QWindow*>(nullptr));
        QStringList failures;
        const auto check = [&](bool ok, const QString& what) {
            if (!ok)
                failures << what;
            return ok;
        };
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TMF_Options*>(QApplication::activeModalWidget());
            if (!check(dialog && framedAndActive(dialog), "the Options dialog is not up"))
                return;
            const auto closeDialog = qScopeGuard([dialog] { dialog->reject(); });
            check(QApplication::activeModalWidget() == dialog, "the dialog is not the modal one");
            QTest::mouseClick(dialog->Button3, Qt::LeftButton);
            check(framedAndActive(help), "the dialog's Help did not bring the help window up");
            QTreeWidgetItem* item = otherTopic(help);
            const QString wanted = item->data(0, Qt::UserRole).toString();
            check(clickItem(help->contentsTree(), item), "xdotool did not click");
            check(QTest::qWaitFor([&] { return help->currentTopic() == wanted; }, Bound), "the click did nothing");
        });
        QVERIFY(p.click("Options1"));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
        // With the dialog gone, Help Topics gives it back to no dialog.
        nv::help::showContents();
        QCOMPARE(help->windowHandle()->transientParent(), static_cast<QWindow*>(nullptr));
    }
};

QTEST_MAIN(HelpFromDialogTest)
#include "tst_helpfromdialog_wm.moc"
