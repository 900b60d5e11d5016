// The main window's menu bar, tool bar and keyboard-only actions: every item with its name, caption,
// hint, shortcut, picture, initial state, handler and forwarding, as built into a real window.
#include <QtTest>

#include "forms/ImageIndex.h"
#include "forms/MainItems.h"
#include "forms/MainMenus.h"
#include "settings/MainMenusSettings.h"
#include "settings/IdeSettings.h"
#include "platform/CommandTable.h"
#include "platform/ShortcutDispatcher.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

using namespace nv;

namespace {

// One expected item. state: d disabled, c checked, h hidden, a auto-check, gN group N, s submenu,
// x split button, - separator, r root, p plain caption (a file name or folder: '&' shown as itself).
struct Exp {
    // The name is both the object name of the built action and the key that CommandTable::command
    // looks up; an empty parent marks a root, and the shortcut is in portable text, which
    // everyItem parses with QKeySequence::fromString.
    QString name{}, parent{}, caption{}, hint{}, shortcut{};
    // -1 means no picture: everyItem then expects imageIndex() to be -1 and the built action's
    // icon to be null, while any other value must give a non-null icon.
    int image = -1;
    // State letters combine freely, so "cag3" is checked, auto-check and group 3. An empty handler
    // means the command names no handler, and forward holds the name of the command reported by
    // forwardTarget(), or stays empty when there is none.
    QString state{}, handler{}, forward{};
};

// The order of this list is part of what is tested: noItemBeyondTheList compares it name by name
// with the table's commands(), and everyItem_data turns each position into a row index.
std::vector<Exp> expected()
{
    std::vector<Exp> e;
    // Each entry is moved in, so the vector grows in exactly the order of the add and sep calls
    // below.
    auto add = [&](Exp x) { e.push_back(std::move(x)); };
    // A separator has no caption, hint, shortcut, picture or handler. The default state "-" can be
    // widened, as with "-h" for TBXSeparatorItem6, which starts hidden.
    auto sep = [&](const QString& name, const QString& parent, const QString& st = "-") { add({name, parent, {}, {}, {}, -1, st}); };
    // The handler name is the item name plus "Click", so "Exec1" expects "Exec1Click".
    auto click = [](const QString& n) { return n + "Click"; };

    // Tool bar
    const QString tb = "TBXToolbar1";
    // Roots carry only "r"; everyItem expects them to have no views of their own and stops
    // checking after the model fields.
    add({tb, {}, {}, {}, {}, -1, "r"});
    // Tool bar items have an empty caption and put their words in the hint, which everyItem
    // compares with the tool button's tool tip.
    add({"TBXItem1", tb, {}, "New", {}, 7, "", "TBXItem1Click"});
    add({"TBXItem2", tb, {}, "Open", {}, 1, "", "TBXItem2Click"});
    add({"TBXItem3", tb, {}, "Save", {}, 2, "d", "TBXItem3Click"});
    add({"TBXItem4", tb, {}, "Save All", {}, 9, "d", "TBXItem4Click"});
    sep("TBXSeparatorItem1", tb);
    add({"TBXItem5", tb, {}, "Undo", {}, 4, "d", "TBXItem5Click"});
    add({"TBXItem6", tb, {}, "Redo", {}, 8, "d", "TBXItem6Click"});
    sep("TBXSeparatorItem2", tb);
    add({"TBXItem7", tb, {}, "Cut", {}, 6, "d", "TBXItem7Click"});
    add({"TBXItem8", tb, {}, "Copy", {}, 5, "d", "TBXItem8Click"});
    add({"TBXItem9", tb, {}, "Paste", {}, 0, "d", "TBXItem9Click"});
    sep("TBXSeparatorItem3", tb);
    add({"TBXItem10", tb, {}, "Block Outdent", {}, 11, "d", "TBXItem10Click"});
    add({"TBXItem11", tb, {}, "Block Indent", {}, 10, "d", "TBXItem11Click"});
    add({"TBXItem12", tb, {}, "Toggle Comment", {}, 16, "d", "TBXItem12Click"});
    sep("TBXSeparatorItem4", tb);
    // A disabled submenu that is also a split button; menusAndToolbar_inOrder checks that its tool
    // button uses MenuButtonPopup.
    add({"TBXSubmenuItem1", tb, {}, "Run/Continue", {}, 12, "dsx", "TBXSubmenuItem1Click"});
    // Ten hidden children, TBXItem18 to TBXItem27, each with the caption "+" shown plainly and its
    // own Click handler.
    for (int k = 18; k <= 27; ++k)
        add({QString("TBXItem%1").arg(k), "TBXSubmenuItem1", "+", {}, {}, -1, "hp", QString("TBXItem%1Click").arg(k)});
    // The numbering resumes at TBXItem13 after TBXItem27: the position in this list, not the
    // number in the name, must match the table.
    add({"TBXItem13", tb, {}, "Debug", {}, 15, "d", "TBXItem13Click"});
    add({"TBXItem14", tb, {}, "Step Into", {}, 13, "d", "TBXItem14Click"});
    add({"TBXItem15", tb, {}, "Step Over", {}, 14, "d", "TBXItem15Click"});
    add({"TBXItem16", tb, {}, "Stop", {}, 17, "d", "TBXItem16Click"});
    add({"TBXItem17", tb, {}, "Toggle Breakpoint", {}, 18, "d", "TBXItem17Click"});

    const QString bar = "TBXToolbar2";
    add({bar, {}, {}, {}, {}, -1, "r"});
    // File
    add({"File1", bar, "&File", {}, {}, -1, "s"});
    add({"New1", "File1", "&New", {}, "Ctrl+N", 7, "", "New1Click"});
    sep("N2", "File1");
    add({"Open1", "File1", "&Open...", {}, "Ctrl+O", 1, "", "Open1Click"});
    // Reopen starts disabled and holds fifteen hidden plain entries, N110 to N124 inclusive, each
    // with a handler.
    add({"ReOpen1", "File1", "&Reopen", {}, {}, -1, "ds"});
    for (int k = 110; k <= 124; ++k)
        add({QString("N%1").arg(k), "ReOpen1", {}, {}, {}, -1, "hp", QString("N%1Click").arg(k)});
    sep("N3", "File1");
    add({"Save1", "File1", "&Save", {}, "Ctrl+S", 2, "d", "Save1Click"});
    add({"SaveAs1", "File1", "S&ave As...", {}, {}, -1, "d", "SaveAs1Click"});
    add({"SaveAll1", "File1", "Sa&ve All", {}, {}, 9, "d", "SaveAll1Click"});
    add({"SavingFormat1", "File1", "Sav&ing Format", {}, {}, -1, "s"});
    // Group 3 holds the three saving formats as auto-check items, with Windows1 the only one
    // checked at creation.
    add({"Windows1", "SavingFormat1", "&Windows", {}, {}, -1, "cag3", "Windows1Click"});
    add({"Unix1", "SavingFormat1", "&Unix", {}, {}, -1, "ag3", "Unix1Click"});
    add({"Mac1", "SavingFormat1", "&Mac", {}, {}, -1, "ag3", "Mac1Click"});
    add({"Export1", "File1", "&Export to", {}, {}, -1, "ds"});
    add({"HTMLDocument1", "Export1", "&HTML File...", {}, {}, -1, "d", "HTMLDocument1Click"});
    add({"RichTextFormat1", "Export1", "&Rich Text Format...", {}, {}, -1, "d", "RichTextFormat1Click"});
    sep("N1", "File1");
    add({"TBXItem33", "File1", "C&lose", {}, "Ctrl+F4", 28, "d", "TBXItem33Click"});
    add({"CloseAll1", "File1", "&Close All", {}, {}, -1, "d", "CloseAll1Click"});
    sep("N5", "File1");
    // The trailing spaces are part of the caption, so the expected action text keeps them before
    // the tab and the shortcut.
    add({"Print1", "File1", "&Print...               ", {}, "Ctrl+P", 3, "d", "Print1Click"});
    sep("N6", "File1");
    add({"Exit1", "File1", "E&xit", {}, "Alt+F4", -1, "", "Exit1Click"});
    // Edit
    add({"Edit1", bar, "&Edit", {}, {}, -1, "ds"});
    // The Edit items name their tool bar twins as forward targets;
    // clickingEditCut_whileToolbarCutDisabled_doesNothing shows that a trigger then depends on the
    // target's enabled state.
    add({"Undo1", "Edit1", "U&ndo", {}, "Ctrl+Z", 4, "d", "Undo1Click", "TBXItem5"});
    add({"Redo1", "Edit1", "&Redo", {}, "Ctrl+Y", 8, "d", "Redo1Click", "TBXItem6"});
    sep("N7", "Edit1");
    add({"Cut1", "Edit1", "&Cut", {}, "Alt+X", 6, "d", "Cut1Click", "TBXItem7"});
    add({"Copy1", "Edit1", "C&opy", {}, "Alt+C", 5, "d", "Copy1Click", "TBXItem8"});
    add({"Paste1", "Edit1", "&Paste", {}, "Alt+V", 0, "d", "Paste1Click", "TBXItem9"});
    sep("N8", "Edit1");
    add({"Select1", "Edit1", "&Select", {}, {}, -1, "ds"});
    add({"All1", "Select1", "&All", {}, "Ctrl+A", -1, "d", "All1Click"});
    add({"ColumnSelect1", "Select1", "&Column Select", {}, "Alt+S", -1, "d", "ColumnSelect1Click"});
    sep("N9", "Edit1");
    add({"BlockOutdent1", "Edit1", "&Block Outdent", {}, "Ctrl+B", 11, "d", "BlockOutdent1Click", "TBXItem10"});
    add({"BlockIndent1", "Edit1", "B&lock Indent", {}, "Ctrl+I", 10, "d", "BlockIndent1Click", "TBXItem11"});
    add({"ToggleComment1", "Edit1", "&Toggle Comment", {}, "Ctrl+T", 16, "d", "ToggleComment1Click", "TBXItem12"});
    sep("N17", "Edit1");
    add({"NextBracket1", "Edit1", "N&ext Bracket", {}, "Ctrl+E", 26, "d", "NextBracket1Click"});
    add({"PreviousBracket1", "Edit1", "Pre&vious Bracket", {}, "Ctrl+U", 27, "d", "PreviousBracket1Click"});
    sep("N10", "Edit1");
    add({"Bookmark1", "Edit1", "Boo&kmarks", {}, {}, -1, "ds"});
    // The mnemonic moves one letter along for each caption, so every bookmark entry has its own
    // access key; entry k uses marks[k - 1].
    const QStringList marks = {"&Bookmark 1", "B&ookmark 2", "Boo&kmark 3", "Book&mark 4", "Bookm&ark 5",
                               "Bookma&rk 6", "Bookmark &7", "Bookmark &8", "Bookmark &9"};
    add({"ToggleBookmark1", "Bookmark1", "&Toggle Bookmarks", {}, {}, -1, "ds"});
    // Toggle entries are named k * 10 + 1, so k = 3 gives "Bookmark31" with Ctrl+Shift+3 and the
    // handler "Bookmark31Click".
    for (int k = 1; k <= 9; ++k)
        add({QString("Bookmark%1").arg(k * 10 + 1), "ToggleBookmark1", marks[k - 1], {}, QString("Ctrl+Shift+%1").arg(k), -1, "d",
             QString("Bookmark%1Click").arg(k * 10 + 1)});
    add({"GotoBookmark1", "Bookmark1", "&Goto Bookmarks", {}, {}, -1, "ds"});
    // Goto entries are named k * 10 + 2, so k = 3 gives "Bookmark32" with Ctrl+3, and they share
    // the captions used for toggling.
    for (int k = 1; k <= 9; ++k)
        add({QString("Bookmark%1").arg(k * 10 + 2), "GotoBookmark1", marks[k - 1], {}, QString("Ctrl+%1").arg(k), -1, "d",
             QString("Bookmark%1Click").arg(k * 10 + 2)});
    add({"ClearAllBookmark1", "Edit1", "Cle&ar all Bookmarks", {}, {}, -1, "d", "ClearAllBookmark1Click"});
    sep("N11", "Edit1");
    add({"ChanjeCase1", "Edit1", "C&hange Case", {}, {}, -1, "ds"});
    add({"UpperCase1", "ChanjeCase1", "&Upper Case", {}, "Ctrl+Alt+U", -1, "d", "UpperCase1Click"});
    add({"LowerCase1", "ChanjeCase1", "&Lower Case", {}, "Ctrl+Alt+L", -1, "d", "LowerCase1Click"});
    add({"InvertCase1", "ChanjeCase1", "&Invert Case", {}, "Ctrl+Alt+I", -1, "d", "InvertCase1Click"});
    add({"Url1", "Edit1", "&URL", {}, {}, -1, "ds"});
    add({"Encode1", "Url1", "&Encode", {}, "Ctrl+Alt+E", -1, "d", "Encode1Click"});
    add({"Decode1", "Url1", "&Decode", {}, "Ctrl+Alt+D", -1, "d", "Decode1Click"});
    sep("N13", "Edit1");
    add({"CodeLibrary1", "Edit1", "A&dd to Code Library...", {}, "Ctrl+L", -1, "d", "CodeLibrary1Click"});
    // Search
    add({"Search1", bar, "&Search", {}, {}, -1, "ds"});
    add({"Find2", "Search1", "&Find...", {}, "Ctrl+F", 22, "d", "Find2Click"});
    add({"FindNext1", "Search1", "F&ind Next", {}, "F3", -1, "d", "FindNext1Click"});
    add({"Replace2", "Search1", "&Replace...", {}, "Ctrl+R", -1, "d", "Replace2Click"});
    sep("N15", "Search1");
    add({"GotoLine1", "Search1", "&Go to Line Number...", {}, "Ctrl+G", 23, "d", "GotoLine1Click"});
    // View
    add({"View1", bar, "&View", {}, {}, -1, "s"});
    // An enabled submenu whose five children are all enabled and have handlers built by click().
    add({"N16", "View1", "&Additional Window", {}, {}, -1, "s"});
    // Each pair supplies a name and a caption; the parent, enabled state and handler are the same
    // for all five.
    for (auto [n, c] : std::initializer_list<std::pair<const char*, const char*>>{
             {"DirectoryWindow1", "&Directory Window"}, {"CodeLibrary2", "&Code Library"}, {"Project1", "&Projects"},
             {"Help2", "P&erl Functions"}, {"N18", "&Table of Characters"}})
        add({n, "N16", c, {}, {}, -1, "", click(n)});
    sep("N19", "View1");
    for (auto [n, c] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Syntaxhighlighting1", "&Syntax Highlighting"}, {"Linenumber1", "&Line Numbers"}, {"Wordwrap1", "&Word Wrap"},
             {"AutoIndent1", "A&uto Indent"}})
        add({n, "View1", c, {}, {}, -1, "", click(n)});
    sep("N21", "View1");
    add({"TBXSubmenuItem2", "View1", "&Themes", {}, {}, -1, "s"});
    // Group 8 holds the three themes; TBXItem29 is checked at creation, which
    // imageVariant_followsThemeAndColourDepth relies on.
    add({"TBXItem28", "TBXSubmenuItem2", "&Office 2000", {}, {}, -1, "ag8", "TBXItem28Click"});
    add({"TBXItem29", "TBXSubmenuItem2", "O&fficeXP", {}, {}, -1, "cag8", "TBXItem29Click"});
    add({"TBXItem30", "TBXSubmenuItem2", "&Stripes", {}, {}, -1, "ag8", "TBXItem30Click"});
    add({"FullScreen1", "View1", "Full S&creen", {}, {}, -1, "", "FullScreen1Click"});
    sep("N23", "View1");
    add({"Options1", "View1", "O&ptions...               ", {}, "Ctrl+F11", 21, "", "Options1Click"});
    // Run
    add({"Run1", bar, "&Run", {}, {}, -1, "s"});
    // This forward target is the split button TBXSubmenuItem1, not a plain tool bar item.
    add({"RunContinue1", "Run1", "&Run/Continue", {}, "F9", 12, "d", "RunContinue1Click", "TBXSubmenuItem1"});
    add({"Run2", "Run1", "&Debug...", {}, "F5", 15, "d", "Run2Click", "TBXItem13"});
    add({"StepInto1", "Run1", "&Step Into", {}, "F7", 13, "d", "StepInto1Click", "TBXItem14"});
    add({"StepOver1", "Run1", "S&tep Over", {}, "F8", 14, "d", "StepOver1Click", "TBXItem15"});
    add({"StopReset1", "Run1", "St&op", {}, "F4", 17, "d", "StopReset1Click", "TBXItem16"});
    sep("N24", "Run1");
    add({"SyntaxCheck1", "Run1", "S&yntax Check", {}, "F12", 25, "d", "SyntaxCheck1Click"});
    sep("N14", "Run1");
    add({"ToggleBreakpoint1", "Run1", "To&ggle Breakpoint at Cursor", {}, "F6", 18, "d", "ToggleBreakpoint1Click", "TBXItem17"});
    add({"ClearallBreakpoint1", "Run1", "&Clear all Breakpoints", {}, {}, -1, "d", "ClearallBreakpoint1Click"});
    sep("N25", "Run1");
    // The caption begins with '-', yet this is no separator: kind is expected from the state
    // letters only, and this state is empty.
    add({"wWarnings1", "Run1", "-&w [Warnings]", {}, {}, -1, "", "wWarnings1Click"});
    // Database
    add({"Database1", bar, "&Database", {}, {}, -1, "s"});
    add({"StartMySQLServer1", "Database1", "&Start MySQL Server", {}, "Ctrl+F9", -1, "", "StartMySQLServer1Click"});
    add({"StopMySQLServer1", "Database1", "S&top MySQL Server", {}, "Ctrl+F8", -1, "", "StopMySQLServer1Click"});
    sep("N12", "Database1");
    add({"MySQLProperties1", "Database1", "&MySQL Properties...", {}, {}, -1, "", "MySQLProperties1Click"});
    sep("N4", "Database1");
    add({"MySQLScript1", "Database1", "M&ySQL Script...", {}, {}, -1, "", "MySQLScript1Click"});
    add({"MSAccessScript1", "Database1", "MS &Access Script...", {}, {}, 24, "", "MSAccessScript1Click"});
    // Perl
    add({"Perl1", bar, "&Perl", {}, {}, -1, "s"});
    add({"N28", "Perl1", "&Require Module...", {}, {}, 20, "d", "N28Click"});
    add({"N29", "Perl1", "&New Procedure...", {}, {}, -1, "d", "N29Click"});
    add({"TextHTMLCGI1", "Perl1", "&Perl Printer...", {}, {}, -1, "d", "TextHTMLCGI1Click"});
    add({"PodViewer1", "Perl1", "P&od Viewer...", {}, {}, -1, "d", "PodViewer1Click"});
    sep("N32", "Perl1");
    add({"Environmentvariables1", "Perl1", "&Environment Variables...", {}, {}, -1, "", "Environmentvariables1Click"});
    add({"TBXSubmenuItem3", "Perl1", "E&xecution Directory", {}, {}, -1, "s"});
    // No caption, no handler, picture 29 and a plain caption: menuSettings_applyThenRead_roundTrip
    // shows the execution directory text ending up as this caption.
    add({"TBXItem34_W", "TBXSubmenuItem3", {}, {}, {}, 29, "p"});
    sep("TBXSeparatorItem5", "TBXSubmenuItem3");
    // Auto-check without a 'g' letter, so groupOf gives group 0.
    add({"TBXItem35", "TBXSubmenuItem3", "&Set Execution Directory by Active Script", {}, {}, -1, "a", "TBXItem35Click"});
    add({"TBXItem36", "TBXSubmenuItem3", "S&elect...", {}, {}, -1, "", "TBXItem36Click"});
    // Hidden at creation; applyMenuSettings shows it only while recent directories exist.
    sep("TBXSeparatorItem6", "TBXSubmenuItem3", "-h");
    // Names are TBXItem{36+k}_{k}, so k = 1 gives "TBXItem37_1" and k = 10 gives "TBXItem46_10";
    // the suffix keeps them apart from the Window menu's TBXItem37.
    for (int k = 1; k <= 10; ++k) {
        const QString n = QString("TBXItem%1_%2").arg(36 + k).arg(k);
        add({n, "TBXSubmenuItem3", {}, {}, {}, -1, "hp", click(n)});
    }
    sep("N33", "Perl1");
    add({"SSI1", "Perl1", "SS&I", {}, {}, -1, "ds"});
    for (auto [n, c] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Exec1", "&Exec"}, {"Cmd1", "&Cmd"}, {"Datelocal1", "&Date Local"}, {"Dategmt1", "D&ate GMT"},
             {"LastModified1", "&Last Modified"}, {"FileSize1", "&File Size"}, {"IncludeFile1", "&Include File"}})
        add({n, "SSI1", c, {}, {}, -1, "d", click(n)});
    // Window
    const QString w = "TBXSubmenuItem4";
    // The Window menu is a disabled submenu on the menu bar, named TBXSubmenuItem4.
    add({w, bar, "&Window", {}, {}, -1, "ds"});
    add({"TBXItem31", w, "&Next", {}, "Ctrl+W", -1, "d", "TBXItem31Click"});
    add({"TBXItem34", w, "&Previous          ", {}, "Ctrl+Shift+W", -1, "d", "TBXItem34Click"});
    add({"TBXItem37", w, "&Last Visited", {}, "Ctrl+F12", -1, "d", "TBXItem37Click"});
    sep("TBXSeparatorItem7", w);
    add({"Cascade1", w, "&Cascade", {}, {}, -1, "d", "Cascade1Click"});
    add({"MinimizeAll1", w, "&Minimize All", {}, {}, -1, "d", "MinimizeAll1Click"});
    add({"RestoreAll1", w, "&Restore All", {}, {}, -1, "d", "RestoreAll1Click"});
    // A hidden item that still has a shortcut and a handler; everyItem skips the enabled
    // comparison for hidden actions.
    add({"TBXItem32", w, "Tabs", {}, "Ctrl+Tab", -1, "h", "TBXItem32Click"});
    add({"TBXItem38", w, "TabsShift", {}, "Ctrl+Shift+Tab", -1, "h", "TBXItem38Click"});
    sep("TBXSeparatorItem8", w);
    // The digit goes between "N10" and "1", so k = 0 gives "N1001" and k = 9 gives "N1091", each
    // with a matching Click handler.
    for (int k = 0; k <= 9; ++k)
        add({QString("N10%1").arg(k) + "1", w, {}, {}, {}, -1, "hp", QString("N10%1").arg(k) + "1Click"});
    // TBXItem39 to TBXItem48 are hidden plain entries with no handler at all.
    for (int k = 39; k <= 48; ++k)
        add({QString("TBXItem%1").arg(k), w, {}, {}, {}, -1, "hp"});
    // Help
    add({"Help1", bar, "&Help", {}, {}, -1, "s"});
    add({"HelpTopics1", "Help1", "&Help Topics", {}, "F1", 19, "", "HelpTopics1Click"});
    add({"KeyboardMap1", "Help1", "&Keyboard Map", {}, {}, -1, "", "KeyboardMap1Click"});
    add({"Tips1", "Help1", "&Tips...", {}, {}, -1, "", "Tips1Click"});
    add({"PerlLinks1", "Help1", "&Perl Links", {}, {}, 32, "", "PerlLinks1Click"});
    sep("N39", "Help1");
    add({"PerlDocumentationLocal1", "Help1", "P&erl Documentation (Local)", {}, "Ctrl+F1", -1, "", "PerlDocumentationLocal1Click"});
    add({"PerlDocumentationOnline1", "Help1", "Pe&rl Documentation (Online)", {}, {}, 32, "", "PerlDocumentationOnline1Click"});
    sep("N40", "Help1");
    add({"Purchase1", "Help1", "Tech&nical Support", {}, {}, 32, "", "Purchase1Click"});
    add({"TBXItem49", "Help1", "Per&l Programming", {}, {}, 32, "", "TBXItem49Click"});
    sep("N41", "Help1");
    add({"Aboutnorvane1", "Help1", "&About Norvane...", {}, {}, -1, "", "Aboutnorvane1Click"});
    // Keyboard-only actions
    add({"ActionList1", {}, {}, {}, {}, -1, "r"});
    // F3 is also FindNext1's shortcut; this action names FindNext1 as its forward target and has
    // no handler of its own.
    add({"MFLAction1", "ActionList1", {}, {}, "F3", -1, "", {}, "FindNext1"});
    // A shortcut with neither a handler nor a forward target.
    add({"MFLAction2", "ActionList1", {}, {}, "Ctrl+Shift+G", -1, ""});
    add({"MFLAction3", "ActionList1", {}, {}, "Ctrl+L", -1, "", {}, "CodeLibrary1"});
    add({"MFLAction4", "ActionList1", {}, {}, "Ctrl+Y", -1, "", {}, "Redo1"});
    add({"MFLAction5", "ActionList1", {}, {}, "Ctrl+I", -1, "", {}, "BlockIndent1"});
    // The one handler name that ends in "Execute" rather than "Click".
    add({"MFLAction8", "ActionList1", {}, {}, "Ctrl+Shift+F8", -1, "", "MFLAction8Execute"});
    return e;
}

