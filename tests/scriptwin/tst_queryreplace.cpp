// A value replaced whole comes back: in the Edit Query String pane Ctrl+Z (and the pane popup's Undo)
// brings back a long query string that one key or a paste replaced, and a short one a long paste
// replaced; in a grid cell Esc gives back the value the cell had when it was entered, whatever a key
// or a paste did to it meanwhile.
#include <QtTest>

#include "app/MainWindow.h"
#include "forms/ScriptItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "scriptwin/QueryGrid.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/QueryProgramFixture.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/WaitBounds.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace nv::query;
using nv::QueryGrid;

namespace {

using Program = nv::test::QueryProgram;

QPlainTextEdit* cellEditor(QTableWidget* g)
{
    for (QPlainTextEdit* e : g->findChildren<QPlainTextEdit*>("QueryCellEditor"))
        if (e->isVisible())
            return e;
    return nullptr;
}

QString text(QTableWidget* g, int row, int column)
{
    return g->item(row, column) ? g->item(row, column)->text() : QString();
}

// What a test does to a text box: "key:<c>" types c, "backspace", "delete", "paste:<t>" pastes t.
void act(QWidget* box, const QString& action)
{
    if (action == "backspace") {
        QTest::keyClick(box, Qt::Key_Backspace);
    } else if (action == "delete") {
        QTest::keyClick(box, Qt::Key_Delete);
    } else if (action.startsWith("paste:")) {
        QGuiApplication::clipboard()->setText(action.mid(6));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(box, action.mid(4));
    }
}

} // namespace

class QueryReplaceTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    void queryStringPane_replacedWhole_comesBackWithUndo_data()
    {
        QTest::addColumn<QString>("value");    // the row's value; the query string is "k=" + value
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("after");    // the edited query string after the action
        QTest::addColumn<bool>("byPopup");     // the pane popup's Undo instead of Ctrl+Z
        const QString longValue = QString(3 * LongLine, QChar('l'));
        const QString longPaste = QString(2 * LongLine, QChar('p'));
        for (const bool popup : {false, true}) {
            const QString how = popup ? ", popup Undo" : ", Ctrl+Z";
            QTest::newRow(qPrintable("long, a key" + how)) << longValue << "key:x" << QString("x") << popup;
            QTest::newRow(qPrintable("long, Backspace" + how)) << longValue << "backspace" << QString() << popup;
            QTest::newRow(qPrintable("long, Delete" + how)) << longValue << "delete" << QString() << popup;
            QTest::newRow(qPrintable("long, a short paste" + how)) << longValue << "paste:a=1" << QString("a=1") << popup;
            QTest::newRow(qPrintable("long, a long paste" + how)) << longValue << "paste:" + longPaste << longPaste << popup;
            // Past the pane's line bound: the pane holds it whole beside it (shortened).
            const QString tooLong = QString(5 * LongLine, QChar('t'));
            QTest::newRow(qPrintable("short, a paste past the line bound" + how))
                << QString("1") << "paste:" + tooLong << "k=1" + tooLong << popup;
            QTest::newRow(qPrintable("short, a long paste within the line bound" + how))
                << QString("1") << "paste:" + longPaste << "k=1" + longPaste << popup;
        }
    }
    void queryStringPane_replacedWhole_comesBackWithUndo()
    {
        QFETCH(QString, value);
        QFETCH(QString, action);
        QFETCH(QString, after);
        QFETCH(bool, byPopup);
        Program p;
        TMF_Cod* w = p.newWindow();
        QVERIFY(w);
        QueryGrid* q = QueryGrid::of(w);
        QueryRows rows = emptyRows();
        rows[0] = {OneLineTextBox, "k", value, ""};
        q->setRows(rows);
        q->BuildQueryString(false);
        const QString before = "k=" + value;
        QCOMPARE(w->queryString(), before);
        QVERIFY(w->item(QLatin1String(nv::scriptitem::QueryEditString))->click());
        QPlainTextEdit* pane = w->queryStringPane();
        pane->setFocus();
        pane->moveCursor(QTextCursor::End);
        p.fakes.prompts->clearShown();   // what the bare program folder's start said
        QCOMPARE(pane->isReadOnly(), isLongText(before));

        act(pane, action);
        QCOMPARE(w->queryString(), after);
        QVERIFY2(p.fakes.prompts->messageTexts().isEmpty(), qPrintable(p.fakes.prompts->messageTexts().join("|")));

        if (byPopup) {
            q->TBXPopupMenu5Popup();
            nv::Command* undo = w->item(QLatin1String(nv::scriptitem::QueryUndo));
            QVERIFY(undo->isEnabled());
            QVERIFY(undo->click());
        } else {
            QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
        }
        QCOMPARE(w->queryString(), before);
        QCOMPARE(pane->isReadOnly(), isLongText(before));
        if (isLongText(before))
            QCOMPARE(pane->toPlainText(), shownText(before));
        // Nothing further to take back: it stays.
        QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->queryString(), before);
        q->TBXPopupMenu5Popup();
        QVERIFY(!w->item(QLatin1String(nv::scriptitem::QueryUndo))->isEnabled());
        w->ScriptModified = false;
    }

    // Typing after a replacement: Ctrl+Z takes back the typing first, then the replacement.
    void queryStringPane_typingAfterAReplacement_undoneInOrder()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QVERIFY(w);
        QueryGrid* q = QueryGrid::of(w);
        QueryRows rows = emptyRows();
        const QString value = QString(2 * LongLine, QChar('v'));
        rows[0] = {OneLineTextBox, "k", value, ""};
        q->setRows(rows);
        q->BuildQueryString(false);
        QVERIFY(w->item(QLatin1String(nv::scriptitem::QueryEditString))->click());
        QPlainTextEdit* pane = w->queryStringPane();
        pane->setFocus();
        QTest::keyClicks(pane, "a");
        QCOMPARE(w->queryString(), QString("a"));
        QTest::keyClicks(pane, "=1");
        QCOMPARE(w->queryString(), QString("a=1"));
        for (int i = 0; i < 4 && w->queryString() != "a"; ++i)
            QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->queryString(), QString("a"));
        QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->queryString(), "k=" + value);
        // Leaving the edit drops the steps: a new edit has none of them.
        QVERIFY(w->item(QLatin1String(nv::scriptitem::QueryEditString))->click());
        QVERIFY(w->item(QLatin1String(nv::scriptitem::QueryEditString))->click());
        QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->queryString(), "k=" + value);
        w->ScriptModified = false;
    }

    void cellEsc_givesBackTheEnteredValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("after");
        const QString longValue = QString(3 * LongLine, QChar('l'));
        const QString longPaste = QString(2 * LongLine, QChar('p'));
        QTest::newRow("long value, a key") << longValue << "key:x" << QString("x");
        QTest::newRow("long value, Backspace") << longValue << "backspace" << QString();
        QTest::newRow("long value, a paste") << longValue << "paste:new" << QString("new");
        QTest::newRow("long value, a long paste") << longValue << "paste:" + longPaste << longPaste;
        QTest::newRow("short value, keys over the selection") << QString("abc") << "key:xy" << QString("xy");
        QTest::newRow("short value, a long paste") << QString("abc") << "paste:" + longPaste << longPaste;
        QTest::newRow("empty value, keys") << QString() << "key:new" << QString("new");
    }
    void cellEsc_givesBackTheEnteredValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, action);
        QFETCH(QString, after);
        Program p;
        TMF_Cod* w = p.newWindow();
        QVERIFY(w);
        QTableWidget* g = w->queryGrid();
        QueryRows rows = emptyRows();
        rows[0] = {OneLineTextBox, "k", value, ""};
        QueryGrid::of(w)->setRows(rows);
        QueryGrid::of(w)->BuildQueryString(true);
        const QString queryBefore = w->queryString();
        g->scrollToItem(g->item(0, 2));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 2)).center());
        QPlainTextEdit* e = cellEditor(g);
        QVERIFY(e);
        p.fakes.prompts->clearShown();   // what the bare program folder's start said
        act(e, action);
        QTRY_COMPARE_WITH_TIMEOUT(text(g, 0, 2), after, nv::test::ProcessBound);
        QTest::keyClick(e, Qt::Key_Escape);
        QCOMPARE(text(g, 0, 2), value);
        QCOMPARE(w->queryString(), queryBefore);
        QVERIFY2(p.fakes.prompts->messageTexts().isEmpty(), qPrintable(p.fakes.prompts->messageTexts().join("|")));
    }
};

QTEST_MAIN(QueryReplaceTest)
#include "tst_queryreplace.moc"
