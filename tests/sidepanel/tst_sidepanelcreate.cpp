// The side panel's creation and destruction (the "\Additional" settings, the last project, the sort
// marks), its first showing and its resizing rules.
#include <QtTest>

#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Settings key paths, given to the store with their leading backslashes; the panel under test and
// these checks use the same two keys.
const QString Sort = "\\Additional\\Sort";
const QString Project = "\\Additional\\Project";
// Value names under the Sort key, in the order used by ArrangeState and by every code list below:
// index 0 is Name and index 3 is Date.
const QStringList SortNames = {"Name", "Type", "Size", "Date"};
// Arrange commands matched to SortNames by position, so TBXItem47 goes with Name and TBXItem44
// with Date, as the sortMarks rows show.
const QStringList ArrangeItems = {"TBXItem47", "TBXItem46", "TBXItem45", "TBXItem44"};

// Reads the four sort codes in SortNames order, so that one list literal can check the whole key.
QStringList storedSort(nv::SettingsStore& s)
{
    QStringList out;
    for (const QString& n : SortNames)
        out << s.read(Sort, n);
    return out;
}

// Writes the codes by position; codes must hold at least four entries, because codes[k] is indexed
// without a check.
void storeSort(nv::SettingsStore& s, const QStringList& codes)
{
    for (int k = 0; k < 4; ++k)
        s.write(Sort, SortNames[k], codes[k]);
}

// "TBXItem47=23" for every Arrange item that carries a picture.
QStringList arrangeMarks()
{
    QStringList out;
    for (const QString& item : ArrangeItems) {
        // Reads the live panel's command table, so a panel must already be created before this
        // helper is called.
        const int image = nv::test::sidePanel()->Commands->command(item)->imageIndex();
        // An image index of -1 means the item has no picture, so the result lists only the marked
        // items.
        if (image != -1)
            out << QString("%1=%2").arg(item).arg(image);
    }
    return out;
}

// A side panel made and freed by the test, with fakes.
struct Panel {
    // The fakes are installed when the member is initialised, before any create(), so the panel
    // sees the memory store and scripted prompts from its first read.
    nv::test::Fakes fakes = nv::test::installFakes();
    nv::MemorySettingsStore& store() { return *fakes.settings; }
    // Creation is kept apart from construction so that a test can seed the store between the two
    // and have the panel read those values.
    void create() { nv::test::createSidePanel(); }
    ~Panel() { nv::test::destroySidePanel(); }
};

} // namespace