// The digits after 'g' are the group, so "cag8" gives 8. A state without 'g' gives 0, and so does
// text after 'g' that is not a number, because toInt returns 0. This works only because 'g' comes
// last in every state used here.
int groupOf(const QString& state)
{
    const qsizetype g = state.indexOf('g');
    return g < 0 ? 0 : state.mid(g + 1).toInt();
}

// Members are built in declaration order, so main exists before buildMainMenus(&main) runs in the
// initializer of table.
struct Window {
    QMainWindow main;
    CommandTable* table = buildMainMenus(&main);
};

} // namespace

// A main window whose handlers are slots named as the table names them.
class MainMenusTest : public QObject {
    Q_OBJECT
private slots:
    // One row per expected item, titled by its name and carrying only its index into expected().
    void everyItem_data()
    {
        QTest::addColumn<int>("row");
        const auto e = expected();
        for (int i = 0; i < int(e.size()); ++i)
            QTest::newRow(qPrintable(e[size_t(i)].name)) << i;
    }
    // Each row checks the command model field by field and then, for visible containers' items,
    // the QAction and tool button that were built from it.
    void everyItem()
    {
        QFETCH(int, row);
        // The list is built again for every row and the entry is copied, so no row sees changes
        // made by another row.
        const Exp x = expected()[size_t(row)];
        // Each row builds a new window and table, so enabled and checked changes cannot leak
        // between rows.
        Window w;
        Command* c = w.table->command(x.name);
        QVERIFY2(c, "missing");
        QCOMPARE(c->parentCommand() ? c->parentCommand()->name() : QString(), x.parent);
        QCOMPARE(c->caption(), x.caption);
        QCOMPARE(c->hint(), x.hint);
        // An empty expected string parses to an empty sequence, which is what commands without a
        // key must report.
        QCOMPARE(c->shortcut(), QKeySequence::fromString(x.shortcut, QKeySequence::PortableText));
        QCOMPARE(c->imageIndex(), x.image);
        QCOMPARE(c->isEnabled(), !x.state.contains('d'));
        QCOMPARE(c->isChecked(), x.state.contains('c'));
        QCOMPARE(c->isVisible(), !x.state.contains('h'));
        QCOMPARE(c->autoCheck(), x.state.contains('a'));
        QCOMPARE(c->groupIndex(), groupOf(x.state));
        QCOMPARE(c->kind() == CommandKind::Submenu, x.state.contains('s'));
        QCOMPARE(c->kind() == CommandKind::Separator, x.state.contains('-'));
        QCOMPARE(c->isRoot(), x.state.contains('r'));
        QCOMPARE(c->isSplitButton(), x.state.contains('x'));
        QCOMPARE(c->plainCaption(), x.state.contains('p'));
        QCOMPARE(c->handlerName(), x.handler);
        QCOMPARE(c->forwardTarget() ? c->forwardTarget()->name() : QString(), x.forward);

        // What a person sees: the built action carries the same name, text and state.
        if (c->isRoot() || x.parent == "ActionList1") {
            QVERIFY(c->views().isEmpty());
            return;
        }
        // findChild searches all descendants of the window, so menu and tool bar actions are both
        // found by object name.
        QAction* a = w.main.findChild<QAction*>(x.name);
        QVERIFY2(a, "no action");
        QCOMPARE(a->isVisible(), c->isVisible());
        if (c->isVisible())  // Qt reports a hidden action as disabled; the command keeps its own state
            QCOMPARE(a->isEnabled(), c->isEnabled());
        QCOMPARE(a->isChecked(), c->isChecked());
        // The action itself holds no shortcut; the key appears only in its text.
        // installMainMenus_takesTheWindowsKeys shows keys reaching commands through
        // ShortcutDispatcher instead.
        QVERIFY(a->shortcut().isEmpty());
        if (!x.state.contains('-')) {
            // Tool bar buttons show no shortcut text, so only menu items get the tab and the key.
            const bool onToolBar = x.parent == "TBXToolbar1";
            QString text = x.caption;
            // For example "&New" with Ctrl+N is expected as "&New", a tab, and Ctrl+N in the
            // platform's native spelling.
            if (!onToolBar && !x.shortcut.isEmpty())
                text += '\t' + QKeySequence(x.shortcut).toString(QKeySequence::NativeText);
            QCOMPARE(a->text(), text);
            QCOMPARE(a->icon().isNull(), x.image < 0);
            // The children of the split button have TBXSubmenuItem1 as their parent, so only
            // direct tool bar items reach the tool button checks.
            if (onToolBar) {
                auto* button = w.main.findChild<QToolButton*>(x.name);
                QVERIFY2(button, "no toolbar button");
                QCOMPARE(button->toolTip(), x.hint);
                QVERIFY(!button->icon().isNull());
            }
        }
    }

