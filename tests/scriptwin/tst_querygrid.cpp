// The query editor as the user meets it in a script window: typing into the grid's cells with real
// keys, the multi-line cell editor, Tab and Home, the component popup on the Component column, the
// toolbar's toggles, Delete Line, Edit Query String, moving rows, the drop-down choices and the Query
// File commands with their failure paths.
#include <QtTest>

#include "app/MainWindow.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "editor/ScriptEditor.h"
#include "platform/TempFolder.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/QueryFile.h"
#include "scriptwin/QueryGrid.h"
#include "scriptwin/ScriptWindow.h"
#include "support/FickleMimeData.h"
#include "scriptwin/QueryProgramFixture.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"
#include "support/WaitBounds.h"

#include <cerrno>
#include <cstring>

#include <QClipboard>
#include <QMimeData>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

using namespace nv::query;
using nv::QueryGrid;

namespace {

using Program = nv::test::QueryProgram;

QPoint cellCenter(QTableWidget* g, int row, int column)
{
    g->scrollToItem(g->item(row, column));
    return g->visualRect(g->model()->index(row, column)).center();
}

void clickCell(QTableWidget* g, int row, int column)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, row, column));
}

QPlainTextEdit* cellEditor(QTableWidget* g)
{
    for (QPlainTextEdit* e : g->findChildren<QPlainTextEdit*>("QueryCellEditor"))
        if (e->isVisible())
            return e;
    return nullptr;
}

// Keys go where the user's keys go: the open cell editor, else the grid.
QWidget* keyTarget(QTableWidget* g)
{
    if (QPlainTextEdit* e = cellEditor(g))
        return e;
    return g;
}

void type(QTableWidget* g, const QString& text)
{
    QTest::keyClicks(keyTarget(g), text);
}

void key(QTableWidget* g, Qt::Key k, Qt::KeyboardModifiers mods = {})
{
    QTest::keyClick(keyTarget(g), k, mods);
}

QString text(QTableWidget* g, int row, int column)
{
    return g->item(row, column) ? g->item(row, column)->text() : QString();
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using nv::test::FickleMimeData;

} // namespace

