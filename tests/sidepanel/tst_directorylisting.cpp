// The directory window's listing over real folders: the Computer root, the eight orders, entering
// folders and going up, the Arrange items and their marks, type-ahead search, the attribute colours,
// a folder that cannot be listed, and a picture of the page.
#include <QtTest>

#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "sidepanel/DirectoryCommands.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <QTreeView>
#include <sys/stat.h>
#include <utime.h>

namespace {

// Indexed by the sort key used in ArrangeState and in orders_data: 0 is name, 1 is type, 2 is size
// and 3 is modified date, so ArrangeItems[2] is the size item that the Computer test clicks.
const QStringList ArrangeItems = {"TBXItem47", "TBXItem46", "TBXItem45", "TBXItem44"};

// Sets both the access and the modification time to noon, local time, on the given day. A QVERIFY
// failure here only returns from this helper, so the calling test records the failure but goes on
// running.
void setTime(const QString& path, int year, int month, int day)
{
    const time_t t = QDateTime(QDate(year, month, day), QTime(12, 0)).toSecsSinceEpoch();
    utimbuf times{t, t};
    QVERIFY(::utime(QFile::encodeName(path).constData(), &times) == 0);
}

// Creates or truncates the file and fills it with size bytes of 'x'. The size sort tests depend on
// these exact byte counts.
void writeFile(const QString& path, int size)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(size, 'x'));
}

// Members are built in order, so the fakes are installed before the temporary folder and the side
// panel exist. The destructor body removes the panel before the folder and the fakes are
// destroyed.
struct Panel {
    nv::test::Fakes fakes = nv::test::installFakes();
    QTemporaryDir dir;
    Panel()
    {
        nv::test::createSidePanel();
        nv::test::sidePanel()->SelectPanelPage(TMF_Sub::DirectoryPage);
    }
    ~Panel() { nv::test::destroySidePanel(); }
    // Looked up through the side panel on each call rather than kept, so it always reaches the
    // listing of the panel that currently exists.
    nv::DirectoryListing& listing() { return nv::directoryWindow(nv::test::sidePanel())->listing(); }
    QTreeView* view() { return listing().view(); }
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // Display names in model row order, which is the order the listing shows after a sort.
    QStringList names()
    {
        QStringList out;
        for (const nv::ShellItem& item : listing().model()->items())
            out << item.DisplayName;
        return out;
    }
    QString selected()
    {
        const nv::ShellItem* item = listing().selectedItem();
        // An empty string stands for "nothing selected", so comparing it with a name fails instead
        // of dereferencing null.
        return item ? item->DisplayName : QString();
    }
    void click(const QString& item) { QVERIFY(nv::test::sidePanel()->Commands->command(item)->click()); }
    // Returns 23 or 24 for an ascending or descending mark, and -1 when the item carries no mark.
    int image(const QString& item) { return nv::test::sidePanel()->Commands->command(item)->imageIndex(); }
    // Clicks an Arrange item until it carries the wanted mark (23 ascending, 24 descending).
    void arrange(int key, int mark)
    {
        // Each click moves the item one step through its states. For example, if size is
        // remembered as "+", one click gives 23 and a second gives 24. Three tries bound the loop,
        // and the check below fails if the mark never appears.
        for (int k = 0; k < 3 && image(ArrangeItems[key]) != mark; ++k)
            click(ArrangeItems[key]);
        QCOMPARE(image(ArrangeItems[key]), mark);
    }
    // Two folders and three files with distinct sizes, types and times.
    void makeSortFixture()
    {
        // Expected orders for this fixture: sizes are c.pl 10, B.html 20 and a.txt 30. Times rise
        // from A to b to c.pl to B.html to a.txt. Names differ in letter case, which tests
        // case-blind comparison.
        QDir(dir.path()).mkdir("b");
        QDir(dir.path()).mkdir("A");
        writeFile(path("a.txt"), 30);
        writeFile(path("c.pl"), 10);
        writeFile(path("B.html"), 20);
        setTime(path("A"), 2020, 1, 1);
        setTime(path("b"), 2020, 1, 2);
        setTime(path("c.pl"), 2021, 1, 1);
        setTime(path("B.html"), 2021, 2, 1);
        setTime(path("a.txt"), 2021, 3, 1);
    }
    void doubleClickRow(int row)
    {
        const QModelIndex index = listing().model()->index(row);
        // Making the row current first means the press lands on an item that is already selected,
        // so the double-click acts on that row.
        view()->setCurrentIndex(index);
        const QRect r = view()->visualRect(index);
        // A press and release, then the second press that the system reports as a double-click.
        QWidget* vp = view()->viewport();
        const QPointF at = r.center();
        // visualRect is only meaningful once the panel is shown, which is why the caller shows the
        // window before calling this.
        QTest::mouseClick(vp, Qt::LeftButton, {}, r.center());
        QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &press);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &dbl);
        QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(vp, &release);
    }
};

} // namespace

