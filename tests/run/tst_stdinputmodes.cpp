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

const QStringList GroupA{"TBXItem32", "TBXItem31", "TBXItem30", "TBXItem29", "TBXSubmenuItem3", "TBXSubmenuItem2",
                         "TBXItem28", "TBXItem27", "TBXItem26", "TBXItem25", "TBXItem24", "TBXItem23"};
const QStringList GroupB{"TBXItem22", "TBXItem21"};
const QStringList GroupC{"TBXItem20", "TBXItem19", "TBXItem18"};
const QStringList GroupD{"TBXItem17", "TBXItem16", "TBXItem15", "TBXItem14", "TBXSubmenuItem1"};
const QStringList GroupE{"TBXItem13", "TBXItem12"};

QString visibleGroups(TMF_Cod* w)
{
    QString out;
    const std::pair<char, QStringList> groups[] = {{'A', GroupA}, {'B', GroupB}, {'C', GroupC}, {'D', GroupD}, {'E', GroupE}};
    for (const auto& [letter, names] : groups) {
        int shown = 0;
        for (const QString& n : names)
            shown += w->item(n)->isVisible() ? 1 : 0;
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
    void modeItem_showsPageAndGroups_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("groups");
        QTest::newRow("Query from Browser") << "TBXItem36" << 2 << "BD";
        QTest::newRow("Query Editor") << "TBXItem35" << 0 << "A";
        QTest::newRow("Interactive I/O") << "TBXItem34" << 1 << "";
        QTest::newRow("Input Files") << "TBXItem33" << 3 << "E";
    }
    void modeItem_showsPageAndGroups()
    {
        QFETCH(QString, item);
        QFETCH(int, page);
        QFETCH(QString, groups);
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        QCOMPARE(visibleGroups(w), QString("A"));   // a new window: Query Editor
        // Leave the query editor first so that every row switches.
        w->item(item == "TBXItem33" ? "TBXItem34" : "TBXItem33")->click();
        QVERIFY(w->item(item)->click());
        QVERIFY(w->item(item)->isChecked());
        QCOMPARE(w->PageControl2->currentIndex(), page);
        QCOMPARE(visibleGroups(w), groups);
        int checkedCount = 0;
        for (const char* mode : {"TBXItem36", "TBXItem35", "TBXItem34", "TBXItem33"})
            checkedCount += w->item(mode)->isChecked() ? 1 : 0;
        QCOMPARE(checkedCount, 1);
    }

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
        QCOMPARE(w->PageControl2->currentIndex(), 0);   // pages are the items' business
    }

    void clickOnCurrentMode_changesNothing()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        QVERIFY(w->item("TBXItem34")->click());
        w->PageControl2->setCurrentIndex(1);
        QVERIFY(w->item("TBXItem34")->click());
        QVERIFY(w->item("TBXItem34")->isChecked());
        QCOMPARE(w->PageControl2->currentIndex(), 1);
        QCOMPARE(visibleGroups(w), QString(""));
    }

    void interactiveToQueryEditor_refreshesEnter_inputFilesDoesNot()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        MF_Start->Slots[0].SlotRunState = RunState::Running;
        w->CheckBox1->setChecked(true);
        QVERIFY(w->item("TBXItem34")->click());
        QVERIFY(w->BitBtn1->isEnabled());   // interactive while "running"
        QVERIFY(w->item("TBXItem33")->click());
        QVERIFY(w->BitBtn1->isEnabled());   // Input Files leaves the button alone
        QVERIFY(w->item("TBXItem34")->click());
        QVERIFY(w->item("TBXItem35")->click());
        QVERIFY(!w->BitBtn1->isEnabled());
        MF_Start->Slots[0].SlotRunState = RunState::Idle;
    }

    void noActiveScript_reports1195and1194()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        MF_Start->Slots[0].RunListPosition = 0;
        QVERIFY(w->item("TBXItem34")->click());
        QVERIFY(w->item("TBXItem35")->click());
        QCOMPARE(p.fakes.prompts->messageTexts(),
                 (QStringList{"\r\n   Error: 1194     ", "\r\n   Error: 1195     "}));
        QCOMPARE(w->PageControl2->currentIndex(), 0);
    }

    void twoWindows_keepTheirOwnModes()
    {
        RunProgram p;
        TMF_Cod* a = p.open(0, {""});
        TMF_Cod* b = p.open(1, {""});
        QVERIFY(a->item("TBXItem33")->click());
        QCOMPARE(visibleGroups(a), QString("E"));
        QCOMPARE(visibleGroups(b), QString("A"));
        QCOMPARE(b->PageControl2->currentIndex(), 0);
    }
};

QTEST_MAIN(StdInputModesTest)
#include "tst_stdinputmodes.moc"
