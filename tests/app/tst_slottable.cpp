// The script slot table: the Run/Continue list with the active script at position 1, the Window-menu
// entries with their path twins, the visit order, and the errors of the table's routines. Script
// windows are plain widgets here whose activation runs what a script window's activation runs.
#include <QAction>
#include <QtTest>
#include "app/ProgramSubsystems.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include "forms/ImageIndex.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <limits>

namespace {

// The text of a numbered error: error(1005) gives "\r\n   Error: 1005     ".
QString error(int n)
{
    return QString("\r\n   Error: %1     ").arg(n);
}

// Ten plain windows standing for the script windows; giving one the focus activates it the way a
// script window's activation does (visit head, active script, page state).
struct FakeScripts {
    // One widget per slot, null while the slot is free; giveFocus ignores a null window.
    std::array<std::unique_ptr<QWidget>, TMF_Start::SlotCount> windows;
    // The slot that has the focus, or -1 for none.
    int focused = -1;
    QList<int> focusGiven;   // every slot given the focus, in order

    // Installs the window access the table uses: a slot's widget, a page index of 1 for every
    // slot, a focus test against focused, and focus giving that records the slot and activates it.
    // The lambdas keep this, so the object must outlive every call the table makes through them.
    FakeScripts()
    {
        nv::SlotWindowAccess a;
        a.window = [this](int slot) { return windows[size_t(slot)].get(); };
        a.pageIndex = [](int) { return 1; };
        a.hasFocus = [this](int slot) { return focused == slot; };
        a.giveFocus = [this](int slot) {
            if (!windows[size_t(slot)])
                return;
            focusGiven << slot;
            focused = slot;
            activate(slot);
        };
        nv::test::mainWindow()->setSlotWindowAccess(std::move(a));
    }

    // Moves the slot to the head of the visit order, makes it the active slot and refreshes its
    // page state with page 1, the same index pageIndex answers.
    static void activate(int slot)
    {
        nv::test::mainWindow()->MoveToVisitHead(slot);
        nv::test::mainWindow()->ActivateSlot(slot);
        nv::test::mainWindow()->RefreshScriptState(1, slot);
    }

    // What opening a script into a slot does, and the window's first activation.
    void open(int slot, const QString& path)
    {
        // The slot is marked in use before RegisterScriptWindow gives it a run-list item and a
        // Window-menu entry. focused is set before activate, so hasFocus already answers true for
        // it.
        windows[size_t(slot)] = std::make_unique<QWidget>();
        nv::test::mainWindow()->scriptSlots()[size_t(slot)].SlotInUse = true;
        nv::test::mainWindow()->RegisterScriptWindow(slot, path);
        nv::test::mainWindow()->AfterWindowCreated(slot);
        nv::test::mainWindow()->ActivateSlot(slot);
        nv::test::mainWindow()->RefreshScriptState(1, slot);
        focused = slot;
        activate(slot);
    }

