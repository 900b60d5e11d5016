// A program started after another in the same test process starts as a fresh one: what each subsystem
// keeps for the rest of its run (the untitled counter, the run monitor, the debugger driver, the dialogs'
// memory, the search state, the POD viewer, the side panel's observers, ...) goes with the main window
// that holds it, and the next main window builds its subsystems anew. Each case uses a folder's state
// as a user would, restarts, and lists what still differs from a freshly started program. The same restart without the rebuild (the main window and its
// subsystems kept, only the script windows closed) must leave some of it behind: that shows the check
// sees the state it is about.
#include <QtTest>
#include "editing/SearchFixture.h"

#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include "app/ProgramSubsystems.h"
#include "app/Workbench.h"
#include "editing/EditingSubsystem.h"
#include "editing/ExportCommands.h"
#include "forms/OdbcOptions.h"
#include "platform/Command.h"
#include "support/ReplacedDebugger.h"
#include "run/RunMonitor.h"
#include "run/RunStart.h"
#include "run/RunSubsystem.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowServices.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "sidepanel/DirectoryCommands.h"
#include "sidepanel/ProjectsPage.h"
#include "sidepanel/SidePanelService.h"
#include "sidepanel/SidePanelSubsystem.h"
#include "support/LiveRun.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/WaitBounds.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

using nv::test::ProgramFixture;
using Rebuild = ProgramFixture::Rebuild;

namespace {

// ---- scriptwin/ and run/ --------------------------------------------------------------------------

// ---- Script windows and run engine -------------------------------------------------------------------

// Replacements a case puts into the hooks, told apart from the program's own by their type.
struct ReplacedContinue : nv::test::ReplacedDebugger {
    void continueSession(ScriptSlot&) override {}
};
struct ReplacedCanSend {
    bool operator()(TMF_Cod*, int) const { return true; }
};
struct ReplacedGiveFocus {
    void operator()(int) const {}
};
struct ReplacedAppliers {
    void operator()(int) const {}
};

const QString DropDownChoice = QStringLiteral("a remembered choice");

ProgramFixture::Options runnable()
{
    return {.folder = ProgramFixture::Folder::Build, .systemEnvironment = true};
}

// The monitor ticks (as Timer2 does) until the condition holds; false when it does not within 20 s.
bool tickUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(nv::test::ProcessBound);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        nv::test::liveRun().monitor().tick();
        QThread::msleep(10);
    }
    return true;
}

// What a user does with the script windows and the run engine, and what a case replaces of their
// hooks: ten New scripts and an eleventh refused, a script run to its end (the monitor follows it),
// a drop-down menu's values loaded, the debugger, a window service, the slot table's focus
// hook and the new windows' settings appliers replaced.
void useScriptWindowsAndRunEngine(ProgramFixture& p)
{
    for (int i = 0; i < TMF_Cod::SlotCount; ++i)
        QVERIFY(ProgramFixture::newScript());
    QVERIFY(!ProgramFixture::newScript());
    QVERIFY(nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->newWindowFailed());
    QCOMPARE(nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->untitledCounter(), 11);
    QCOMPARE(p.prompts().messageTexts(), QStringList{"At present you can work\r\nwith 10 scripts only."});
    ProgramFixture::closeScripts();

    ProgramFixture::mainWindow()->settings().Exe = QStringLiteral("/usr/bin/perl");
    TMF_Cod* w = ProgramFixture::placeScript(2, QStringLiteral("hello.pl"), QStringLiteral("print \"hello\\n\";\n"),
                                             QStringLiteral("/scripts/hello.pl"));
    QVERIFY(w);
    nv::RunContinueClick(nv::test::liveRun());
    const nv::SlotRun& slotRun = nv::test::runOf(2);
    QVERIFY(tickUntil([&] { return slotRun.SlotRunState == RunState::Idle && !slotRun.OutputPolled; }));
    QVERIFY(w->outputPane()->text().startsWith(QStringLiteral("hello")));
    // The round moves on with every tick; one more when it came back to slot 0 by chance.
    QVERIFY(tickUntil([] { return nv::ProgramSubsystems::of(nv::test::mainWindow())->run.get()->monitor().nextRoundStart() != 0; }));
    // The run is over: its timers stopped with it.
    QVERIFY(!nv::test::liveRun().monitor().timer1()->isActive() && !nv::test::liveRun().monitor().timer2()->isActive());

    nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows.get()->dropDownValues()[0] = DropDownChoice;
    ReplacedContinue::install(nv::test::liveRun(), std::make_unique<ReplacedContinue>());
    nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->services().canSendInput = ReplacedCanSend{};
    nv::SlotWindowAccess replaced = nv::test::mainWindow()->slotWindows().hooks();
    replaced.giveFocus = ReplacedGiveFocus{};
    nv::test::mainWindow()->setSlotWindowAccess(replaced);
    nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->settingsAppliers() = ReplacedAppliers{};
}