    // everyItem looks up only the listed names; this test also catches extra commands and a
    // changed order.
    void noItemBeyondTheList()
    {
        Window w;
        QStringList want, have;
        for (const Exp& x : expected())
            want << x.name;
        for (Command* c : w.table->commands())
            have << c->name();
        // Comparing the lists of names finds an item missing, added or moved in one step.
        QCOMPARE(have, want);  // same items in the same order
    }

    // The menu bar carries the object name of its root, and its top-level actions are the nine
    // menus in table order.
    void menusAndToolbar_inOrder()
    {
        Window w;
        QMenuBar* bar = w.main.menuBar();
        QCOMPARE(bar->objectName(), QStringLiteral("TBXToolbar2"));
        QStringList menus;
        for (QAction* a : bar->actions())
            menus << a->objectName();
        QCOMPARE(menus, (QStringList{"File1", "Edit1", "Search1", "View1", "Run1", "Database1", "Perl1", "TBXSubmenuItem4", "Help1"}));
        // Every container shows its children in the table's order.
        for (Command* c : w.table->commands()) {
            if (c->kind() != CommandKind::Submenu)
                continue;
            QMenu* m = c->menuView();
            QVERIFY2(m, qPrintable(c->name()));
            QStringList shown, rows;
            for (QAction* a : m->actions())
                shown << a->objectName();
            for (Command* child : c->children())
                rows << child->name();
            QCOMPARE(shown, rows);
        }
        auto* tb = w.main.findChild<QToolBar*>("TBXToolbar1");
        QVERIFY(tb);
        QCOMPARE(tb->actions().size(), 22);  // 17 items and 4 separators
        // Only the split button is expected to use MenuButtonPopup.
        QCOMPARE(w.main.findChild<QToolButton*>("TBXSubmenuItem1")->popupMode(), QToolButton::MenuButtonPopup);
    }

