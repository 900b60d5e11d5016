// The directory window's folder history: loading "\Additional\DirList", adding and removing places,
// the drop-down's "Empty List", the history items, and the history kept from one run to the next.
#include <QAction>
#include <QtTest>

#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "sidepanel/DirectoryCommands.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <QMenu>

namespace {

// The settings group read on creation and rewritten on changes, with one value for each place,
// Dir1 to Dir15.
const QString DirList = "\\Additional\\DirList";

// Unlike the listing fixture, creation is a separate step, so a test can seed the store before the
// panel loads its history.
struct Panel {
    nv::test::Fakes fakes = nv::test::installFakes();
    nv::MemorySettingsStore& store() { return *fakes.settings; }
    nv::DirectoryWindow* window() { return nv::directoryWindow(nv::test::sidePanel()); }
    nv::FolderHistory& history() { return window()->history(); }
    void create() { nv::test::createSidePanel(); }
    // Destroying and creating the panel again reloads the history from the store, which stands for
    // the next run.
    void recreate()
    {
        nv::test::destroySidePanel();
        nv::test::createSidePanel();
    }
    ~Panel() { nv::test::destroySidePanel(); }

    // The folders of places 1..15 as the menu shows them ("" for a hidden place).
    QStringList menu() const
    {
        QStringList out;
        for (int place = 1; place <= 15; ++place) {
            nv::Command* item = nv::test::sidePanel()->Commands->command(nv::FolderHistory::itemName(place));
            out << (item->isVisible() ? item->caption() : QString());
        }
        // Trailing hidden places are dropped so that a short expected list compares equal. Hidden
        // places in the middle stay as "".
        while (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    QStringList stored()
    {
        QStringList out;
        // "-" in a value marks an empty place.
        for (int n = 1; n <= 15; ++n)
            out << store().read(DirList, QString("Dir%1").arg(n));
        return out;
    }
    void fill(const QStringList& folders)
    {
        for (const QString& f : folders)
            history().AddToFolderHistory(f);
    }
};

// "/f1" .. "/fn", added so that "/f1" ends in place 1.
QStringList folders(int n)
{
    QStringList out;
    // Each add goes to place 1, so adding in reverse leaves "/f1" in place 1 and "/fn" in place n.
    for (int k = n; k >= 1; --k)
        out << QString("/f%1").arg(k);
    return out;
}

QStringList firstN(int n)
{
    QStringList out;
    // The same folders in place order, as menu() and stored() report them.
    for (int k = 1; k <= n; ++k)
        out << QString("/f%1").arg(k);
    return out;
}

} // namespace

class FolderHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void firstRun_writesDashForEveryPlace()
    {
        Panel p;
        p.create();
        // The first creation writes "-" to all fifteen places. The place-1 item, TBXItem25, keeps
        // the caption "+" while the history is empty.
        QCOMPARE(p.stored(), QStringList(15, "-"));
        QCOMPARE(p.menu(), QStringList());
        QCOMPARE(nv::test::sidePanel()->Commands->command("TBXItem25")->caption(), QString("+"));
    }

    void load_eachPlaceFromItsOwnValue()
    {
        Panel p;
        // Both "-" and "" load as an empty place. Only the "" value is rewritten as "-".
        p.store().write(DirList, "Dir1", "/a");
        p.store().write(DirList, "Dir2", "-");
        p.store().write(DirList, "Dir3", "/c & d");
        p.store().write(DirList, "Dir4", "");
        p.create();
        QCOMPARE(p.history().folder(1), QString("/a"));
        QCOMPARE(p.history().folder(2), QString());
        QCOMPARE(p.history().folder(3), QString("/c & d"));
        QCOMPARE(p.store().read(DirList, "Dir4"), QString("-"));
        QVERIFY(!nv::test::sidePanel()->Commands->command("TBXItem24")->isVisible());
        QVERIFY(nv::test::sidePanel()->Commands->command("TBXItem23")->isVisible());
        // An "&" in a folder is shown, not taken as an access key.
        nv::Command* third = nv::test::sidePanel()->Commands->command("TBXItem23");
        QCOMPARE(third->caption(), QString("/c & d"));
        QVERIFY(!third->views().isEmpty());
        // The Command caption keeps a single "&". Each action view doubles it so that Qt shows it
        // instead of using it as an access key.
        for (QAction* view : third->views())
            QCOMPARE(view->text(), QString("/c && d"));
    }

