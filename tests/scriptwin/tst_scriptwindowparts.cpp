// A script window builds what it shows: a new window has its "Script" page and nothing of the pages
// behind the other tabs; each of those is made when first shown, or when code asks for one of its
// controls (a run fills the output without showing it), and then holds the same controls, by the same
// names, as a window that made everything at once.
#include "app/ProgramSubsystems.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "app/Workbench.h"
#include "run/RunFixture.h"

#include "forms/ScriptItems.h"
#include "run/Debugger.h"
#include "run/RunService.h"
#include "settings/EditorAppliers.h"

#include "platform/MemorySettingsStore.h"
#include "support/LiveRun.h"
#include "support/Screenshot.h"
#include "support/WaitBounds.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

constexpr ScriptPart AllParts[] = {ScriptPart::InputPage, ScriptPart::QueryEditor, ScriptPart::InputFiles,
                                   ScriptPart::HtmlSource, ScriptPart::OutputPage, ScriptPart::ErrorGrid,
                                   ScriptPart::PagerPane};

QStringList builtParts(const TMF_Cod* w)
{
    static const char* const names[] = {"InputPage", "QueryEditor", "InputFiles", "HtmlSource", "OutputPage",
                                        "ErrorGrid", "PagerPane"};
    QStringList built;
    for (ScriptPart part : AllParts)
        if (w->isPartBuilt(part))
            built << QString::fromLatin1(names[int(part)]);
    return built;
}

// A script window in slot k that is never shown (as a reopened script is until its caret is back).
TMF_Cod* openUnshown(int k, const QStringList& lines)
{
    SlotOpening opening;
    opening.caption = QStringLiteral("unshown.cgi");
    opening.text = lines.join('\n');
    opening.name = QStringLiteral("/scripts/unshown.cgi");
    opening.show = false;
    return nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->openSlot(k, opening);
}

} // namespace

