// The Std. Input page's modes: each mode item shows its page and only its toolbar items; a click on the
// current mode changes nothing; the query-editor and interactive items refresh the active input line.
#include "RunFixture.h"

#include "scriptwin/StdInputModes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

// Each group lists toolbar items that are shown or hidden together, and the letter visibleGroups
// gives each group is how the tests below name it.
const QStringList GroupA{"TBXItem32", "TBXItem31", "TBXItem30", "TBXItem29", "TBXSubmenuItem3", "TBXSubmenuItem2",
                         "TBXItem28", "TBXItem27", "TBXItem26", "TBXItem25", "TBXItem24", "TBXItem23"};
const QStringList GroupB{"TBXItem22", "TBXItem21"};
const QStringList GroupC{"TBXItem20", "TBXItem19", "TBXItem18"};
const QStringList GroupD{"TBXItem17", "TBXItem16", "TBXItem15", "TBXItem14", "TBXSubmenuItem1"};
const QStringList GroupE{"TBXItem13", "TBXItem12"};

// Walks the groups in the fixed order A to E and adds a group's capital letter only when every
// item in it is visible, or its small letter when some but not all are. For example, all of B and
// C shown and nothing else gives "BC", and nothing shown gives "".
QString visibleGroups(TMF_Cod* w)
{
    QString out;
    const std::pair<char, QStringList> groups[] = {{'A', GroupA}, {'B', GroupB}, {'C', GroupC}, {'D', GroupD}, {'E', GroupE}};
    for (const auto& [letter, names] : groups) {
        int shown = 0;
        for (const QString& n : names)
            shown += w->item(n)->isVisible() ? 1 : 0;
        // A group with none of its items visible adds nothing, so a mode that shows no groups
        // yields the empty string.
        if (shown == names.size())
            out += letter;
        else if (shown != 0)
            out += QChar(letter).toLower();   // a group half shown is a fault
    }
    return out;
}

} // namespace

class StdInputModesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a mode item with the input page, the visible groups and the inputMode value
    // that clicking it must produce; Interactive I/O shows no group at all.
    void modeItem_showsPageAndGroups_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<int>("mode");
        QTest::newRow("Query from Browser") << "TBXItem36" << int(TMF_Cod::InputFormBrowser) << "BD" << int(BrowserForm);
        QTest::newRow("Query Editor") << "TBXItem35" << int(TMF_Cod::InputQueryEditor) << "A" << int(QueryEditor);
        QTest::newRow("Interactive I/O") << "TBXItem34" << int(TMF_Cod::InputInteractive) << "" << int(InteractiveIO);
        QTest::newRow("Input Files") << "TBXItem33" << int(TMF_Cod::InputFiles) << "E" << int(InputFiles);
    }
    void modeItem_showsPageAndGroups()
    {
        QFETCH(QString, item);
        QFETCH(int, page);
        QFETCH(QString, groups);
        QFETCH(int, mode);
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        QCOMPARE(visibleGroups(w), QString("A"));   // a new window: Query Editor
        QCOMPARE(int(w->inputMode()), int(QueryEditor));
        // Leave the query editor first so that every row switches.
        w->item(item == "TBXItem33" ? "TBXItem34" : "TBXItem33")->click();
        QVERIFY(w->item(item)->click());
        QVERIFY(w->item(item)->isChecked());
        QCOMPARE(w->inputPages()->currentIndex(), page);
        QCOMPARE(visibleGroups(w), groups);
        QCOMPARE(int(w->inputMode()), mode);
        // The mode items behave as one exclusive choice: after any click exactly one of the four
        // stays checked.
        int checkedCount = 0;
        for (const char* mode : {"TBXItem36", "TBXItem35", "TBXItem34", "TBXItem33"})
            checkedCount += w->item(mode)->isChecked() ? 1 : 0;
        QCOMPARE(checkedCount, 1);
    }

    // SetStdInputMode with FormSource shows groups B and C; the values 0 and 6 must then leave
    // that choice untouched rather than hide or show anything.
    void setStdInputMode_formSource_andOutOfRange()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        SetStdInputMode(w, FormSource);
        QCOMPARE(visibleGroups(w), QString("BC"));
        SetStdInputMode(w, 0);
        QCOMPARE(visibleGroups(w), QString("BC"));
        SetStdInputMode(w, 6);
        QCOMPARE(visibleGroups(w), QString("BC"));
        QCOMPARE(w->inputPages()->currentIndex(), int(TMF_Cod::InputQueryEditor));   // pages are the items' business
    }

    // The page is set by hand between two clicks on the same item, so a second click that rebuilt
    // the page or groups, or unchecked the item, would show here.
    void clickOnCurrentMode_changesNothing()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        QVERIFY(w->item("TBXItem34")->click());
        w->inputPages()->setCurrentIndex(TMF_Cod::InputInteractive);
        QVERIFY(w->item("TBXItem34")->click());
        QVERIFY(w->item("TBXItem34")->isChecked());
        QCOMPARE(w->inputPages()->currentIndex(), int(TMF_Cod::InputInteractive));
        QCOMPARE(visibleGroups(w), QString(""));
    }

    void interactiveToQueryEditor_refreshesEnter_inputFilesDoesNot()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        // The run state is forced to Running and the input target box checked so that the Enter
        // button has a reason to be enabled in interactive mode.
        nv::test::runOf(0).SlotRunState = RunState::Running;
        w->inputTargetBox()->setChecked(true);
        QVERIFY(w->item("TBXItem34")->click());
        QVERIFY(w->enterButton()->isEnabled());   // interactive while "running"
        QVERIFY(w->item("TBXItem33")->click());
        QVERIFY(w->enterButton()->isEnabled());   // Input Files leaves the button alone
        QVERIFY(w->item("TBXItem34")->click());
        QVERIFY(w->item("TBXItem35")->click());
        QVERIFY(!w->enterButton()->isEnabled());
        // The state forced above is set back to Idle before the test ends.
        nv::test::runOf(0).SlotRunState = RunState::Idle;
    }

    // With the slot marked NotListed, the interactive click reports 1194 and the query-editor
    // click 1195, in that order, and the page does not move off the query editor.
    void noActiveScript_reports1195and1194()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        nv::test::mainWindow()->scriptSlots()[0].RunListPosition = RunList::NotListed;
        QVERIFY(w->item("TBXItem34")->click());
        QVERIFY(w->item("TBXItem35")->click());
        QCOMPARE(p.fakes.prompts->messageTexts(),
                 (QStringList{"\r\n   Error: 1194     ", "\r\n   Error: 1195     "}));
        QCOMPARE(w->inputPages()->currentIndex(), int(TMF_Cod::InputQueryEditor));
    }

    // The mode is held per window: switching window a to Input Files leaves window b in the Query
    // Editor with its own page and groups.
    void twoWindows_keepTheirOwnModes()
    {
        RunProgram p;
        TMF_Cod* a = p.open(0, {""});
        TMF_Cod* b = p.open(1, {""});
        QVERIFY(a->item("TBXItem33")->click());
        QCOMPARE(visibleGroups(a), QString("E"));
        QCOMPARE(visibleGroups(b), QString("A"));
        QCOMPARE(b->inputPages()->currentIndex(), int(TMF_Cod::InputQueryEditor));
        QCOMPARE(int(a->inputMode()), int(InputFiles));
        QCOMPARE(int(b->inputMode()), int(QueryEditor));
    }
};

QTEST_MAIN(StdInputModesTest)
#include "tst_stdinputmodes.moc"
