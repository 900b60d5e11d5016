// A query typed into the grid reaches the script through the real perl: as QUERY_STRING for GET, and
// as the body on standard input after the request-method toggle switched to POST.
#include "run/RunFixture.h"

#include "run/RunService.h"
#include "scriptwin/QueryGrid.h"
#include "support/LiveRun.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

const QStringList CgiScript{
    "#!/usr/bin/perl -w",
    "print \"Content-type: text/plain\\n\\n\";",
    "my $body = '';",
    "read(STDIN, $body, $ENV{CONTENT_LENGTH}) if $ENV{CONTENT_LENGTH};",
    "print \"BODY=$body\\n\";",
    "print \"$_=$ENV{$_}\\n\" for qw(REQUEST_METHOD QUERY_STRING);",
};

QString valueOf(const QString& output, const QString& name)
{
    const QRegularExpression re(QStringLiteral("^%1=(.*)$").arg(name), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(output);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<missing>");
}

void clickCell(QTableWidget* g, int row, int column)
{
    g->scrollToItem(g->item(row, column));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, column)).center());
}

QWidget* keyTarget(QTableWidget* g)
{
    for (QPlainTextEdit* e : g->findChildren<QPlainTextEdit*>("QueryCellEditor"))
        if (e->isVisible())
            return e;
    return g;
}

} // namespace

class QueryRunTest : public QObject {
    Q_OBJECT
private slots:
    void typedQuery_reachesTheScript_getThenPost()
    {
        RunProgram p;
        TMF_Cod* w = p.open(2, CgiScript);
        w->setPage(TMF_Cod::PageStdInput);
        w->show();
        QApplication::setActiveWindow(w);
        QTableWidget* g = w->queryGrid();

        // Row 1 by typing: key, Tab, a value with a line break (Shift+Enter inside the cell of a
        // one-line row).
        clickCell(g, 0, 1);
        QTest::keyClicks(keyTarget(g), "say");
        QTest::keyClick(keyTarget(g), Qt::Key_Tab);
        QTest::keyClicks(keyTarget(g), "hi there");
        QTest::keyClick(keyTarget(g), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(keyTarget(g), "&bye");
        QTest::keyClick(keyTarget(g), Qt::Key_Return, Qt::ControlModifier);
        // Row 2: a check box from the component popup, then checked from the toolbar.
        clickCell(g, 1, 0);
        QMenu* popup = w->PopupMenus[6];
        QTRY_VERIFY(popup->isVisible());
        QAction* box = popup->findChild<QAction*>("CheckBox3");
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(box).center());
        clickCell(g, 1, 1);
        w->item("TBXItem28")->click();
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("say=hi+there%0D%0A%26bye&C1=ON"));

        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        QString out = RunProgram::output(w);
        QCOMPARE(valueOf(out, "REQUEST_METHOD"), QString("GET"));
        QCOMPARE(valueOf(out, "QUERY_STRING"), QString("say=hi+there%0D%0A%26bye&C1=ON"));
        QCOMPARE(valueOf(out, "BODY"), QString());

        w->item("TBXItem23")->click();
        QCOMPARE(w->item("TBXItem23")->caption(), QString("Post"));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        out = RunProgram::output(w);
        QCOMPARE(valueOf(out, "REQUEST_METHOD"), QString("POST"));
        QCOMPARE(valueOf(out, "QUERY_STRING"), QString());
        QCOMPARE(valueOf(out, "BODY"), QString("say=hi+there%0D%0A%26bye&C1=ON"));
    }

    // A run from a window whose Std. Input page was never shown sends an empty GET query and does not
    // make that page (a start stays short); once the user fills the grid, the next run sends the query.
    void queryEditorNeverShown_runSendsAnEmptyQuery_thenTheTypedOne()
    {
        RunProgram p;
        TMF_Cod* w = p.open(3, CgiScript);
        w->show();
        QVERIFY(!w->isPartBuilt(ScriptPart::InputPage));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(3));
        QString out = RunProgram::output(w);
        QCOMPARE(valueOf(out, "REQUEST_METHOD"), QString("GET"));
        QCOMPARE(valueOf(out, "QUERY_STRING"), QString());
        QVERIFY(!w->isPartBuilt(ScriptPart::InputPage));
        QVERIFY(!w->isPartBuilt(ScriptPart::QueryEditor));

        w->setPage(TMF_Cod::PageStdInput);
        QApplication::setActiveWindow(w);
        QTableWidget* g = w->queryGrid();
        clickCell(g, 0, 1);
        QTest::keyClicks(keyTarget(g), "id");
        QTest::keyClick(keyTarget(g), Qt::Key_Tab);
        QTest::keyClicks(keyTarget(g), "5");
        QTest::keyClick(keyTarget(g), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(w->queryStringPane()->toPlainText(), QString("id=5"));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(3));
        out = RunProgram::output(w);
        QCOMPARE(valueOf(out, "QUERY_STRING"), QString("id=5"));
    }
};

QTEST_MAIN(QueryRunTest)
#include "tst_queryrun.moc"
