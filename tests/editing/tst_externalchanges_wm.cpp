// The reload offer under a window manager: the window of an unedited script whose file another program
// changed is activated for real (by the window manager), and the offer follows the activation.
#include "FileFixture.h"
#include "support/WaitBounds.h"

using filetest::Ide;

namespace {

bool activate(QWidget* w)
{
    w->raise();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, nv::test::DisplayBound);
}

} // namespace

class ExternalChangesWmTest : public QObject {
    Q_OBJECT
private slots:
    void realActivation_offersReload_onceAfterTheActivation()
    {
        Ide ide;
        nv::test::mainWindow()->show();
        const QString a = ide.write("a.pl", "a 0;\na 1;\n");
        const QString b = ide.write("b.pl", "b;\n");
        ide.open(a);
        ide.open(b);
        TMF_Cod* wa = nv::test::scriptWindow(0);
        TMF_Cod* wb = nv::test::scriptWindow(1);
        QVERIFY(wa && wb);
        wa->show();
        wb->show();
        QVERIFY(QTest::qWaitForWindowExposed(wa, nv::test::DisplayBound));
        QVERIFY(QTest::qWaitForWindowExposed(wb, nv::test::DisplayBound));
        QVERIFY(activate(wb));
        Ide::editor(0)->moveCaret(1, 2);
        QFile f(a);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write("a 2;\n");
        f.close();
        ide.prompts().clearShown();

        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        QVERIFY(activate(wa));
        QTRY_COMPARE_WITH_TIMEOUT(ide.prompts().messageTexts(), QStringList{a + " was changed by another program. Reload it?"}, nv::test::DisplayBound);
        QCOMPARE(Ide::editor(0)->lineText(2), QString("a 2;"));
        QCOMPARE(Ide::editor(0)->caretLine(), 1);
        QCOMPARE(Ide::editor(0)->caretColumn(), 2);
        QVERIFY(!wa->ScriptModified);

        // Back and forth again: nothing changed since the reload, nothing is offered.
        QVERIFY(activate(wb));
        QVERIFY(activate(wa));
        QCoreApplication::processEvents();   // the offer comes after the activation event, if at all
        QCoreApplication::processEvents();
        QCOMPARE(ide.prompts().messageTexts().size(), 1);
    }
};

QTEST_MAIN(ExternalChangesWmTest)
#include "tst_externalchanges_wm.moc"