class ScriptWindowPartsTest : public QObject {
    Q_OBJECT
private slots:
    void newWindow_makesNoHiddenPageUntilShown()
    {
        ProgramFixture p;
        TMF_Cod* w = p.newScript();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        // Settled: nothing is made behind the user's back either.
        QCoreApplication::processEvents();
        QCOMPARE(builtParts(w), QStringList());
        for (const char* name : {"SynEdit1", "SynEdit2", "SynEdit3", "SynEdit4", "StringGrid1", "StringGrid3",
                                 "MLStringGrid1", "MemoEx1", "ComboBox1", "PageControl2", "PageControl3",
                                 // and the popup menus of those panes
                                 "TBXPopupMenu3", "TBXPopupMenu4", "TBXPopupMenu5", "TBXPopupMenu6", "TBXPopupMenu7"})
            QVERIFY2(!w->findChild<QWidget*>(QLatin1String(name)), name);
        // The three tabs are there all the same.
        QCOMPARE(w->pages()->count(), 3);
        QCOMPARE(w->pages()->tabText(TMF_Cod::PageStdInput), QString("Std. Input"));
        QCOMPARE(w->pages()->tabText(TMF_Cod::PageStdOutput), QString("Std. Output"));

        // The user opens "Std. Output": that page is made and shown, with its controls by their names.
        QTest::mouseClick(w->pages()->tabBar(), Qt::LeftButton, {},
                          w->pages()->tabBar()->tabRect(TMF_Cod::PageStdOutput).center());
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdOutput));
        QCOMPARE(builtParts(w), (QStringList{"OutputPage", "PagerPane"}));   // the pager tab is in front
        auto* output = w->findChild<QsciScintilla*>("SynEdit4");
        QVERIFY(output);
        QVERIFY(output->isVisible());
        QVERIFY(w->findChild<QComboBox*>("ComboBox1")->isVisible());
        QVERIFY(w->findChild<QsciScintilla*>("SynEdit1")->isVisible());
        QVERIFY(!w->findChild<QTableWidget*>("StringGrid1"));   // behind the "Std. Error" tab, not shown yet
        QCOMPARE(w->inputTargetBox()->text(), QString("  Interactive I/O:"));
        for (const char* name : {"TBXPopupMenu3", "TBXPopupMenu7"})   // the output's and the pager's
            QVERIFY2(w->findChild<QMenu*>(QLatin1String(name)), name);

        // The user clicks "Std. Error": its grid is made and shown, as wide as the tabs.
        QTabBar* lowerTabs = w->errorTabs()->tabBar();
        QTest::mouseClick(lowerTabs, Qt::LeftButton, {}, lowerTabs->tabRect(TMF_Cod::ErrorStdError).center());
        QCOMPARE(builtParts(w), (QStringList{"OutputPage", "ErrorGrid", "PagerPane"}));
        auto* errors = w->findChild<QTableWidget*>("StringGrid1");
        QVERIFY(errors && errors->isVisible());
        QCOMPARE(errors->rowCount(), 50);
        QCOMPARE(errors->columnWidth(0), w->errorTabs()->width() - 28);
        // The Tab key goes through the page as it does where everything is made at once, whatever
        // order the tabs' panes were made in.
        QStringList order;
        const QStringList named{"SynEdit4", "PageControl4", "StringGrid1", "SynEdit1", "CheckBox1", "ComboBox1", "BitBtn1"};
        for (QWidget* f = w->nextInFocusChain(); f && f != w; f = f->nextInFocusChain())
            if (named.contains(f->objectName()))
                order << f->objectName();
        QCOMPARE(order, named);
        // The mouse over a pane made later clears the side panel's status line as over one made at once.
        for (QAbstractScrollArea* pane : {static_cast<QAbstractScrollArea*>(output), static_cast<QAbstractScrollArea*>(errors),
                                          static_cast<QAbstractScrollArea*>(w->pagerPane())})
            QVERIFY2(pane->viewport()->hasMouseTracking(), qPrintable(pane->objectName()));

        // "Std. Input": the page with the query editor in front; input files and the form's source wait.
        QTest::mouseClick(w->pages()->tabBar(), Qt::LeftButton, {},
                          w->pages()->tabBar()->tabRect(TMF_Cod::PageStdInput).center());
        QCOMPARE(builtParts(w), (QStringList{"InputPage", "QueryEditor", "OutputPage", "ErrorGrid", "PagerPane"}));
        QTableWidget* grid = w->findChild<QTableWidget*>("MLStringGrid1");
        QVERIFY(grid && grid->isVisible());
        QCOMPARE(grid->rowCount(), 100);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString(" Key"));
        QCOMPARE(grid->verticalHeaderItem(99)->text(), QString("100"));
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 1);

        // The Input Files mode shows its page, made then.
        QVERIFY(w->item(QLatin1String(scriptitem::InputFiles))->click());
        QCOMPARE(w->inputPages()->currentIndex(), int(TMF_Cod::InputFiles));
        QVERIFY(w->isPartBuilt(ScriptPart::InputFiles));
        QVERIFY(w->findChild<QTableWidget*>("StringGrid3")->isVisible());
        QCOMPARE(w->inputFilesGrid()->horizontalHeaderItem(0)->text(), QString(" File"));
        QVERIFY(!w->isPartBuilt(ScriptPart::HtmlSource));
    }

    // Code that asks for a control of a page not made yet gets it, made but not shown.
    void askingForAControl_makesItsPartUnshown_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<QStringList>("made");   // the parts made for it
        QTest::newRow("output pane") << int(ScriptPart::OutputPage) << QStringList{"OutputPage"};
        QTest::newRow("error grid") << int(ScriptPart::ErrorGrid) << QStringList{"OutputPage", "ErrorGrid"};
        QTest::newRow("pager pane") << int(ScriptPart::PagerPane) << QStringList{"OutputPage", "PagerPane"};
        QTest::newRow("query grid") << int(ScriptPart::QueryEditor) << QStringList{"InputPage", "QueryEditor"};
        QTest::newRow("input files grid") << int(ScriptPart::InputFiles) << QStringList{"InputPage", "InputFiles"};
        QTest::newRow("form source") << int(ScriptPart::HtmlSource) << QStringList{"InputPage", "HtmlSource"};
    }
    void askingForAControl_makesItsPartUnshown()
    {
        QFETCH(int, part);
        QFETCH(QStringList, made);
        ProgramFixture p;
        TMF_Cod* w = p.newScript();
        QVERIFY(w);
        QWidget* control = nullptr;
        switch (ScriptPart(part)) {
        case ScriptPart::OutputPage: control = w->outputPane(); break;
        case ScriptPart::ErrorGrid: control = w->errorGrid(); break;
        case ScriptPart::PagerPane: control = w->pagerPane(); break;
        case ScriptPart::QueryEditor: control = w->queryGrid(); break;
        case ScriptPart::InputFiles: control = w->inputFilesGrid(); break;
        case ScriptPart::HtmlSource: control = w->formSourcePane(); break;
        default: break;
        }
        QVERIFY(control);
        QCOMPARE(builtParts(w), made);
        QVERIFY(!control->isVisible());
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        QVERIFY(w->editor()->isVisible());
        // Made once: asking again gives the same control.
        QCOMPARE(w->findChildren<QWidget*>(control->objectName()).size(), 1);
    }

    // A page made after the editor font was set takes it, as the panes made at once did.
    void latePane_takesTheEditorFont()
    {
        ProgramFixture p;
        nv::test::mainWindow()->settings().Font = QStringLiteral("Liberation Mono");
        nv::test::mainWindow()->settings().Size = QStringLiteral("14");
        TMF_Cod* w = p.newScript();
        QVERIFY(w);
        QVERIFY(!w->isPartBuilt(ScriptPart::QueryEditor));
        QCOMPARE(w->queryStringPane()->font().pointSize(), 14);
        QCOMPARE(w->queryStringPane()->font().family(), QString("Liberation Mono"));
        QCOMPARE(int(w->pagerPane()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 32UL)), 14);
        QCOMPARE(w->outputPane()->lexer()->defaultFont().pointSize(), 14);
    }

    // The input line takes the history as the window's first showing read it.
    void inputLine_takesTheHistoryReadAtFirstShow()
    {
        ProgramFixture p;
        p.store().write(QStringLiteral("\\Output"), QStringLiteral("O1"), QStringLiteral("first"));
        p.store().write(QStringLiteral("\\Output"), QStringLiteral("O2"), QStringLiteral("second"));
        TMF_Cod* w = p.newScript();
        QVERIFY(w);
        QVERIFY(!w->isPartBuilt(ScriptPart::OutputPage));
        // A later change of the stored history is not what this window read.
        p.store().write(QStringLiteral("\\Output"), QStringLiteral("O3"), QStringLiteral("later"));
        QComboBox* line = w->inputLine();
        QCOMPARE(line->count(), 2);
        QCOMPARE(line->itemText(0), QString("first"));
        QCOMPARE(line->itemText(1), QString("second"));
        QCOMPARE(line->currentText(), QString());
    }

    // A run fills the output and the error rows of a window whose output page was never shown exactly as
    // it fills those of a window that shows it.
    void run_fillsAnOutputPageNeverShown()
    {
        RunProgram p;
        const QStringList script = {"#!/usr/bin/perl", "print \"one\\n\";", "print STDERR \"oops\\tthere\\n\";",
                                    "print \"two\\n\";"};
        TMF_Cod* hidden = openUnshown(0, script);
        QVERIFY(hidden);
        QVERIFY(!hidden->isVisible());
        QCOMPARE(builtParts(hidden), QStringList());
        p.readyToRun(0);
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        QVERIFY(hidden->isPartBuilt(ScriptPart::OutputPage));
        QVERIFY(!hidden->outputPane()->isVisible());

        TMF_Cod* shown = p.open(1, script);
        QVERIFY(shown->isVisible());
        shown->setPage(TMF_Cod::PageStdOutput);
        QVERIFY(shown->outputPane()->isVisible());
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(1));

        QVERIFY2(RunProgram::output(hidden).contains("one"), qPrintable(RunProgram::output(hidden)));
        QVERIFY(RunProgram::output(hidden).contains("two"));
        QCOMPARE(RunProgram::output(hidden), RunProgram::output(shown));
        QCOMPARE(RunProgram::errorRows(hidden), QStringList{"oops    there"});
        QCOMPARE(RunProgram::errorRows(hidden), RunProgram::errorRows(shown));

        // Shown later, the page shows what the run left.
        hidden->show();
        hidden->setPage(TMF_Cod::PageStdOutput);
        QVERIFY(hidden->outputPane()->isVisible());
        QCOMPARE(RunProgram::output(hidden), RunProgram::output(shown));
    }

    // A window's first start shows the tab under the output that it uses and makes only that one: a run
    // "Std. Error" with its grid (and the row its script writes there), a debug session the pager (its
    // script writes no errors). The other tab's pane is not made on the way, nor by the run's end.
    void firstStart_makesOnlyTheTabItShows_data()
    {
        QTest::addColumn<bool>("debug");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("notMade");
        QTest::addColumn<QString>("errorLine");
        QTest::newRow("run (F9)") << false << int(TMF_Cod::ErrorStdError) << "ErrorGrid" << "PagerPane"
                                  << "print STDERR \"a warning\\n\";";
        QTest::newRow("debug (F7)") << true << int(TMF_Cod::ErrorPager) << "PagerPane" << "ErrorGrid" << "";
    }
    void firstStart_makesOnlyTheTabItShows()
    {
        QFETCH(bool, debug);
        QFETCH(int, tab);
        QFETCH(QString, made);
        QFETCH(QString, notMade);
        QFETCH(QString, errorLine);
        RunProgram p;
        TMF_Cod* w = p.open(0, {"#!/usr/bin/perl", "print \"one\\n\";", errorLine, "print \"two\\n\";"});
        QVERIFY(w && w->isVisible());
        QCOMPARE(builtParts(w), QStringList());
        if (debug) {
            // F7 from the Run menu clicks the toolbar item (both enabled here as the file enabling does).
            for (const char* name : {"StepInto1", "TBXItem14"})
                nv::test::mainWindow()->commands()->command(QLatin1String(name))->setEnabled(true);
            QVERIFY(nv::test::mainWindow()->commands()->command(QStringLiteral("StepInto1"))->click());
        } else {
            RunContinueClick(nv::test::liveRun());
        }
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdOutput));
        QCOMPARE(w->errorTabs()->currentIndex(), tab);
        QVERIFY(w->errorTabs()->currentWidget()->isVisible());
        QVERIFY2(builtParts(w).contains(made), qPrintable(builtParts(w).join(' ')));
        QVERIFY2(!builtParts(w).contains(notMade), qPrintable(builtParts(w).join(' ')));
        QWidget* shown = debug ? static_cast<QWidget*>(w->pagerPane()) : w->errorGrid();
        QVERIFY(shown->isVisible());

        if (debug) {
            // The debugger answers in the pager; then the script runs to its end and the debugger quits.
            QVERIFY(p.tickUntil([&] { return !w->pagerPane()->text().isEmpty(); }, nv::test::ProcessBound));
            RunContinueClick(nv::test::liveRun());
            QVERIFY2(p.tickUntil([&] { return RunProgram::output(w).contains("two"); }, nv::test::ProcessBound),
                     qPrintable(RunProgram::output(w)));
            QVERIFY(nv::test::liveRun().debugger()->sendInput(nv::test::slotOf(0), "|q\r\n"));
        }
        QVERIFY(p.tickUntilIdle(0));
        QVERIFY(RunProgram::output(w).contains("one"));
        QVERIFY2(!builtParts(w).contains(notMade), qPrintable(builtParts(w).join(' ')));
        QCOMPARE(w->errorTabs()->currentIndex(), tab);
        if (!debug)
            QCOMPARE(RunProgram::errorRows(w), QStringList{"a warning"});
        NV_EXPECT_SCREENSHOT(w, debug ? "first_debug_session" : "first_run_with_errors");
    }
};

QTEST_MAIN(ScriptWindowPartsTest)
#include "tst_scriptwindowparts.moc"