    // What closing a script window does with the table.
    void close(int slot)
    {
        // The widget and focus are dropped before the slot leaves the visit order, and the slot
        // leaves it before ActivatePreviousWindow runs, so the closed slot cannot be picked as the
        // previous window.
        nv::test::mainWindow()->UnregisterScriptWindow(slot);
        nv::test::mainWindow()->scriptSlots()[size_t(slot)].SlotInUse = false;
        windows[size_t(slot)].reset();
        if (focused == slot)
            focused = -1;
        nv::test::mainWindow()->RemoveFromVisitList(slot);
        nv::test::mainWindow()->ActivatePreviousWindow();
    }
};

nv::Command* item(const QString& name)
{
    return nv::test::mainWindow()->commands()->command(name);
}

// The Run/Continue list as shown: the caption of each visible item, "-" for a hidden one.
QStringList runList()
{
    // TBXItem18 to TBXItem27 are run-list items 1 to 10. Trailing hidden items are trimmed, but
    // holes inside stay, as in {b, "-", a} after a close.
    QStringList list;
    for (int k = 18; k <= 27; ++k) {
        nv::Command* c = item(QString("TBXItem%1").arg(k));
        list << (c->isVisible() ? c->caption() : QString("-"));
    }
    while (!list.isEmpty() && list.last() == "-")
        list.removeLast();
    return list;
}

// The Window-menu entries: "caption|twin" for each visible entry, "-" for a hidden one.
QStringList windowEntries()
{
    // Entry e is named N10<e>1 (N1001 for e = 0, N1091 for e = 9), and its twin TBXItem(39 + e)
    // holds the full path.
    QStringList list;
    for (int e = 0; e < 10; ++e) {
        nv::Command* entry = item(QString("N10%1").arg(e) + "1");
        nv::Command* twin = item(QString("TBXItem%1").arg(39 + e));
        list << (entry->isVisible() ? entry->caption() + "|" + twin->caption() : QString("-"));
    }
    while (!list.isEmpty() && list.last() == "-")
        list.removeLast();
    return list;
}

// Unused places in the visit order hold NoSlot and are trimmed from the end.
QList<int> visitList()
{
    QList<int> order;
    for (int v : nv::test::mainWindow()->visitOrder())
        order << v;
    while (!order.isEmpty() && order.last() == TMF_Start::NoSlot)
        order.removeLast();
    return order;
}

// Each slot's run-list position, indexed by slot number.
QList<int> positions()
{
    QList<int> p;
    for (const ScriptSlot& s : nv::test::mainWindow()->scriptSlots())
        p << s.RunListPosition;
    return p;
}

} // namespace

class SlotTableTest : public QObject {
    Q_OBJECT
    std::optional<nv::test::ProgramFixture> program;
    // A copy of the fixture's fakes, replaced whenever the fixture is rebuilt.
    nv::test::Fakes fakes;

    QStringList messages() const { return fakes.prompts->messageTexts(); }

private slots:
    // The fixture is rebuilt for every test and dropped in cleanup(), so no slot, visit order or
    // message carries over.
    void init()
    {
        // A bare folder without run creation, enough for the slot table and the menus.
        program.emplace(nv::test::ProgramFixture::Options{.folder = nv::test::ProgramFixture::Folder::Bare, .runCreation = false});
        fakes = program->fakes;
    }
    void cleanup() { program.reset(); }

    // A new script takes the first free run-list item and then exchanges with item 1. B takes item
    // 2 and swaps with A; C takes item 3 and swaps with B, giving C, A, B.
    void workedExample_openThreeCloseActiveOpenFourth()
    {
        FakeScripts scripts;
        const QString a = "/home/u/a.pl", b = "/home/u/b.cgi", c = "/home/u/c.pm", d = "/home/u/d.pl";

        scripts.open(0, a);
        QCOMPARE(runList(), QStringList({a}));
        QCOMPARE(visitList(), QList<int>({0}));

        scripts.open(1, b);
        QCOMPARE(runList(), QStringList({b, a}));
        QCOMPARE(visitList(), QList<int>({1, 0}));

        scripts.open(2, c);
        QCOMPARE(runList(), QStringList({c, a, b}));
        QCOMPARE(visitList(), QList<int>({2, 1, 0}));
        // Slot 0 (A) is at 2, slot 1 (B) at 3 and slot 2 (C) at 1.
        QCOMPARE(positions().mid(0, 3), QList<int>({2, 3, 1}));
        // Window entries show the file name, with the full path in the twin, in the order the
        // scripts were opened here.
        QCOMPARE(windowEntries(), QStringList({"a.pl|" + a, "b.cgi|" + b, "c.pm|" + c}));
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 2);

        // Closing the active C: A (first listed slot) takes item 1 and leaves a hole at 2; then the
        // previously visited B comes to the front and exchanges with A.
        scripts.close(2);
        // Focus goes to slot 1, the head of the visit order once slot 2 has left it.
        QCOMPARE(scripts.focusGiven.last(), 1);
        QCOMPARE(runList(), QStringList({b, "-", a}));
        QCOMPARE(visitList(), QList<int>({1, 0}));
        // A moved to 3 and B to 1, and the closed slot 2 has position 0.
        QCOMPARE(positions().mid(0, 3), QList<int>({3, 1, 0}));
        QCOMPARE(windowEntries(), QStringList({"a.pl|" + a, "b.cgi|" + b}));

