// Names that bind by text: a command table row names its handler, and the logic finds items, panes and
// controls by their object names. A misspelled name binds nothing and finds nothing, silently. This
// test builds the real windows (the main window, a script window, the side panel, the Options dialog),
// then fails on any table row whose handler nothing bound, and on any item or handler name written as
// a string literal in the program's sources that no table, window or form holds.
#include <QtTest>

#include "app/ProgramSubsystems.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include "forms/MainItems.h"
#include "forms/ScriptItems.h"
#include "settings/OptionsForm.h"
#include "forms/SidePanelItems.h"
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
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",   // letters of temporary names
};

// The window whose table holds a named constant's item.
constexpr int Main = 0, Script = 1, Panel = 2;

// One string found by a source scan: the text of capture group 1 and the file and line it came
// from, so a failing check can point at the spot where the literal was written.
struct Literal {
    QString text;
    QString where;   // "run/RunStart.cpp:192"
};

// Scans every .cpp and .h file under each SourceFolders folder, subfolders included, and returns
// capture group 1 of each match of shape, in folder order. The shape must have a capture group 1.
// Matching runs one line at a time, so a literal that spans lines is not seen. The caller decides
// what counts as a fault; this only collects.
QList<Literal> literalsIn(const QRegularExpression& shape)
{
    // Every match, with its place; a literal written twice gives two entries.
    QList<Literal> out;
    // Folders outside SourceFolders, such as tests and data, are never scanned, so their literals
    // can neither fail nor pass a check.
    for (const QString& folder : SourceFolders) {
        // NORVANE_SOURCE_DIR is pasted to "/" by adjacent literal concatenation, so it must expand
        // to a string literal; the Subdirectories flag takes in nested folders.
        QDirIterator it(QStringLiteral(NORVANE_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        // Files come in the order the iterator gives them; the checks only test membership, so the
        // order changes nothing but the order of reported faults.
        while (it.hasNext()) {
            const QString path = it.next();
            // A file that cannot be opened is skipped without a warning, so its literals are
            // neither checked nor reported.
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Strips the source-folder prefix by its length, e.g. "<source dir>/run/RunStart.cpp"
            // becomes "run/RunStart.cpp"; this holds because every path the iterator yields starts
            // with exactly that prefix.
            const QString relative = path.mid(QStringLiteral(NORVANE_SOURCE_DIR "/").size());
            int lineNo = 0;
            // The whole file is read at once and cut at each newline; each piece is decoded as
            // UTF-8 on its own.
            for (const QByteArray& line : file.readAll().split('\n')) {
                ++lineNo;
                // globalMatch finds every non-overlapping match on the line, so a line holding two
                // quoted names yields two entries.
                for (auto m = shape.globalMatch(QString::fromUtf8(line)); m.hasNext();)
                    out.append({m.next().captured(1), QStringLiteral("%1:%2").arg(relative).arg(lineNo)});
            }
        }
    }
    // Empty when no folder exists or no file matches; the callers check for that, so a wrong
    // source path fails instead of passing with nothing checked.
    return out;
}

// Every object name written in the forms' .ui files.
QSet<QString> uiNames()
{
    // Collects the names from the XML text itself, so forms count even when no window built from
    // them was alive during the walk.
    QSet<QString> out;
    // Matches the name attribute inside the opening tag of a widget, action or layout element;
    // [^>]* keeps the match inside that one tag. For <widget class="QCheckBox" name="CheckBox24">
    // it captures CheckBox24. Attributes of other elements, such as property names, are not taken.
    const QRegularExpression name(QStringLiteral("<(?:widget|action|layout)\\b[^>]*\\bname=\"([^\"]+)\""));
    // Without the Subdirectories flag, only .ui files directly in the forms folder are read.
    QDirIterator it(QStringLiteral(NORVANE_SOURCE_DIR "/forms"), {"*.ui"}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The whole text is matched at once rather than line by line, so a tag whose name
        // attribute sits on a later line than the tag name still matches, since [^>] also matches
        // newlines.
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = name.globalMatch(text); m.hasNext();)
            out.insert(m.next().captured(1));
    }
    return out;
}

// Lists every fault on its own line (a long list does not fit one failure message).
bool noneOf(const QStringList& faults)
{
    // Each fault goes to its own warning line before the result is returned, so a failure message
    // that only says "listed above" has the full list just before it in the log.
    for (const QString& f : faults)
        qWarning("%s", qPrintable(f));
    // True only when there is nothing to report; callers pass this straight to QVERIFY2.
    return faults.isEmpty();
}

} // namespace