// What the program keeps of its script windows and run engine that a freshly started one does not have
// (with no script window open).
QStringList staleScriptWindowAndRunState()
{
    QStringList stale;
    nv::ScriptWindowSubsystem* scriptWindows = nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows.get();
    nv::RunSubsystem* run = nv::ProgramSubsystems::of(nv::test::mainWindow())->run.get();
    if (!scriptWindows || !run)
        return {QStringLiteral("no subsystem")};
    if (nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->untitledCounter() != 0)
        stale << QStringLiteral("untitled counter %1").arg(nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->untitledCounter());
    if (nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->newWindowFailed())
        stale << QStringLiteral("New's failure flag");
    if (!scriptWindows->dropDownValues()[0].isEmpty())
        stale << QStringLiteral("drop-down value");
    if (!nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->settingsAppliers() || nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->settingsAppliers().target<ReplacedAppliers>())
        stale << QStringLiteral("settings appliers");
    if (!nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->services().canSendInput || nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->services().canSendInput.target<ReplacedCanSend>())
        stale << QStringLiteral("window service canSendInput");
    if (const nv::SlotWindowAccess& hooks = nv::test::mainWindow()->slotWindows().hooks();
        !hooks.giveFocus || hooks.giveFocus.target<ReplacedGiveFocus>())
        stale << QStringLiteral("slot window hook giveFocus");
    if (!nv::test::liveRun().debugger())
        stale << QStringLiteral("debugger missing");
    else if (dynamic_cast<ReplacedContinue*>(nv::test::liveRun().debugger()))
        stale << QStringLiteral("debugger replaced");
    if (!nv::test::liveRun().monitor().timer1() || !nv::test::liveRun().monitor().timer2())
        stale << QStringLiteral("run timers missing");
    else if (nv::test::liveRun().monitor().timer1()->isActive() || nv::test::liveRun().monitor().timer2()->isActive())
        stale << QStringLiteral("run timers on");
    if (run->monitor().nextRoundStart() != 0)
        stale << QStringLiteral("run monitor round at slot %1").arg(run->monitor().nextRoundStart());
    return stale;
}


// ---- editing/ ---------------------------------------------------------------------------------------

// A named check: true when the piece of state is not what a fresh program has.
struct Piece {
    const char* name;
    bool stale;
};

QStringList staleOf(std::initializer_list<Piece> pieces)
{
    QStringList stale;
    for (const Piece& piece : pieces)
        if (piece.stale)
            stale << QString::fromLatin1(piece.name);
    return stale;
}

