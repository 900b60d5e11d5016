// New script windows through the main window's real commands and keys: the "Untitled" caption, the
// file template, the caret status, the lowest free slot, the ten-slot refusal, the shared counter, and
// closing a window (the previously visited one becomes active); the saved dialog folders.
#include <QtTest>

#include "app/ProgramSubsystems.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "app/MainWindow.h"
#include "editing/FileService.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "editor/ScriptEditor.h"
#include "platform/TempFolder.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "support/LiveRun.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

namespace {

// Adds to the fixture a lookup of the main window's commands by name, and a click on the command
// named "TBXItem1" that each test here uses as New. A false click fails the test, but since
// QVERIFY only returns from the helper, the calling test goes on.
struct Program : nv::test::ProgramFixture {
    nv::Command* command(const char* name) { return nv::test::mainWindow()->commands()->command(QString::fromLatin1(name)); }
    void clickNew() { QVERIFY(command("TBXItem1")->click()); }
};

// Closes a slot's window as its close box does and lets the deferred deletion run.
void closeWindow(int slot)
{
    // A QPointer turns null once the widget is destroyed, so the check after the posted events
    // have run proves the window was deleted, not just hidden.
    QPointer<TMF_Cod> w = nv::test::scriptWindow(slot);
    QVERIFY(w);
    // close() returns false when the close is refused, for example when the save prompt for a
    // modified script is answered with Cancel.
    QVERIFY(w->close());
    // The deletion is posted rather than done at once, so it is delivered here without an event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
}

} // namespace