    void add_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("into empty") << QStringList() << "/x" << QStringList{"/x"};
        QTest::newRow("new goes on top") << firstN(3) << "/x" << QStringList{"/x", "/f1", "/f2", "/f3"};
        QTest::newRow("from place 3 to the top, later places stay")
            << firstN(5) << "/f3" << QStringList{"/f3", "/f1", "/f2", "/f4", "/f5"};
        // Re-adding the folder in place 15 moves it to the top, and places 1 to 14 each move down
        // one.
        QTest::newRow("from place 15") << firstN(15) << "/f15" << (QStringList{"/f15"} + firstN(14));
        QStringList sixteen = QStringList{"/x"} + firstN(14);
        // A sixteenth folder takes place 1 and pushes the old place 15, /f15, out of the list.
        QTest::newRow("sixteenth drops place 15") << firstN(15) << "/x" << sixteen;
        // Folders are compared with letter case, so "/F1" becomes a new entry beside "/f1".
        QTest::newRow("letter case makes another entry") << firstN(2) << "/F1" << QStringList{"/F1", "/f1", "/f2"};
    }
    void add()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, added);
        QFETCH(QStringList, after);
        Panel p;
        p.create();
        // Added in reverse so that before[0] ends in place 1.
        for (auto it = before.crbegin(); it != before.crend(); ++it)
            p.history().AddToFolderHistory(*it);
        QCOMPARE(p.menu(), before);
        p.history().AddToFolderHistory(added);
        QCOMPARE(p.menu(), after);
        QStringList expectedStore = after;
        // Places beyond the last folder are stored as "-".
        while (expectedStore.size() < 15)
            expectedStore << "-";
        QCOMPARE(p.stored(), expectedStore);
    }

    void add_samePlaceOne_writesNothing()
    {
        Panel p;
        p.create();
        p.fill(folders(2));
        // The marker shows that re-adding the folder already in place 1 does not rewrite Dir2.
        p.store().write(DirList, "Dir2", "marker");
        p.history().AddToFolderHistory("/f1");
        QCOMPARE(p.store().read(DirList, "Dir2"), QString("marker"));
        QCOMPARE(p.menu(), firstN(2));
    }

    void remove_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("place");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("the only folder") << 1 << 1 << QStringList();
        // Places after the removed one move up, and the place freed at the end becomes "-".
        QTest::newRow("place 3 of 5") << 5 << 3 << QStringList{"/f1", "/f2", "/f4", "/f5"};
        QTest::newRow("place 15 of 15") << 15 << 15 << firstN(14);
        QTest::newRow("place 1 of 15") << 15 << 1 << firstN(15).mid(1);
    }
    void remove()
    {
        QFETCH(int, count);
        QFETCH(int, place);
        QFETCH(QStringList, after);
        Panel p;
        p.create();
        p.fill(folders(count));
        p.history().RemoveFromFolderHistory(place);
        QCOMPARE(p.menu(), after);
        QCOMPARE(p.stored().mid(0, after.size()), after);
        QCOMPARE(p.stored().mid(after.size()), QStringList(15 - after.size(), "-"));
    }

    void popup_showsEmptyListOnlyWhenEmpty()
    {
        Panel p;
        p.create();
        nv::Command* empty = nv::test::sidePanel()->Commands->command("TBXItem42");
        QMenu* menu = nv::test::sidePanel()->Commands->command("TBXSubmenuItem1")->menuView();
        QVERIFY(menu);
        // The signal is emitted directly, so the menu updates without being opened. TBXItem42 is
        // shown, disabled, only while the history is empty.
        emit menu->aboutToShow();
        QVERIFY(empty->isVisible());
        QVERIFY(!empty->isEnabled());
        p.history().AddToFolderHistory("/x");
        emit menu->aboutToShow();
        QVERIFY(!empty->isVisible());
        p.history().RemoveFromFolderHistory(1);
        emit menu->aboutToShow();
        QVERIFY(empty->isVisible());
    }

    void historyItem_existingFolderIsListed_goneFolderIsDropped()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("kept");
        const QString kept = dir.path() + "/kept";
        const QString gone = dir.path() + "/gone";
        Panel p;
        p.create();
        p.fill({kept, gone});   // gone in place 1, kept in place 2
        // TBXItem24 is place 2. Listing an existing history folder opens it and leaves the order
        // of the history unchanged.
        QVERIFY(nv::test::sidePanel()->Commands->command("TBXItem24")->click());
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, kept);
        QCOMPARE(p.menu(), (QStringList{gone, kept}));   // listing a history folder changes nothing

        // Place 1 holds a folder that does not exist. The click shows one error with only an Ok
        // button and removes that place. The current folder stays as it was.
        QVERIFY(nv::test::sidePanel()->Commands->command("TBXItem25")->click());
        const auto shown = p.fakes.prompts->messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, "Cannot open folder\r\n" + gone);
        QCOMPARE(shown[0].icon, nv::Prompts::Icon::Error);
        QCOMPARE(shown[0].buttons, int(nv::Prompts::Ok));
        QCOMPARE(p.menu(), QStringList{kept});
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, kept);
    }

    void history_keptFromOneRunToTheNext()
    {
        Panel p;
        p.create();
        p.fill({"/one", "/two", "/three"});
        p.recreate();
        // After reloading, the last folder added is in place 1.
        QCOMPARE(p.menu(), (QStringList{"/three", "/two", "/one"}));
    }

    void storeFailure_isSwallowedAndMenuKeepsState()
    {
        Panel p;
        p.create();
        // Writes under DirList now fail. The failure raises no prompt, and the menu still shows
        // the new folder.
        p.store().failOnKey(DirList);
        p.history().AddToFolderHistory("/x");
        QCOMPARE(p.menu(), QStringList{"/x"});
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList());
    }
};

QTEST_MAIN(FolderHistoryTest)
#include "tst_folderhistory.moc"