        // D goes into the free slot 2, takes the hole (item 2), then exchanges with B.
        scripts.open(2, d);
        QCOMPARE(runList(), QStringList({d, b, a}));
        QCOMPARE(positions().mid(0, 3), QList<int>({3, 2, 1}));
        QCOMPARE(visitList(), QList<int>({2, 1, 0}));
        QCOMPARE(windowEntries(), QStringList({"a.pl|" + a, "b.cgi|" + b, "d.pl|" + d}));
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(0), a);
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(2), d);
        QVERIFY(messages().isEmpty());
    }

    void workedExample_withRealScriptWindows()
    {
        // The same walk with the program's own script windows: File > New's window creation, the
        // windows' activation and their close.
        program.reset();
        // The fixture is rebuilt with default options and shown; the untitled scripts appear in
        // both lists under their names A to D.
        program.emplace();
        fakes = program->fakes;
        nv::test::mainWindow()->show();
        nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->newScript("A", "print 1;\n");
        nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->newScript("B", "print 2;\n");
        nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->newScript("C", "print 3;\n");
        QCOMPARE(runList(), QStringList({"C", "A", "B"}));
        QCOMPARE(visitList(), QList<int>({2, 1, 0}));
        // After the three opens the last-visited command is enabled.
        QVERIFY(item("TBXItem37")->isEnabled());

        // B was visited before C.
        QVERIFY(nv::test::scriptWindow(2)->close());
        // Closing the real window gives the same run list, visit order and active slot as the
        // plain-widget walk.
        QCOMPARE(runList(), QStringList({"B", "-", "A"}));
        QCOMPARE(visitList(), QList<int>({1, 0}));
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 1);

        nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->newScript("D", "print 4;\n");
        QCOMPARE(runList(), QStringList({"D", "B", "A"}));
        QCOMPARE(visitList(), QList<int>({2, 1, 0}));
        QCOMPARE(windowEntries(), QStringList({"A|A", "B|B", "D|D"}));
        // N1021, the third entry, belongs to D in slot 2 and carries the active image.
        QCOMPARE(item("N1021")->imageIndex(), int(nv::ImgActiveScript));

        // A Window-menu entry brings its script to the front.
        QVERIFY(item("N1001")->click());
        // Clicking A's entry brings A from item 3 to item 1 by exchange with D: D, B, A becomes A,
        // B, D.
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        QCOMPARE(runList(), QStringList({"A", "B", "D"}));
        QCOMPARE(messages(), QStringList());
        // The real windows are closed while the fixture still exists.
        program->closeScripts();
    }

    void activeMarker_followsTheActiveScript()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        scripts.open(1, "/p/b.pl");
        // The active image sits only on the active slot's entry. Activating slot 0 moves it there
        // and puts A's path in item 1.
        QCOMPARE(item("N1001")->imageIndex(), -1);
        QCOMPARE(item("N1011")->imageIndex(), int(nv::ImgActiveScript));
        scripts.focused = 0;
        FakeScripts::activate(0);
        QCOMPARE(item("N1001")->imageIndex(), int(nv::ImgActiveScript));
        QCOMPARE(item("N1011")->imageIndex(), -1);
        QCOMPARE(item("TBXItem18")->caption(), QString("/p/a.pl"));
    }

    // After the only script closes nothing is listed and no slot is active; the next script, even
    // in slot 3, takes item 1.
    void closingTheOnlyScript_emptiesTheList_nextTakesItem1()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        scripts.close(0);
        QCOMPARE(runList(), QStringList());
        QVERIFY(!item("TBXItem18")->isVisible());
        QCOMPARE(visitList(), QList<int>());
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), -1);
        QCOMPARE(windowEntries(), QStringList());
        scripts.open(3, "/p/b.pl");
        QCOMPARE(runList(), QStringList({"/p/b.pl"}));
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[3].RunListPosition, RunList::ActivePosition);
        QVERIFY(messages().isEmpty());
    }

    // With all ten open, run-list position 7 sits at index 6 of runList(). Unregistering it alone
    // hides only that item.
    void closingPosition7_ofTen_leavesOnlyThatHole()
    {
        FakeScripts scripts;
        for (int k = 0; k < 10; ++k)
            scripts.open(k, QString("/p/s%1.pl").arg(k));
        const QStringList before = runList();
        QCOMPARE(before.size(), 10);
        int slot7 = -1;
        for (int k = 0; k < 10; ++k)
            if (nv::test::mainWindow()->scriptSlots()[size_t(k)].RunListPosition == 7)
                slot7 = k;
        QVERIFY(slot7 >= 0);
        // Closing without activating another window: only the table's own change.
        nv::test::mainWindow()->UnregisterScriptWindow(slot7);
        QStringList expected = before;
        expected[6] = "-";
        QCOMPARE(runList(), expected);
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[size_t(slot7)].RunListPosition, RunList::NotListed);
        QVERIFY(messages().isEmpty());
    }

    void eleventhScript_reports1005_andStaysUnlisted()
    {
        FakeScripts scripts;
        for (int k = 0; k < 10; ++k)
            scripts.open(k, QString("/p/s%1.pl").arg(k));
        const QStringList entries = windowEntries();
        // A slot's registration with every item in use (the list allows no eleventh script).
        nv::test::mainWindow()->scriptSlots()[0].RunListPosition = RunList::NotListed;
        nv::test::mainWindow()->RegisterScriptWindow(0, "/p/extra.pl");
        QCOMPARE(messages(), QStringList({error(1005)}));
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[0].RunListPosition, RunList::NotListed);
        QCOMPARE(windowEntries(), entries);   // all ten entries were in use: unchanged, no message
        // Its close then reports 1007 and changes nothing.
        const QStringList list = runList();
        // Unregistering a slot with no item reports 1007 and leaves the run list as it was.
        nv::test::mainWindow()->UnregisterScriptWindow(0);
        QCOMPARE(messages().last(), error(1007));
        QCOMPARE(runList(), list);
    }

    void removeWindowMenuEntry_unknownPath_reports1014()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        // An unknown path reports 1014 and removes nothing. Removing a.pl's path hides its entry,
        // clears the active image and empties its twin.
        nv::test::mainWindow()->RemoveWindowMenuEntry("/p/zzz.pl");
        QCOMPARE(messages(), QStringList({error(1014)}));
        QCOMPARE(windowEntries(), QStringList({"a.pl|/p/a.pl"}));
        nv::test::mainWindow()->RemoveWindowMenuEntry("/p/a.pl");
        QCOMPARE(windowEntries(), QStringList());
        QCOMPARE(item("N1001")->imageIndex(), -1);
        QCOMPARE(item("TBXItem39")->caption(), QString());
    }

    void windowEntryClick_focusesItsScript()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        scripts.open(1, "/p/b.pl");
        // The click gives slot 0 the focus, which moves it to the visit head and makes it active.
        QVERIFY(item("N1001")->click());
        QCOMPARE(scripts.focused, 0);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        QCOMPARE(visitList(), QList<int>({0, 1}));
        QVERIFY(messages().isEmpty());
    }

    void windowEntryClick_pathNoLongerListed_reports1015()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        // The twin now holds a path no script has, and the click then reports 1015.
        item("TBXItem39")->setCaption("/p/gone.pl");
        QVERIFY(item("N1001")->click());
        QCOMPARE(messages(), QStringList({error(1015)}));
    }

    void activateByPath_isCaseSensitive()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        scripts.open(1, "/p/b.pl");
        // "/p/A.pl" differs from "/p/a.pl" only in case. It finds no script, reports 1015, and
        // slot 1 stays active.
        nv::test::mainWindow()->ActivateByPath("/p/A.pl");
        QCOMPARE(messages(), QStringList({error(1015)}));
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 1);
    }

    void samePathTwice_firstMatchWins()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        scripts.open(1, "/p/a.pl");   // saved under the other's name
        // Item 1 shows slot 1, item 2 slot 0: the first item in item order is slot 1's.
        scripts.focusGiven.clear();
        scripts.focused = -1;
        // focusGiven and focused were reset, so only the focus given by ActivateByPath is
        // recorded.
        nv::test::mainWindow()->ActivateByPath("/p/a.pl");
        QCOMPARE(scripts.focusGiven, QList<int>({1}));
        // The first entry in entry order is the one removed.
        nv::test::mainWindow()->RemoveWindowMenuEntry("/p/a.pl");
        QVERIFY(!item("N1001")->isVisible());
        QVERIFY(item("N1011")->isVisible());
    }

    void focusSlotByPosition_noSlot_reports1016()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        // Only item 1 is taken, so position 5 has no slot and reports 1016.
        nv::test::mainWindow()->FocusSlotByPosition(5);
        QCOMPARE(messages(), QStringList({error(1016)}));
    }

    void focusSlotByPosition_focusedWindow_isNotFocusedAgain_butRestored()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        // Slot 0 already has the focus after open. Asking for item 1 restores its minimised window
        // without giving focus again.
        scripts.windows[0]->showMinimized();
        scripts.focusGiven.clear();
        nv::test::mainWindow()->FocusSlotByPosition(1);
        QVERIFY(scripts.focusGiven.isEmpty());
        QVERIFY(!scripts.windows[0]->isMinimized());
    }

    void activateRunListPosition_restoresAndFocuses_silentWithoutSlot()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        scripts.open(1, "/p/b.pl");
        scripts.windows[0]->showMinimized();
        // Position 2 holds A in slot 0, since B took item 1 when it opened; the minimised window
        // is restored and focused. Position 9 has no script and stays silent, unlike
        // FocusSlotByPosition.
        nv::test::mainWindow()->ActivateRunListPosition(2);
        QVERIFY(!scripts.windows[0]->isMinimized());
        QCOMPARE(scripts.focused, 0);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        nv::test::mainWindow()->ActivateRunListPosition(9);
        QVERIFY(messages().isEmpty());
    }

    void activatePreviousWindow_minimisedHead_becomesActiveWithoutFocus()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        scripts.open(1, "/p/b.pl");
        scripts.open(2, "/p/c.pl");
        // B was visited last before C; B is minimised when C closes.
        scripts.focused = 1;
        // Activating B and then C makes B the previous visit.
        FakeScripts::activate(1);
        scripts.focused = 2;
        FakeScripts::activate(2);
        scripts.windows[1]->showMinimized();
        scripts.focusGiven.clear();
        // C's close makes the minimised B the active slot without focusing or restoring it; the
        // run list, visit order and active image follow B.
        scripts.close(2);
        QVERIFY(scripts.focusGiven.isEmpty());
        QVERIFY(scripts.windows[1]->isMinimized());
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 1);
        QCOMPARE(item("TBXItem18")->caption(), QString("/p/b.pl"));
        QCOMPARE(visitList(), QList<int>({1, 0}));
        QCOMPARE(item("N1011")->imageIndex(), int(nv::ImgActiveScript));
    }

    void activatePreviousWindow_swallowsFailures()
    {
        FakeScripts scripts;
        scripts.open(0, "/p/a.pl");
        // giveFocus now throws; ActivatePreviousWindow must neither let the exception through nor
        // show a message.
        nv::test::ProgramFixture::changeSlotWindowAccess(
            [](nv::SlotWindowAccess& a) { a.giveFocus = [](int) { throw std::runtime_error("window gone"); }; });
        nv::test::mainWindow()->ActivatePreviousWindow();
        QVERIFY(messages().isEmpty());
    }

    void activatePreviousWindow_emptyVisitOrder_doesNothing()
    {
        FakeScripts scripts;
        // Nothing is open, so the visit order is empty and no focus is given.
        nv::test::mainWindow()->ActivatePreviousWindow();
        QVERIFY(scripts.focusGiven.isEmpty());
        QVERIFY(messages().isEmpty());
    }

    void renameScriptEntries_afterSaveAs()
    {
        FakeScripts scripts;
        scripts.open(0, "Untitled1");
        scripts.open(1, "/p/b.pl");
        // Slot 0 moves from "Untitled1" to a path with "&"; its run-list item 2 and its Window
        // entry take the new path.
        nv::test::mainWindow()->RenameScriptEntries(0, "/home/u/new&name.pl");
        QCOMPARE(runList(), QStringList({"/p/b.pl", "/home/u/new&name.pl"}));
        // The entry shows the file name itself: "&" is no access key in it.
        QCOMPARE(windowEntries(), QStringList({"new&name.pl|/home/u/new&name.pl", "b.pl|/p/b.pl"}));
        QVERIFY(item("N1001")->plainCaption());
        QVERIFY(!item("N1001")->views().isEmpty());
        // Each menu view doubles the "&", so it shows as a character instead of marking an access
        // key.
        for (QAction* view : item("N1001")->views())
            QCOMPARE(view->text(), QString("new&&name.pl"));
        // So does its Run/Continue item, with the whole path.
        QVERIFY(!item("TBXItem19")->views().isEmpty());
        for (QAction* view : item("TBXItem19")->views())
            QCOMPARE(view->text(), QString("/home/u/new&&name.pl"));
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(0), QString("/home/u/new&name.pl"));
        // A slot that is not listed: its old path is empty and no entry matches.
        nv::test::mainWindow()->RenameScriptEntries(5, "/x/y.pl");
        // Slot 5 was never opened, so no entry has its path and nothing changes.
        QCOMPARE(runList(), QStringList({"/p/b.pl", "/home/u/new&name.pl"}));
        QVERIFY(messages().isEmpty());
    }

    void makeCurrentInRunList_withoutHead_changesNothing()
    {
        FakeScripts scripts;
        // No script is open and the visit order is empty; slot 4's position is set by hand and
        // must stay 3.
        nv::test::mainWindow()->scriptSlots()[4].RunListPosition = 3;
        nv::test::mainWindow()->MakeCurrentInRunList(4);
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[4].RunListPosition, 3);
        // PathOfSlot gives an empty string for a slot with no item and for numbers outside 0 to 9.
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(7), QString());
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(-1), QString());
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(10), QString());
    }

    void lastVisited_enableAndDisable()
    {
        // A fresh fixture starts with the last-visited command disabled.
        QVERIFY(!item("TBXItem37")->isEnabled());
        nv::test::mainWindow()->EnableLastVisited();
        QVERIFY(item("TBXItem37")->isEnabled());
        nv::test::mainWindow()->DisableLastVisited();
        QVERIFY(!item("TBXItem37")->isEnabled());
    }

    void fileNameOfPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // Only "/" separates the name. The text after the last one is returned, the whole text
        // when there is none, and "" after a trailing slash.
        QTest::newRow("full path") << "/home/u/cgi-bin/form.cgi" << "form.cgi";
        QTest::newRow("untitled caption") << "Untitled12" << "Untitled12";
        QTest::newRow("ends with a slash") << "/home/u/" << "";
        QTest::newRow("backslash is a name character") << "a\\b.pl" << "a\\b.pl";
        QTest::newRow("empty") << "" << "";
    }
    void fileNameOfPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(TMF_Start::FileNameOfPath(path), expected);
    }

    // A slot number from outside reaches a slot only inside 0..9, and that slot answers with its number;
    // an open slot only while it holds a script.
    void slotAt_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("exists");
        QTest::newRow("no active script") << -1 << false;
        QTest::newRow("first") << 0 << true;
        QTest::newRow("middle") << 4 << true;
        QTest::newRow("last") << 9 << true;
        QTest::newRow("one past the last") << 10 << false;
        // The int limits check that the range test holds at both ends of the type.
        QTest::newRow("far below") << std::numeric_limits<int>::min() << false;
        QTest::newRow("far above") << std::numeric_limits<int>::max() << false;
    }
    void slotAt()
    {
        QFETCH(int, slot);
        QFETCH(bool, exists);
        FakeScripts scripts;
        const TMF_Start& table = *nv::test::mainWindow();
        // The const and non-const lookups must agree.
        QCOMPARE(nv::test::mainWindow()->slotAt(slot) != nullptr, exists);
        QCOMPARE(table.slotAt(slot) != nullptr, exists);
        // No script is open yet, so openSlotAt is null in every row.
        QVERIFY(!nv::test::mainWindow()->openSlotAt(slot));
        if (!exists)
            return;
        // A valid number gives the slot's own entry in scriptSlots, whose index() matches the
        // number.
        QCOMPARE(nv::test::mainWindow()->slotAt(slot)->index(), slot);
        QCOMPARE(nv::test::mainWindow()->slotAt(slot), &nv::test::mainWindow()->scriptSlots()[size_t(slot)]);
        // After open, openSlotAt gives the same slot as slotAt; after close it is null again.
        scripts.open(slot, "/p/a.pl");
        QCOMPARE(nv::test::mainWindow()->openSlotAt(slot), nv::test::mainWindow()->slotAt(slot));
        QCOMPARE(table.openSlotAt(slot), table.slotAt(slot));
        scripts.close(slot);
        QVERIFY(!nv::test::mainWindow()->openSlotAt(slot));
    }

    void visitOrder_data()
    {
        // e marks an empty place in a row's order.
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<bool>("toHead");   // MoveToVisitHead, else RemoveFromVisitList
        QTest::addColumn<int>("slot");
        QTest::addColumn<QList<int>>("after");
        const int e = TMF_Start::NoSlot;
        // MoveToVisitHead puts the slot first and shifts the others down in their order, closing
        // gaps. NoSlot and 10 change nothing, and removing an absent slot changes nothing.
        QTest::newRow("move 1 to the head") << QList<int>{2, 1, 0} << true << 1 << QList<int>{1, 2, 0};
        QTest::newRow("remove 2") << QList<int>{1, 2, 0} << false << 2 << QList<int>{1, 0};
        QTest::newRow("move a new 4 to the head") << QList<int>{2, 1, 0} << true << 4 << QList<int>{4, 2, 1, 0};
        QTest::newRow("head stays head") << QList<int>{3, 0} << true << 3 << QList<int>{3, 0};
        QTest::newRow("into the empty list") << QList<int>{} << true << 6 << QList<int>{6};
        QTest::newRow("full list, last to the head")
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << true << 9 << QList<int>{9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("gaps close") << QList<int>{e, 2, e, 1} << true << 0 << QList<int>{0, 2, 1};
        QTest::newRow("remove an absent slot") << QList<int>{1, 0} << false << 8 << QList<int>{1, 0};
        QTest::newRow("remove the last one") << QList<int>{5} << false << 5 << QList<int>{};
        QTest::newRow("no slot is not listed") << QList<int>{1, 0} << true << e << QList<int>{1, 0};
        QTest::newRow("a number past the last slot is not listed") << QList<int>{1, 0} << true << 10 << QList<int>{1, 0};
    }
    void visitOrder()
    {
        QFETCH(QList<int>, before);
        QFETCH(bool, toHead);
        QFETCH(int, slot);
        QFETCH(QList<int>, after);
        // The array has SlotCount places filled with NoSlot, and the row's order is copied to the
        // front.
        std::array<int, TMF_Start::SlotCount> order;
        order.fill(TMF_Start::NoSlot);
        for (int i = 0; i < before.size(); ++i)
            order[size_t(i)] = before[i];
        nv::test::mainWindow()->setVisitOrderForTest(order);
        if (toHead)
            nv::test::mainWindow()->MoveToVisitHead(slot);
        else
            nv::test::mainWindow()->RemoveFromVisitList(slot);
        QCOMPARE(visitList(), after);
        // The empty places stand together at the end.
        bool empty = false;
        // Once an empty place is seen, every later place must be empty too.
        for (int v : nv::test::mainWindow()->visitOrder()) {
            QVERIFY(!(empty && v != TMF_Start::NoSlot));
            empty = empty || v == TMF_Start::NoSlot;
        }
    }
};

QTEST_MAIN(SlotTableTest)
#include "tst_slottable.moc"
