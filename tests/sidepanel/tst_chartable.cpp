// The side panel's table of characters: the three tables, "HTML Number", the descriptions in the
// status line, Copy, and inserting into the active script with the real main window.
#include <QtTest>

#include "editing/FileFixture.h"
#include "sidepanel/CharTable.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"

#include <QClipboard>
#include <QComboBox>
#include <QTableWidget>

using filetest::Ide;

namespace {

// Each test builds its own Fixture, so it starts from a newly created side panel already turned to
// the characters page. The helpers read the grid, pick a table through the panel's combo box, and
// reach the panel's commands by name. The tests also use editor(), click() and prompts(), which
// Fixture inherits from Ide.
struct Fixture : Ide {
    Fixture()
    {
        nv::test::createSidePanel();
        nv::test::sidePanel()->SelectPanelPage(TMF_Sub::CharactersPage);
    }
    nv::CharacterTable& table() { return *nv::characterTable(nv::test::sidePanel()); }
    QTableWidget* grid() { return table().grid(); }
    QString cell(int row, int column)
    {
        const QTableWidgetItem* item = grid()->item(row, column);
        return item ? item->text() : QString("<none>");
    }
    nv::Command* item(const QString& name) { return nv::test::sidePanel()->Commands->command(name); }
    // The mode is the combo box's index, as these tests use it: 0 is the ANSI table (its text at
    // creation is "ANSI Characters"), 1 the HTML symbols and 2 the escape sequences.
    void choose(int mode) { nv::test::sidePanel()->ComboBox2()->setCurrentIndex(mode); }
    // Only the current row matters to the table: moving it selects the whole row and writes that
    // row's description into the panel's status line.
    void selectRow(int row) { grid()->setCurrentCell(row, 1); }
    // A failing QVERIFY inside this void helper returns from the helper only, not from the test.
    // Tests that need the script therefore check nv::test::scriptWindow(0) afterwards.
    void newScript() { QVERIFY(click("TBXItem1")); }
};

} // namespace

class CharTableTest : public QObject {
    Q_OBJECT
private slots:
    // The ANSI table shows codes 32 to 255, which gives 224 rows. Row r holds code r + 32 in
    // decimal with its hex in brackets. For example, row 33 is 33 + 32 = 65, shown as "65 (41)"
    // with the glyph A, and row 96 is 128, shown as "128 (80)" with the euro sign.
    void ansiTable_atCreation()
    {
        Fixture f;
        QCOMPARE(nv::test::sidePanel()->ComboBox2()->currentText(), QString("ANSI Characters"));
        QCOMPARE(f.grid()->rowCount(), 224);
        QCOMPARE(f.grid()->currentRow(), 0);
        QCOMPARE(f.cell(0, 0), QString("32 (20)"));
        QCOMPARE(f.cell(0, 1), QString(" "));
        QCOMPARE(f.cell(33, 0), QString("65 (41)"));
        QCOMPARE(f.cell(33, 1), QString("A"));
        QCOMPARE(f.cell(96, 0), QString("128 (80)"));
        QCOMPARE(f.cell(96, 1), QString::fromUtf8("€"));
        QCOMPARE(f.cell(223, 0), QString("255 (FF)"));
        QCOMPARE(f.cell(223, 1), QString::fromUtf8("ÿ"));
        QVERIFY(f.grid()->columnWidth(0) >= 55);
        QVERIFY(f.grid()->columnWidth(1) >= 50);
        // The number toggle and its separator are hidden outside the HTML table. The insert
        // command starts disabled.
        QVERIFY(!f.item("TBXItem43")->isVisible());
        QVERIFY(!f.item("TBXSeparatorItem8")->isVisible());
        QVERIFY(!f.item("TBXItem43")->isChecked());
        QVERIFY(!f.item("TBXItem40")->isEnabled());
    }