    // Each index must render a 16-pixel pixmap in all three variants, and its file must exist in
    // the icons folder.
    void imageList_hasAllPicturesInEveryVariant()
    {
        const ImageList& list = mainImageList();
        // MainImageCount fixes how many pictures the list holds, so an image index in expected()
        // must fall below it.
        QCOMPARE(list.count(), int(MainImageCount));
        for (int i = 0; i < list.count(); ++i) {
            for (auto v : {ImageList::Variant::Plain, ImageList::Variant::HighColour, ImageList::Variant::Disabled}) {
                const QIcon icon = list.icon(i, v);
                QVERIFY2(!icon.pixmap(16, 16).isNull(), qPrintable(QString("index %1 variant %2").arg(i).arg(int(v))));
            }
            // Our own picture exists for every index (the plain list, and the fallback of the theme).
            QVERIFY2(QFile::exists(ImageList::iconsFolder() + '/' + list.spec(i).fileName), list.spec(i).fileName);
        }
    }

    // Cut1 forwards to TBXItem7, so enabling Cut1 and its menu is not enough: the handler bound
    // through mainitem::CutButton runs only after TBXItem7 is enabled too.
    void clickingEditCut_whileToolbarCutDisabled_doesNothing()
    {
        Window w;
        QStringList log;
        w.table->bindItem(mainitem::CutButton, [&](Command*) { log << "cut"; });
        // Edit1 starts disabled, and it is enabled first so that the menu's own state cannot be
        // the reason the first trigger does nothing.
        w.table->command("Edit1")->setEnabled(true);
        w.table->command("Cut1")->setEnabled(true);
        w.main.findChild<QAction*>("Cut1")->trigger();
        QVERIFY(log.isEmpty());
        w.table->command("TBXItem7")->setEnabled(true);
        w.main.findChild<QAction*>("Cut1")->trigger();
        QCOMPARE(log, QStringList{"cut"});
    }