class CommandNamesTest : public QObject {
    Q_OBJECT
    std::optional<nv::test::ProgramFixture> program_;
    // Kept alive so the dialog's controls are among the top-level widgets the walk goes through.
    std::unique_ptr<TMF_Options> options_;
    // Not owned: the tables belong to the windows the fixture built and stay valid only while
    // program_ holds them.
    QList<nv::CommandTable*> tables_;
    // itemNames_ holds every command name of every table, handlerNames_ every non-empty handler
    // name, and objectNames_ every object name found by the walk, in the forms or in setObjectName
    // calls.
    QSet<QString> itemNames_, handlerNames_, objectNames_;

private slots:
    // The order matters: the fixture first, then a script window and its pages, then the Options
    // dialog, and only then the walk and the scans.
    void initTestCase()
    {
        // A bare program folder with the side panel turned on, so the side panel and its command
        // table exist to be walked.
        program_.emplace(nv::test::ProgramFixture::Options{.folder = nv::test::ProgramFixture::Folder::Bare, .sidePanel = true});
        QVERIFY(nv::test::mainWindow());
        QVERIFY(nv::test::sidePanel());
        // Opens a script window through the script-window subsystem so that a script window's
        // table and controls exist during the walk.
        nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->newScript(QStringLiteral("Untitled1"), QStringLiteral("print 1;\n"));
        // Slot 0 is the window the later checks cast to TMF_Cod and look items up in.
        QVERIFY(nv::test::mainWindow()->slotWindows().window(0));
        // The pages a script window makes when first shown are made here, so their controls are walked.
        for (int part = 0; part < nv::ScriptPartCount; ++part)
            nv::test::scriptWindow(0)->buildPart(nv::ScriptPart(part));
        // Made with the main window's settings by address and its OS code; it only has to exist so
        // its controls join the walk.
        options_ = std::make_unique<TMF_Options>(&nv::test::mainWindow()->settings(), nv::test::mainWindow()->osCode());

        // findChildren searches recursively by default, so each table and object anywhere under a
        // top-level widget is found; the top widget's own name is added separately because
        // findChildren skips it.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            tables_ += top->findChildren<nv::CommandTable*>();
            objectNames_.insert(top->objectName());
            for (QObject* o : top->findChildren<QObject*>())
                objectNames_.insert(o->objectName());
        }
        // Tables are read only after all of them have been found, so items and handlers come from
        // every window built above.
        for (nv::CommandTable* t : std::as_const(tables_)) {
            for (nv::Command* c : t->commands()) {
                itemNames_.insert(c->name());
                // Rows that name no handler are skipped, so an empty string never joins the
                // handler set.
                if (!c->handlerName().isEmpty())
                    handlerNames_.insert(c->handlerName());
            }
        }
        // Adds names from the forms on disk, such as controls of forms that were not open when the
        // walk ran.
        objectNames_ += uiNames();
        // Objects made on first use (a timer, a browser, a lexer) carry the name the code gives them.
        for (const Literal& l : literalsIn(QRegularExpression(
                 QStringLiteral("setObjectName\\((?:QStringLiteral\\()?\"([^\"]+)\""))))
            objectNames_.insert(l.text);
    }
    // The dialog goes first because it was given the main window's settings by address; the
    // program, which owns them, is torn down after it.
    void cleanupTestCase()
    {
        options_.reset();
        program_.reset();
    }

    // Each row is a form name that a walked table must report; if a window failed to build its
    // table, the checks over tables_ would pass with that window missing, and this one fails
    // instead.
    void everyFormWithItems_isWalked_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("main window") << "MF_Start";
        QTest::newRow("side panel") << "MF_Sub";
        QTest::newRow("script window toolbars") << "TMF_Cod";
        QTest::newRow("script editor popup") << "TBXPopupMenu1";
        QTest::newRow("script pane popup") << "TBXPopupMenu7";
    }
    // The table column holds a form name, compared exactly with each walked table's formName().
    void everyFormWithItems_isWalked()
    {
        QFETCH(QString, table);
        bool found = false;
        // True once any walked table carries the form name; the failure message is the missing
        // form name.
        for (nv::CommandTable* t : std::as_const(tables_))
            found = found || t->formName() == table;
        QVERIFY2(found, qPrintable(table));
    }

    // Gathers every table's unbound handlers as "form: handler", so a fault names the window it
    // belongs to.
    void everyHandlerNamed_isBound()
    {
        QStringList unbound;
        for (nv::CommandTable* t : std::as_const(tables_))
            for (const QString& h : t->unboundHandlers())
                unbound.append(t->formName() + ": " + h);
        // Fails on any unbound handler; the list itself goes to the log through noneOf.
        QVERIFY2(noneOf(unbound), "handlers that nothing bound, listed above");
    }

    // "TBXItem5Click", "PopupMenu3Popup", "MFLAction8Execute": a bind call whose name no row carries
    // binds nothing.
    void everyHandlerNameInCode_isARowsHandler()
    {
        // A quoted identifier of letters or underscores, then digits, then Click, Popup or
        // Execute: "TBXItem5Click" matches whole, but "TBXItem5" and "TBXItem5_Click" do not.
        const QList<Literal> used =
            literalsIn(QRegularExpression(QStringLiteral("\"([A-Za-z_]+[0-9]+(?:Click|Popup|Execute))\"")));
        // A scan that finds nothing means the sources were not found, not that all names are
        // right.
        QVERIFY(!used.isEmpty());
        QStringList unknown;
        // Each occurrence is checked on its own, so one wrong name written in two places is
        // reported twice, each with its own place.
        for (const Literal& l : used)
            if (!handlerNames_.contains(l.text))
                unknown.append(l.where + " " + l.text);
        QVERIFY2(noneOf(unknown), "handler names that no row carries, listed above");
    }

    void everyItemNameInCode_isHeldByATableOrForm()
    {
        // A letter, then letters or underscores, digits, and at most one _suffix, closed by the
        // quote: "TBXItem34_W" and "SynEdit4" match, while "TBXItem5Click" does not, since letters
        // after the digits need an underscore.
        const QList<Literal> used = literalsIn(
            QRegularExpression(QStringLiteral("\"([A-Za-z][A-Za-z_]*[0-9]+(?:_[A-Za-z0-9]+)?)\"")));
        // Same guard as for handler names: an empty scan means the source folders were not read.
        QVERIFY(!used.isEmpty());
        QStringList unknown;
        // A literal passes if any table holds it as an item, any object or form carries it as a
        // name, or NotNames lists it; anything else is reported with its place.
        for (const Literal& l : used)
            if (!itemNames_.contains(l.text) && !objectNames_.contains(l.text) && !NotNames.contains(l.text))
                unknown.append(l.where + " " + l.text);
        QVERIFY2(noneOf(unknown), "names that nothing holds, listed above");
    }

    // The named constants the logic uses stand for items of their own window (the same name can mean
    // another item in another window: TBXItem34 is Interactive I/O in a script window).
    void namedConstants_nameItemsOfTheirWindow()
    {
        // Missing names from all three windows are gathered first, so one failure names every one
        // of them.
        QStringList missing;
        // Each main-window constant is looked up in the main window's own table, not in the union
        // of names, so a name that exists only in another window still fails here.
        for (const char* name : nv::mainitem::All)
            if (!nv::test::mainWindow()->commands()->command(QLatin1String(name)))
                missing.append(QStringLiteral("main window: ") + name);
        // qobject_cast gives null unless slot 0 holds a TMF_Cod, and the QVERIFY then stops the
        // check before w is used.
        auto* w = qobject_cast<TMF_Cod*>(nv::test::mainWindow()->slotWindows().window(0));
        QVERIFY(w);
        for (const char* name : nv::scriptitem::All)
            if (!w->item(QLatin1String(name)))
                missing.append(QStringLiteral("script window: ") + name);
        // The side panel and its command table must both exist before any side-panel name is
        // looked up.
        QVERIFY(nv::test::sidePanel() && nv::test::sidePanel()->Commands);
        for (const char* name : nv::panelitem::All)
            if (!nv::test::sidePanel()->Commands->command(QLatin1String(name)))
                missing.append(QStringLiteral("side panel: ") + name);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // The numbered items: every number of a list names a distinct item of its window, and the Run/Continue
    // list's position 1 is the named first item.
    void numberedItems_nameItemsOfTheirWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QStringList>("names");
        // A generic lambda that calls item for every number from first to last inclusive;
        // names(m::runListItem, 1, 10) gives runListItem(1) through runListItem(10), ten names.
        const auto names = [](auto item, int first, int last) {
            QStringList out;
            for (int k = first; k <= last; ++k)
                out.append(item(k));
            return out;
        };
        namespace m = nv::mainitem;
        // The ranges differ by list: some are numbered from 1 and some from 0, and the upper
        // bounds are inclusive.
        QTest::newRow("Run/Continue list") << Main << names(m::runListItem, 1, 10);
        QTest::newRow("Window menu entries") << Main << names(m::windowEntryItem, 0, 9);
        QTest::newRow("Window menu paths") << Main << names(m::windowPathItem, 0, 9);
        QTest::newRow("toggle bookmarks") << Main << names(m::toggleBookmarkItem, 1, 9);
        QTest::newRow("goto bookmarks") << Main << names(m::gotoBookmarkItem, 1, 9);
        QTest::newRow("recent directories") << Main << names(m::recentDirectoryItem, 1, 10);
        // The count minus one is the last number, since the range passed to names includes both
        // ends.
        QTest::newRow("drop-down choices")
            << Script << names(nv::scriptitem::dropDownChoiceItem, 0, nv::scriptitem::DropDownChoiceCount - 1);
        QTest::newRow("folder history") << Panel << names(nv::panelitem::folderHistoryItem, 1, 15);
    }
    void numberedItems_nameItemsOfTheirWindow()
    {
        QFETCH(int, window);
        QFETCH(QStringList, names);
        // Both the script window and the side panel are checked on every row, so the lookup below
        // never reaches through a null, whatever window the row names.
        auto* w = qobject_cast<TMF_Cod*>(nv::test::mainWindow()->slotWindows().window(0));
        QVERIFY(w);
        QVERIFY(nv::test::sidePanel() && nv::test::sidePanel()->Commands);
        QStringList missing;
        for (const QString& name : std::as_const(names)) {
            // The window column picks which table is asked: the main window's commands, the script
            // window's items, or the side panel's commands.
            const nv::Command* c = window == Main     ? nv::test::mainWindow()->commands()->command(name)
                                   : window == Script ? w->item(name)
                                                      : nv::test::sidePanel()->Commands->command(name);
            if (!c)
                missing.append(name);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        // The set drops repeats, so if two numbers of a list gave the same name (say
        // runListItem(2) equal to runListItem(3)), the set would have 9 entries against 10 and the
        // compare would fail.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        // This holds whatever the row is, so it is checked on every row.
        QCOMPARE(nv::mainitem::runListItem(1), QLatin1String(nv::mainitem::RunListFirst));
    }

    // Every constant of a names header is in its All (the list the check above walks), and no two
    // constants of a header name the same item.
    void namedConstants_areAllListed_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("listed");
        // Turns a header's All array of C strings into a QStringList, so it can be compared with
        // the values read from the header text.
        const auto list = [](const auto& all) {
            QStringList out;
            for (const char* name : all)
                out.append(QLatin1String(name));
            return out;
        };
        QTest::newRow("main window") << "forms/MainItems.h" << list(nv::mainitem::All);
        QTest::newRow("script window") << "forms/ScriptItems.h" << list(nv::scriptitem::All);
        QTest::newRow("side panel") << "forms/SidePanelItems.h" << list(nv::panelitem::All);
    }
    void namedConstants_areAllListed()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, listed);
        // The header is read from the source folder, not from the built program, so the check
        // follows the text as written.
        QFile file(QStringLiteral(NORVANE_SOURCE_DIR "/") + header);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(header));
        const QString text = QString::fromUtf8(file.readAll());
        // Only constants written exactly as inline constexpr auto Name = "value"; are seen; one
        // declared any other way is skipped, and the check on the set of values below fails if
        // none at all matched.
        const QRegularExpression constant(QStringLiteral("inline constexpr auto (\\w+) = \"([^\"]+)\";"));
        QStringList unlisted, repeated;
        QSet<QString> values;
        for (auto m = constant.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            // A constant whose value is missing from All would escape the check that each named
            // item exists, so it is reported by its constant name.
            if (!listed.contains(match.captured(2)))
                unlisted.append(match.captured(1));
            // Tested before the insert, so the first constant with a value passes and each later
            // one with that value is reported; if A and B hold the same string, B is reported.
            if (values.contains(match.captured(2)))
                repeated.append(match.captured(1));
            values.insert(match.captured(2));
        }
        // An empty set means the pattern matched nothing, which would let every check below pass
        // unseen.
        QVERIFY(!values.isEmpty());
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("not in All: ") + unlisted.join(QStringLiteral(", "))));
        QVERIFY2(repeated.isEmpty(), qPrintable(QStringLiteral("same item twice: ") + repeated.join(QStringLiteral(", "))));
        // Equal sets also catch the reverse case: an All entry that no constant in the header
        // holds.
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()), values);
    }
    // Each constant stands for the item the user knows by that tip or caption (separators, the tool bar
    // and the items whose caption is set at run time have neither; the walk above holds them).
    void namedConstants_standForTheirItems_data()
    {
        // Each row names the window whose table is asked, the constant, and the tip or caption the
        // user sees.
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        namespace s = nv::scriptitem;
        namespace m = nv::mainitem;
        namespace p = nv::panelitem;
        // The same text, such as "Save", appears for several constants; each is checked in its own
        // window's table, so the rows do not clash.
        QTest::newRow("OutputAsText") << Script << QString(s::OutputAsText) << "As Text";
        QTest::newRow("OutputInBrowser") << Script << QString(s::OutputInBrowser) << "In Browser";
        QTest::newRow("OutputSave") << Script << QString(s::OutputSave) << "Save";
        QTest::newRow("OutputSaveAs") << Script << QString(s::OutputSaveAs) << "Save As";
        QTest::newRow("OutputHighlightOff") << Script << QString(s::OutputHighlightOff) << "Syntax Highlight Disable";
        QTest::newRow("OutputExternalBrowser") << Script << QString(s::OutputExternalBrowser)
                                               << "View in External Browser";
        QTest::newRow("QueryFromBrowser") << Script << QString(s::QueryFromBrowser) << "Query from Browser";
        QTest::newRow("QueryEditor") << Script << QString(s::QueryEditor) << "Query Editor";
        QTest::newRow("InteractiveIO") << Script << QString(s::InteractiveIO) << "Interactive I/O";
        QTest::newRow("InputFiles") << Script << QString(s::InputFiles) << "Input Files";
        QTest::newRow("QueryNew") << Script << QString(s::QueryNew) << "New";
        QTest::newRow("QueryOpen") << Script << QString(s::QueryOpen) << "Open";
        QTest::newRow("QuerySave") << Script << QString(s::QuerySave) << "Save";
        QTest::newRow("QuerySaveAs") << Script << QString(s::QuerySaveAs) << "Save As";
        QTest::newRow("QueryComponent") << Script << QString(s::QueryComponent) << "Component";
        QTest::newRow("ComponentTextBox") << Script << QString(s::ComponentTextBox) << "One-Line Text Box";
        QTest::newRow("ComponentScrollingTextBox") << Script << QString(s::ComponentScrollingTextBox)
                                                   << "Scrolling Text Box";
        QTest::newRow("ComponentCheckBox") << Script << QString(s::ComponentCheckBox) << "Check Box";
        QTest::newRow("ComponentRadioButton") << Script << QString(s::ComponentRadioButton) << "Radio Button";
        QTest::newRow("ComponentDropDownMenu") << Script << QString(s::ComponentDropDownMenu) << "Drop-Down Menu";
        QTest::newRow("ComponentHiddenField") << Script << QString(s::ComponentHiddenField) << "Hidden Field";
        QTest::newRow("QueryDropDownMenu") << Script << QString(s::QueryDropDownMenu) << "Edit Drop-Down Menu";
        QTest::newRow("DropDownMenuEmpty") << Script << QString(s::DropDownMenuEmpty) << "Empty List";
        QTest::newRow("QuerySelectCheckBox") << Script << QString(s::QuerySelectCheckBox)
                                             << "Select/Deselect the Check Box";
        QTest::newRow("QuerySelectRadioButton") << Script << QString(s::QuerySelectRadioButton)
                                                << "Select the Radio Button";
        QTest::newRow("QueryDeleteLine") << Script << QString(s::QueryDeleteLine) << "Delete Line";
        QTest::newRow("QueryWordWrap") << Script << QString(s::QueryWordWrap) << "Word Wrap";
        QTest::newRow("QueryEditString") << Script << QString(s::QueryEditString) << "Edit Query String";
        QTest::newRow("RequestMethodToggle") << Script << QString(s::RequestMethodToggle)
                                             << "Toggle Request Method (GET/POST)";
        QTest::newRow("QueryStringOpen") << Script << QString(s::QueryStringOpen) << "Open Query String";
        QTest::newRow("FormOpen") << Script << QString(s::FormOpen) << "Open";
        QTest::newRow("EditForm") << Script << QString(s::EditForm) << "Edit";
        QTest::newRow("FormSave") << Script << QString(s::FormSave) << "Save";
        QTest::newRow("FormSaveAs") << Script << QString(s::FormSaveAs) << "Save As";
        QTest::newRow("FormHighlightOff") << Script << QString(s::FormHighlightOff) << "Syntax Highlight Disable";
        QTest::newRow("FormGoBack") << Script << QString(s::FormGoBack) << "Go Back";
        QTest::newRow("FormGoForward") << Script << QString(s::FormGoForward) << "Go Forward";
        QTest::newRow("MultipleSteps") << Script << QString(s::MultipleSteps) << "Multiple Steps";
        QTest::newRow("Autorun") << Script << QString(s::Autorun) << "Autorun";
        QTest::newRow("FormRequestMethod") << Script << QString(s::FormRequestMethod) << "Request Method";
        QTest::newRow("FormMethodDefault") << Script << QString(s::FormMethodDefault) << "Default";
        QTest::newRow("FormMethodGet") << Script << QString(s::FormMethodGet) << "GET";
        QTest::newRow("FormMethodPost") << Script << QString(s::FormMethodPost) << "POST";
        QTest::newRow("InputFileAdd") << Script << QString(s::InputFileAdd) << "Add Input File";
        QTest::newRow("InputFileRemove") << Script << QString(s::InputFileRemove) << "Remove Input File";
        QTest::newRow("InputFileEdit") << Script << QString(s::InputFileEdit) << "Edit Input File";
        QTest::newRow("InputFileSave") << Script << QString(s::InputFileSave) << "Save";
        QTest::newRow("EditorCut") << Script << QString(s::EditorCut) << "Cut";
        QTest::newRow("EditorCopy") << Script << QString(s::EditorCopy) << "Copy";
        QTest::newRow("EditorPaste") << Script << QString(s::EditorPaste) << "Paste";
        QTest::newRow("EditorDelete") << Script << QString(s::EditorDelete) << "Delete";
        QTest::newRow("EditorColumnSelect") << Script << QString(s::EditorColumnSelect) << "Column Select";
        QTest::newRow("EditorSelectAll") << Script << QString(s::EditorSelectAll) << "Select All";
        QTest::newRow("EditorToggleComment") << Script << QString(s::EditorToggleComment) << "Toggle Comment";
        QTest::newRow("EditorNextBracket") << Script << QString(s::EditorNextBracket) << "Next Bracket";
        QTest::newRow("EditorPreviousBracket") << Script << QString(s::EditorPreviousBracket) << "Previous Bracket";
        QTest::newRow("EditorOptions") << Script << QString(s::EditorOptions) << "Options...";
        QTest::newRow("FormSourceUndo") << Script << QString(s::FormSourceUndo) << "Undo";
        QTest::newRow("FormSourceCut") << Script << QString(s::FormSourceCut) << "Cut";
        QTest::newRow("FormSourceCopy") << Script << QString(s::FormSourceCopy) << "Copy";
        QTest::newRow("FormSourcePaste") << Script << QString(s::FormSourcePaste) << "Paste";
        QTest::newRow("FormSourceDelete") << Script << QString(s::FormSourceDelete) << "Delete";
        QTest::newRow("FormSourceSelectAll") << Script << QString(s::FormSourceSelectAll) << "Select All";
        QTest::newRow("OutputUndo") << Script << QString(s::OutputUndo) << "Undo";
        QTest::newRow("OutputCut") << Script << QString(s::OutputCut) << "Cut";
        QTest::newRow("OutputCopy") << Script << QString(s::OutputCopy) << "Copy";
        QTest::newRow("OutputPaste") << Script << QString(s::OutputPaste) << "Paste";
        QTest::newRow("OutputDelete") << Script << QString(s::OutputDelete) << "Delete";
        QTest::newRow("OutputSelectAll") << Script << QString(s::OutputSelectAll) << "Select All";
        QTest::newRow("InputFileUndo") << Script << QString(s::InputFileUndo) << "Undo";
        QTest::newRow("InputFileCut") << Script << QString(s::InputFileCut) << "Cut";
        QTest::newRow("InputFileCopy") << Script << QString(s::InputFileCopy) << "Copy";
        QTest::newRow("InputFilePaste") << Script << QString(s::InputFilePaste) << "Paste";
        QTest::newRow("InputFileDelete") << Script << QString(s::InputFileDelete) << "Delete";
        QTest::newRow("InputFileSelectAll") << Script << QString(s::InputFileSelectAll) << "Select All";
        QTest::newRow("QueryUndo") << Script << QString(s::QueryUndo) << "Undo";
        QTest::newRow("QueryCut") << Script << QString(s::QueryCut) << "Cut";
        QTest::newRow("QueryCopy") << Script << QString(s::QueryCopy) << "Copy";
        QTest::newRow("QueryPaste") << Script << QString(s::QueryPaste) << "Paste";
        QTest::newRow("QueryDelete") << Script << QString(s::QueryDelete) << "Delete";
        QTest::newRow("QuerySelectAll") << Script << QString(s::QuerySelectAll) << "Select All";
        QTest::newRow("GridCheckedUnchecked") << Script << QString(s::GridCheckedUnchecked) << "Checked/Unchecked";
        QTest::newRow("PagerCopy") << Script << QString(s::PagerCopy) << "Copy";
        QTest::newRow("PagerSelectAll") << Script << QString(s::PagerSelectAll) << "Select All";
        QTest::newRow("PagerClear") << Script << QString(s::PagerClear) << "Clear";
        QTest::newRow("NewButton") << Main << QString(m::NewButton) << "New";
        QTest::newRow("SaveButton") << Main << QString(m::SaveButton) << "Save";
        QTest::newRow("SaveAllButton") << Main << QString(m::SaveAllButton) << "Save All";
        QTest::newRow("UndoButton") << Main << QString(m::UndoButton) << "Undo";
        QTest::newRow("RedoButton") << Main << QString(m::RedoButton) << "Redo";
        QTest::newRow("CutButton") << Main << QString(m::CutButton) << "Cut";
        QTest::newRow("CopyButton") << Main << QString(m::CopyButton) << "Copy";
        QTest::newRow("PasteButton") << Main << QString(m::PasteButton) << "Paste";
        QTest::newRow("BlockOutdentButton") << Main << QString(m::BlockOutdentButton) << "Block Outdent";
        QTest::newRow("BlockIndentButton") << Main << QString(m::BlockIndentButton) << "Block Indent";
        QTest::newRow("ToggleCommentButton") << Main << QString(m::ToggleCommentButton) << "Toggle Comment";
        QTest::newRow("DebugButton") << Main << QString(m::DebugButton) << "Debug";
        QTest::newRow("StepIntoButton") << Main << QString(m::StepIntoButton) << "Step Into";
        QTest::newRow("StepOverButton") << Main << QString(m::StepOverButton) << "Step Over";
        QTest::newRow("StopButton") << Main << QString(m::StopButton) << "Stop";
        QTest::newRow("RunContinue") << Main << QString(m::RunContinue) << "Run/Continue";
        QTest::newRow("ReopenMenu") << Main << QString(m::ReopenMenu) << "Reopen";
        QTest::newRow("Save") << Main << QString(m::Save) << "Save";
        QTest::newRow("SaveAs") << Main << QString(m::SaveAs) << "Save As...";
        QTest::newRow("SaveAll") << Main << QString(m::SaveAll) << "Save All";
        QTest::newRow("SavingFormatWindows") << Main << QString(m::SavingFormatWindows) << "Windows";
        QTest::newRow("SavingFormatUnix") << Main << QString(m::SavingFormatUnix) << "Unix";
        QTest::newRow("SavingFormatMac") << Main << QString(m::SavingFormatMac) << "Mac";
        QTest::newRow("ExportMenu") << Main << QString(m::ExportMenu) << "Export to";
        QTest::newRow("ExportHtml") << Main << QString(m::ExportHtml) << "HTML File...";
        QTest::newRow("ExportRtf") << Main << QString(m::ExportRtf) << "Rich Text Format...";
        QTest::newRow("Close") << Main << QString(m::Close) << "Close";
        QTest::newRow("CloseAll") << Main << QString(m::CloseAll) << "Close All";
        QTest::newRow("Print") << Main << QString(m::Print) << "Print...";
        QTest::newRow("EditMenu") << Main << QString(m::EditMenu) << "Edit";
        QTest::newRow("Undo") << Main << QString(m::Undo) << "Undo";
        QTest::newRow("Redo") << Main << QString(m::Redo) << "Redo";
        QTest::newRow("Cut") << Main << QString(m::Cut) << "Cut";
        QTest::newRow("Copy") << Main << QString(m::Copy) << "Copy";
        QTest::newRow("Paste") << Main << QString(m::Paste) << "Paste";
        QTest::newRow("SelectMenu") << Main << QString(m::SelectMenu) << "Select";
        QTest::newRow("SelectAll") << Main << QString(m::SelectAll) << "All";
        QTest::newRow("ColumnSelect") << Main << QString(m::ColumnSelect) << "Column Select";
        QTest::newRow("BlockOutdent") << Main << QString(m::BlockOutdent) << "Block Outdent";
        QTest::newRow("BlockIndent") << Main << QString(m::BlockIndent) << "Block Indent";
        QTest::newRow("ToggleComment") << Main << QString(m::ToggleComment) << "Toggle Comment";
        QTest::newRow("NextBracket") << Main << QString(m::NextBracket) << "Next Bracket";
        QTest::newRow("PreviousBracket") << Main << QString(m::PreviousBracket) << "Previous Bracket";
        QTest::newRow("BookmarksMenu") << Main << QString(m::BookmarksMenu) << "Bookmarks";
        QTest::newRow("ToggleBookmarksMenu") << Main << QString(m::ToggleBookmarksMenu) << "Toggle Bookmarks";
        QTest::newRow("GotoBookmarksMenu") << Main << QString(m::GotoBookmarksMenu) << "Goto Bookmarks";
        QTest::newRow("ClearAllBookmarks") << Main << QString(m::ClearAllBookmarks) << "Clear all Bookmarks";
        QTest::newRow("ChangeCaseMenu") << Main << QString(m::ChangeCaseMenu) << "Change Case";
        QTest::newRow("UpperCase") << Main << QString(m::UpperCase) << "Upper Case";
        QTest::newRow("LowerCase") << Main << QString(m::LowerCase) << "Lower Case";
        QTest::newRow("InvertCase") << Main << QString(m::InvertCase) << "Invert Case";
        QTest::newRow("UrlMenu") << Main << QString(m::UrlMenu) << "URL";
        QTest::newRow("UrlEncode") << Main << QString(m::UrlEncode) << "Encode";
        QTest::newRow("UrlDecode") << Main << QString(m::UrlDecode) << "Decode";
        QTest::newRow("AddToCodeLibrary") << Main << QString(m::AddToCodeLibrary) << "Add to Code Library...";
        QTest::newRow("SearchMenu") << Main << QString(m::SearchMenu) << "Search";
        QTest::newRow("Find") << Main << QString(m::Find) << "Find...";
        QTest::newRow("FindNext") << Main << QString(m::FindNext) << "Find Next";
        QTest::newRow("Replace") << Main << QString(m::Replace) << "Replace...";
        QTest::newRow("GoToLine") << Main << QString(m::GoToLine) << "Go to Line Number...";
        QTest::newRow("ShowDirectoryWindow") << Main << QString(m::ShowDirectoryWindow) << "Directory Window";
        QTest::newRow("ShowCodeLibrary") << Main << QString(m::ShowCodeLibrary) << "Code Library";
        QTest::newRow("ShowProjects") << Main << QString(m::ShowProjects) << "Projects";
        QTest::newRow("ShowPerlFunctions") << Main << QString(m::ShowPerlFunctions) << "Perl Functions";
        QTest::newRow("ShowCharacterTable") << Main << QString(m::ShowCharacterTable) << "Table of Characters";
        QTest::newRow("SyntaxHighlighting") << Main << QString(m::SyntaxHighlighting) << "Syntax Highlighting";
        QTest::newRow("LineNumbers") << Main << QString(m::LineNumbers) << "Line Numbers";
        QTest::newRow("WordWrap") << Main << QString(m::WordWrap) << "Word Wrap";
        QTest::newRow("AutoIndent") << Main << QString(m::AutoIndent) << "Auto Indent";
        QTest::newRow("ThemeOffice2000") << Main << QString(m::ThemeOffice2000) << "Office 2000";
        QTest::newRow("ThemeOfficeXP") << Main << QString(m::ThemeOfficeXP) << "OfficeXP";
        QTest::newRow("ThemeStripes") << Main << QString(m::ThemeStripes) << "Stripes";
        QTest::newRow("FullScreen") << Main << QString(m::FullScreen) << "Full Screen";
        QTest::newRow("Options") << Main << QString(m::Options) << "Options...";
        QTest::newRow("RunContinueMenuItem") << Main << QString(m::RunContinueMenuItem) << "Run/Continue";
        QTest::newRow("Debug") << Main << QString(m::Debug) << "Debug...";
        QTest::newRow("StepInto") << Main << QString(m::StepInto) << "Step Into";
        QTest::newRow("StepOver") << Main << QString(m::StepOver) << "Step Over";
        QTest::newRow("Stop") << Main << QString(m::Stop) << "Stop";
        QTest::newRow("SyntaxCheck") << Main << QString(m::SyntaxCheck) << "Syntax Check";
        QTest::newRow("ToggleBreakpointButton") << Main << QString(m::ToggleBreakpointButton) << "Toggle Breakpoint";
        QTest::newRow("ToggleBreakpoint") << Main << QString(m::ToggleBreakpoint) << "Toggle Breakpoint at Cursor";
        QTest::newRow("ClearAllBreakpoints") << Main << QString(m::ClearAllBreakpoints) << "Clear all Breakpoints";
        QTest::newRow("Warnings") << Main << QString(m::Warnings) << "-w [Warnings]";
        QTest::newRow("StopMySqlServer") << Main << QString(m::StopMySqlServer) << "Stop MySQL Server";
        QTest::newRow("RequireModule") << Main << QString(m::RequireModule) << "Require Module...";
        QTest::newRow("NewProcedure") << Main << QString(m::NewProcedure) << "New Procedure...";
        QTest::newRow("PerlPrinter") << Main << QString(m::PerlPrinter) << "Perl Printer...";
        QTest::newRow("PodViewer") << Main << QString(m::PodViewer) << "Pod Viewer...";
        QTest::newRow("ExecutionDirectoryByActiveScript") << Main << QString(m::ExecutionDirectoryByActiveScript)
                                                          << "Set Execution Directory by Active Script";
        QTest::newRow("SsiMenu") << Main << QString(m::SsiMenu) << "SSI";
        QTest::newRow("SsiExec") << Main << QString(m::SsiExec) << "Exec";
        QTest::newRow("SsiCmd") << Main << QString(m::SsiCmd) << "Cmd";
        QTest::newRow("SsiDateLocal") << Main << QString(m::SsiDateLocal) << "Date Local";
        QTest::newRow("SsiDateGmt") << Main << QString(m::SsiDateGmt) << "Date GMT";
        QTest::newRow("SsiLastModified") << Main << QString(m::SsiLastModified) << "Last Modified";
        QTest::newRow("SsiFileSize") << Main << QString(m::SsiFileSize) << "File Size";
        QTest::newRow("SsiIncludeFile") << Main << QString(m::SsiIncludeFile) << "Include File";
        QTest::newRow("WindowMenu") << Main << QString(m::WindowMenu) << "Window";
        QTest::newRow("NextWindow") << Main << QString(m::NextWindow) << "Next";
        QTest::newRow("PreviousWindow") << Main << QString(m::PreviousWindow) << "Previous";
        QTest::newRow("LastVisitedWindow") << Main << QString(m::LastVisitedWindow) << "Last Visited";
        QTest::newRow("Cascade") << Main << QString(m::Cascade) << "Cascade";
        QTest::newRow("MinimizeAll") << Main << QString(m::MinimizeAll) << "Minimize All";
        QTest::newRow("RestoreAll") << Main << QString(m::RestoreAll) << "Restore All";
        QTest::newRow("DirectoryPageButton") << Panel << QString(p::DirectoryPageButton) << "Directory Window";
        QTest::newRow("CodeLibraryPageButton") << Panel << QString(p::CodeLibraryPageButton) << "Code Library";
        QTest::newRow("ProjectsPageButton") << Panel << QString(p::ProjectsPageButton) << "Projects";
        QTest::newRow("PerlFunctionsPageButton") << Panel << QString(p::PerlFunctionsPageButton) << "Perl Functions";
        QTest::newRow("CharactersPageButton") << Panel << QString(p::CharactersPageButton) << "Table of Characters";
        QTest::newRow("BrowseFolders") << Panel << QString(p::BrowseFolders) << "Browse";
        QTest::newRow("BrowseEmpty") << Panel << QString(p::BrowseEmpty) << "Empty List";
        QTest::newRow("UpOneLevel") << Panel << QString(p::UpOneLevel) << "Up One Level";
        QTest::newRow("ArrangeByName") << Panel << QString(p::ArrangeByName) << "Arrange Icons by Name";
        QTest::newRow("ArrangeByType") << Panel << QString(p::ArrangeByType) << "Arrange Icons by Type";
        QTest::newRow("ArrangeBySize") << Panel << QString(p::ArrangeBySize) << "Arrange Icons by Size";
        QTest::newRow("ArrangeByModified") << Panel << QString(p::ArrangeByModified) << "Arrange Icons by Modified";
        QTest::newRow("DirectoryOpenInCurrentWindow") << Panel << QString(p::DirectoryOpenInCurrentWindow)
                                                      << "Open in the Current Window";
        QTest::newRow("ProjectAddFile") << Panel << QString(p::ProjectAddFile) << "Add File into Project";
        QTest::newRow("ProjectRemoveFile") << Panel << QString(p::ProjectRemoveFile) << "Remove File from Project";
        QTest::newRow("ProjectOpenAs") << Panel << QString(p::ProjectOpenAs) << "Open as Script";
        QTest::newRow("ProjectOpenAsScript") << Panel << QString(p::ProjectOpenAsScript) << "Open as Script";
        QTest::newRow("ProjectOpenAsHtmlForm") << Panel << QString(p::ProjectOpenAsHtmlForm) << "Open as HTML Form";
        QTest::newRow("ProjectOpenAsQueryFile") << Panel << QString(p::ProjectOpenAsQueryFile)
                                                << "Open as Query File";
        QTest::newRow("ProjectOpenInCurrentWindow") << Panel << QString(p::ProjectOpenInCurrentWindow)
                                                    << "Open in the Current Window";
        QTest::newRow("LibraryPasteAtCursor") << Panel << QString(p::LibraryPasteAtCursor) << "Paste at Cursor";
        QTest::newRow("LibraryCopy") << Panel << QString(p::LibraryCopy) << "Copy";
        QTest::newRow("FunctionsGoBack") << Panel << QString(p::FunctionsGoBack) << "Go Back";
        QTest::newRow("FunctionsGoForward") << Panel << QString(p::FunctionsGoForward) << "Go Forward";
        QTest::newRow("CharactersPasteAtCursor") << Panel << QString(p::CharactersPasteAtCursor) << "Paste at Cursor";
        QTest::newRow("CharactersHtmlNumber") << Panel << QString(p::CharactersHtmlNumber) << "HTML Number";
    }
    void namedConstants_standForTheirItems()
    {
        QFETCH(int, window);
        QFETCH(QString, name);
        QFETCH(QString, text);
        auto* w = qobject_cast<TMF_Cod*>(nv::test::mainWindow()->slotWindows().window(0));
        QVERIFY(w);
        QVERIFY(nv::test::sidePanel() && nv::test::sidePanel()->Commands);
        // Picks the table by the window column, as in the numbered-items check.
        const nv::Command* c = window == Main     ? nv::test::mainWindow()->commands()->command(name)
                               : window == Script ? w->item(name)
                                                  : nv::test::sidePanel()->Commands->command(name);
        // The item must exist, then match either its hint exactly or its caption after access keys
        // are stripped and blanks are trimmed. For example, a caption " &Cut " becomes "Cut".
        QVERIFY(c);
        // Some menu captions are padded with blanks to widen their menu.
        QVERIFY2(c->hint() == text || nv::stripAccessKeys(c->caption()).trimmed() == text,
                 qPrintable(c->hint() + " / " + c->caption()));
    }

    // The walk itself: a name that nothing holds is reported, a held one is not.
    void walk_tellsHeldFromUnheld_data()
    {
        // A check of the sets themselves: the held rows show the walk reached main items, script
        // toolbar items, script panes and Options controls, and the misspelt row shows a wrong
        // name is not found.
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
        // The same membership test the literal scan uses, without NotNames, so a name is held if
        // any table or any object or form carries it.
        QCOMPARE(itemNames_.contains(name) || objectNames_.contains(name), held);
    }
};

// QTEST_MAIN makes the application object the widgets need and runs the private slots, with
// initTestCase first and cleanupTestCase last.
QTEST_MAIN(CommandNamesTest)
#include "tst_commandnames.moc"