// What of the editing layer's state (editing/EditingSubsystem.h) differs from a freshly started
// program's.
QStringList staleEditingState()
{
    nv::EditingSubsystem* editing = nv::ProgramSubsystems::of(nv::test::mainWindow())->editing.get();
    if (!editing)
        return {QStringLiteral("no editing subsystem")};
    const nv::FileDialogMemory dialogs;
    const nv::SearchState search;
    const nv::ReplaceState replace;
    const nv::EditorSearchOptions options;
    const nv::FileDialogMemory& d = editing->dialogs;
    const nv::SearchState& s = editing->search;
    const nv::ReplaceState& r = editing->replace;
    const nv::EditorSearchOptions& o = editing->engine.options;
    const nv::Command* findNext = ProgramFixture::command(QStringLiteral("FindNext1"));
    return staleOf({
        {"Open dialog: filter", d.openFilterIndex != dialogs.openFilterIndex},
        {"Open dialog: folder", d.openFolder != dialogs.openFolder},
        {"Save As dialog: filter", d.saveFilterIndex != dialogs.saveFilterIndex},
        {"Save As dialog: folder", d.saveFolder != dialogs.saveFolder},
        {"Save As dialog: title", d.saveTitle != dialogs.saveTitle},
        {"HTML export folder", d.htmlExportFolder != dialogs.htmlExportFolder},
        {"RTF export folder", d.rtfExportFolder != dialogs.rtfExportFolder},
        {"search: text", s.FindText != search.FindText},
        {"search: text proposed", s.LastFindText != search.LastFindText},
        {"search: case", s.CaseSensitive != search.CaseSensitive},
        {"search: whole words", s.WholeWords != search.WholeWords},
        {"search: regular expression", s.RegExpr != search.RegExpr},
        {"search: all open scripts", s.AllScripts != search.AllScripts},
        {"search: direction", s.Forward != search.Forward},
        {"search: scope", s.ScopeGlobal != search.ScopeGlobal || s.ProposedScopeGlobal != search.ProposedScopeGlobal},
        {"search: origin", s.FromCursor != search.FromCursor},
        {"search: across windows", s.StartSlot != search.StartSlot || s.CurrentSlot != search.CurrentSlot
                                       || s.Wrapped != search.Wrapped},
        {"search: selection seen", s.HasSelection != search.HasSelection},
        {"replace: text", r.ReplaceText != replace.ReplaceText || r.LastReplaceText != replace.LastReplaceText},
        {"replace: prompt", r.PromptOnReplace != replace.PromptOnReplace},
        {"replace: all", r.ReplaceAll != replace.ReplaceAll},
        {"editor options: text", o.TextToFind != options.TextToFind || o.ReplaceWith != options.ReplaceWith},
        {"editor options: flags", o.CaseSensitive != options.CaseSensitive || o.WholeWordsOnly != options.WholeWordsOnly
                                      || o.RegularExpr != options.RegularExpr || o.Forward != options.Forward
                                      || o.ScopeGlobal != options.ScopeGlobal || o.FromCursor != options.FromCursor
                                      || o.PromptOnReplace != options.PromptOnReplace
                                      || o.ReplaceAll != options.ReplaceAll},
        {"search engine: replacements counted", editing->engine.replaceCount != 0},
        {"search engine: match shown", !editing->engine.highlighted.isNull()},
        {"search engine: failure handler missing", !editing->engine.failureHandler},
        {"Find Next enabled", !findNext || findNext->isEnabled()},
        {"reload offers pending", !editing->reloadOffers.pending.isEmpty() || editing->reloadOffers.asking},
        {"recovery: ending", editing->recovery.final},
    });
}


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
    nv::test::mainWindow()->settings().Exe = noRenderer;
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
    if (!nv::test::sidePanel())
        return v;
    v.page = nv::test::sidePanel()->PageIndex();
    v.title = nv::test::sidePanel()->windowTitle();
    v.functionSearch = nv::test::sidePanel()->Edit2()->text();
    v.characterTable = nv::test::sidePanel()->ComboBox2()->currentIndex();
    if (nv::DirectoryWindow* dir = nv::directoryWindow(nv::test::sidePanel()))
        v.folder = dir->listing().CurrentFolderPath();
    return v;
}