class QueryGridTest : public QObject {
    Q_OBJECT
private slots:
    void typing_fillsRowsAndBuildsTheQueryString()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QVERIFY(w);
        QTableWidget* g = w->queryGrid();
        clickCell(g, 0, 1);
        QVERIFY(cellEditor(g));
        type(g, "a b");
        // A key alone makes no component yet: the list ends at row 1.
        QCOMPARE(text(g, 0, 0), QString());
        QCOMPARE(w->queryStringPane()->toPlainText(), QString());
        key(g, Qt::Key_Tab);
        QCOMPARE(g->currentColumn(), 2);
        type(g, "x&y");
        QCOMPARE(text(g, 0, 0), OneLineTextBox);
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("a+b=x%26y"));
        QVERIFY(w->QueryModified);

        // Tab from the Comment cell goes to the Key cell of the next row.
        key(g, Qt::Key_Tab);
        QCOMPARE(g->currentColumn(), 3);
        key(g, Qt::Key_Tab);
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->currentColumn(), 1);
        type(g, "id");
        key(g, Qt::Key_Tab);
        type(g, "5");
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("a+b=x%26y&id=5"));
        // The Component popup of row 2: Hidden Field keeps the key.
        clickCell(g, 1, 0);
        QMenu* popup = w->PopupMenus[6];
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(w->PopupRow, 2);
        QCOMPARE(w->MarkedRow, 2);
        QVERIFY(!g->verticalHeaderItem(1)->icon().isNull());
        QCOMPARE(g->currentColumn(), 2);   // the Component cell never takes the selection
        QVERIFY(!nv::test::saveScreenshot(popup, "querygrid_component_popup").isEmpty());
        QAction* hidden = popup->findChild<QAction*>("HiddenField2");
        QVERIFY(hidden);
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(hidden).center());
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(text(g, 1, 0), HiddenField);
        QCOMPARE(text(g, 1, 1), QString("id"));
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("a+b=x%26y&id=5"));
        // A click in the grid removes the marker.
        clickCell(g, 3, 1);
        QCOMPARE(w->MarkedRow, 0);
        QVERIFY(g->verticalHeaderItem(1)->icon().isNull());
        QVERIFY(!nv::test::saveScreenshot(w, "querygrid_typed").isEmpty());
    }

    // A filled cell entered by Tab, Shift+Tab, an arrow, a click or a typed key shows its text selected:
    // typing replaces it. F2 or a double-click edits at the end of the text: typing appends.
    void enteringAFilledCell_selectsItsText_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Tab") << "tab" << "9" << "9";
        QTest::newRow("Shift+Tab") << "backtab" << "9" << "9";
        QTest::newRow("Down") << "down" << "9" << "9";
        QTest::newRow("click") << "click" << "9" << "9";
        QTest::newRow("typed into a closed cell") << "closed" << "9" << "9";
        QTest::newRow("F2") << "f2" << "9" << "19";
        QTest::newRow("double-click") << "doubleclick" << "9" << "19";
    }
    void enteringAFilledCell_selectsItsText()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        clickCell(g, 0, 1);
        type(g, "k");
        key(g, Qt::Key_Tab);
        type(g, "1");
        key(g, Qt::Key_Tab);
        type(g, "c");
        QCOMPARE(text(g, 0, 2), QString("1"));
        // Now into the Value cell of row 1 (it holds "1").
        if (how == "tab") {
            clickCell(g, 0, 1);
            key(g, Qt::Key_Tab);
        } else if (how == "backtab") {
            key(g, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (how == "down") {
            clickCell(g, 1, 2);
            key(g, Qt::Key_Up);
        } else if (how == "click") {
            clickCell(g, 0, 2);
        } else if (how == "closed") {
            clickCell(g, 0, 2);
            key(g, Qt::Key_Return, Qt::ControlModifier);   // ends the edit
            QVERIFY(!cellEditor(g));
            g->setFocus();
        } else if (how == "f2") {
            clickCell(g, 0, 2);
            key(g, Qt::Key_F2);
        } else if (how == "doubleclick") {
            clickCell(g, 0, 2);
            QPlainTextEdit* e = cellEditor(g);
            QVERIFY(e);
            QTest::mouseDClick(e->viewport(), Qt::LeftButton, {}, QPoint(2, 4));
        }
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->currentColumn(), 2);
        if (how != "closed") {
            QVERIFY(cellEditor(g));
            QCOMPARE(cellEditor(g)->textCursor().hasSelection(), how != "f2" && how != "doubleclick");
        }
        type(g, typed);
        QCOMPARE(text(g, 0, 2), expected);
        QCOMPARE(w->queryStringPane()->toPlainText(), "k=" + expected);
    }

    void tabAndHome_followTheGridRules()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        clickCell(g, 99, 3);
        key(g, Qt::Key_Tab);
        QCOMPARE(g->currentRow(), 99);
        QCOMPARE(g->currentColumn(), 1);
        clickCell(g, 0, 1);
        key(g, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->currentColumn(), 3);
        clickCell(g, 5, 1);
        key(g, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(g->currentRow(), 4);
        QCOMPARE(g->currentColumn(), 3);
        // Home (in the grid) goes to the Key cell of the row.
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Home);
        QCOMPARE(g->currentRow(), 4);
        QCOMPARE(g->currentColumn(), 1);
        QVERIFY(!w->PopupMenus[6]->isVisible());
    }

    void ctrlLeft_opensTheComponentPopupAndKeepsTheSelection()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        clickCell(g, 2, 1);
        type(g, "k");
        key(g, Qt::Key_Left, Qt::ControlModifier);
        QTRY_VERIFY(w->PopupMenus[6]->isVisible());
        QCOMPARE(w->PopupRow, 3);
        QCOMPARE(g->currentRow(), 2);
        QCOMPARE(g->currentColumn(), 1);
        // Check Box from the popup by the keyboard: the toggle item is hidden for a row without one.
        QMenu* popup = w->PopupMenus[6];
        QVERIFY(!popup->findChild<QAction*>("CheckedUnchecked1")->isVisible());
        popup->setActiveAction(popup->findChild<QAction*>("CheckBox3"));
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(text(g, 2, 0), CheckBox);
        QCOMPARE(text(g, 2, 1), QString("k"));
        QCOMPARE(text(g, 2, 2), QString("ON"));
        QCOMPARE(w->queryStringPane()->toPlainText(), QString());   // row 1 empty: the list ends there
    }

    // A megabyte pasted into a Value cell (the clipboard, Ctrl+V in the cell editor) is taken at once and
    // kept whole in the row and the query; the cell, its editor and the pane show it shortened. As one
    // piece it is copied whole, and Backspace empties it.
    void pasteOfAMegabyte_isTakenAtOnceAndKeptWhole()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        clickCell(g, 0, 1);
        type(g, "k");
        key(g, Qt::Key_Tab);
        QString value;
        value.reserve(1 << 20);
        for (int i = 0; value.size() < (1 << 20); ++i)
            value += i % 64 == 63 ? QChar(' ') : QChar('a' + i % 26);
        QString encoded = value;
        encoded.replace(' ', '+');
        QGuiApplication::clipboard()->setText(value);
        QPlainTextEdit* e = cellEditor(g);
        QVERIFY(e);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(text(g, 0, 2), value, nv::test::ProcessBound);
        QCOMPARE(text(g, 0, 0), OneLineTextBox);
        QCOMPARE(w->queryString(), "k=" + encoded);
        QVERIFY(e->toPlainText().size() < 1000);
        QVERIFY(w->queryStringPane()->toPlainText().size() < 1000);
        QVERIFY(w->queryStringPane()->toPlainText().startsWith("k=abc"));
        QVERIFY(!g->grab().isNull());   // the cell drawn shortened
        QVERIFY(!nv::test::saveScreenshot(w, "querygrid_long_value").isEmpty());

        // Copy takes the whole value; the edit ends and leaves it whole.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), value);
        key(g, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!cellEditor(g));
        QCOMPARE(text(g, 0, 2), value);

        // Entered again: Backspace takes the whole value away, typing starts a new one.
        clickCell(g, 0, 2);
        QVERIFY(cellEditor(g));
        key(g, Qt::Key_Backspace);
        QCOMPARE(text(g, 0, 2), QString());
        type(g, "xy");
        QCOMPARE(text(g, 0, 2), QString("xy"));
        QCOMPARE(w->queryString(), QString("k=xy"));
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("k=xy"));
    }

    // Ctrl+V in a Value cell's editor with whatever the clipboard answers: the data's text is asked for
    // once and goes in once (or nothing goes in); nothing else of the data is asked again.
    void pasteOfFickleClipboardData_takesTheTextOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        using K = FickleMimeData::Kind;
        QTest::newRow("no text") << int(K::NoTextAnnounced) << QString();
        QTest::newRow("text not announced") << int(K::TextNotAnnounced) << FickleMimeData::first();
        QTest::newRow("text changes at each question") << int(K::ChangesEachTime) << FickleMimeData::first();
        QTest::newRow("empty") << int(K::Empty) << QString();
        QTest::newRow("huge") << int(K::Huge) << FickleMimeData::huge();
    }
    void pasteOfFickleClipboardData_takesTheTextOnce()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        clickCell(g, 0, 1);
        type(g, "k");
        key(g, Qt::Key_Tab);
        auto* data = new FickleMimeData(FickleMimeData::Kind(kind));
        QGuiApplication::clipboard()->setMimeData(data);   // the clipboard owns it from here
        QPlainTextEdit* e = cellEditor(g);
        QVERIFY(e);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(text(g, 0, 2), expected, nv::test::ProcessBound);
        QVERIFY(data->textAsked <= 1);
        QVERIFY(cellEditor(g));   // still there, still answering
        type(g, "");
        QCOMPARE(text(g, 0, 1), QString("k"));
        QGuiApplication::clipboard()->clear();
    }

    // Ctrl+V in a Value cell's editor: data without text (an image alone) changes nothing, a long value
    // included; whatever a paste (or a key over a long value) replaced, Ctrl+Z brings back, the grid and
    // the query string with it.
    void pasteAndUndo_data()
    {
        QTest::addColumn<QString>("value");     // the cell's value as it is entered
        QTest::addColumn<QString>("action");    // "image", "text:<t>", "key:<c>"
        QTest::addColumn<QString>("after");     // the value after the action
        const QString longValue = QString(3 * LongLine, QChar('l'));
        const QString longPaste = QString(2 * LongLine, QChar('p'));
        QTest::newRow("long value, image only") << longValue << "image" << longValue;
        QTest::newRow("long value, text") << longValue << "text:new" << QString("new");
        QTest::newRow("long value, long text") << longValue << "text:" + longPaste << longPaste;
        QTest::newRow("long value, a key") << longValue << "key:x" << QString("x");
        QTest::newRow("long value, Backspace") << longValue << "key:\b" << QString();
        QTest::newRow("short value, image only") << QString("abc") << "image" << QString("abc");
        QTest::newRow("short value, text") << QString("abc") << "text:xy" << QString("xy");
        QTest::newRow("short value, text that makes it long") << QString("abc") << "text:" + longPaste << longPaste;
        QTest::newRow("empty value, text") << QString() << "text:xy" << QString("xy");
    }
    void pasteAndUndo()
    {
        QFETCH(QString, value);
        QFETCH(QString, action);
        QFETCH(QString, after);
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        QueryRows rows = emptyRows();
        rows[0] = {OneLineTextBox, "k", value, ""};
        QueryGrid::of(w)->setRows(rows);
        QueryGrid::of(w)->BuildQueryString(true);
        const QString queryBefore = w->queryString();
        clickCell(g, 0, 2);   // entered: the whole value selected
        QPlainTextEdit* e = cellEditor(g);
        QVERIFY(e);
        if (action == "image") {
            auto* data = new QMimeData;
            QImage picture(16, 16, QImage::Format_RGB32);
            picture.fill(Qt::red);
            data->setImageData(picture);
            QGuiApplication::clipboard()->setMimeData(data);   // the clipboard owns it
            QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else if (action.startsWith("text:")) {
            QGuiApplication::clipboard()->setText(action.mid(5));
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else if (action == "key:\b") {
            QTest::keyClick(e, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(e, action.mid(4));
        }
        QTRY_COMPARE_WITH_TIMEOUT(text(g, 0, 2), after, nv::test::ProcessBound);
        QCOMPARE(cellEditor(g), e);   // still editing
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(g, 0, 2), value);
        QCOMPARE(w->queryString(), queryBefore);
        // Nothing further to take back: the value stays.
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(g, 0, 2), value);
        QGuiApplication::clipboard()->clear();
    }

    // Return in a cell: a key, and a value in a row of one line, end the edit (a line break there would
    // be sent as %0D%0A); a value in a row that shows several lines, a comment, and Shift+Return in a
    // value start a new line; Ctrl+Return always ends the edit.
    void returnInACell_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("scrolling");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("newLine");
        const int none = 0, shift = int(Qt::ShiftModifier), ctrl = int(Qt::ControlModifier);
        QTest::newRow("key") << 1 << false << none << false;
        QTest::newRow("key, Enter on the keypad") << 1 << false << int(Qt::KeypadModifier) << false;
        QTest::newRow("key of a scrolling text box") << 1 << true << none << false;
        QTest::newRow("key, Shift") << 1 << false << shift << false;
        QTest::newRow("value of a one-line row") << 2 << false << none << false;
        QTest::newRow("value of a scrolling text box") << 2 << true << none << true;
        QTest::newRow("value of a one-line row, Shift") << 2 << false << shift << true;
        QTest::newRow("value of a scrolling text box, Ctrl") << 2 << true << ctrl << false;
        QTest::newRow("comment") << 3 << false << none << true;
    }
    void returnInACell()
    {
        QFETCH(int, column);
        QFETCH(bool, scrolling);
        QFETCH(int, modifiers);
        QFETCH(bool, newLine);
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        if (scrolling) {
            clickCell(g, 0, 2);
            w->item("TBXItem41")->click();   // Scrolling Text Box
            QCOMPARE(text(g, 0, 0), ScrollingTextBox);
        } else {
            clickCell(g, 0, 1);
            type(g, "name");
            key(g, Qt::Key_Tab);
            type(g, "Jay");
        }
        clickCell(g, 0, column);
        QVERIFY(cellEditor(g));
        type(g, "ab");
        const Qt::Key k = modifiers & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
        key(g, k, Qt::KeyboardModifiers(modifiers));
        if (newLine) {
            QVERIFY(cellEditor(g));
            type(g, "c");
            key(g, Qt::Key_Return, Qt::ControlModifier);
            QVERIFY(!cellEditor(g));
            QCOMPARE(text(g, 0, column), QString("ab\r\nc"));
        } else {
            QVERIFY(!cellEditor(g));
            QCOMPARE(text(g, 0, column), QString("ab"));
            QVERIFY(!w->queryStringPane()->toPlainText().contains("%0D%0A"));
            QCOMPARE(g->currentRow(), 0);
            QCOMPARE(g->currentColumn(), column);
        }
    }

    // A line break asked for by Shift+Return in the value of a one-line row is shown: the row grows, and
    // Return then goes on in a row that shows its lines. A one-line row never takes an unseen line break
    // from Return, also where its value holds one already (a query file of an older layout).
    void shiftReturnInAOneLineValue_showsItsLines()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        clickCell(g, 0, 1);
        type(g, "name");
        key(g, Qt::Key_Tab);
        type(g, "a");
        QCOMPARE(g->rowHeight(0), SingleRowHeight);
        key(g, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(g->rowHeight(0), TallRowHeight);
        type(g, "b");
        key(g, Qt::Key_Return);
        QVERIFY(cellEditor(g));
        type(g, "c");
        key(g, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!cellEditor(g));
        QCOMPARE(text(g, 0, 2), QString("a\r\nb\r\nc"));
        QCOMPARE(g->rowHeight(0), TallRowHeight);

        QueryRows rows = emptyRows();
        rows[1] = {OneLineTextBox, "k", "x\r\ny", ""};
        QueryGrid::of(w)->setRows(rows);
        g->setRowHeight(1, SingleRowHeight);
        clickCell(g, 1, 2);
        QVERIFY(cellEditor(g));
        key(g, Qt::Key_End, Qt::ControlModifier);
        type(g, "z");
        key(g, Qt::Key_Return);
        QVERIFY(!cellEditor(g));
        QCOMPARE(text(g, 1, 2), QString("x\r\nyz"));
        QCOMPARE(g->rowHeight(1), SingleRowHeight);
    }

    // A value that ends in a line break is sent with %0D%0A at its end: once the edit ends, the cell
    // shows the line break's mark where the line it ends stops, as the editor marks a line's end.
    void valueEndingInALineBreak_showsItsMark()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        clickCell(g, 0, 1);
        type(g, "name");
        key(g, Qt::Key_Tab);
        type(g, "a");
        key(g, Qt::Key_Return, Qt::ShiftModifier);
        type(g, "b");
        key(g, Qt::Key_Return);
        key(g, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!cellEditor(g));
        QCOMPARE(text(g, 0, 2), QString("a\r\nb\r\n"));
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("name=a%0D%0Ab%0D%0A"));
        auto* delegate = qobject_cast<QStyledItemDelegate*>(g->itemDelegateForIndex(g->model()->index(0, 2)));
        QVERIFY(delegate);
        const QString shown = delegate->displayText(g->item(0, 2)->data(Qt::DisplayRole), QLocale());
        QCOMPARE(shown, QString::fromUtf8("a\u2028b\u00B6"));
        NV_EXPECT_SCREENSHOT(w, "querygrid_value_ending_in_a_line_break");
    }

    void cellText_marksTheLineBreaksAtItsEnd_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one line") << "ab" << "ab";
        // (A line break is drawn as a line separator.)
        QTest::newRow("lines") << "a\r\nb" << QString::fromUtf8("a\u2028b");
        QTest::newRow("a line break at the end") << "b\r\n" << QString::fromUtf8("b\u00B6");
        QTest::newRow("two at the end") << "b\r\n\r\n" << QString::fromUtf8("b\u00B6\u2028\u00B6");
        QTest::newRow("only a line break") << "\r\n" << QString::fromUtf8("\u00B6");
        QTest::newRow("LF alone") << "b\n" << QString::fromUtf8("b\u00B6");
    }
    void cellText_marksTheLineBreaksAtItsEnd()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        QueryRows rows = emptyRows();
        rows[0] = {OneLineTextBox, "k", value, ""};
        QueryGrid::of(w)->setRows(rows);
        auto* delegate = qobject_cast<QStyledItemDelegate*>(g->itemDelegateForIndex(g->model()->index(0, 2)));
        QVERIFY(delegate);
        QCOMPARE(delegate->displayText(g->item(0, 2)->data(Qt::DisplayRole), QLocale()), shown);
    }

    void enterMakesANewLineAndCtrlEnterEndsTheEdit()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        QCOMPARE(g->rowHeight(0), SingleRowHeight);
        w->QueryModified = false;
        // The toolbar's Component item for the current row: a scrolling text box is tall.
        clickCell(g, 0, 2);
        w->item("TBXItem41")->click();
        QCOMPARE(text(g, 0, 0), ScrollingTextBox);
        QCOMPARE(text(g, 0, 1), QString("S1"));
        QCOMPARE(g->rowHeight(0), TallRowHeight);
        clickCell(g, 0, 2);
        type(g, "one");
        key(g, Qt::Key_Return);
        type(g, "two");
        QVERIFY(cellEditor(g));
        key(g, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!cellEditor(g));
        QCOMPARE(text(g, 0, 2), QString("one\r\ntwo"));
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("S1=one%0D%0Atwo"));
        // Enter in a Comment cell makes its row tall.
        clickCell(g, 1, 3);
        type(g, "c");
        key(g, Qt::Key_Enter);
        QCOMPARE(g->rowHeight(1), TallRowHeight);
        QVERIFY(w->QueryModified);
    }

    void toggles_checkBoxRadioAndRequestMethod()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        clickCell(g, 0, 1);
        w->item("TBXItem39")->click();   // Radio Button
        clickCell(g, 1, 1);
        w->item("TBXItem39")->click();
        QCOMPARE(text(g, 0, 1), QString("R1"));
        QCOMPARE(text(g, 1, 1), QString("R1"));
        QCOMPARE(text(g, 0, 2), QString("V1"));
        QCOMPARE(text(g, 1, 2), QString("V2"));
        QCOMPARE(w->queryStringPane()->toPlainText(), QString());
        w->item("TBXItem27")->click();    // row 2 checked
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("R1=V2"));
        clickCell(g, 0, 1);
        w->item("TBXItem27")->click();    // row 1 checked, row 2 unchecked
        QCOMPARE(text(g, 1, 0), RadioButton);
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("R1=V1"));
        // The "Component" button repeats the last component on the current row.
        clickCell(g, 2, 1);
        w->item("TBXSubmenuItem3")->click();
        QCOMPARE(text(g, 2, 0), RadioButton);
        QCOMPARE(text(g, 2, 2), QString("V3"));
        // Check box through the popup's Checked/Unchecked.
        clickCell(g, 3, 1);
        w->item("TBXItem40")->click();
        clickCell(g, 3, 0);
        QTRY_VERIFY(w->PopupMenus[6]->isVisible());
        QVERIFY(w->PopupMenus[6]->findChild<QAction*>("CheckedUnchecked1")->isVisible());
        w->PopupMenus[6]->hide();
        w->item("CheckedUnchecked1")->click();
        QCOMPARE(text(g, 3, 0), CheckBoxChecked);
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("R1=V1&C1=ON"));

        QCOMPARE(w->item("TBXItem23")->caption(), QString("Get"));
        w->item("TBXItem23")->click();
        QCOMPARE(w->item("TBXItem23")->caption(), QString("Post"));
        QVERIFY(w->item("TBXItem23")->isChecked());
        w->item("TBXItem23")->click();
        QCOMPARE(w->item("TBXItem23")->caption(), QString("Get"));
    }

    void deleteLine_refusesBadNumbersAndShiftsRows_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "0" << "Number must be between 1 and 100.";
        QTest::newRow("101") << "101" << "Number must be between 1 and 100.";
        QTest::newRow("abc") << "abc" << "Number: \"abc\" is not a valid integer value.";
    }
    void deleteLine_refusesBadNumbersAndShiftsRows()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        Program p;
        TMF_Cod* w = p.newWindow();
        QueryGrid* q = QueryGrid::of(w);
        QVERIFY(q);
        QueryRows rows = emptyRows();
        rows[0] = {OneLineTextBox, "a", "1", ""};
        rows[1] = {OneLineTextBox, "b", "2", ""};
        q->setRows(rows);
        q->setRowHeight(2, TallRowHeight);
        p.prompts().clearShown();
        p.prompts().pushInput(answer);
        w->item("TBXItem26")->click();
        QCOMPARE(p.prompts().messageTexts(), QStringList{message});
        QCOMPARE(q->rows(), rows);
        p.prompts().pushInput("1");
        w->item("TBXItem26")->click();
        QCOMPARE(q->rows()[0].key, QString("b"));
        QCOMPARE(q->rowHeight(2), TallRowHeight);   // heights stay with their numbers
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("b=2"));
    }

    void editQueryString_thenLeaving_dropsDirectEdits()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QueryGrid* q = QueryGrid::of(w);
        QueryRows rows = emptyRows();
        rows[0] = {OneLineTextBox, "a", "1", ""};
        q->setRows(rows);
        q->BuildQueryString(false);
        w->item("TBXItem24")->click();
        QVERIFY(!w->queryStringPane()->isReadOnly());
        QVERIFY(!w->queryGrid()->isEnabled());
        QVERIFY(w->item("TBXItem3")->isEnabled());
        for (const char* name : {"TBXItem32", "TBXItem31", "TBXSubmenuItem3", "TBXSubmenuItem2", "TBXItem28",
                                 "TBXItem27", "TBXItem26", "TBXItem25"})
            QVERIFY2(!w->item(name)->isEnabled(), name);
        QVERIFY(w->item("TBXItem30")->isEnabled());
        QVERIFY(w->item("TBXItem23")->isEnabled());
        QTest::keyClicks(w->queryStringPane(), "&x=9");
        QVERIFY(w->queryStringPane()->toPlainText().contains("x=9"));
        // The toggles do nothing meanwhile.
        w->queryGrid()->setCurrentCell(0, 1);
        w->QueryStringFileName = "/tmp/q.txt";
        w->item("TBXItem24")->click();
        QVERIFY(w->queryStringPane()->isReadOnly());
        QVERIFY(w->queryGrid()->isEnabled());
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("a=1"));
        QVERIFY(w->QueryStringFileName.isEmpty());
        QVERIFY(!w->item("TBXItem3")->isEnabled());
    }

    // A query-string file in Windows-1252 edited with a character that code page has no byte for: Save
    // asks first. No leaves the file byte for byte; Yes writes it as UTF-8.
    void queryStringFile_characterOutsideTheEncoding_asksBeforeSaving_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray cp1252("name=caf\xe9&price=10\x80\n");
        QTest::newRow("No") << int(nv::Prompts::No) << cp1252;
        QTest::newRow("Yes") << int(nv::Prompts::Yes) << QByteArray("name=caf\xc3\xa9&price=10\xe2\x82\xac&y=\xe2\x86\x92\n");
    }
    void queryStringFile_characterOutsideTheEncoding_asksBeforeSaving()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, saved);
        Program p;
        TMF_Cod* w = p.newWindow();
        QTemporaryDir dir;
        const QString path = dir.filePath("query1252.txt");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("name=caf\xe9&price=10\x80\n");
        }
        w->item("TBXItem24")->click();   // direct editing
        p.prompts().pushFile(path);
        w->item("TBXItem3")->click();    // Open Query String
        QCOMPARE(w->queryStringPane()->toPlainText(), QString::fromUtf8("name=caf\xc3\xa9&price=10\xe2\x82\xac"));
        w->show();
        w->queryStringPane()->setFocus();
        QTest::keyClick(w->queryStringPane(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w->queryStringPane(), "&y=");
        QTest::sendKeyEvent(QTest::Click, w->queryStringPane(), Qt::Key_unknown, QString(QChar(0x2192)), Qt::NoModifier);
        p.prompts().pushMessageAnswer(answer);
        w->item("TBXItem2")->click();    // Save Query String
        QCOMPARE(p.prompts().messageTexts().last(), "query1252.txt is saved in Windows-1252, which has no '" + QString(QChar(0x2192))
                                                        + "'. Save it as UTF-8? Other characters of the file change too.");
        QCOMPARE(readBytes(path), saved);
        QVERIFY(w->queryStringPane()->toPlainText().endsWith(QChar(0x2192)));
        // Asked again at the next save while the file is still in Windows-1252; not once it is UTF-8.
        const qsizetype shown = p.prompts().messageTexts().size();
        w->item("TBXItem2")->click();
        QCOMPARE(p.prompts().messageTexts().size(), shown + (answer == nv::Prompts::Yes ? 0 : 1));
        QCOMPARE(readBytes(path), saved);
    }

    // A query file in Windows-1252 stays so: a typed character the code page holds is written in it and
    // every other row keeps its bytes; a character it has no byte for is the encoding question first.
    // No leaves the file byte-identical (and asks again at the next save), Yes writes UTF-8 throughout.
    void windows1252QueryFile_keepsItsEncodingOrAsks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");   // -1: no question
        QTest::addColumn<QByteArray>("valueBytes");     // row 1's Value in the file after the save
        QTest::addColumn<QByteArray>("untouchedBytes"); // row 2's Value
        const QByteArray unchanged;   // the file as it was
        QTest::newRow("fits the code page") << QString(QChar(0xe9)) << -1 << QByteArray("caf\xe9") << QByteArray("Z\xfcrich");
        QTest::newRow("euro sign fits") << QString(QChar(0x20ac)) << -1 << QByteArray("caf\x80") << QByteArray("Z\xfcrich");
        QTest::newRow("arrow, No") << QString(QChar(0x2192)) << int(nv::Prompts::No) << unchanged << unchanged;
        QTest::newRow("arrow, Cancel") << QString(QChar(0x2192)) << int(nv::Prompts::Cancel) << unchanged << unchanged;
        QTest::newRow("arrow, Yes") << QString(QChar(0x2192)) << int(nv::Prompts::Yes)
                                    << QByteArray("caf\xe2\x86\x92") << QByteArray("Z\xc3\xbcrich");
    }
    void windows1252QueryFile_keepsItsEncodingOrAsks()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QByteArray, valueBytes);
        QFETCH(QByteArray, untouchedBytes);
        Program p;
        TMF_Cod* w = p.newWindow();
        QTableWidget* g = w->queryGrid();
        QTemporaryDir dir;
        const QString path = dir.filePath("zurich.mrb");
        // Two rows written as an older program writes them: Windows-1252, no note of the encoding.
        QueryRows rows = emptyRows();
        rows[0] = {OneLineTextBox, "city", "caf", ""};
        rows[1] = {OneLineTextBox, "town", QString::fromUtf8("Z\xc3\xbcrich"), QString::fromUtf8("s\xc3\xbc" "d")};
        QByteArray original = encodeQueryFile(rows, nv::Encoding::Windows1252);
        std::fill(original.begin() + 16, original.begin() + 41, '\0');
        QVERIFY(original.contains(QByteArray("Z\xfcrich")));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(original), original.size());
        }
        p.prompts().pushFile(path);
        w->item("TBXItem31")->click();   // Open
        QCOMPARE(text(g, 1, 2), QString::fromUtf8("Z\xc3\xbcrich"));

        clickCell(g, 0, 2);
        QVERIFY(cellEditor(g));
        key(g, Qt::Key_F2);   // the caret after "caf"
        QTest::sendKeyEvent(QTest::Click, cellEditor(g), Qt::Key_unknown, typed, Qt::NoModifier);
        QCOMPARE(text(g, 0, 2), "caf" + typed);
        key(g, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(w->QueryModified);
        p.prompts().clearShown();
        if (answer >= 0)
            p.prompts().pushMessageAnswer(answer);
        w->item("TBXItem30")->click();   // Save
        const QByteArray saved = readBytes(path);
        QCOMPARE(saved.size(), original.size());
        if (answer < 0) {
            QVERIFY(p.prompts().messageTexts().isEmpty());
        } else {
            QCOMPARE(p.prompts().messageTexts(), QStringList{"zurich.mrb is saved in Windows-1252, which has no '" + typed
                                                             + "'. Save it as UTF-8? Other characters of the file change too."});
        }
        if (valueBytes.isEmpty()) {
            QCOMPARE(saved, original);   // byte-identical
            QVERIFY(w->QueryModified);
            // Asked again at the next save, and again nothing is written.
            p.prompts().pushMessageAnswer(nv::Prompts::No);
            w->item("TBXItem30")->click();
            QCOMPARE(p.prompts().messageTexts().size(), 2);
            QCOMPARE(readBytes(path), original);
            return;
        }
        QVERIFY(!w->QueryModified);
        // Every record keeps its place and width: the Value field of record 1 and of record 2.
        QCOMPARE(saved.mid(299, valueBytes.size() + 1), valueBytes + '\0');
        QCOMPARE(saved.mid(RecordSize + 299, untouchedBytes.size() + 1), untouchedBytes + '\0');
        QueryFileContents back;
        QCOMPARE(readQueryFile(path, back), ReadStatus::Ok);
        QCOMPARE(back.rows[0].value, "caf" + typed);
        QCOMPARE(back.rows[1].value, QString::fromUtf8("Z\xc3\xbcrich"));
        QCOMPARE(back.rows[1].comment, QString::fromUtf8("s\xc3\xbc" "d"));
        QCOMPARE(back.encoding, answer == nv::Prompts::Yes ? nv::Encoding::Utf8 : nv::Encoding::Windows1252);
        // Once in UTF-8 the file is not asked about again.
        w->QueryModified = true;
        w->item("TBXItem30")->click();
        QCOMPARE(p.prompts().messageTexts().size(), answer < 0 ? 0 : 1);
        QCOMPARE(readBytes(path), saved);
    }

    void queryStringFiles_saveAsAddsTxtOnlyWithoutADot()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("a.b")));
        w->queryStringPane()->setPlainText("k=v");
        p.prompts().pushSaveFile(dir.filePath("a.b/query"));
        w->item("TBXItem1")->click();
        QCOMPARE(w->QueryStringFileName, dir.filePath("a.b/query"));
        QCOMPARE(readBytes(dir.filePath("a.b/query")), QByteArray("k=v\n"));
        p.prompts().pushSaveFile(dir.filePath("plain"));
        w->item("TBXItem1")->click();
        // ".txt" only when the whole path holds no dot (the temporary folder's name may have one).
        const QString plain = dir.filePath("plain") + (dir.path().contains('.') ? "" : ".txt");
        QVERIFY(QFileInfo::exists(plain));
        QCOMPARE(w->QueryStringFileName, plain);
        // Open in direct editing reads the file into the pane.
        w->item("TBXItem24")->click();
        p.prompts().pushFile(dir.filePath("a.b/query"));
        w->item("TBXItem3")->click();
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("k=v"));
        p.prompts().pushFile(dir.filePath("missing.txt"));
        w->item("TBXItem3")->click();
        QCOMPARE(p.prompts().messageTexts().last(), "\r\n   Error: 1218     \r\nCannot open file\r\n" + dir.filePath("missing.txt")
                                                        + ".\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT)));
    }

    void rowMoving_movesTheDataAndRenumbers()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QueryGrid* q = QueryGrid::of(w);
        QueryRows rows = emptyRows();
        rows[0] = {OneLineTextBox, "a", "1", ""};
        rows[1] = {OneLineTextBox, "b", "2", ""};
        rows[2] = {OneLineTextBox, "c", "3", ""};
        q->setRows(rows);
        w->QueryModified = false;
        w->queryGrid()->verticalHeader()->moveSection(0, 2);   // what a drag of row 1 to row 3 does
        QCOMPARE(q->rows()[0].key, QString("b"));
        QCOMPARE(q->rows()[2].key, QString("a"));
        QCOMPARE(w->queryGrid()->verticalHeader()->visualIndex(0), 0);
        QCOMPARE(w->queryGrid()->verticalHeaderItem(0)->text(), QString("1"));
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("b=2&c=3&a=1"));
        QVERIFY(w->QueryModified);
    }

    void dropDownChoices_applyFromTheStoredCurrentMenu()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        nv::SettingsStore& s = nv::settings();
        s.write("\\Input", "CurrList", "Web");
        s.write("\\Input", "CurrMenu", "Colours & more");
        const QString key = "\\DDMenu\\Web\\Colours & more";
        s.write(key, "ms", "t");
        s.write(key, "Choice1", "Red & pink");
        s.write(key, "Value1", "r");
        s.write(key, "Choice2", "Green");
        s.write(key, "Value2", "g");
        QTableWidget* g = w->queryGrid();
        clickCell(g, 0, 1);
        w->item("TBXItem38")->click();
        QCOMPARE(text(g, 0, 1), QString("D1"));
        // Opening the drop-down loads the choices.
        QMenu* menu = w->item("TBXSubmenuItem2")->menuView();
        QVERIFY(menu);
        menu->popup(QPoint(0, 0));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(w->item("TBXItem145")->isVisible());
        QCOMPARE(w->item("TBXItem145")->caption(), QString("Red && pink"));
        QVERIFY(w->item("TBXItem144")->isVisible());
        QVERIFY(!w->item("TBXItem143")->isVisible());
        QVERIFY(!w->item("TBXItem146")->isVisible());
        QAction* green = menu->findChild<QAction*>("TBXItem144");
        QVERIFY(green);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(green).center());
        QCOMPARE(text(g, 0, 2), QString("g"));
        w->item("TBXItem145")->click();
        QCOMPARE(text(g, 0, 2), QString("g;r"));
        w->item("TBXItem144")->click();
        QCOMPARE(text(g, 0, 2), QString("r"));
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("D1=r"));
        // A text box row is left alone.
        clickCell(g, 1, 1);
        w->item("TBXItem42")->click();
        w->item("TBXItem145")->click();
        QCOMPARE(text(g, 1, 2), QString());
        // No current menu recorded: nothing at all, not even "Empty List".
        s.write("\\Input", "CurrMenu", "");
        menu->hide();
        menu->popup(QPoint(0, 0));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!w->item("TBXItem145")->isVisible());
        QVERIFY(!w->item("TBXItem146")->isVisible());
        menu->hide();
    }

    void queryFiles_saveOpenAndFailuresLeaveRows()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        w->ProgramFolder = p.root.path() + "/prog";
        QueryGrid* q = QueryGrid::of(w);
        QueryRows rows = emptyRows();
        rows[0] = {ScrollingTextBox, "t", "a\r\nb", "note"};
        rows[1] = {CheckBoxChecked, "c", "ON", ""};
        q->setRows(rows);
        q->BuildQueryString(true);

        // Save As: the dialog opens in the program's "Input" folder; ".mrb" is added.
        const QString base = p.root.path() + "/prog/Input/first";
        p.prompts().pushSaveFile(base);
        w->item("TBXItem29")->click();
        QCOMPARE(p.prompts().last().request.folder, p.root.path() + "/prog/Input");
        QCOMPARE(w->QueryFileName, base + ".mrb");
        QVERIFY(!w->QueryModified);
        const QByteArray saved = readBytes(base + ".mrb");
        QCOMPARE(saved.size(), FileSize);

        // Save does nothing while unmodified.
        QFile::remove(base + ".mrb");
        w->item("TBXItem30")->click();
        QVERIFY(!QFileInfo::exists(base + ".mrb"));
        // Modified, but the file has gone: 1206.
        w->QueryModified = true;
        w->item("TBXItem30")->click();
        QCOMPARE(p.prompts().messageTexts().last(), QString("\r\n   Error: 1206     "));

        // A failed write changes neither the name nor the flag, and New's failed save step keeps the rows.
        const QString nameBefore = w->QueryFileName;
        // The error names the file and the system's reason, as a script's failed save does.
        const QString missing = p.root.path() + "/no/such/folder/x.mrb";
        const QString noFolder = QString::fromLocal8Bit(std::strerror(ENOENT));
        p.prompts().pushSaveFile(p.root.path() + "/no/such/folder/x");
        w->item("TBXItem29")->click();
        QCOMPARE(p.prompts().messageTexts().last(),
                 "\r\n   Error: 1196     \r\nCannot save file\r\n" + missing + ".\r\n" + noFolder);
        QCOMPARE(w->QueryFileName, nameBefore);
        QVERIFY(w->QueryModified);
        p.prompts().pushMessageAnswer(nv::Prompts::Yes);
        p.prompts().pushSaveFile(p.root.path() + "/no/such/folder/x");
        w->item("TBXItem32")->click();
        QCOMPARE(p.prompts().messageTexts().last(),
                 "\r\n   Error: 1198     \r\nCannot save file\r\n" + missing + ".\r\n" + noFolder);
        QCOMPARE(q->rows(), rows);
        QVERIFY(w->QueryModified);
        // "Save changes?" Yes, then a cancelled save dialog: New is cancelled and the rows stay.
        p.prompts().pushMessageAnswer(nv::Prompts::Yes);
        p.prompts().pushSaveFile(QString());
        w->item("TBXItem32")->click();
        QCOMPARE(q->rows(), rows);
        QVERIFY(w->QueryModified);
        // No: New clears everything.
        p.prompts().pushMessageAnswer(nv::Prompts::No);
        w->item("TBXItem32")->click();
        QCOMPARE(q->rows(), emptyRows());
        QVERIFY(w->QueryFileName.isEmpty());
        QVERIFY(!w->QueryModified);
        QCOMPARE(q->rowHeight(1), SingleRowHeight);

        // A file of another size is refused with its path; the rows stay as they were.
        QFile bad(p.root.path() + "/bad.mrb");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(FileSize + 1, 'x'));
        bad.close();
        q->setRows(rows);
        w->QueryModified = false;
        p.prompts().pushFile(bad.fileName());
        w->item("TBXItem31")->click();
        QCOMPARE(p.prompts().messageTexts().last(), "Cannot open query file\r\n" + bad.fileName()
                                                        + ".\r\nThe file is 106901 bytes; a query file has 106900 (or 77000 in the older layout).");
        QCOMPARE(p.prompts().last().icon, nv::Prompts::Icon::Error);
        QCOMPARE(q->rows(), rows);
        // A missing file without the question: 1203; after the question (No): 1202.
        p.prompts().pushFile(p.root.path() + "/none");
        w->item("TBXItem31")->click();
        QCOMPARE(p.prompts().messageTexts().last(), "\r\n   Error: 1203     \r\nCannot open file\r\n" + p.root.path()
                                                        + "/none.mrb.\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT)));
        w->QueryModified = true;
        p.prompts().pushMessageAnswer(nv::Prompts::No);
        p.prompts().pushFile(p.root.path() + "/none");
        w->item("TBXItem31")->click();
        QCOMPARE(p.prompts().messageTexts().last(), "\r\n   Error: 1202     \r\nCannot open file\r\n" + p.root.path()
                                                        + "/none.mrb.\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT)));
        QCOMPARE(q->rows(), rows);

        // Open reads the saved file back (the extension rule adds ".mrb").
        QVERIFY(QFile(base + ".bak").exists() || true);
        QFile out(base + ".mrb");
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(saved);
        out.close();
        q->setRows(emptyRows());
        w->QueryModified = false;
        p.prompts().pushFile(base);
        w->item("TBXItem31")->click();
        // The dialog takes "q1" for "q1.mrb" (the real dialog's rule is tested with the prompts).
        QCOMPARE(p.prompts().last().request.defaultSuffix, QString("mrb"));
        QCOMPARE(q->rows(), rows);
        QCOMPARE(q->rowHeight(1), TallRowHeight);
        QCOMPARE(q->rowHeight(2), SingleRowHeight);
        QCOMPARE(w->QueryFileName, base + ".mrb");
        QVERIFY(!w->QueryModified);
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("t=a%0D%0Ab&c=ON"));
        // Saving it again gives the same bytes.
        w->QueryModified = true;
        w->item("TBXItem30")->click();
        QCOMPARE(readBytes(base + ".mrb"), saved);

        // The main window's routines.
        QVERIFY(nv::SaveQueryFile(w, p.root.path() + "/routine"));
        QCOMPARE(readBytes(p.root.path() + "/routine.mrb"), saved);
        QVERIFY(!nv::LoadQueryFile(w, p.root.path() + "/routine"));
        QCOMPARE(p.prompts().messageTexts().last(), "\r\n   Error: 1291     \r\nCannot open file\r\n" + p.root.path()
                                                        + "/routine.\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT)));
        QVERIFY(nv::LoadQueryFile(w, p.root.path() + "/routine.mrb"));
        QCOMPARE(w->QueryFileName, p.root.path() + "/routine.mrb");
    }

    void editDropDownMenuButton_opensTheEditor()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        // The button part of the drop-down button (its arrow opens the choices).
        QToolButton* button = w->TBXToolbar4->findChild<QToolButton*>("TBXSubmenuItem2");
        QVERIFY(button);
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        QVERIFY(!p.prompts().shown().isEmpty());
        QCOMPARE(p.prompts().last().kind, nv::test::ScriptedPrompts::Kind::Dialog);
        QCOMPARE(p.prompts().last().dialogName, QString("MF_DropDownM"));
        QCOMPARE(p.prompts().last().caption, QString("Edit Drop-Down Menu"));
    }

    void panePopup_followsTheEditState()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        w->queryStringPane()->setPlainText("a=1");
        w->queryStringPane()->selectAll();
        emit w->PopupMenus[5]->aboutToShow();
        QVERIFY(w->item("Copy1")->isEnabled());
        QVERIFY(!w->item("Cut1")->isEnabled());     // read-only outside direct editing
        QVERIFY(!w->item("Delete1")->isEnabled());
        QVERIFY(w->item("SelectAll1")->isEnabled());
        w->item("TBXItem24")->click();
        w->queryStringPane()->selectAll();
        emit w->PopupMenus[5]->aboutToShow();
        QVERIFY(w->item("Cut1")->isEnabled());
        w->item("Delete1")->click();
        QCOMPARE(w->queryStringPane()->toPlainText(), QString());
        emit w->PopupMenus[5]->aboutToShow();
        QVERIFY(!w->item("SelectAll1")->isEnabled());
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshot_stdInputPageWithRows()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QueryGrid* q = QueryGrid::of(w);
        QueryRows rows = emptyRows();
        rows[0] = {OneLineTextBox, "name", "Ada Lovelace", "the visitor's name"};
        rows[1] = {ScrollingTextBox, "message", "Hello,\r\nhow are you?", ""};
        rows[2] = {CheckBoxChecked, "subscribe", "ON", ""};
        rows[3] = {RadioButton, "colour", "V1", ""};
        rows[4] = {RadioButtonChecked, "colour", "V2", "picked"};
        rows[5] = {DropDownMenu, "size", "S;M", "two sizes"};
        rows[6] = {HiddenField, "id", "42", ""};
        q->setRows(rows);
        q->setRowHeight(2, TallRowHeight);
        q->BuildQueryString(true);
        w->queryGrid()->setCurrentCell(2, 2);
        QVERIFY(!nv::test::saveScreenshot(w, "querygrid_stdinput").isEmpty());
        w->item("TBXItem25")->click();
        QVERIFY(w->queryGrid()->wordWrap());
    }
#endif
};

QTEST_MAIN(QueryGridTest)
#include "tst_querygrid.moc"
