// Every way a script comes into a slot ends in the same state: New, File > Open, a Reopen item, the
// side panel, the command line and a second start's hand-over all give the slot its window, its
// listed name, its execution folder, the active place and the script menus. Opening into a slot that
// is taken or does not exist opens nothing; a closed window frees its slot.
#include "app/ProgramSubsystems.h"
#include "support/ProgramFixture.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "app/Workbench.h"
#include "editing/FileFixture.h"

#include "app/MainWindowDisplay.h"
#include "app/SidePanelView.h"
#include "scriptwin/OpenSlot.h"

#include <QPointer>

using filetest::Ide;

namespace {

enum class Way { New, Open, Reopen, SidePanel, CommandLine, Handoff };

// Opens hello.pl (or a new script) the given way; the slot it went into, -1 when none.
int openTheWay(Ide& ide, Way way, const QString& path)
{
    switch (way) {
    case Way::New:
        ide.click(QStringLiteral("TBXItem1"));
        break;
    case Way::Open:
        ide.open(path);
        break;
    case Way::Reopen: {
        ide.open(path);
        QPointer<TMF_Cod> first = nv::test::scriptWindow(0);
        if (!first || !first->close())
            return -1;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ide.click(QStringLiteral("N110"));
        break;
    }
    case Way::SidePanel:
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::Script, path);
        break;
    case Way::CommandLine:
        nv::openCommandLineFile(path);
        break;
    case Way::Handoff:
        nv::test::mainWindow()->ReceiveHandoff(path.toUtf8());
        break;
    }
    for (int k = 0; k < TMF_Start::SlotCount; ++k)
        if (nv::test::mainWindow()->scriptSlots()[size_t(k)].SlotInUse)
            return k;
    return -1;
}

// The caption each script window had when it was first shown: a window manager may read it only when
// it takes the window over.
class FirstShownCaptions final : public QObject {
public:
    FirstShownCaptions() { qApp->installEventFilter(this); }
    QStringList captions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && qobject_cast<TMF_Cod*>(w) && !seen_.contains(w)) {
                seen_ << w;
                captions << w->windowTitle();
            }
        }
        return false;
    }

private:
    QList<QObject*> seen_;
};

} // namespace