// Another page shown, a function searched, another character table, another folder listed, and the
// open observers of the directory window and the Projects page attached.
void useSidePanel(const QString& folder)
{
    QVERIFY(nv::test::sidePanel());
    QVERIFY(nv::test::sidePanel()->ComboBox2()->count() > 1);
    nv::test::sidePanel()->PageButton(TMF_Sub::PerlFunctionsPage)->click();
    QTest::keyClicks(nv::test::sidePanel()->Edit2(), QStringLiteral("print"));
    nv::test::sidePanel()->ComboBox2()->setCurrentIndex(1);
    QVERIFY(nv::directoryWindow(nv::test::sidePanel()) && nv::directoryWindow(nv::test::sidePanel())->listing().NavigateToPath(folder));
    nv::directoryWindow(nv::test::sidePanel())->setOpenObserver([](const QString&, int, const QString&) {});
    QVERIFY(nv::projectsPage(nv::test::sidePanel()));
    nv::projectsPage(nv::test::sidePanel())->setOpenObserver([](const QString&, int, const QString&) {});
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
    const nv::SidePanelSubsystem* side = nv::ProgramSubsystems::of(nv::test::mainWindow())->sidePanel.get();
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
    void scriptWindowsAndRunEngine_startFreshInTheNextProgram()
    {
        {
            ProgramFixture p(runnable());
            QCOMPARE(staleScriptWindowAndRunState(), QStringList());
            useScriptWindowsAndRunEngine(p);
            if (QTest::currentTestFailed())
                return;
            p.restart(Rebuild::Yes);
            QCOMPARE(staleScriptWindowAndRunState(), QStringList());
            TMF_Cod* w = ProgramFixture::newScript();
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QString("Untitled1"));
        }
        {
            ProgramFixture p(runnable());
            useScriptWindowsAndRunEngine(p);
            if (QTest::currentTestFailed())
                return;
            p.restart(Rebuild::No);
            const QStringList stale = staleScriptWindowAndRunState();
            QVERIFY2(stale.contains(QStringLiteral("untitled counter 11")), qPrintable(stale.join(", ")));
            QVERIFY2(stale.contains(QStringLiteral("debugger replaced")), qPrintable(stale.join(", ")));
            QVERIFY2(!stale.filter(QStringLiteral("run monitor round at slot")).isEmpty(), qPrintable(stale.join(", ")));
        }
    }

    void editingState_goesWithItsProgram_data()
    {
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("rebuilt") << true;
        QTest::newRow("main window kept") << false;
    }

    void editingState_goesWithItsProgram()
    {
        QFETCH(bool, rebuilt);
        const Rebuild rebuild = rebuilt ? Rebuild::Yes : Rebuild::No;
        searchtest::SearchIde ide;
        QCOMPARE(staleEditingState(), QStringList());

        // File > Open from a folder of its own, with the second filter.
        const QString opened = ide.write(QStringLiteral("open/first.cgi"), "needle\nneedle\nNEEDLE\n");
        ide.prompts().pushFile(opened, 1);
        QVERIFY(ide.click(QStringLiteral("Open1")));
        const int slot = ProgramFixture::slotOf(QStringLiteral("first.cgi"));
        QVERIFY(slot >= 0);
        // Save As into another folder, then both exports into folders of their own.
        for (const char* folder : {"save", "html", "rtf"})
            QVERIFY(QDir().mkpath(ide.files + "/" + folder));
        ide.prompts().pushSaveFile(ide.files + "/save/second.cgi", 1);
        QVERIFY(ide.click(QStringLiteral("SaveAs1")));
        QVERIFY(QFileInfo::exists(ide.files + "/save/second.cgi"));
        ide.prompts().pushSaveFile(ide.files + "/html/page.html");
        QVERIFY(ide.click(QStringLiteral("HTMLDocument1")));
        QVERIFY(QFileInfo::exists(ide.files + "/html/page.html"));
        ide.prompts().pushSaveFile(ide.files + "/rtf/text.rtf");
        QVERIFY(ide.click(QStringLiteral("RichTextFormat1")));
        QVERIFY(QFileInfo::exists(ide.files + "/rtf/text.rtf"));
        // A case-sensitive Find, then a Replace All of another text without the question.
        ide.find({.text = QStringLiteral("needle"), .caseSensitive = true, .wholeWords = true});
        QCOMPARE(searchtest::SearchIde::selected(slot), QStringLiteral("needle"));
        QVERIFY(ide.findNextEnabled());
        ide.replace({.text = QStringLiteral("needle"), .replaceWith = QStringLiteral("pin"), .caseSensitive = true,
                     .entireScope = true, .close = searchtest::Answer::Close::ReplaceAll});
        QCOMPARE(nv::ProgramSubsystems::of(nv::test::mainWindow())->editing->engine.replaceCount, 2);

        const QStringList used = staleEditingState();
        for (const char* piece : {"Open dialog: filter", "Open dialog: folder", "Save As dialog: folder",
                                  "HTML export folder", "RTF export folder", "search: text", "search: case",
                                  "replace: text", "editor options: text", "search engine: replacements counted"})
            QVERIFY2(used.contains(QString::fromLatin1(piece)), piece);

        ide.restart(rebuild);
        QVERIFY(ProgramFixture::mainWindow());
        QCOMPARE(ProgramFixture::openCount(), 0);
        const QStringList stale = staleEditingState();
        if (rebuild == Rebuild::Yes)
            QCOMPARE(stale, QStringList());
        else
            QVERIFY2(!stale.isEmpty(), "the kept main window shows nothing of the first run");
        if (!stale.isEmpty())
            qInfo().noquote() << "left behind:" << stale.join(QStringLiteral(", "));
    }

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