class SidePanelCreateTest : public QObject {
    Q_OBJECT
private slots:
    void firstRun_writesDefaultsAndOpensNothing()
    {
        Panel p;
        p.create();
        // With an empty store, creation writes a default code for each position.
        QCOMPARE(storedSort(p.store()), (QStringList{"++", "+", "+", "-"}));
        QCOMPARE(p.store().read(Project, "LastNVPRJ"), QString("-"));
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, QString());
        QCOMPARE(arrangeMarks(), QStringList{"TBXItem47=23"});
        QCOMPARE(nv::test::sidePanel()->ComboBox2()->currentText(), QString("ANSI Characters"));
        QCOMPARE(nv::test::sidePanel()->StringGrid1()->horizontalHeaderItem(1)->text(), QString(" File"));
        QCOMPARE(nv::test::sidePanel()->StringGrid1()->horizontalHeaderItem(2)->text(), QString(" Path"));
        // The number column: at least 25, and wide enough for " 999" in the grid's font.
        QVERIFY(nv::test::sidePanel()->StringGrid1()->columnWidth(0) >= 25);
        // The number column must also be at least 6 wider than the text " 999" in the grid's font,
        // so its width depends on the font and is checked with inequalities rather than an exact
        // value.
        QVERIFY(nv::test::sidePanel()->StringGrid1()->columnWidth(0)
                >= nv::test::sidePanel()->StringGrid1()->fontMetrics().horizontalAdvance(" 999") + 6);
        // The File and Path columns start at fixed widths, 77 and 201; resizing() relies on both.
        QCOMPARE(nv::test::sidePanel()->StringGrid1()->columnWidth(1), 77);
        QCOMPARE(nv::test::sidePanel()->StringGrid1()->columnWidth(2), 201);
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList());
        // Nothing opened, so nothing is written at the end either.
        p.store().write(Project, "LastNVPRJ", "kept");
        nv::test::destroySidePanel();
        QCOMPARE(p.store().read(Project, "LastNVPRJ"), QString("kept"));
    }

    void sortMarks_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("marks");
        // Each row gives four codes in SortNames order and the single Arrange mark expected. Going
        // by the rows, the first position holding "++" or "--" picks the item, and "+" or "-"
        // marks nothing: {"-","+","+","--"} marks TBXItem44. Codes that are not recognised fall
        // back to the Name mark.
        QTest::newRow("name descending") << QStringList{"--", "+", "+", "-"} << QStringList{"TBXItem47=24"};
        QTest::newRow("type ascending") << QStringList{"+", "++", "+", "-"} << QStringList{"TBXItem46=23"};
        QTest::newRow("type descending") << QStringList{"+", "--", "+", "-"} << QStringList{"TBXItem46=24"};
        QTest::newRow("size ascending") << QStringList{"+", "+", "++", "-"} << QStringList{"TBXItem45=23"};
        QTest::newRow("size descending") << QStringList{"+", "+", "--", "-"} << QStringList{"TBXItem45=24"};
        QTest::newRow("modified ascending") << QStringList{"+", "+", "+", "++"} << QStringList{"TBXItem44=23"};
        QTest::newRow("modified descending") << QStringList{"-", "+", "+", "--"} << QStringList{"TBXItem44=24"};
        QTest::newRow("name ascending") << QStringList{"++", "+", "+", "-"} << QStringList{"TBXItem47=23"};
        QTest::newRow("first rule wins") << QStringList{"--", "++", "--", "++"} << QStringList{"TBXItem47=24"};
        QTest::newRow("type before size") << QStringList{"+", "--", "++", "--"} << QStringList{"TBXItem46=24"};
        QTest::newRow("unknown codes") << QStringList{"x", "y", "z", "w"} << QStringList{"TBXItem47=23"};
    }
    // The codes are kept word for word in ArrangeState and in the store, even the unknown ones.
    // Only the mark is derived from them.
    void sortMarks()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, marks);
        Panel p;
        storeSort(p.store(), codes);
        p.create();
        QCOMPARE(arrangeMarks(), marks);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(nv::test::sidePanel()->ArrangeState[size_t(k)], codes[k]);
        QCOMPARE(storedSort(p.store()), codes);
    }

    void emptySortValue_getsItsDefault()
    {
        Panel p;
        storeSort(p.store(), {"", "--", "", "++"});
        p.create();
        // Empty values are replaced by their position's default (Name "++", Size "+"), while
        // non-empty values are kept.
        QCOMPARE(storedSort(p.store()), (QStringList{"++", "--", "+", "++"}));
        QCOMPARE(nv::test::sidePanel()->ArrangeState[0], QString("++"));
        // The mark is still TBXItem46=24 even though Name now holds "++". The mark follows the
        // values as they were read, where the empty Name did not count and Type "--" came first.
        QCOMPARE(arrangeMarks(), QStringList{"TBXItem46=24"});
    }

    void lastProject_existing_isOpenedAndStoredWithSortAtExit()
    {
        Panel p;
        QTemporaryDir dir;
        const QString path = dir.path() + "/site.ppr";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        p.store().write(Project, "LastNVPRJ", path);
        p.create();
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, path);
        QCOMPARE(nv::test::sidePanel()->OpenProjectPath, path);
        // The sort order changes during the run and goes to the settings with the project.
        nv::test::sidePanel()->ArrangeState = {"+", "+", "--", "-"};
        nv::test::destroySidePanel();
        QVERIFY(!nv::test::sidePanel());
        QCOMPARE(p.store().read(Project, "LastNVPRJ"), path);
        QCOMPARE(storedSort(p.store()), (QStringList{"+", "+", "--", "-"}));
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList());
    }

    void lastProject_notOpened_data()
    {
        QTest::addColumn<QString>("stored");
        // Three stored values that must not open a project: a path to a missing file, the "-"
        // written on first run, and a folder.
        QTest::newRow("no longer exists") << "/no/such/folder/gone.ppr";
        QTest::newRow("dash") << "-";
        QTest::newRow("a folder") << "FOLDER";
    }
    void lastProject_notOpened()
    {
        QFETCH(QString, stored);
        Panel p;
        QTemporaryDir dir;
        // "FOLDER" is only a row tag; the real folder path exists only once the temporary
        // directory has been made.
        if (stored == "FOLDER")
            stored = dir.path();
        p.store().write(Project, "LastNVPRJ", stored);
        storeSort(p.store(), {"++", "+", "+", "-"});
        p.create();
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, QString());
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList());
        // A sort order chosen in this run without a project is not kept; LastNVPRJ keeps its text.
        nv::test::sidePanel()->ArrangeState = {"--", "+", "+", "-"};
        nv::test::destroySidePanel();
        QCOMPARE(p.store().read(Project, "LastNVPRJ"), stored);
        QCOMPARE(storedSort(p.store()), (QStringList{"++", "+", "+", "-"}));
    }

    void projectOpenedDuringRun_isStoredAtExit()
    {
        Panel p;
        QTemporaryDir dir;
        const QString path = dir.path() + "/later.ppr";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        p.create();
        nv::OpenProject(nv::test::sidePanel(), path, 1257, 1256);
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, path);
        // Opening a missing file shows one message that carries the first number passed (1257),
        // and it leaves the project that was already open as the current one.
        nv::OpenProject(nv::test::sidePanel(), dir.path() + "/missing.ppr", 1257, 1256);
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList{"\r\n   Error: 1257     "});
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, path);
        nv::test::destroySidePanel();
        QCOMPARE(p.store().read(Project, "LastNVPRJ"), path);
    }

    void settingsFailures_areSilent_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("arrange");
        QTest::addColumn<QString>("lastProject");   // as stored after the creation
        // The Sort key cannot be opened: the codes stay empty, the project key is still read.
        QTest::newRow("sort key") << "key" << QStringList{"", "", "", ""} << "-";
        // A refused write ends the reading: the project key is not reached.
        QTest::newRow("sort write") << "write" << QStringList{"", "", "", ""} << "";
        // The Project key cannot be opened: the sort codes were read.
        QTest::newRow("project key") << "project" << QStringList{"++", "+", "+", "-"} << "";
    }
    void settingsFailures_areSilent()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, arrange);
        QFETCH(QString, lastProject);
        Panel p;
        // Each tag arms exactly one failure in the store before creation.
        if (failure == "key")
            p.store().failOnKey(Sort);
        else if (failure == "write")
            p.store().failOnWrite(Sort, "Name");
        else
            p.store().failOnKey(Project);
        p.create();
        QVERIFY(nv::test::sidePanel());
        for (int k = 0; k < 4; ++k)
            QCOMPARE(nv::test::sidePanel()->ArrangeState[size_t(k)], arrange[k]);
        // Even with all codes empty, the mark falls back to TBXItem47=23, the same as for unknown
        // codes.
        QCOMPARE(arrangeMarks(), QStringList{"TBXItem47=23"});
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList());
        // The failures are cleared first, so that the checking read is not refused as well.
        p.store().clearFailures();
        QCOMPARE(p.store().read(Project, "LastNVPRJ"), lastProject);
    }

    void destructionFailure_isSilent()
    {
        Panel p;
        QTemporaryDir dir;
        const QString path = dir.path() + "/x.ppr";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        p.create();
        nv::OpenProject(nv::test::sidePanel(), path, 1257, 1256);
        // The exit's write of the open project is refused; destruction must still finish without
        // showing a message.
        p.store().failOnWrite(Project, "LastNVPRJ");
        nv::test::destroySidePanel();
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList());
    }

    void firstShowing_placesThePanel_data()
    {
        QTest::addColumn<int>("top");
        QTest::newRow("top 80") << 80;
        QTest::newRow("top 200") << 200;
        QTest::newRow("top 4") << 4;
        // A negative top is resolved at run time against the screen height, so the panel starts
        // 450 above the screen's bottom on any screen.
        QTest::newRow("screen too low") << -450;   // 450 above the screen's bottom
    }
    void firstShowing_placesThePanel()
    {
        QFETCH(int, top);
        Panel p;
        p.create();
        const int screenHeight = nv::test::sidePanel()->screen()->geometry().height();
        if (top < 0)
            top += screenHeight;
        nv::test::sidePanel()->move(300, top);   // the main window sets the top; the panel's own showing the rest
        nv::test::sidePanel()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::sidePanel()));
        // The panel's top is its outer edge (the platform may add a frame above the client area).
        const int panelTop = nv::test::sidePanel()->frameGeometry().top();
        // A tolerance of 4 allows for the platform placing the outer frame slightly off the
        // requested top.
        QVERIFY(qAbs(panelTop - top) <= 4);
        // Height rule: if the top plus 517 passes the screen height, the height is the screen
        // height less the top less 37; otherwise it is 480. For example, on a 1080 screen a top of
        // 80 gives 597, so the height is 480. A top of 630 gives 1147, so the height is 1080 - 630
        // - 37 = 413.
        const int height = screenHeight < panelTop + 517 ? screenHeight - panelTop - 37 : 480;
        if (QTest::currentDataTag() == QByteArray("screen too low"))
            QVERIFY(height < 480);
        // Left 1, 205 x height, all outer (frame included); the top stays where it was put.
        QCOMPARE(nv::test::sidePanel()->frameGeometry().left(), 1);
        QCOMPARE(nv::test::sidePanel()->frameGeometry().size(), QSize(205, height));
        // Only the first showing places it.
        nv::test::sidePanel()->hide();
        nv::test::sidePanel()->move(10, top);
        nv::test::sidePanel()->resize(250, 400);
        nv::test::sidePanel()->show();
        QCOMPARE(nv::test::sidePanel()->frameGeometry().left(), 10);
        // The hand-set size is compared as the client size, because resize() sets the client area
        // and not the outer frame.
        QCOMPARE(nv::test::sidePanel()->size(), QSize(250, 400));
    }

    void resizing_data()
    {
        QTest::addColumn<int>("page");
        // Both pages run the same checks, so the resizing rules must hold whichever page is shown.
        QTest::newRow("projects shown") << int(TMF_Sub::ProjectsPage);
        QTest::newRow("directory shown") << int(TMF_Sub::DirectoryPage);
    }
    void resizing()
    {
        QFETCH(int, page);
        Panel p;
        p.create();
        nv::test::sidePanel()->move(1, 80);
        nv::test::sidePanel()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::sidePanel()));
        nv::test::sidePanel()->SelectPanelPage(page);
        QTableWidget* grid = nv::test::sidePanel()->StringGrid1();

        // Narrower than the three columns: the path column keeps its width.
        nv::test::sidePanel()->resize(300, 480);
        // The choice box follows the panel width less 20: a width of 300 gives 280, 420 gives 400,
        // 210 gives 190 and 500 gives 480.
        QTRY_COMPARE(nv::test::sidePanel()->ComboBox2()->width(), 280);
        QCOMPARE(nv::test::sidePanel()->Edit2()->width(), 280);
        QCOMPARE(grid->columnWidth(2), 201);

        // Wider: the path column fills the grid, less 12.
        nv::test::sidePanel()->resize(420, 480);
        QTRY_COMPARE(nv::test::sidePanel()->ComboBox2()->width(), 400);
        QCOMPARE(nv::test::sidePanel()->Edit2()->width(), 400);
        const int gridWidth = nv::test::sidePanel()->PageControl1->currentWidget()->width();
        // The shown page spans the panel's full width, so the grid's available width equals the
        // panel width.
        QCOMPARE(gridWidth, nv::test::sidePanel()->width());
        // On widening, the path column takes what the number column and the 77-wide File column
        // leave, less 12.
        QCOMPARE(grid->columnWidth(2), gridWidth - grid->columnWidth(0) - 77 - 12);
        const int widened = grid->columnWidth(2);

        // Narrower again: the path column is never shrunk; the choice box and search field follow.
        nv::test::sidePanel()->resize(210, 480);
        QTRY_COMPARE(nv::test::sidePanel()->ComboBox2()->width(), 190);
        QCOMPARE(nv::test::sidePanel()->Edit2()->width(), 190);
        // After narrowing, the path column keeps its widened width instead of shrinking back.
        QCOMPARE(grid->columnWidth(2), widened);

        // A column the user widened by hand stays as it is.
        grid->setColumnWidth(1, 300);
        nv::test::sidePanel()->resize(500, 480);
        QTRY_COMPARE(nv::test::sidePanel()->ComboBox2()->width(), 480);
        QCOMPARE(grid->columnWidth(2), widened);
    }

    void smallestSize()
    {
        Panel p;
        p.create();
        // The panel cannot be made smaller than 200 by 320, and its window shows no close button.
        QCOMPARE(nv::test::sidePanel()->minimumSize(), QSize(200, 320));
        QVERIFY(!(nv::test::sidePanel()->windowFlags() & Qt::WindowCloseButtonHint));
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(SidePanelCreateTest)
#include "tst_sidepanelcreate.moc"