    // Inside its handler the already checked TBXItem29 reads as unchecked, yet it is checked again
    // once click() returns; a click on Stripes then moves the check within group 8.
    void themes_clickingCheckedItemClearsItForItsHandler()
    {
        Window w;
        QStringList seen;
        // The same logging lambda is bound to all three theme items, and it records the handler
        // name and the checked state as 0 or 1.
        for (const char* item : {mainitem::ThemeOffice2000, mainitem::ThemeOfficeXP, mainitem::ThemeStripes})
            w.table->bindItem(item, [&](Command* s) { seen << QString("%1:%2").arg(s->handlerName()).arg(s->isChecked()); });
        Command* xp = w.table->command("TBXItem29");
        Command* stripes = w.table->command("TBXItem30");
        xp->click();
        QCOMPARE(seen, QStringList{"TBXItem29Click:0"});
        QVERIFY(xp->isChecked());
        // Checking Stripes must clear both other members of the group.
        stripes->click();
        QVERIFY(stripes->isChecked());
        QVERIFY(!xp->isChecked());
        QVERIFY(!w.table->command("TBXItem28")->isChecked());
    }

    // installMainMenus registers the window with ShortcutDispatcher and leaves handlers unbound
    // until the code that owns each item binds it; a key pressed in a child widget must then reach
    // the bound handler.
    void installMainMenus_takesTheWindowsKeys()
    {
        QMainWindow h;
        // setCentralWidget hands the line edit to the window, and it is the widget that receives
        // the key press.
        QLineEdit* edit = new QLineEdit;
        h.setCentralWidget(edit);
        CommandTable* table = installMainMenus(&h);
        QCOMPARE(ShortcutDispatcher::instance().mainWindow(), static_cast<QWidget*>(&h));
        // Before any binding, New1's handler name is listed as unbound.
        QVERIFY(table->unboundHandlers().contains("New1Click"));   // the owners bind their items
        QStringList calls;
        QObject* lastSender = nullptr;
        // bindItem reports success; after it, "New1Click" leaves the unbound list.
        QVERIFY(table->bindItem(mainitem::New, [&](Command* sender) {
            calls << "New1";
            lastSender = sender;
        }));
        QVERIFY(table->bindItem(mainitem::HelpTopics, [&](Command*) { calls << "HelpTopics1"; }));
        QVERIFY(!table->unboundHandlers().contains("New1Click"));
        // The window must be shown and active, or QTest cannot deliver the key event to the line
        // edit.
        h.show();
        QApplication::setActiveWindow(&h);
        QVERIFY(QTest::qWaitForWindowActive(&h));
        // The key goes to the line edit, not to the window, so the shortcut must work while a
        // child widget has focus.
        QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(calls, QStringList{"New1"});
        // The handler receives the command itself as its sender.
        QCOMPARE(lastSender, static_cast<QObject*>(table->command("New1")));
        h.findChild<QAction*>("HelpTopics1")->trigger();
        QCOMPARE(calls.last(), QStringLiteral("HelpTopics1"));
    }

