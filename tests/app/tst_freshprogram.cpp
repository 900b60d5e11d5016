// A program started after another starts as fresh as the first did: what the subsystems keep goes with
// the main window that owns them. Each folder's check lists what it finds stale; the same check, run
// after a restart that keeps the main window and its subsystems, must find that state again (so the
// checks can fail).
#include <QtTest>

#include "app/Workbench.h"
#include "forms/OdbcOptions.h"
#include "platform/Command.h"
#include "sidepanel/DirectoryCommands.h"
#include "sidepanel/ProjectsPage.h"
#include "sidepanel/SidePanelService.h"
#include "sidepanel/SidePanelSubsystem.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QStandardPaths>

using nv::test::ProgramFixture;
using Rebuild = ProgramFixture::Rebuild;

namespace {

// ---- tools/ -----------------------------------------------------------------------------------------

bool podViewerExists()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MF_POD"))
            return true;
    return false;
}

// The Database menu's MS Access sample asks for a database first: the dialog is confirmed as it is.
void confirmDatabaseDialogs(ProgramFixture& program)
{
    program.prompts().setDialogHook([](QWidget* dialog) {
        return qobject_cast<TMF_ODBCOpt*>(dialog) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

// The POD viewer shown for a script (its renderer a program that writes no page), and two MySQL and
// one MS Access sample scripts opened.
void useTools(ProgramFixture& program)
{
    QVERIFY(program.newScript());
    const QString noRenderer = QStandardPaths::findExecutable(QStringLiteral("true"));
    QVERIFY(!noRenderer.isEmpty());
    nv::workbench()->settings().Exe = noRenderer;
    QVERIFY(program.click(QStringLiteral("PodViewer1")));
    QVERIFY(podViewerExists());
    QVERIFY(program.click(QStringLiteral("MySQLScript1")));
    QVERIFY(program.click(QStringLiteral("MySQLScript1")));
    QVERIFY(program.click(QStringLiteral("MSAccessScript1")));
    QVERIFY(ProgramFixture::slotOf(QStringLiteral("MySQL Script2")) >= 0);
    QVERIFY(ProgramFixture::slotOf(QStringLiteral("MS Access Script1")) >= 0);
}

// What of the tools' state is not as a new program has it: no POD viewer window yet, each sample
// script kind numbered from 1 (the check opens one of each).
QStringList staleToolsState(ProgramFixture& program)
{
    QStringList stale;
    if (podViewerExists())
        stale << QStringLiteral("the POD viewer window");
    if (!program.click(QStringLiteral("MySQLScript1")) || ProgramFixture::slotOf(QStringLiteral("MySQL Script1")) < 0)
        stale << QStringLiteral("the MySQL sample scripts' number");
    if (!program.click(QStringLiteral("MSAccessScript1")) ||
        ProgramFixture::slotOf(QStringLiteral("MS Access Script1")) < 0)
        stale << QStringLiteral("the MS Access sample scripts' number");
    return stale;
}

// ---- sidepanel/ -------------------------------------------------------------------------------------

// What the user sees of the side panel's pages.
struct PanelView {
    int page = -1;
    QString title;
    QString functionSearch;   // the Perl Functions page's search field
    int characterTable = -1;  // the table of characters shown
    QString folder;           // the folder the directory window lists
};

PanelView panelView()
{
    PanelView v;
    if (!MF_Sub)
        return v;
    v.page = MF_Sub->PageIndex();
    v.title = MF_Sub->windowTitle();
    v.functionSearch = MF_Sub->Edit2->text();
    v.characterTable = MF_Sub->ComboBox2->currentIndex();
    if (nv::DirectoryWindow* dir = nv::directoryWindow())
        v.folder = dir->listing().CurrentFolderPath();
    return v;
}

// Another page shown, a function searched, another character table, another folder listed, and the
// open observers of the directory window and the Projects page attached.
void useSidePanel(const QString& folder)
{
    QVERIFY(MF_Sub);
    QVERIFY(MF_Sub->ComboBox2->count() > 1);
    MF_Sub->PageButton(TMF_Sub::PerlFunctionsPage)->click();
    QTest::keyClicks(MF_Sub->Edit2, QStringLiteral("print"));
    MF_Sub->ComboBox2->setCurrentIndex(1);
    QVERIFY(nv::directoryWindow() && nv::directoryWindow()->listing().NavigateToPath(folder));
    nv::DirectoryWindow::setOpenObserver([](const QString&, int, const QString&) {});
    nv::ProjectsPage::setOpenObserver([](const QString&, int, const QString&) {});
}

// What of the side panel's state differs from what the first program showed as it started.
QStringList staleSidePanelState(const PanelView& fresh)
{
    QStringList stale;
    const PanelView now = panelView();
    if (now.page != fresh.page || now.title != fresh.title)
        stale << QStringLiteral("the side panel's page");
    if (now.functionSearch != fresh.functionSearch)
        stale << QStringLiteral("the Perl Functions search text");
    if (now.characterTable != fresh.characterTable)
        stale << QStringLiteral("the table of characters shown");
    if (now.folder != fresh.folder)
        stale << QStringLiteral("the directory window's folder");
    const nv::SidePanelSubsystem* side = nv::SidePanelSubsystem::current();
    if (!side)
        return stale << QStringLiteral("no side panel subsystem");
    if (side->directoryOpenObserver)
        stale << QStringLiteral("the directory window's open observer");
    if (side->projectsOpenObserver)
        stale << QStringLiteral("the Projects page's open observer");
    return stale;
}

} // namespace

class FreshProgramTest : public QObject {
    Q_OBJECT
private slots:
    void toolsAndSidePanel_startFreshOnlyWithARebuild()
    {
        ProgramFixture::Options options;
        options.sidePanel = true;
        ProgramFixture program(options);
        confirmDatabaseDialogs(program);
        const PanelView fresh = panelView();
        QVERIFY(!fresh.folder.isEmpty());

        useTools(program);
        useSidePanel(program.root.path());
        QVERIFY(!QTest::currentTestFailed());
        const QString usedPanelState = "the side panel's page, the Perl Functions search text, "
                                       "the table of characters shown, the directory window's folder, "
                                       "the directory window's open observer, the Projects page's open observer";
        QCOMPARE(staleSidePanelState(fresh).join(", "), usedPanelState);
        program.restart(Rebuild::Yes);
        QCOMPARE(staleSidePanelState(fresh).join(", "), QString());
        QCOMPARE(staleToolsState(program).join(", "), QString());

        // The same use, and a restart that keeps the main window: everything is still there.
        useTools(program);
        useSidePanel(program.root.path());
        QVERIFY(!QTest::currentTestFailed());
        program.restart(Rebuild::No);
        QCOMPARE(staleSidePanelState(fresh).join(", "), usedPanelState);
        QCOMPARE(staleToolsState(program).join(", "),
                 QString("the POD viewer window, the MySQL sample scripts' number, the MS Access sample scripts' number"));
    }
};

QTEST_MAIN(FreshProgramTest)
#include "tst_freshprogram.moc"