class NewScriptTest : public QObject {
    Q_OBJECT
private slots:
    // The first New fills slot 0 with an unmodified Untitled1 showing the default template on its
    // script page.
    void toolbarNew_givesUntitledWithTemplateAndCaretStatus()
    {
        Program p;
        p.clickNew();
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(w);
        QCOMPARE(nv::test::scriptWindow(0), w);
        QCOMPARE(w->SlotIndex, 0);
        QCOMPARE(w->windowTitle(), QString("Untitled1"));
        QVERIFY(w->isVisible());
        // The default file template: the interpreter line and three line ends.
        QCOMPARE(w->editor()->wholeText(), QString("#!/usr/bin/perl\n\n\n"));
        QVERIFY(!w->ScriptModified);
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        // Panel 0 shows the caret as line and column, "1: 1" for the start of the text; panel 1
        // stays empty while nothing is modified.
        QCOMPARE(w->statusText(0), QString("     1: 1"));
        QCOMPARE(w->statusText(1), QString());
        QCOMPARE(w->statusText(2), QString(" Insert"));
        QVERIFY(nv::test::mainWindow()->scriptSlots()[0].SlotInUse);
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[0].window(), static_cast<QWidget*>(w));
        // A new window's slot has no execution directory of its own yet.
        QVERIFY(nv::test::mainWindow()->ExecutionDirectory(0).isEmpty());
        QCOMPARE(w->ProgramFolder, p.exe);
        QVERIFY(p.fakes.prompts->messageTexts().isEmpty());
    }

    void fileNewByKey_sharesTheCounter()
    {
        Program p;
        p.clickNew();
        // Ctrl+N goes through the application's shortcut dispatcher to File > New.
        nv::test::mainWindow()->show();
        // The key goes to slot 0's editor, yet a second window appears and the counter moves on to
        // 2.
        QTest::keyClick(nv::test::scriptWindow(0)->editor(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(nv::test::scriptWindow(1));
        QCOMPARE(nv::test::scriptWindow(1)->windowTitle(), QString("Untitled2"));
        QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);   // the key never reached the editor
    }

    void typing_marksTheScriptModified()
    {
        Program p;
        p.clickNew();
        TMF_Cod* w = nv::test::scriptWindow(0);
        QTest::keyClicks(w->editor(), "print 1;");
        QVERIFY(w->ScriptModified);
        QCOMPARE(w->statusText(1), QString(" Modified"));
        // A single edit sets both of the slot's edited flags, the one since the last run and the
        // one since the debug start.
        QVERIFY(nv::test::mainWindow()->scriptSlots()[0].EditedSinceRun);
        QVERIFY(nv::test::mainWindow()->scriptSlots()[0].EditedSinceDebugStart);
        QCOMPARE(w->editor()->lineText(0), QString("print 1;#!/usr/bin/perl"));
        // Eight characters were typed after column 1, so the caret ends at column 9.
        QCOMPARE(w->statusText(0), QString("     1: 9"));
    }

    // Ten windows fill every slot. The eleventh New shows an Information message, reports the
    // failure and opens nothing, but its number is still used up.
    void eleventhNew_isRefusedAndUsesUpANumber()
    {
        Program p;
        for (int i = 0; i < 10; ++i)
            p.clickNew();
        QCOMPARE(p.openCount(), 10);
        QVERIFY(p.fakes.prompts->messageTexts().isEmpty());
        p.clickNew();
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList{"At present you can work\r\nwith 10 scripts only."});
        QCOMPARE(p.fakes.prompts->last().icon, nv::Prompts::Icon::Information);
        QVERIFY(nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->newWindowFailed());
        QCOMPARE(p.openCount(), 10);
        // After one window closes, the next New takes its slot and the number after the skipped one.
        closeWindow(3);
        p.clickNew();
        QVERIFY(nv::test::scriptWindow(3));
        // Untitled1 to Untitled10 were opened and 11 went to the refused New, so the window in the
        // freed slot 3 is Untitled12.
        QCOMPARE(nv::test::scriptWindow(3)->windowTitle(), QString("Untitled12"));
    }

    // Slots 0 to 3 hold Untitled1 to Untitled4. Once slot 2 is freed, the next New reuses that
    // slot but not its number, so it gets Untitled5.
    void new_takesTheLowestFreeSlot()
    {
        Program p;
        for (int i = 0; i < 4; ++i)
            p.clickNew();
        closeWindow(2);
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[2].SlotInUse);
        QVERIFY(!nv::test::scriptWindow(2));
        p.clickNew();
        QVERIFY(nv::test::scriptWindow(2));
        QCOMPARE(nv::test::scriptWindow(2)->SlotIndex, 2);
        QCOMPARE(nv::test::scriptWindow(2)->windowTitle(), QString("Untitled5"));
    }

    void closing_activatesThePreviouslyVisitedWindow()
    {
        Program p;
        p.clickNew();   // slot 0
        p.clickNew();   // slot 1
        p.clickNew();   // slot 2
        nv::test::scriptWindow(0)->FormActivate();   // visit order: 0, 2, 1
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        // The most recently visited remaining window becomes active and moves to the front of the
        // visit order.
        closeWindow(0);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 2);
        QCOMPARE(nv::test::mainWindow()->visitOrder()[0], 2);
        closeWindow(2);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 1);
        closeWindow(1);
        // With no window left, the active slot is -1.
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), -1);
        QCOMPARE(p.openCount(), 0);
    }

    void closingTheOnlyWindow_disablesTheScriptMenusAndStopsFollowing()
    {
        Program p;
        p.clickNew();
        QVERIFY(p.command("Edit1")->isEnabled());
        QVERIFY(p.command("TBXSubmenuItem4")->isEnabled());
        nv::test::runOf(0).OutputPolled = true;   // the run monitor follows the slot
        closeWindow(0);
        // Closing the slot stops the run monitor following it and takes the slot off the run list.
        QVERIFY(!nv::test::runOf(0).OutputPolled);
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[0].SlotInUse);
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[0].RunListPosition, RunList::NotListed);
        QVERIFY(nv::test::mainWindow()->scriptSlots()[0].window() == nullptr);
        // With no script window open, the editing, search and breakpoint commands are all
        // disabled.
        QVERIFY(!p.command("Edit1")->isEnabled());
        QVERIFY(!p.command("Search1")->isEnabled());
        QVERIFY(!p.command("TBXSubmenuItem4")->isEnabled());
        QVERIFY(!p.command("ClearallBreakpoint1")->isEnabled());
        QCOMPARE(nv::test::mainWindow()->visitOrder()[0], TMF_Start::NoSlot);
    }

    void activatingAWindowOnItsOutputPage_emptiesTheStatusPanels()
    {
        Program p;
        p.clickNew();
        p.clickNew();
        TMF_Cod* first = nv::test::scriptWindow(0);
        // On the output page, activating the window empties status panels 0 and 2, which on the
        // script page show the caret and the insert mode.
        first->pages()->setCurrentIndex(TMF_Cod::PageStdOutput);
        first->FormActivate();
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        QCOMPARE(nv::test::mainWindow()->visitOrder()[0], 0);
        QCOMPARE(first->statusText(0), QString());
        QCOMPARE(first->statusText(2), QString());
    }

    void closeAndReopen_bringsCaretAndBookmarksBack()
    {
        Program p;
        const QString path = p.root.path() + "/a.pl";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/usr/bin/perl\nmy $a = 1;\nmy $b = 2;\nprint $a + $b;\n");
        f.close();
        // The file is opened by path into the lowest free slot, which is 0 here.
        nv::OpenScriptFile(nv::test::ProgramFixture::editing(), nv::OpenMode::Path, path);
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        w->editor()->setBookmark(2, 1, 3);
        w->editor()->setBookmark(5, 3, 6);
        // The caret and both bookmarks set here must come back unchanged, and in the same order,
        // when the same path is opened again.
        w->editor()->moveCaret(2, 4);
        closeWindow(0);
        nv::OpenScriptFile(nv::test::ProgramFixture::editing(), nv::OpenMode::Path, path);
        w = nv::test::scriptWindow(0);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->editor()->caretPosition(), (nv::TextPosition{2, 4}));
        QCOMPARE(w->editor()->bookmarks(), (QList<nv::BookmarkPlace>{{2, 1, 3}, {5, 3, 6}}));
        // Shown at the slot's cascade place, never parked off the screen.
        QVERIFY(w->frameGeometry().left() < 1000);
    }

    void closingAModifiedScript_asksAndCancelKeepsIt()
    {
        Program p;
        p.clickNew();
        QTest::keyClicks(nv::test::scriptWindow(0)->editor(), "x");
        // The answer is queued before close() so that the save prompt takes it. After Cancel, the
        // window and its slot both stay.
        p.fakes.prompts->pushMessageAnswer(nv::Prompts::Cancel);
        QVERIFY(!nv::test::scriptWindow(0)->close());
        QCOMPARE(p.fakes.prompts->messageTexts().value(0), QString("Save changes to Untitled1?"));
        QVERIFY(nv::test::scriptWindow(0));
        QVERIFY(nv::test::mainWindow()->scriptSlots()[0].SlotInUse);
        // With No as the answer, the close goes through and the slot is freed.
        p.fakes.prompts->pushMessageAnswer(nv::Prompts::No);
        closeWindow(0);
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[0].SlotInUse);
    }

    void dialogFolders_loadWithFallbackAndStoreOnlyExistingFolders()
    {
        Program p;
        const QString a = p.root.path() + "/a", b = p.root.path() + "/b", gone = p.root.path() + "/gone";
        QDir().mkpath(a);
        QDir().mkpath(b);
        auto& store = *p.fakes.settings;
        store.write("\\EditorDir", "Save2", gone);    // deleted since: the execution directory instead
        store.write("\\EditorDir", "Open1", a);
        // The execution directory b is what the window falls back to: it replaces the stored Save2
        // folder that no longer exists, and it fills OpenDialog4, which has no stored value here.
        nv::test::mainWindow()->setExecutionDirectory(10, b);
        p.clickNew();
        TMF_Cod* w = nv::test::scriptWindow(0);
        // The stored Open1 folder exists, so it is used as it stands.
        QCOMPARE(w->OpenDialog2.initialDir, a);
        QCOMPARE(w->SaveDialog3.initialDir, b);
        QCOMPARE(w->OpenDialog4.initialDir, b);

        // On close, only existing folders are written; the others keep their stored values.
        w->OpenDialog2.initialDir = b;
        // On close, OpenDialog2 now names an existing folder and is written to Open1. SaveDialog3
        // names a missing folder and OpenDialog3 is empty, so Save2 and Open2 keep what the store
        // holds.
        w->SaveDialog3.initialDir = gone;
        w->OpenDialog3.initialDir.clear();
        store.write("\\EditorDir", "Open2", "kept");
        closeWindow(0);
        QCOMPARE(store.read("\\EditorDir", "Open1"), b);
        QCOMPARE(store.read("\\EditorDir", "Save2"), gone);   // unchanged
        QCOMPARE(store.read("\\EditorDir", "Open2"), QString("kept"));
    }

    void dialogFolders_withoutUsableFallback_keepTheirFolders()
    {
        Program p;
        // With "-" as the execution directory, loading the folders again keeps a folder that is
        // already set and leaves an unset one empty.
        nv::test::mainWindow()->setExecutionDirectory(10, "-");
        p.clickNew();
        TMF_Cod* w = nv::test::scriptWindow(0);
        w->SaveDialog2.initialDir = "/tmp";
        nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->loadDialogFolders(*nv::test::mainWindow()->slotAt(0), "-");
        QCOMPARE(w->SaveDialog2.initialDir, QString("/tmp"));
        QVERIFY(w->OpenDialog2.initialDir.isEmpty());
    }
};

// Creates the application object and runs each private slot of NewScriptTest as a test function.
QTEST_MAIN(NewScriptTest)
#include "tst_newscript.moc"
