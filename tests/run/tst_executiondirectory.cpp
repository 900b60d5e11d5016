// The execution directory submenu: Select pushes onto the recent list and fills the empty dialog
// folders, recent items move to the top or are removed when their folder is gone, and the folder in
// effect follows the active script when asked to.
#include "RunFixture.h"

#include "editing/FileService.h"
#include "platform/MemorySettingsStore.h"
#include "run/ExecutionDirectory.h"
#include "support/LiveRun.h"

#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

// Looks up a main-window command by its name; the tests reach every submenu item only through this
// lookup.
Command* item(const QString& name)
{
    return nv::test::mainWindow()->commands()->command(name);
}

// Gathers the captions of the visible recent-folder items 1 to 10 in menu order, so a hidden item
// counts as absent; after setRecent with three folders the result has exactly three entries.
QStringList recentCaptions()
{
    QStringList out;
    for (int k = 1; k <= 10; ++k) {
        Command* c = item(RecentDirectoryItemName(k));
        if (c->isVisible())
            out.append(c->caption());
    }
    return out;
}

// Puts the given folders into recent items 1 to folders.size() in order, then hides and blanks the
// rest, setting the submenu's state directly rather than through Select; folders past the tenth
// are ignored because the loop stops at 10.
void setRecent(const QStringList& folders)
{
    for (int k = 1; k <= 10; ++k) {
        Command* c = item(RecentDirectoryItemName(k));
        c->setVisible(k <= folders.size());
        c->setCaption(k <= folders.size() ? folders[k - 1] : QString());
    }
    // The separator shows only while at least one recent item is listed, matching what removal
    // leaves when the last entry goes.
    item("TBXSeparatorItem6")->setVisible(!folders.isEmpty());
}

} // namespace

class ExecutionDirectoryTest : public QObject {
    Q_OBJECT
private slots:
    // A chosen folder goes to the top ahead of the existing entries and becomes entry 10's folder
    // and the stored "Set" value. Open1 and Save4, written beforehand, keep their values, while
    // the unwritten Save5 takes the folder.
    void select_pushesFolderAndStoresIt()
    {
        RunProgram p;
        QTemporaryDir a;
        setRecent({"/x1", "/x2"});
        p.fakes.settings->write("\\EditorDir", "Save4", "-");
        p.fakes.settings->write("\\EditorDir", "Open1", "/kept");
        p.fakes.prompts->pushFolder(a.path());
        QVERIFY(item("TBXItem36")->click());
        QCOMPARE(item("TBXItem34_W")->caption(), a.path());
        QCOMPARE(recentCaptions(), (QStringList{a.path(), "/x1", "/x2"}));
        QVERIFY(item("TBXSeparatorItem6")->isVisible());
        QCOMPARE(nv::test::mainWindow()->ExecutionDirectory(10), a.path());
        QCOMPARE(p.fakes.settings->read("\\View\\Dir", "Set"), a.path());
        QCOMPARE(p.fakes.settings->read("\\EditorDir", "Open1"), QString("/kept"));
        QCOMPARE(p.fakes.settings->read("\\EditorDir", "Save4"), QString("-"));
        QCOMPARE(p.fakes.settings->read("\\EditorDir", "Save5"), a.path());
        QCOMPARE(LastOpenFolder(), a.path());
        QCOMPARE(p.fakes.prompts->last().caption, QString("Select Execution Directory"));
        // No script open: no slot's folder changed.
        for (int k = 0; k < 10; ++k)
            QVERIFY(nv::test::mainWindow()->ExecutionDirectory(k).isEmpty());
    }

    // With all ten items in use, choosing /d1 again still adds it at the top, so it appears twice.
    // The eleventh candidate, /d10, falls off the end because only ten are kept.
    void select_eleventhDropsTenth_andSameFolderTwice()
    {
        RunProgram p;
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QString("/d%1").arg(i);
        setRecent(ten);
        p.fakes.prompts->pushFolder("/d1");
        QVERIFY(item("TBXItem36")->click());
        QCOMPARE(recentCaptions(), (QStringList{"/d1", "/d1", "/d2", "/d3", "/d4", "/d5", "/d6", "/d7", "/d8", "/d9"}));
    }

    void select_cancelled_changesNothing()
    {
        RunProgram p;
        setRecent({"/x1"});
        item("TBXItem34_W")->setCaption("/before");
        // An empty folder from the prompt stands for a cancelled dialog, so the caption and the
        // list must stay exactly as they were.
        p.fakes.prompts->pushFolder("");
        QVERIFY(item("TBXItem36")->click());
        QCOMPARE(item("TBXItem34_W")->caption(), QString("/before"));
        QCOMPARE(recentCaptions(), QStringList{"/x1"});
    }

    // With a script open in slot 2, Select overwrites that slot's own folder, not only the shared
    // entry.
    void select_withActiveScript_replacesItsFolder()
    {
        RunProgram p;
        QTemporaryDir a, own;
        p.open(2, {""});
        nv::test::mainWindow()->setExecutionDirectory(2, own.path());
        p.fakes.prompts->pushFolder(a.path());
        QVERIFY(item("TBXItem36")->click());
        QCOMPARE(nv::test::mainWindow()->ExecutionDirectory(2), a.path());
    }