class DirectoryListingTest : public QObject {
    Q_OBJECT
private slots:
    void firstListing_isComputerRoot()
    {
        Panel p;
        // The listing starts on the virtual Computer root, not on a real path.
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, QString("::Computer"));
        QCOMPARE(p.listing().RootFolderPath(), QString("::Computer"));
        QVERIFY(p.listing().isRootListing());
        const QStringList names = p.names();
        // The failure message joins the names with '|' so the listed items show up in the log.
        QVERIFY2(names.size() >= 2, qPrintable(names.join('|')));
        QCOMPARE(names[0], QString("Home"));
        QCOMPARE(p.listing().model()->items()[0].path, QDir::homePath());
        QCOMPARE(names[1], QString("File System (/)"));
        QCOMPARE(p.listing().model()->items()[1].path, QString("/"));
        // Right after a listing, the first item is selected.
        QCOMPARE(p.selected(), names[0]);
        QCOMPARE(nv::test::sidePanel()->StatusText(), QString());
        // Up One Level on Computer does nothing.
        p.click("TBXSubmenuItem3");
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, QString("::Computer"));
        QCOMPARE(p.names(), names);
    }

    void arrangeOnComputer_changesMarksButNotTheListing()
    {
        Panel p;
        const QStringList names = p.names();
        // On Computer, an Arrange click still updates the state and the marks: size becomes "++"
        // in force and name drops to a remembered "+". The fixed root order is kept.
        p.click("TBXItem45");   // size
        QCOMPARE(p.image("TBXItem45"), 23);
        QCOMPARE(p.image("TBXItem47"), -1);
        QCOMPARE(nv::test::sidePanel()->ArrangeState[2], QString("++"));
        QCOMPARE(nv::test::sidePanel()->ArrangeState[0], QString("+"));
        QCOMPARE(p.names(), names);
    }

    void orders_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mark");
        QTest::addColumn<QStringList>("expected");
        // Name sorts folders first and ignores letter case. Descending reverses both groups,
        // folders included.
        QTest::newRow("name ascending") << 0 << 23 << QStringList{"A", "b", "a.txt", "B.html", "c.pl"};
        QTest::newRow("name descending") << 0 << 24 << QStringList{"b", "A", "c.pl", "B.html", "a.txt"};
        // Type orders files by extension (html, pl, txt) while the folders keep A before b in both
        // directions.
        QTest::newRow("type ascending") << 1 << 23 << QStringList{"A", "b", "B.html", "c.pl", "a.txt"};
        QTest::newRow("type descending") << 1 << 24 << QStringList{"A", "b", "a.txt", "c.pl", "B.html"};
        // Size also leaves the folders as A, b. The files follow their byte counts: 10, 20, 30
        // ascending and 30, 20, 10 descending.
        QTest::newRow("size ascending") << 2 << 23 << QStringList{"A", "b", "c.pl", "B.html", "a.txt"};
        QTest::newRow("size descending") << 2 << 24 << QStringList{"A", "b", "a.txt", "B.html", "c.pl"};
        // Modified reverses the folders as well. b (2020-01-02) is newer than A (2020-01-01), so b
        // leads the descending order.
        QTest::newRow("modified ascending") << 3 << 23 << QStringList{"A", "b", "c.pl", "B.html", "a.txt"};
        QTest::newRow("modified descending") << 3 << 24 << QStringList{"b", "A", "a.txt", "B.html", "c.pl"};
    }
    void orders()
    {
        QFETCH(int, key);
        QFETCH(int, mark);
        QFETCH(QStringList, expected);
        Panel p;
        p.makeSortFixture();
        QVERIFY(p.listing().NavigateToPath(p.dir.path()));
        // Each Arrange click lists the folder again, so the order is checked after the mark is
        // reached and not after every click.
        p.arrange(key, mark);   // lists the folder again in the new order
        QCOMPARE(p.names(), expected);
        // A new order resets the selection to the first item.
        QCOMPARE(p.selected(), expected[0]);
        // Exactly one item carries a mark.
        int marked = 0;
        // Exactly one item carries a mark: the in-force key. Every other item shows -1.
        for (const QString& item : ArrangeItems)
            marked += p.image(item) != -1 ? 1 : 0;
        QCOMPARE(marked, 1);
        // The in-force key doubles its sign ("++" or "--"). Keys that are not in force keep one
        // sign as their remembered direction.
        QCOMPARE(nv::test::sidePanel()->ArrangeState[size_t(key)], QString(mark == 23 ? "++" : "--"));
    }

    // No files are needed, because only the state strings and marks are checked.
    void arrange_inForceReverses_otherRemembersItsDirection()
    {
        Panel p;
        QVERIFY(p.listing().NavigateToPath(p.dir.path()));
        // Name starts in force as "++", so clicking it reverses the order rather than re-applying
        // it.
        p.click("TBXItem47");   // name "++" in force: reverses
        QCOMPARE(nv::test::sidePanel()->ArrangeState[0], QString("--"));
        QCOMPARE(p.image("TBXItem47"), 24);
        // Date starts remembered as "-", so bringing it into force gives descending ("--"). Name
        // drops back to its own remembered "-".
        p.click("TBXItem44");   // date "-": descending
        QCOMPARE(nv::test::sidePanel()->ArrangeState[3], QString("--"));
        QCOMPARE(nv::test::sidePanel()->ArrangeState[0], QString("-"));
        QCOMPARE(p.image("TBXItem44"), 24);
        QCOMPARE(p.image("TBXItem47"), -1);
        // Clicking name again resumes its remembered "-" direction instead of starting from
        // ascending.
        p.click("TBXItem47");   // name "-" remembered: descending
        QCOMPARE(nv::test::sidePanel()->ArrangeState[0], QString("--"));
        QCOMPARE(nv::test::sidePanel()->ArrangeState[3], QString("-"));
    }

    void fileOfThreeGigabytes_sortsAsTheLargest()
    {
        Panel p;
        writeFile(p.path("small.txt"), 5);
        QFile big(p.path("big.bin"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 3 × 1024³ = 3221225472 bytes, which is larger than a signed 32-bit int can hold, so the
        // size order shows whether sizes are compared as 64-bit values. The qint64 on the left
        // keeps the product itself from overflowing int.
        QVERIFY(big.resize(qint64(3) * 1024 * 1024 * 1024));   // sparse
        big.close();
        QVERIFY(p.listing().NavigateToPath(p.dir.path()));
        p.arrange(2, 23);
        QCOMPARE(p.names(), (QStringList{"small.txt", "big.bin"}));
        p.arrange(2, 24);
        QCOMPARE(p.names(), (QStringList{"big.bin", "small.txt"}));
    }

    void equalKeys_keepTheListingOrderInBothDirections_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("size") << 2;
        QTest::newRow("type") << 1;
    }
    void equalKeys_keepTheListingOrderInBothDirections()
    {
        QFETCH(int, key);
        Panel p;
        // All five files have the same size and extension, and the names are in no alphabetical
        // order. This shows what happens to ties.
        for (const char* name : {"q1.txt", "m2.txt", "z3.txt", "a4.txt", "k5.txt"})
            writeFile(p.path(name), 7);
        QVERIFY(p.listing().NavigateToPath(p.dir.path()));
        p.arrange(key, 23);
        const QStringList up = p.names();
        p.arrange(key, 24);
        // Reversing the direction does not reverse items whose keys are equal: they keep the
        // listing order both ways.
        QCOMPARE(p.names(), up);
    }

    void enterFolder_andGoUp()
    {
        Panel p;
        QDir(p.dir.path()).mkpath("sub/inner");
        writeFile(p.path("sub/x.pl"), 3);
        // The panel must be shown and exposed so that the view has real geometry for the
        // double-click.
        nv::test::sidePanel()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::sidePanel()));
        QVERIFY(p.listing().NavigateToPath(p.dir.path()));
        // The status text shows the path of the current folder. On Computer it is empty.
        QCOMPARE(nv::test::sidePanel()->StatusText(), p.dir.path());
        QCOMPARE(p.names(), QStringList{"sub"});
        p.doubleClickRow(0);
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, p.path("sub"));
        QCOMPARE(p.names(), (QStringList{"inner", "x.pl"}));
        // Entering a folder selects its first item, and going up selects the folder that was just
        // left.
        QCOMPARE(p.selected(), QString("inner"));
        QCOMPARE(nv::test::sidePanel()->StatusText(), p.path("sub"));
        p.click("TBXSubmenuItem3");
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, p.dir.path());
        QCOMPARE(p.selected(), QString("sub"));
    }

    void upFromFileSystemRoot_returnsToComputer()
    {
        Panel p;
        // "/" is a real folder, so it is not the root listing. Its parent is Computer, not another
        // path.
        QVERIFY(p.listing().NavigateToPath("/"));
        QCOMPARE(nv::test::sidePanel()->StatusText(), QString("/"));
        QVERIFY(!p.listing().isRootListing());
        p.click("TBXSubmenuItem3");
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, QString("::Computer"));
        QVERIFY(p.listing().isRootListing());
        QCOMPARE(nv::test::sidePanel()->StatusText(), QString());
    }

    void folderThatCannotBeListed_keepsTheListing()
    {
        Panel p;
        QVERIFY(p.listing().NavigateToPath(p.dir.path()));
        // A failed navigation returns false and leaves the current folder and its listing as they
        // were.
        QVERIFY(!p.listing().NavigateToPath(p.path("missing")));
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, p.dir.path());
        const QStringList texts = p.fakes.prompts->messageTexts();
        QCOMPARE(texts.size(), 1);
        // The message ends in "\r\n" followed by the folder, so only the tail is checked here. The
        // folder-history test checks the full text.
        QVERIFY2(texts[0].endsWith("\r\n" + p.path("missing")), qPrintable(texts[0]));
        QCOMPARE(p.fakes.prompts->last().icon, nv::Prompts::Icon::Error);
    }

    void typeAhead_data()
    {
        QTest::addColumn<QString>("startName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QString>("found");   // "" for nothing
        // From aBc.txt, "ab" matches the start item itself, because ASCII letters compare without
        // case.
        QTest::newRow("from the start, any ASCII case") << "aBc.txt" << "ab" << true << "aBc.txt";
        // Starting on Abd.txt, the start row is tested first, so it matches itself even though
        // aBc.txt comes earlier.
        QTest::newRow("from a later item") << "Abd.txt" << "AB" << false << "Abd.txt";
        // zz.txt sorts after every "ab" name, so only wrapping back to the top finds aBc.txt.
        // Without MatchWrap nothing is found.
        QTest::newRow("wraps when asked") << "zz.txt" << "ab" << true << "aBc.txt";
        QTest::newRow("no wrap") << "zz.txt" << "ab" << false << "";
        // Case folding covers ASCII only, so "äb" does not match Äbe.txt. "Äb" in the item's own
        // case does match.
        QTest::newRow("accented lower case is not folded") << "aBc.txt" << QString::fromUtf8("äb") << true << "";
        QTest::newRow("accented in its own case") << "aBc.txt" << QString::fromUtf8("Äb") << true
                                                  << QString::fromUtf8("Äbe.txt");
    }
    void typeAhead()
    {
        QFETCH(QString, startName);
        QFETCH(QString, typed);
        QFETCH(bool, wrap);
        QFETCH(QString, found);
        Panel p;
        for (const QString& name : {QString("aBc.txt"), QString("Abd.txt"), QString::fromUtf8("Äbe.txt"), QString("zz.txt")})
            writeFile(p.path(name), 1);
        QVERIFY(p.listing().NavigateToPath(p.dir.path()));
        const QStringList names = p.names();
        QCOMPARE(names.size(), 4);
        QVERIFY(names.indexOf("aBc.txt") < names.indexOf("Abd.txt"));
        nv::DirectoryModel* m = p.listing().model();
        Qt::MatchFlags flags = Qt::MatchStartsWith;
        if (wrap)
            flags |= Qt::MatchWrap;
        // The search starts at startName's row and takes at most one hit. The QStringList index is
        // cast to int for index().
        const QModelIndexList hits = m->match(m->index(int(names.indexOf(startName))), Qt::DisplayRole, typed, 1, flags);
        QCOMPARE(hits.isEmpty() ? QString() : names[hits[0].row()], found);
        // The last item is compared too and reports its own index.
        const QModelIndexList last = m->match(m->index(3), Qt::DisplayRole, names[3].left(2), 1, Qt::MatchStartsWith);
        QCOMPARE(last.value(0).row(), 3);
        // No name starts with "q", so even a wrapped search from row 0 ends empty instead of
        // looping.
        QVERIFY(m->match(m->index(0), Qt::DisplayRole, "q", 1, Qt::MatchStartsWith | Qt::MatchWrap).isEmpty());
    }

    void typeAhead_byKeys_selectsTheItem()
    {
        Panel p;
        for (const char* name : {"alpha.pl", "beta.pl", "Bx.pl"})
            writeFile(p.path(name), 1);
        nv::test::sidePanel()->show();
        QVERIFY(p.listing().NavigateToPath(p.dir.path()));
        p.view()->setFocus();
        // The typed lower-case "bx" skips beta.pl, whose second letter differs, and selects Bx.pl
        // regardless of letter case.
        QTest::keyClicks(p.view(), "bx");
        QCOMPARE(p.selected(), QString("Bx.pl"));
    }

    void colours_followTheAttributes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<QString>("colour");   // "" for the list's own colour
        // Hidden items use the palette's disabled text colour, taken at run time.
        const QString grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text).name();
        QTest::newRow("plain") << "plain.txt" << 0644 << false << "";
        QTest::newRow("read-only") << "ro.txt" << 0444 << false << "#008000";
        // The hidden colour outranks read-only, and a special file such as a FIFO outranks both.
        QTest::newRow("hidden") << ".hidden" << 0644 << false << grey;
        QTest::newRow("hidden read-only") << ".ro" << 0444 << false << grey;
        QTest::newRow("special, hidden, read-only") << ".pipe" << 0444 << true << "#000080";
    }
    void colours_followTheAttributes()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(bool, fifo);
        QFETCH(QString, colour);
        Panel p;
        const QByteArray path = QFile::encodeName(p.path(name));
        if (fifo)
            QVERIFY(::mkfifo(path.constData(), 0644) == 0);
        else
            writeFile(p.path(name), 1);
        // chmod after creating the file sets the mode exactly, whatever the process umask took
        // away from the mkfifo or file creation.
        QVERIFY(::chmod(path.constData(), mode_t(mode)) == 0);
        QVERIFY(p.listing().NavigateToPath(p.dir.path()));
        QCOMPARE(p.names(), QStringList{name});
        const QVariant v = p.listing().model()->data(p.listing().model()->index(0), Qt::ForegroundRole);
        // An invalid ForegroundRole value means the list's own colour and is compared as an empty
        // string.
        QCOMPARE(v.isValid() ? v.value<QColor>().name() : QString(), colour);
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshot_ofAListing()
    {
        Panel p;
        QDir(p.dir.path()).mkdir("cgi-bin");
        QDir(p.dir.path()).mkdir("lib");
        writeFile(p.path("index.html"), 120);
        writeFile(p.path("guestbook.cgi"), 300);
        writeFile(p.path("counter.pl"), 80);
        writeFile(p.path("Utils.pm"), 60);
        writeFile(p.path("read-only.txt"), 10);
        // Owner-read-only makes this file show the read-only colour, and .htaccess shows the
        // hidden one.
        QFile::setPermissions(p.path("read-only.txt"), QFileDevice::ReadOwner);
        writeFile(p.path(".htaccess"), 10);
        nv::test::sidePanel()->move(1, 40);
        nv::test::sidePanel()->show();
        nv::test::sidePanel()->resize(205, 480);
        QVERIFY(p.listing().NavigateToPath(p.dir.path()));
        p.view()->setFocus();
        QApplication::processEvents();
        QVERIFY(!nv::test::saveScreenshot(nv::test::sidePanel(), "sidepanel_directory_window").isEmpty());
        p.click("TBXSubmenuItem3");
        p.click("TBXSubmenuItem3");
        // The temporary folder's depth depends on the system, so Up is clicked until the Computer
        // root is reached.
        while (nv::test::sidePanel()->CurrentFolderPath != "::Computer")
            p.click("TBXSubmenuItem3");
        QApplication::processEvents();
        QVERIFY(!nv::test::saveScreenshot(nv::test::sidePanel(), "sidepanel_directory_computer").isEmpty());
    }
#endif
};

QTEST_MAIN(DirectoryListingTest)
#include "tst_directorylisting.moc"