    // Settings are applied to a fresh table, checked on the commands and actions, then read back
    // into an empty MenuSettings; a second apply with no recent directories hides what the first
    // one showed.
    void menuSettings_applyThenRead_roundTrip()
    {
        Window w;
        IdeSettings s;
        s.setOp(14, false);
        s.setOp(5, true);
        s.setOp(17, true);
        s.setOp(1, false);
        s.menu.savingFormat = MenuSettings::SavingFormat::Mac;
        s.menu.theme = MenuSettings::Theme::Stripes;
        s.menu.fullScreen = true;
        s.menu.setByActiveScript = true;
        s.menu.executionDirectory = "/home/u/cgi";
        // Two entries show TBXItem37_1 and TBXItem38_2, leave TBXItem39_3 hidden and show the
        // separator before them.
        s.menu.recentDirectoryItems = QStringList{"/srv/a", "/srv/b"};
        applyMenuSettings(*w.table, s);
        auto checked = [&](const char* n) { return w.table->command(n)->isChecked(); };
        QVERIFY(!checked("Syntaxhighlighting1") && checked("Linenumber1") && checked("Wordwrap1") && !checked("AutoIndent1"));
        QVERIFY(checked("Mac1") && !checked("Windows1") && !checked("Unix1"));
        QVERIFY(checked("TBXItem30") && !checked("TBXItem29") && !checked("TBXItem28"));
        QVERIFY(checked("FullScreen1") && checked("TBXItem35"));
        // The execution directory becomes the caption of the plain item TBXItem34_W.
        QCOMPARE(w.table->command("TBXItem34_W")->caption(), QStringLiteral("/home/u/cgi"));
        QVERIFY(w.table->command("TBXSeparatorItem6")->isVisible());
        QVERIFY(w.table->command("TBXItem38_2")->isVisible());
        QVERIFY(!w.table->command("TBXItem39_3")->isVisible());
        // The built action's text is the directory itself, with no tab, because these entries have
        // no shortcut.
        QCOMPARE(w.main.findChild<QAction*>("TBXItem37_1")->text(), QStringLiteral("/srv/a"));

        // A fresh MenuSettings, so each value compared below can only have come from reading the
        // table.
        MenuSettings back;
        readMenuSettings(*w.table, back);
        QCOMPARE(back.savingFormat, MenuSettings::SavingFormat::Mac);
        QCOMPARE(back.theme, MenuSettings::Theme::Stripes);
        QVERIFY(back.fullScreen && back.setByActiveScript);
        QCOMPARE(back.recentDirectoryItems, s.menu.recentDirectoryItems);

        // No recent directories: the separator goes with them.
        s.menu.recentDirectoryItems.clear();
        applyMenuSettings(*w.table, s);
        QVERIFY(!w.table->command("TBXSeparatorItem6")->isVisible());
        QVERIFY(!w.table->command("TBXItem37_1")->isVisible());
    }