    void recentItem_existing_movesToTop()
    {
        RunProgram p;
        QTemporaryDir a, b, c;
        setRecent({a.path(), b.path(), c.path()});
        // Clicking item 3 of [a, b, c] gives [c, a, b]: the chosen folder moves to the top and the
        // others keep their order below it. These folders exist because they are temporary
        // directories.
        QVERIFY(item(RecentDirectoryItemName(3))->click());
        QCOMPARE(recentCaptions(), (QStringList{c.path(), a.path(), b.path()}));
        QCOMPARE(item("TBXItem34_W")->caption(), c.path());
        QCOMPARE(nv::test::mainWindow()->ExecutionDirectory(10), c.path());
        QCOMPARE(p.fakes.settings->read("\\View\\Dir", "Set"), c.path());
    }

    // Each row gives the number of entries /g1 to /gN, the item k clicked, the answer to the
    // removal question and the list expected afterwards. For example, removing item 3 of 5 closes
    // the gap to /g1, /g2, /g4, /g5, while answering No keeps all three.
    void recentItem_missing_removedOnYes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("item 3 of 5") << 5 << 3 << int(Prompts::Yes) << QStringList{"/g1", "/g2", "/g4", "/g5"};
        QTest::newRow("last of 3") << 3 << 3 << int(Prompts::Yes) << QStringList{"/g1", "/g2"};
        QTest::newRow("only one") << 1 << 1 << int(Prompts::Yes) << QStringList{};
        QTest::newRow("all ten, first") << 10 << 1 << int(Prompts::Yes)
                                        << QStringList{"/g2", "/g3", "/g4", "/g5", "/g6", "/g7", "/g8", "/g9", "/g10"};
        QTest::newRow("answered No") << 3 << 2 << int(Prompts::No) << QStringList{"/g1", "/g2", "/g3"};
    }
    void recentItem_missing_removedOnYes()
    {
        QFETCH(int, count);
        QFETCH(int, k);
        QFETCH(int, answer);
        QFETCH(QStringList, after);
        RunProgram p;
        QStringList folders;
        for (int i = 1; i <= count; ++i)
            folders << QString("/g%1").arg(i);   // none exists
        setRecent(folders);
        // A known folder is put in effect first, so the test can show that a missing folder never
        // replaces it.
        item("TBXItem34_W")->setCaption("/in/effect");
        p.fakes.prompts->pushMessageAnswer(answer);
        QVERIFY(item(RecentDirectoryItemName(k))->click());
        // The question names the clicked folder, and its two sentences are joined by CRLF.
        QCOMPARE(p.fakes.prompts->messageTexts(),
                 QStringList{QString("Directory '/g%1' does not exist.\r\nRemove directory from list?").arg(k)});
        QCOMPARE(recentCaptions(), after);
        QCOMPARE(item("TBXSeparatorItem6")->isVisible(), !after.isEmpty());
        QCOMPARE(item("TBXItem34_W")->caption(), QString("/in/effect"));
        QVERIFY(p.fakes.settings->read("\\View\\Dir", "Set") != "/in/effect");
    }

    // While TBXItem35 is checked, the caption shows slot 4's own folder; unchecked, it shows entry
    // 10's folder.
    void byActiveScript_showsSlotFolder()
    {
        RunProgram p;
        nv::test::mainWindow()->setExecutionDirectory(10, "/entry10");
        p.open(4, {""});
        nv::test::mainWindow()->setExecutionDirectory(4, "/scripts/here");
        QVERIFY(item("TBXItem35")->click());   // checks itself
        QVERIFY(item("TBXItem35")->isChecked());
        QCOMPARE(item("TBXItem34_W")->caption(), QString("/scripts/here"));
        QVERIFY(item("TBXItem35")->click());
        QCOMPARE(item("TBXItem34_W")->caption(), QString("/entry10"));
        // A new, unsaved script shows entry 10 either way.
        item("TBXItem35")->setChecked(true);
        // An empty folder and "-" both count as the slot having no folder of its own, so the
        // caption falls back to entry 10's folder.
        nv::test::mainWindow()->setExecutionDirectory(4, QString());
        ShowExecutionDirectory(nv::test::liveRun(), &nv::test::slotOf(4));
        QCOMPARE(item("TBXItem34_W")->caption(), QString("/entry10"));
        nv::test::mainWindow()->setExecutionDirectory(4, "-");
        ShowExecutionDirectory(nv::test::liveRun(), &nv::test::slotOf(4));
        QCOMPARE(item("TBXItem34_W")->caption(), QString("/entry10"));
    }
};

// QTEST_MAIN creates the application and runs each private slot, with each _data slot supplying
// the rows for its test.
QTEST_MAIN(ExecutionDirectoryTest)
#include "tst_executiondirectory.moc"
