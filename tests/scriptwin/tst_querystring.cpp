// The query string built from the rows, the component defaults and the checked/choice toggles.
#include "scriptwin/QueryRows.h"

#include <QtTest>

using namespace nv::query;

// Registers QueryRows with the meta-type system, which QTest::addColumn and QFETCH need in order
// to carry a whole row set as one data column.
Q_DECLARE_METATYPE(nv::query::QueryRows)

namespace {
// Builds a row set from emptyRows() and overwrites its leading rows in list order, so the first
// entry lands in row index 0 and every later row keeps what emptyRows() gave it; the list must not
// hold more entries than the row set has rows.
QueryRows rowsOf(std::initializer_list<QueryRow> list)
{
    QueryRows rows = emptyRows();
    int i = 0;
    for (const QueryRow& r : list)
        rows[i++] = r;
    return rows;
}
} // namespace

class TestQueryString : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the rows, the expected text and anyIncluded. Keys and values are
    // percent-encoded with spaces as '+'. A drop-down value is split at ';' into one key=item pair
    // per item: a final empty item after a trailing ';' is dropped and an inner one kept.
    // Unchecked check boxes and radio buttons are skipped, and reading stops at the first row
    // whose trimmed key or whose component is empty.
    void buildQueryString_data()
    {
        QTest::addColumn<QueryRows>("rows");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("included");

        QTest::newRow("text box and hidden field")
            << rowsOf({{OneLineTextBox, "a b", "x&y", ""}, {HiddenField, "id", "5", "note"}}) << "a+b=x%26y&id=5" << true;
        QTest::newRow("drop-down items") << rowsOf({{DropDownMenu, "c", "r;g;b", ""}}) << "c=r&c=g&c=b" << true;
        QTest::newRow("drop-down empty item") << rowsOf({{DropDownMenu, "c", "r;;b", ""}}) << "c=r&c=&c=b" << true;
        QTest::newRow("drop-down trailing separator") << rowsOf({{DropDownMenu, "c", "r;", ""}}) << "c=r" << true;
        // An empty drop-down value yields no pair, yet the row still sets anyIncluded, unlike the
        // lone unchecked box in the last case.
        QTest::newRow("drop-down empty value counts as included")
            << rowsOf({{DropDownMenu, "c", "", ""}}) << "" << true;
        // "  k " passes the blank-key test once trimmed but is encoded as typed: two spaces, k and
        // one space give "++k+", then "=" for the empty value.
        QTest::newRow("key tested trimmed, encoded untrimmed")
            << rowsOf({{OneLineTextBox, "  k ", "", ""}}) << "++k+=" << true;
        QTest::newRow("line break in a value")
            << rowsOf({{ScrollingTextBox, "t", "\r\n", ""}}) << "t=%0D%0A" << true;
        // é is encoded from its two UTF-8 bytes, not from its single UTF-16 unit.
        QTest::newRow("utf-8 bytes") << rowsOf({{OneLineTextBox, "n", QString::fromUtf8("é"), ""}}) << "n=%C3%A9" << true;
        QTest::newRow("unchecked check box skipped, later rows read")
            << rowsOf({{OneLineTextBox, "a", "1", ""}, {CheckBox, "c", "ON", ""}, {CheckBoxChecked, "d", "ON", ""},
                       {RadioButton, "r", "V1", ""}, {RadioButtonChecked, "r", "V2", ""}})
            << "a=1&d=ON&r=V2" << true;
        QTest::newRow("empty key ends the list")
            << rowsOf({{OneLineTextBox, "a", "1", ""}, {OneLineTextBox, "  ", "2", ""}, {OneLineTextBox, "b", "3", ""}})
            << "a=1" << true;
        QTest::newRow("empty component ends the list")
            << rowsOf({{OneLineTextBox, "a", "1", ""}, {"", "x", "2", ""}, {OneLineTextBox, "b", "3", ""}}) << "a=1" << true;
        // emptyRows() alone gives no text and nothing included.
        QTest::newRow("nothing included") << emptyRows() << "" << false;
        QTest::newRow("unchecked box then empty row")
            << rowsOf({{CheckBox, "c", "ON", ""}}) << "" << false;
    }
    void buildQueryString()
    {
        QFETCH(QueryRows, rows);
        QFETCH(QString, expected);
        QFETCH(bool, included);
        const QueryString q = nv::query::buildQueryString(rows);
        QCOMPARE(q.text, expected);
        QCOMPARE(q.anyIncluded, included);
    }

    // Direction 1 maps a component name to its code text and direction 2 maps a code to its name;
    // both trim the input first. An unknown or wrongly cased name gives "0", code 9 gives "", and
    // direction 0 gives "".
    void convertControlType_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name to code") << "Radio Button [checked]" << 1 << "6";
        QTest::newRow("name trimmed") << " Hidden Field\t" << 1 << "8";
        QTest::newRow("case matters") << "check box" << 1 << "0";
        QTest::newRow("empty name") << "" << 1 << "0";
        QTest::newRow("code to name") << "7" << 2 << "Drop-Down Menu";
        QTest::newRow("code trimmed") << " 3" << 2 << "Check Box";
        QTest::newRow("code 9") << "9" << 2 << "";
        QTest::newRow("code 0") << "0" << 0 << "";
    }
    void convertControlType()
    {
        QFETCH(QString, text);
        QFETCH(int, direction);
        QFETCH(QString, expected);
        QCOMPARE(ConvertControlType(text, direction), expected);
    }

    void defaultNames_numberPerFamily()
    {
        QueryRows rows = emptyRows();
        for (int r = 0; r < 3; ++r)
            applyComponent(rows, r, OneLineTextBox);
        QCOMPARE(rows[0].key, QString("T1"));
        QCOMPARE(rows[1].key, QString("T2"));
        QCOMPARE(rows[2].key, QString("T3"));
        // Deleting the row named T1 frees the name.
        deleteLine(rows, 1);
        applyComponent(rows, 5, OneLineTextBox);
        QCOMPARE(rows[5].key, QString("T1"));
        // Rows of another component do not take a name.
        QueryRows other = emptyRows();
        // A HiddenField row already named T1 does not block T1 for a text box, as only rows of the
        // same family count.
        other[0] = {HiddenField, "T1", "", ""};
        applyComponent(other, 1, OneLineTextBox);
        QCOMPARE(other[1].key, QString("T1"));
        // A checked check box holds its family's names.
        QueryRows boxes = emptyRows();
        // CheckBoxChecked counts in the C family, so the new check box skips C1 and takes C2.
        boxes[0] = {CheckBoxChecked, "C1", "ON", ""};
        applyComponent(boxes, 1, CheckBox);
        QCOMPARE(boxes[1].key, QString("C2"));
    }

    // For each component: the key it gives a blank key, the value it leaves and whether
    // applyComponent reports a tall row. Only the scrolling text box is tall, and only the check
    // box replaces the value, with "ON".
    void defaultNames_componentEffects_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("tall");
        QTest::newRow("one-line") << OneLineTextBox << "T1" << "old" << false;
        QTest::newRow("scrolling") << ScrollingTextBox << "S1" << "old" << true;
        QTest::newRow("check box") << CheckBox << "C1" << "ON" << false;
        QTest::newRow("radio keeps a value") << RadioButton << "R1" << "old" << false;
        QTest::newRow("drop-down") << DropDownMenu << "D1" << "old" << false;
        QTest::newRow("hidden") << HiddenField << "H1" << "old" << false;
    }
    void defaultNames_componentEffects()
    {
        QFETCH(QString, component);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, tall);
        QueryRows rows = emptyRows();
        // Row 0 starts as a checked check box with the blank key " " and value "old", so each case
        // shows the component replaced, the key renamed and the value either kept or set.
        rows[0] = {CheckBoxChecked, " ", "old", ""};
        QCOMPARE(applyComponent(rows, 0, component), tall);
        QCOMPARE(rows[0].component, component);
        QCOMPARE(rows[0].key, key);
        QCOMPARE(rows[0].value, value);
        // A key that is not blank stays.
        rows[1] = {"", "mine", "x", ""};
        applyComponent(rows, 1, component);
        QCOMPARE(rows[1].key, QString("mine"));
    }

    // Row 3 is the first radio button and gets R1 with V1; the T1 of row 2 is another family. Row
    // 4, directly below it, joins that group with the same key R1 and the next value V2.
    void radioButtons_takeGroupKeyAndNextValue()
    {
        QueryRows rows = emptyRows();
        rows[2] = {OneLineTextBox, "T1", "", ""};
        applyComponent(rows, 3, RadioButton);
        applyComponent(rows, 4, RadioButton);
        QCOMPARE(rows[3].key, QString("R1"));
        QCOMPARE(rows[3].value, QString("V1"));
        QCOMPARE(rows[4].key, QString("R1"));
        QCOMPARE(rows[4].value, QString("V2"));
        // Row 1 always gets a fresh name.
        QueryRows first = emptyRows();
        // The R1 in the row below counts as taken, so row index 0 is named R2 and gets V2.
        first[1] = {RadioButton, "R1", "V1", ""};
        applyComponent(first, 0, RadioButton);
        QCOMPARE(first[0].key, QString("R2"));
        QCOMPARE(first[0].value, QString("V2"));
    }

    // toggleCheckBox flips between CheckBox and CheckBoxChecked and returns true. On any other
    // component both toggles return false and leave the row alone.
    void checkedToggles()
    {
        QueryRows rows = emptyRows();
        rows[0] = {CheckBox, "c", "ON", ""};
        QVERIFY(toggleCheckBox(rows, 0));
        QCOMPARE(rows[0].component, CheckBoxChecked);
        QVERIFY(toggleCheckBox(rows, 0));
        QCOMPARE(rows[0].component, CheckBox);
        rows[1] = {OneLineTextBox, "t", "", ""};
        QVERIFY(!toggleCheckBox(rows, 1));
        QVERIFY(!toggleRadioButton(rows, 1));
        QCOMPARE(rows[1].component, OneLineTextBox);

        // Checking the radio in row 3 unchecks every other checked radio whose key equals "r"
        // exactly; "other" and "r " with its trailing space stay checked. A second toggle unchecks
        // row 3 itself.
        rows[2] = {RadioButtonChecked, "r", "V1", ""};
        rows[3] = {RadioButton, "r", "V2", ""};
        rows[4] = {RadioButtonChecked, "other", "V3", ""};
        rows[5] = {RadioButtonChecked, "r ", "V4", ""};
        QVERIFY(toggleRadioButton(rows, 3));
        QCOMPARE(rows[3].component, RadioButtonChecked);
        QCOMPARE(rows[2].component, RadioButton);        // same key: unchecked
        QCOMPARE(rows[4].component, RadioButtonChecked); // other key stays
        QCOMPARE(rows[5].component, RadioButtonChecked); // keys compare exactly
        QVERIFY(toggleRadioButton(rows, 3));
        QCOMPARE(rows[3].component, RadioButton);
    }

    // With multiple false the choice replaces the whole value. With multiple true, a blank value
    // becomes the choice and a missing item is appended after ';'. An item equal to the choice is
    // removed, only the first one as "c;x;c" shows, and matching is by whole item, so "b" does not
    // match "xb".
    void choiceToggling_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QString>("expected");
        QTest::newRow("single replaces") << "a;b" << "c" << false << "c";
        QTest::newRow("multiple on blank") << "  " << "c" << true << "c";
        QTest::newRow("append") << "xb;c" << "b" << true << "xb;c;b";
        QTest::newRow("remove middle") << "xb;c;b" << "c" << true << "xb;b";
        QTest::newRow("remove last") << "a;b" << "b" << true << "a";
        QTest::newRow("remove first") << "a;b" << "a" << true << "b";
        QTest::newRow("alone empties") << "c" << "c" << true << "";
        QTest::newRow("first of two equal") << "c;x;c" << "c" << true << "x;c";
    }
    void choiceToggling()
    {
        QFETCH(QString, value);
        QFETCH(QString, choice);
        QFETCH(bool, multiple);
        QFETCH(QString, expected);
        QCOMPARE(applyChoice(value, choice, multiple), expected);
    }

    void deleteLine_shiftsRowsUp()
    {
        QueryRows rows = emptyRows();
        for (int r = 0; r < RowCount; ++r)
            rows[r] = {OneLineTextBox, QString::number(r + 1), "", ""};
        deleteLine(rows, 100);
        QCOMPARE(rows[99], QueryRow{});
        deleteLine(rows, 1);
        QCOMPARE(rows[0].key, QString("2"));
        QCOMPARE(rows[97].key, QString("99"));
        QCOMPARE(rows[98], QueryRow{});
    }
};

// Runs with a QCoreApplication, as nothing here needs widgets.
QTEST_GUILESS_MAIN(TestQueryString)
#include "tst_querystring.moc"