    // The variant starts as Plain; depth 16 leaves it, depth 32 with TBXItem29 checked gives
    // HighColour, and after TBXItem28 takes the check depth 24 gives Plain.
    void imageVariant_followsThemeAndColourDepth()
    {
        Window w;
        QCOMPARE(w.table->imageVariant(), ImageList::Variant::Plain);
        applyMainImageVariant(*w.table, 16);  // other depths keep the list
        QCOMPARE(w.table->imageVariant(), ImageList::Variant::Plain);
        applyMainImageVariant(*w.table, 32);  // OfficeXP ticked at creation
        QCOMPARE(w.table->imageVariant(), ImageList::Variant::HighColour);
        // Equal cache keys show that the tool bar action uses the list's own high-colour icon for
        // ImgNew.
        QCOMPARE(w.main.findChild<QAction*>("TBXItem1")->icon().cacheKey(),
                 mainImageList().icon(ImgNew, ImageList::Variant::HighColour).cacheKey());
        w.table->command("TBXItem28")->click();
        applyMainImageVariant(*w.table, 24);
        QCOMPARE(w.table->imageVariant(), ImageList::Variant::Plain);
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    // Built only when the screenshot tool is configured: two window shots, one per variant, then a
    // sheet of all open menus and a sheet of every picture.
    void screenshot_menuStripAndToolbar()
    {
        for (auto variant : {ImageList::Variant::Plain, ImageList::Variant::HighColour}) {
            Window w;
            w.table->setImageVariant(variant);
            // As with a script open: the editing and running commands enabled.
            for (const char* n : {"Edit1", "Search1", "TBXSubmenuItem4", "TBXItem3", "TBXItem4", "TBXItem5", "TBXItem7",
                                  "TBXItem8", "TBXItem9", "TBXItem10", "TBXItem11", "TBXItem12", "TBXSubmenuItem1",
                                  "TBXItem13", "TBXItem14", "TBXItem17"})
                w.table->command(n)->setEnabled(true);
            w.main.resize(791, 51);
            w.main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w.main));
            const QString name = variant == ImageList::Variant::Plain ? "mainmenus_plain" : "mainmenus_highcolour";
            QVERIFY(!nv::test::saveScreenshot(&w.main, name).isEmpty());
        }
        // Each menu opened, side by side.
        Window w;
        for (const char* n : {"Edit1", "Search1", "TBXSubmenuItem4", "Select1", "Bookmark1", "ToggleBookmark1"})
            w.table->command(n)->setEnabled(true);
        w.table->setImageVariant(ImageList::Variant::HighColour);
        w.main.show();
        QList<QPixmap> shots;
        int width = 0, height = 0;
        // Each top-level menu is popped up, grabbed and closed in turn; the sheet width adds each
        // shot plus a 4-pixel gap and the height is the tallest shot.
        for (QAction* a : w.main.menuBar()->actions()) {
            QMenu* m = a->menu();
            m->popup(QPoint(0, 0));
            QVERIFY(QTest::qWaitForWindowExposed(m));
            shots << m->grab();
            width += shots.last().width() + 4;
            height = std::max(height, shots.last().height());
            m->close();
        }
        // The white fill shows through both the gaps and the space below shorter menus.
        QImage sheet(width, height, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        int x = 0;
        // x advances by the same width plus 4 that sized the sheet, so the last shot ends 4 pixels
        // before the right edge.
        for (const QPixmap& s : shots) {
            p.drawPixmap(x, 0, s);
            x += s.width() + 4;
        }
        p.end();
        QDir().mkpath(NORVANE_SCREENSHOT_DIR);
        QVERIFY(sheet.save(QStringLiteral(NORVANE_SCREENSHOT_DIR "/mainmenus_menus.png")));

        // The image list: plain, high-colour and disabled rows, at 16 and 32 pixels.
        const ImageList& list = mainImageList();
        // Each picture takes a 36-pixel column after a 4-pixel margin, and each variant takes a
        // 54-pixel row; index 2 sits at x = 76, with its 16-pixel copy at row offset 2 and its
        // 32-pixel copy at offset 20.
        QImage images(list.count() * 36 + 4, 3 * 54, QImage::Format_ARGB32);
        images.fill(Qt::white);
        QPainter ip(&images);
        int row = 0;
        for (auto v : {ImageList::Variant::Plain, ImageList::Variant::HighColour, ImageList::Variant::Disabled}) {
            for (int i = 0; i < list.count(); ++i) {
                ip.drawPixmap(4 + i * 36, row * 54 + 2, list.icon(i, v).pixmap(16, 16));
                ip.drawPixmap(4 + i * 36, row * 54 + 20, list.icon(i, v).pixmap(32, 32));
            }
            ++row;
        }
        ip.end();
        QVERIFY(images.save(QStringLiteral(NORVANE_SCREENSHOT_DIR "/mainmenus_images.png")));
    }
#endif
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot; the moc
// include is needed because Q_OBJECT is declared in this source file.
QTEST_MAIN(MainMenusTest)
#include "tst_mainmenus.moc"
