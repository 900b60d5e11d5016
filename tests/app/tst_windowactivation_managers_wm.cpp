// The commands that activate script windows, under a real window manager (openbox, and again under
// icewm, fluxbox and xfwm4): Cascade over ten windows, one minimised and one maximised; Next onto a
// minimised window; Restore All of minimised windows. The window manager answers the activations and
// maps the windows brought back in its own time and may give a window it maps back the focus: the
// window the command chose is the active one at the end, for the window manager and for the program,
// and a key typed on the real keyboard right after the command lands in that window's editor and
// nowhere else.
#include <QtTest>
#include "support/WaitBounds.h"

#include "app/MainWindow.h"
#include "app/WindowMenu.h"
#include "editor/ScriptEditor.h"
#include "platform/ActivationRequest.h"
#include "platform/WindowFrame.h"
#include "scriptwin/ScriptWindow.h"
#include "support/WmProgram.h"
#include "support/X11Frames.h"

#include <QProcess>
#include <vector>

namespace {

using Program = nv::test::WmProgram;
constexpr int Bound = nv::test::DisplayBound;

// A new script window, framed and at the place and size the program gave it.
TMF_Cod* placedScript(Program& p)
{
    TMF_Cod* w = p.newScript();
    if (w && !QTest::qWaitFor([w] { return !w->property("nvSizePending").toBool(); }, Bound))
        return nullptr;
    return w;
}

QString describe(const std::vector<TMF_Cod*>& windows)
{
    QStringList parts;
    for (size_t i = 0; i < windows.size(); ++i) {
        const nv::test::X11Shown s = nv::test::x11Shown(windows[i]);
        parts << QString("%1: viewable %2 iconic %3 active %4 (Qt: active %5)")
                     .arg(i).arg(s.viewable).arg(s.iconic).arg(nv::test::x11Active(windows[i]))
                     .arg(QApplication::activeWindow() == windows[i]);
    }
    return parts.join("; ") + QString("; active script %1").arg(nv::test::mainWindow()->ActiveSlot());
}

// The window is the active one by the window manager's account and by the program's, and no window
// the program has brought back or asked to activate may still take the focus.
bool settledActive(QWidget* w)
{
    return !nv::activationSettling() && nv::test::x11Active(w) && QApplication::activeWindow() == w;
}

// Starts a key press on the real keyboard (the X server's test extension): it goes to whatever window
// the X server gives the keyboard focus when it arrives, as a user's key does.
QProcess* typeKey(const QString& key)
{
    auto* xdotool = new QProcess;
    xdotool->start("xdotool", {"key", key});
    return xdotool;
}

} // namespace

class WindowActivationTest : public QObject {
    Q_OBJECT
private slots:
    void command_endsWithTheChosenWindowActive_keysLandThere_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("windows");
        QTest::addColumn<QList<int>>("minimised");
        QTest::addColumn<QList<int>>("maximised");
        QTest::addColumn<int>("activeBefore");
        QTest::addColumn<int>("chosen");
        QTest::newRow("Cascade") << "cascade" << 10 << QList<int>{0} << QList<int>{5} << 3 << 9;
        QTest::newRow("Next onto a minimised window") << "next" << 4 << QList<int>{2} << QList<int>{3}
                                                      << 1 << 2;
        QTest::newRow("Restore All") << "restore all" << 4 << QList<int>{0, 2} << QList<int>{} << 1 << 1;
    }
    void command_endsWithTheChosenWindowActive_keysLandThere()
    {
        QFETCH(QString, command);
        QFETCH(int, windows);
        QFETCH(QList<int>, minimised);
        QFETCH(QList<int>, maximised);
        QFETCH(int, activeBefore);
        QFETCH(int, chosen);

        Program p;
        std::vector<TMF_Cod*> w;
        for (int i = 0; i < windows; ++i) {
            TMF_Cod* made = placedScript(p);
            QVERIFY2(made, qPrintable(QString("script window %1 was not placed").arg(i)));
            w.push_back(made);
        }
        for (int k : maximised)
            w[k]->showMaximized();
        for (int k : minimised)
            nv::minimizeWindow(*w[k]);
        QVERIFY2(QTest::qWaitFor([&] {
                     for (int k : maximised)
                         if (!nv::test::x11Maximised(w[k]) || !w[k]->isMaximized())
                             return false;
                     for (int k : minimised)
                         if (!nv::test::x11Shown(w[k]).minimised() || !w[k]->isMinimized())
                             return false;
                     return true;
                 }, Bound), qPrintable(describe(w)));
        nv::test::mainWindow()->slotWindows().giveFocus(activeBefore);
        QVERIFY2(QTest::qWaitFor([&] { return settledActive(w[activeBefore]); }, Bound), qPrintable(describe(w)));
        std::vector<QString> texts;
        for (TMF_Cod* window : w)
            texts.push_back(window->editor()->text());

        if (command == "cascade")
            nv::windowmenu::Cascade();
        else if (command == "next")
            nv::windowmenu::NextWindow();
        else
            nv::windowmenu::RestoreAll();
        // Right after the command, before the window manager has answered it.
        std::unique_ptr<QProcess> key(typeKey("x"));

        QVERIFY(QTest::qWaitFor([&] { return key->state() == QProcess::NotRunning; }, Bound));
        QCOMPARE(key->exitCode(), 0);
        QVERIFY2(QTest::qWaitFor([&] {
                     for (TMF_Cod* window : w)
                         if (!nv::test::x11Shown(window).shown())
                             return false;
                     return settledActive(w[chosen]);
                 }, Bound), qPrintable(describe(w)));
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), chosen);
        // The key landed in the chosen window's editor, and in no other window.
        QVERIFY2(QTest::qWaitFor([&] { return w[chosen]->editor()->text() != texts[chosen]; }, Bound),
                 "the key never reached the chosen window");
        QCOMPARE(w[chosen]->editor()->text().size(), texts[chosen].size() + 1);
        QVERIFY(w[chosen]->editor()->text().contains(QLatin1Char('x')));
        for (int i = 0; i < windows; ++i) {
            if (i != chosen)
                QVERIFY2(w[i]->editor()->text() == texts[i], qPrintable(QString("the key landed in slot %1").arg(i)));
        }
        QCOMPARE(QApplication::focusWidget(), w[chosen]->editor());
        // None of the windows brought back is left minimised or maximised where the command normalises.
        if (command == "cascade") {
            for (TMF_Cod* window : w)
                QVERIFY(!window->isMinimized() && !window->isMaximized());
        }
    }
};

QTEST_MAIN(WindowActivationTest)
#include "tst_windowactivation_managers_wm.moc"