class OpenSlotTest : public QObject {
    Q_OBJECT
private slots:
    void everyWay_givesTheSameSlotState_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("isFile");
        QTest::newRow("New") << int(Way::New) << false;
        QTest::newRow("File > Open") << int(Way::Open) << true;
        QTest::newRow("Reopen item") << int(Way::Reopen) << true;
        QTest::newRow("side panel") << int(Way::SidePanel) << true;
        QTest::newRow("command line") << int(Way::CommandLine) << true;
        QTest::newRow("hand-over") << int(Way::Handoff) << true;
    }
    void everyWay_givesTheSameSlotState()
    {
        QFETCH(int, way);
        QFETCH(bool, isFile);
        Ide ide;
        const QString path = ide.write(QStringLiteral("hello.pl"), "print \"hello\\n\";\n");
        QVERIFY(nv::test::mainWindow()->sidePanel() == nullptr);   // the program runs without a side panel here

        FirstShownCaptions shown;
        const int k = openTheWay(ide, Way(way), path);
        QCOMPARE(k, 0);
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(w);
        const ScriptSlot& slot = nv::test::mainWindow()->scriptSlots()[0];
        QVERIFY(slot.SlotInUse);
        QCOMPARE(slot.window(), w);
        QCOMPARE(w->SlotIndex, 0);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        QCOMPARE(slot.RunListPosition, 1);
        QVERIFY(!w->ScriptModified);
        QCOMPARE(w->windowTitle(), isFile ? QStringLiteral("hello.pl") : QStringLiteral("Untitled1"));
        // Shown with that caption already, not with the form's own.
        QCOMPARE(shown.captions.value(shown.captions.size() - 1), w->windowTitle());
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(0), isFile ? path : QStringLiteral("Untitled1"));
        QCOMPARE(slot.folder, isFile ? ide.files : QString());
        if (isFile)
            QCOMPARE(w->editor()->text(), QStringLiteral("print \"hello\\n\";\n"));
        for (const char* item : {"Edit1", "Search1", "Cascade1"})
            QVERIFY2(ide.command(QLatin1String(item))->isEnabled(), item);
    }

    void openingIntoATakenOrMissingSlot_opensNothing_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("taken") << 0;
        QTest::newRow("below 0") << -1;
        QTest::newRow("past 9") << 10;
    }
    void openingIntoATakenOrMissingSlot_opensNothing()
    {
        QFETCH(int, slot);
        Ide ide;
        ide.click(QStringLiteral("TBXItem1"));
        TMF_Cod* first = nv::test::scriptWindow(0);
        QVERIFY(first);
        nv::SlotOpening opening;
        opening.caption = QStringLiteral("Other");
        opening.name = QStringLiteral("Other");
        QVERIFY(nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->openSlot(slot, opening) == nullptr);
        QCOMPARE(nv::test::scriptWindow(0), first);
        QCOMPARE(first->windowTitle(), QStringLiteral("Untitled1"));
        QCOMPARE(ide.openCount(), 1);
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(0), QStringLiteral("Untitled1"));
    }

    // Once the main windows of the cases before are gone, with their script windows' subsystems, the
    // slots reach no window (the hooks they installed went with them).
    void withoutMainWindow_noSlotHasAWindow()
    {
        QVERIFY(!nv::test::mainWindow());
        for (int k = 0; k < TMF_Cod::SlotCount; ++k)
            QVERIFY(!nv::test::scriptWindow(k));
    }

    void secondOpening_goesToTheNextSlot_andEnablesLastVisited()
    {
        Ide ide;
        const QString path = ide.write(QStringLiteral("two.pl"), "1;\n");
        ide.click(QStringLiteral("TBXItem1"));
        nv::Command* lastVisited = ide.command(QStringLiteral("TBXItem37"));   // Window > Last Visited
        QVERIFY(lastVisited);
        QVERIFY(!lastVisited->isEnabled());
        ide.open(path);
        QVERIFY(nv::test::scriptWindow(1));
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 1);
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(1), path);
        QCOMPARE(ide.openCount(), 2);
        QVERIFY(lastVisited->isEnabled());
    }

    // The step after the activation is handed the slot it opened, listed and active, its window in it.
    void afterActivation_isHandedTheOpenedSlot()
    {
        Ide ide;
        const ScriptSlot* handed = nullptr;
        QWidget* windowThen = nullptr;
        int activeThen = -1;
        QString listedThen;
        nv::SlotOpening opening;
        opening.caption = QStringLiteral("Third");
        opening.name = QStringLiteral("Third");
        opening.afterActivation = [&](const ScriptSlot& slot) {
            handed = &slot;
            windowThen = TMF_Cod::of(slot);
            activeThen = nv::test::mainWindow()->ActiveSlot();
            listedThen = nv::test::mainWindow()->PathOfSlot(slot.index());
        };
        TMF_Cod* w = nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->openSlot(3, opening);
        QVERIFY(w);
        QVERIFY(handed == nv::test::mainWindow()->slotAt(3));
        QCOMPARE(windowThen, static_cast<QWidget*>(w));
        QCOMPARE(activeThen, 3);
        QCOMPARE(listedThen, QStringLiteral("Third"));
        QCOMPARE(w->SlotIndex, 3);
    }

    void closedWindow_freesItsSlotForTheNextOpening()
    {
        Ide ide;
        const QString path = ide.write(QStringLiteral("again.pl"), "2;\n");
        ide.open(path);
        QPointer<TMF_Cod> w = nv::test::scriptWindow(0);
        QVERIFY(w && w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[0].SlotInUse);
        QVERIFY(nv::test::mainWindow()->scriptSlots()[0].window() == nullptr);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), -1);
        ide.click(QStringLiteral("TBXItem1"));
        QVERIFY(nv::test::scriptWindow(0));
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(0), QStringLiteral("Untitled1"));
    }
};

QTEST_MAIN(OpenSlotTest)
#include "tst_openslot.moc"
