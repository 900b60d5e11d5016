// Names that bind by text: a command table row names its handler, and the logic finds items, panes and
// controls by their object names. A misspelled name binds nothing and finds nothing, silently. This
// test builds the real windows (the main window, a script window, the side panel, the Options dialog),
// then fails on any table row whose handler nothing bound, and on any item or handler name written as
// a string literal in the program's sources that no table, window or form holds.
#include <QtTest>

#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include "forms/MainItems.h"
#include "forms/ScriptItems.h"
#include "forms/OptionsForm.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/TestEnv.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

namespace {

// The folders of the program's own code (tests, benchmarks and data are not logic code).
const QStringList SourceFolders = {"app", "editing", "forms", "platform", "run", "scriptwin", "settings",
                                   "sidepanel", "tools", "web"};

// Literals shaped like a name (a word ending in a number, maybe with a suffix: "TBXItem34_W") that are
// not names of items or controls.
const QSet<QString> NotNames = {
    "Op1", "Set0", "Dir1", "Dir15",                         // settings value names
    "Open2", "Open3", "Save2", "Save3", "Save4", "Save5",   // the dialogs' folders (EditorDir settings)
    "reserved2", "reserved3", "reserved4",                 // keyword sets of the Perl syntax scheme
    "F1", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F12",  // keys of shortcuts
    "Out1", "Err1", "Pag1", "run1",                        // stems of the run files' names
    "Separator1", "Separator2",                            // suffixes: popup + "Separator1"
    "atan2",                                               // a Perl function
    "cgroup2",                                             // a file system type
};

struct Literal {
    QString text;
    QString where;   // "run/RunStart.cpp:192"
};

QList<Literal> literalsIn(const QRegularExpression& shape)
{
    QList<Literal> out;
    for (const QString& folder : SourceFolders) {
        QDirIterator it(QStringLiteral(NORVANE_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString relative = path.mid(QStringLiteral(NORVANE_SOURCE_DIR "/").size());
            int lineNo = 0;
            for (const QByteArray& line : file.readAll().split('\n')) {
                ++lineNo;
                for (auto m = shape.globalMatch(QString::fromUtf8(line)); m.hasNext();)
                    out.append({m.next().captured(1), QStringLiteral("%1:%2").arg(relative).arg(lineNo)});
            }
        }
    }
    return out;
}

// Every object name written in the forms' .ui files.
QSet<QString> uiNames()
{
    QSet<QString> out;
    const QRegularExpression name(QStringLiteral("<(?:widget|action|layout)\\b[^>]*\\bname=\"([^\"]+)\""));
    QDirIterator it(QStringLiteral(NORVANE_SOURCE_DIR "/forms"), {"*.ui"}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = name.globalMatch(text); m.hasNext();)
            out.insert(m.next().captured(1));
    }
    return out;
}

// Lists every fault on its own line (a long list does not fit one failure message).
bool noneOf(const QStringList& faults)
{
    for (const QString& f : faults)
        qWarning("%s", qPrintable(f));
    return faults.isEmpty();
}

} // namespace

class CommandNamesTest : public QObject {
    Q_OBJECT
    std::optional<nv::test::ProgramFixture> program_;
    std::unique_ptr<TMF_Options> options_;
    QList<nv::CommandTable*> tables_;
    QSet<QString> itemNames_, handlerNames_, objectNames_;

private slots:
    void initTestCase()
    {
        program_.emplace(nv::test::ProgramFixture::Options{.folder = nv::test::ProgramFixture::Folder::Bare, .sidePanel = true});
        QVERIFY(MF_Start);
        QVERIFY(MF_Sub);
        NewScriptWindow(QStringLiteral("Untitled1"), QStringLiteral("print 1;\n"));
        QVERIFY(nv::slotwin::window(0));
        options_ = std::make_unique<TMF_Options>(&MF_Start->Settings, MF_Start->OsCode);

        for (QWidget* top : QApplication::topLevelWidgets()) {
            tables_ += top->findChildren<nv::CommandTable*>();
            objectNames_.insert(top->objectName());
            for (QObject* o : top->findChildren<QObject*>())
                objectNames_.insert(o->objectName());
        }
        for (nv::CommandTable* t : std::as_const(tables_)) {
            for (nv::Command* c : t->commands()) {
                itemNames_.insert(c->name());
                if (!c->handlerName().isEmpty())
                    handlerNames_.insert(c->handlerName());
            }
        }
        objectNames_ += uiNames();
        // Objects made on first use (a timer, a browser, a lexer) carry the name the code gives them.
        for (const Literal& l : literalsIn(QRegularExpression(
                 QStringLiteral("setObjectName\\((?:QStringLiteral\\()?\"([^\"]+)\""))))
            objectNames_.insert(l.text);
    }
    void cleanupTestCase()
    {
        options_.reset();
        program_.reset();
    }