    void copy_putsExactlyTheRowTextOnTheClipboard_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        // The escape row copies its text literally: a backslash followed by "0nnn", five
        // characters.
        QTest::newRow("blank") << 0 << 0 << " ";
        QTest::newRow("euro") << 0 << 96 << QString::fromUtf8("€");
        QTest::newRow("entity") << 1 << 1 << "&amp;";
        QTest::newRow("escape") << 2 << 7 << "\\0nnn";
    }
    void copy_putsExactlyTheRowTextOnTheClipboard()
    {
        QFETCH(int, mode);
        QFETCH(int, row);
        QFETCH(QString, text);
        Fixture f;
        f.choose(mode);
        f.selectRow(row);
        // The clipboard is set to "before" first, so a Copy that writes nothing fails the
        // comparison instead of passing on text left over from an earlier test.
        QApplication::clipboard()->setText("before");
        QVERIFY(f.item("TBXItem41")->click());
        QCOMPARE(QApplication::clipboard()->text(), text);
    }

    // Row 200 has no place in the 133-row HTML table. Switching tables still lands on row 0 and
    // writes that row's description.
    void switchToHtml_selectsRowZeroAndDescribesIt()
    {
        Fixture f;
        f.selectRow(200);
        f.choose(1);
        QCOMPARE(f.grid()->rowCount(), 133);
        QCOMPARE(f.grid()->currentRow(), 0);
        QCOMPARE(nv::test::sidePanel()->StatusText(), QString("Quotation mark"));
        QVERIFY(f.item("TBXItem43")->isVisible());
        QVERIFY(f.item("TBXSeparatorItem8")->isVisible());
        QCOMPARE(f.cell(0, 0), QString());
        QCOMPARE(f.cell(132, 1), QString("&euro;"));
        QCOMPARE(f.grid()->columnWidth(0), 40);   // the glyphs only
        QVERIFY(f.grid()->columnWidth(1) >= 65);
        // The whole row is selected, the glyph's cell too.
        f.selectRow(3);
        QCOMPARE(f.grid()->selectionModel()->selectedIndexes().size(), 2);
    }

    // Row 0 of the ANSI table is current at creation. This switch to HTML leaves a status text set
    // beforehand untouched, unlike the switch from row 200 above.
    void switchToHtml_withRowZeroSelected_keepsStatus()
    {
        Fixture f;
        nv::test::sidePanel()->SetStatusText("kept");
        f.choose(1);
        QCOMPARE(nv::test::sidePanel()->StatusText(), QString("kept"));
    }

    // The toggle turns entity names into decimal references and back. For example, row 1 goes from
    // "&amp;" to "&#38;", and row 132 from "&euro;" to "&#8364;". The current row stays where it
    // was.
    void htmlNumber_togglesColumnOne_andSurvivesSwitches()
    {
        Fixture f;
        f.choose(1);
        f.selectRow(1);
        QCOMPARE(f.cell(1, 1), QString("&amp;"));
        QVERIFY(f.item("TBXItem43")->click());
        QCOMPARE(f.cell(1, 1), QString("&#38;"));
        QCOMPARE(f.cell(0, 1), QString("&#34;"));
        QCOMPARE(f.cell(4, 1), QString("&#160;"));
        QCOMPARE(f.cell(37, 1), QString("&#402;"));
        QCOMPARE(f.cell(87, 1), QString("&#8226;"));
        QCOMPARE(f.cell(132, 1), QString("&#8364;"));
        QCOMPARE(f.grid()->currentRow(), 1);
        // A round trip through the escape table keeps the numeric form. A second click then
        // restores the names.
        f.choose(2);
        f.choose(1);
        QCOMPARE(f.cell(1, 1), QString("&#38;"));
        QVERIFY(f.item("TBXItem43")->click());
        QCOMPARE(f.cell(1, 1), QString("&amp;"));
    }

    void descriptions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("description");
        QTest::newRow("html 4") << 1 << 4 << "No-break space";
        QTest::newRow("html 15") << 1 << 15 << "Left-pointing double angle quotation mark";
        QTest::newRow("html 17") << 1 << 17 << "Registered trade mark sign";
        QTest::newRow("html 25") << 1 << 25 << "Paragraph sign";
        QTest::newRow("html 37") << 1 << 37 << "Function";
        QTest::newRow("html 48") << 1 << 48 << "Greek capital letter lambda";
        QTest::newRow("html 79") << 1 << 79 << "Greek small letter final sigma";
        QTest::newRow("html 101") << 1 << 101 << "N-ary sumation";
        QTest::newRow("html 112") << 1 << 112 << "Latin capital ligature OE";
        QTest::newRow("html 113") << 1 << 113 << "Latin small ligature oe";
        QTest::newRow("html 114") << 1 << 114 << "Latin capital letter S with caron";
        QTest::newRow("html 123") << 1 << 123 << "Single low-9 quotation mark";
        QTest::newRow("escape 3") << 2 << 3 << "Newline";
        QTest::newRow("escape 14") << 2 << 14 << "Quote non-word characters till \\E";
        // ANSI rows have no description, so the status line is emptied.
        QTest::newRow("ansi") << 0 << 40 << "";
    }
    void descriptions()
    {
        QFETCH(int, mode);
        QFETCH(int, row);
        QFETCH(QString, description);
        Fixture f;
        f.choose(mode);
        f.selectRow(row);
        QCOMPARE(nv::test::sidePanel()->StatusText(), description);
        // The pointer over the grid shows the selected row's description, whatever row it is over.
        nv::test::sidePanel()->SetStatusText("other");
        QTest::mouseMove(f.grid()->viewport(), QPoint(5, 3));
        // The move is also sent straight to the viewport, so the viewport gets a move event
        // whatever QTest::mouseMove delivers. At (5, 3) the pointer is over the first row, not
        // necessarily the selected one.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 3), QPointF(5, 3), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(f.grid()->viewport(), &move);
        QCOMPARE(nv::test::sidePanel()->StatusText(), description);
    }

    // Row 5 is selected in the ANSI table before the switch. The escape table opens on row 0,
    // whose description is "Alarm (bell)". Row 3 holds code 10, shown as "10 (0A)" with "\n". From
    // row 7 on, column 0 is empty.
    void escapeTable()
    {
        Fixture f;
        f.selectRow(5);
        f.choose(2);
        QCOMPARE(f.grid()->rowCount(), 16);
        QCOMPARE(f.cell(3, 0), QString("10 (0A)"));
        QCOMPARE(f.cell(3, 1), QString("\\n"));
        QCOMPARE(f.cell(6, 0), QString("27 (1B)"));
        QCOMPARE(f.cell(7, 1), QString("\\0nnn"));
        for (int row = 7; row < 16; ++row)
            QCOMPARE(f.cell(row, 0), QString());
        QVERIFY(!f.item("TBXItem43")->isVisible());
        QCOMPARE(nv::test::sidePanel()->StatusText(), QString("Alarm (bell)"));
        // Back to the ANSI table (row 0 already selected): the status text is emptied.
        f.choose(0);
        QCOMPARE(f.grid()->rowCount(), 224);
        QCOMPARE(nv::test::sidePanel()->StatusText(), QString());
    }

    void insert_intoTheActiveScriptAtTheCaret_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("button");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("blank by double-click") << 0 << 0 << false << " ";
        QTest::newRow("entity by button") << 1 << 1 << true << "&amp;";
        QTest::newRow("escape by double-click") << 2 << 3 << false << "\\n";
    }
    void insert_intoTheActiveScriptAtTheCaret()
    {
        QFETCH(int, mode);
        QFETCH(int, row);
        QFETCH(bool, button);
        QFETCH(QString, inserted);
        Fixture f;
        f.newScript();
        QVERIFY(nv::test::scriptWindow(0));
        nv::ScriptEditor* editor = f.editor(0);
        const QString before = editor->text();
        nv::EditorMoveCaret(*editor, 0, 0);
        f.choose(mode);
        f.selectRow(row);
        if (button) {
            f.item("TBXItem40")->setEnabled(true);   // the main window enables it while an editor has the focus
            QVERIFY(f.item("TBXItem40")->click());
        } else {
            // The double-click signal is emitted directly, so the outcome does not depend on cell
            // geometry or on mouse timing.
            emit f.grid()->cellDoubleClicked(row, 1);
        }
        QCOMPARE(editor->text(), inserted + before);
        QCOMPARE(f.prompts().shown().size(), 0);
    }

    // The script exists, but its window shows the standard-input page. Insertion then leaves the
    // text unchanged and shows no message.
    void insert_scriptNotOnItsScriptPage_insertsNothing()
    {
        Fixture f;
        f.newScript();
        const QString before = f.editor(0)->text();
        nv::test::scriptWindow(0)->pages()->setCurrentIndex(TMF_Cod::PageStdInput);
        emit f.grid()->cellDoubleClicked(0, 1);
        QCOMPARE(f.editor(0)->text(), before);
        QCOMPARE(f.prompts().shown().size(), 0);
    }

    // With no script, a double-click does nothing quietly, while the button shows one message.
    // That message includes its leading CR LF and its padding, and is compared exactly.
    void insert_withoutScript_buttonReports1210_doubleClickNothing()
    {
        Fixture f;
        emit f.grid()->cellDoubleClicked(0, 1);
        QCOMPARE(f.prompts().shown().size(), 0);
        f.item("TBXItem40")->setEnabled(true);
        QVERIFY(f.item("TBXItem40")->click());
        QCOMPARE(f.prompts().messageTexts(), QStringList{"\r\n   Error: 1210     "});
    }

    // Cell (-1, -1) leaves no current row. The call with true and the call with false each report
    // one message, and the messages are expected in that order.
    void insert_withoutSelectedRow_reportsItsError()
    {
        Fixture f;
        f.grid()->setCurrentCell(-1, -1);
        QCOMPARE(f.grid()->currentRow(), -1);
        f.table().InsertAtCursor(true);
        f.table().InsertAtCursor(false);
        QCOMPARE(f.prompts().messageTexts(), (QStringList{"\r\n   Error: 1209     ", "\r\n   Error: 1211     "}));
    }

    // The columns are as wide as their texts in the grid's font ("255 (FF)" whole, not "255 (..."),
    // and the table fills the panel as it is widened or narrowed, in every table.
    void columns_fitTheirTexts_andFollowThePanelsWidth_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("numbers");
        QTest::newRow("ANSI characters") << 0 << false;
        QTest::newRow("HTML symbols") << 1 << false;
        QTest::newRow("HTML numbers") << 1 << true;
        QTest::newRow("escape sequences") << 2 << false;
    }
    // The panel is shown and exposed so that its viewport has a real width to fill. Column widths
    // follow the layout through events, which is why the waits use QTRY_VERIFY.
    void columns_fitTheirTexts_andFollowThePanelsWidth()
    {
        QFETCH(int, mode);
        QFETCH(bool, numbers);
        Fixture f;
        TMF_Sub* panel = nv::test::sidePanel();
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        f.choose(mode);
        if (numbers)
            QVERIFY(f.item("TBXItem43")->click());
        QTableWidget* grid = f.grid();
        const QFontMetrics metrics(grid->font());
        // A cell fits when its text's advance in the grid's font plus 4 pixels is no wider than
        // its column. The lambda returns a description of the first cell that doesn't fit, or an
        // empty string when all fit.
        const auto textsFit = [&] {
            for (int row = 0; row < grid->rowCount(); ++row) {
                for (int column = 0; column < 2; ++column) {
                    const QString text = f.cell(row, column);
                    if (metrics.horizontalAdvance(text) + 4 > grid->columnWidth(column))
                        return QStringLiteral("row %1 column %2: \"%3\" in %4 pixels").arg(row).arg(column).arg(text)
                            .arg(grid->columnWidth(column));
                }
            }
            return QString();
        };
        // The two columns together must reach at least the viewport's width, leaving no blank
        // strip at the right.
        const auto fills = [&] { return grid->columnWidth(0) + grid->columnWidth(1) >= grid->viewport()->width(); };
        QVERIFY2(textsFit().isEmpty(), qPrintable(textsFit()));
        QTRY_VERIFY(fills());
        const int narrow = grid->columnWidth(1);
        panel->resize(420, panel->height());
        // The resize reaches the viewport only after the layout runs. Waiting for a width above
        // 300 makes sure column 1 has had room to grow before it is compared with narrow.
        QTRY_VERIFY(grid->viewport()->width() > 300);
        QTRY_VERIFY(fills());
        const int wide = grid->columnWidth(1);
        QVERIFY(wide > narrow);
        // Narrowed again: the column gives the room back, down to what its texts need.
        panel->resize(205, panel->height());
        QTRY_VERIFY(grid->columnWidth(1) < wide);
        QTRY_VERIFY(fills());
        QVERIFY2(textsFit().isEmpty(), qPrintable(textsFit()));
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    // The panel gets a fixed position and size, and pending events are processed before each grab
    // so the grid is painted. Each saved picture must have a non-empty result.
    void screenshot_htmlSymbols()
    {
        Fixture f;
        nv::test::sidePanel()->move(1, 40);
        nv::test::sidePanel()->show();
        nv::test::sidePanel()->resize(205, 480);
        f.choose(1);
        f.selectRow(3);
        QApplication::processEvents();
        QVERIFY(!nv::test::saveScreenshot(nv::test::sidePanel(), "sidepanel_table_of_characters").isEmpty());
        f.choose(0);
        QApplication::processEvents();
        QVERIFY(!nv::test::saveScreenshot(nv::test::sidePanel(), "sidepanel_table_of_characters_ansi").isEmpty());
    }
#endif
};

// QTEST_MAIN supplies main() and the application object. Because the Q_OBJECT class is declared in
// this .cpp, its moc output is included at the end.
QTEST_MAIN(CharTableTest)
#include "tst_chartable.moc"