    void everyFormWithItems_isWalked_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("main window") << "MF_Start";
        QTest::newRow("side panel") << "MF_Sub";
        QTest::newRow("script window toolbars") << "TMF_Cod";
        QTest::newRow("script editor popup") << "TBXPopupMenu1";
        QTest::newRow("script pane popup") << "TBXPopupMenu7";
    }
    void everyFormWithItems_isWalked()
    {
        QFETCH(QString, table);
        bool found = false;
        for (nv::CommandTable* t : std::as_const(tables_))
            found = found || t->formName() == table;
        QVERIFY2(found, qPrintable(table));
    }

    void everyHandlerNamed_isBound()
    {
        QStringList unbound;
        for (nv::CommandTable* t : std::as_const(tables_))
            for (const QString& h : t->unboundHandlers())
                unbound.append(t->formName() + ": " + h);
        QVERIFY2(noneOf(unbound), "handlers that nothing bound, listed above");
    }

    // "TBXItem5Click", "PopupMenu3Popup", "MFLAction8Execute": a bind call whose name no row carries
    // binds nothing.
    void everyHandlerNameInCode_isARowsHandler()
    {
        const QList<Literal> used =
            literalsIn(QRegularExpression(QStringLiteral("\"([A-Za-z_]+[0-9]+(?:Click|Popup|Execute))\"")));
        QVERIFY(!used.isEmpty());
        QStringList unknown;
        for (const Literal& l : used)
            if (!handlerNames_.contains(l.text))
                unknown.append(l.where + " " + l.text);
        QVERIFY2(noneOf(unknown), "handler names that no row carries, listed above");
    }

    void everyItemNameInCode_isHeldByATableOrForm()
    {
        const QList<Literal> used = literalsIn(
            QRegularExpression(QStringLiteral("\"([A-Za-z][A-Za-z_]*[0-9]+(?:_[A-Za-z0-9]+)?)\"")));
        QVERIFY(!used.isEmpty());
        QStringList unknown;
        for (const Literal& l : used)
            if (!itemNames_.contains(l.text) && !objectNames_.contains(l.text) && !NotNames.contains(l.text))
                unknown.append(l.where + " " + l.text);
        QVERIFY2(noneOf(unknown), "names that nothing holds, listed above");
    }

    // The named constants the logic uses stand for items of their own window (the same name can mean
    // another item in another window: TBXItem34 is Interactive I/O in a script window).
    void namedConstants_nameItemsOfTheirWindow()
    {
        QStringList missing;
        for (const char* name : nv::mainitem::All)
            if (!MF_Start->Menus->command(QLatin1String(name)))
                missing.append(QStringLiteral("main window: ") + name);
        auto* w = qobject_cast<TMF_Cod*>(nv::slotwin::window(0));
        QVERIFY(w);
        for (const char* name : nv::scriptitem::All)
            if (!w->item(QLatin1String(name)))
                missing.append(QStringLiteral("script window: ") + name);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }
    // Each constant stands for the item the user knows by that tip or caption.
    void namedConstants_standForTheirItems_data()
    {
        QTest::addColumn<bool>("main");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        namespace s = nv::scriptitem;
        namespace m = nv::mainitem;
        QTest::newRow("OutputAsText") << false << QString(s::OutputAsText) << "As Text";
        QTest::newRow("OutputInBrowser") << false << QString(s::OutputInBrowser) << "In Browser";
        QTest::newRow("OutputSave") << false << QString(s::OutputSave) << "Save";
        QTest::newRow("OutputSaveAs") << false << QString(s::OutputSaveAs) << "Save As";
        QTest::newRow("OutputHighlightOff") << false << QString(s::OutputHighlightOff) << "Syntax Highlight Disable";
        QTest::newRow("OutputExternalBrowser") << false << QString(s::OutputExternalBrowser)
                                               << "View in External Browser";
        QTest::newRow("QueryFromBrowser") << false << QString(s::QueryFromBrowser) << "Query from Browser";
        QTest::newRow("QueryEditor") << false << QString(s::QueryEditor) << "Query Editor";
        QTest::newRow("InteractiveIO") << false << QString(s::InteractiveIO) << "Interactive I/O";
        QTest::newRow("InputFiles") << false << QString(s::InputFiles) << "Input Files";
        QTest::newRow("RequestMethodToggle") << false << QString(s::RequestMethodToggle)
                                             << "Toggle Request Method (GET/POST)";
        QTest::newRow("EditForm") << false << QString(s::EditForm) << "Edit";
        QTest::newRow("MultipleSteps") << false << QString(s::MultipleSteps) << "Multiple Steps";
        QTest::newRow("Autorun") << false << QString(s::Autorun) << "Autorun";
        QTest::newRow("InputFileAdd") << false << QString(s::InputFileAdd) << "Add Input File";
        QTest::newRow("InputFileRemove") << false << QString(s::InputFileRemove) << "Remove Input File";
        QTest::newRow("InputFileEdit") << false << QString(s::InputFileEdit) << "Edit Input File";
        QTest::newRow("InputFileSave") << false << QString(s::InputFileSave) << "Save";
        QTest::newRow("RunContinue") << true << QString(m::RunContinue) << "Run/Continue";
        QTest::newRow("Warnings") << true << QString(m::Warnings) << "-w [Warnings]";
        QTest::newRow("ExecutionDirectoryByActiveScript") << true << QString(m::ExecutionDirectoryByActiveScript)
                                                          << "Set Execution Directory by Active Script";
        QTest::newRow("ToggleBreakpointButton") << true << QString(m::ToggleBreakpointButton) << "Toggle Breakpoint";
        QTest::newRow("ToggleBreakpoint") << true << QString(m::ToggleBreakpoint) << "Toggle Breakpoint at Cursor";
        QTest::newRow("ClearAllBreakpoints") << true << QString(m::ClearAllBreakpoints) << "Clear all Breakpoints";
        QTest::newRow("FullScreen") << true << QString(m::FullScreen) << "Full Screen";
        QTest::newRow("ThemeOffice2000") << true << QString(m::ThemeOffice2000) << "Office 2000";
    }
    void namedConstants_standForTheirItems()
    {
        QFETCH(bool, main);
        QFETCH(QString, name);
        QFETCH(QString, text);
        auto* w = qobject_cast<TMF_Cod*>(nv::slotwin::window(0));
        QVERIFY(w);
        const nv::Command* c = main ? MF_Start->Menus->command(name) : w->item(name);
        QVERIFY(c);
        QVERIFY2(c->hint() == text || nv::stripAccessKeys(c->caption()) == text,
                 qPrintable(c->hint() + " / " + c->caption()));
    }

    // The walk itself: a name that nothing holds is reported, a held one is not.
    void walk_tellsHeldFromUnheld_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("held");
        QTest::newRow("main item") << "TBXItem15" << true;
        QTest::newRow("script toolbar item") << "TBXItem34" << true;
        QTest::newRow("script pane") << "SynEdit4" << true;
        QTest::newRow("options control") << "CheckBox24" << true;
        QTest::newRow("misspelt") << "TBXItme15" << false;
    }
    void walk_tellsHeldFromUnheld()
    {
        QFETCH(QString, name);
        QFETCH(bool, held);
        QCOMPARE(itemNames_.contains(name) || objectNames_.contains(name), held);
    }
};

QTEST_MAIN(CommandNamesTest)
#include "tst_commandnames.moc"
