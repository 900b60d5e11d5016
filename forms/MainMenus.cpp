/*
 * Describes the main window's tool bar and menu bar as rows in a CommandTable, then turns those
 * rows into Qt bars. Each row links to its container by naming it in .parent, so the whole tree is
 * built from strings, and .kind, .flags, .group, .shortcut, .image and .handler give each item its
 * starting state. Numbered rows made in loops are hidden slots whose captions are filled in at run
 * time. addMainMenuRows adds the five parts in a fixed order and resolves forwarding last.
 * buildMainMenus then runs the optional callback and builds both bars, and installMainMenus also
 * attaches the table and registers the window with ShortcutDispatcher.
 */
#include "forms/MainMenus.h"

#include "forms/ImageIndex.h"
#include "forms/MainItems.h"
#include "platform/CommandTable.h"
#include "platform/ShortcutDispatcher.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

namespace nv {

namespace mainmenus {

namespace {
using K = CommandKind;
}

// Fills the tool bar root "TBXToolbar1" with its buttons and separators, plus the split button's
// drop-down slots. Buttons carry a .hint and an .image but no .caption.
void addToolBarRows(CommandTable& t)
{
    // This string names the tool bar root, and buildMainMenus passes the same literal to
    // buildToolBar, so the two must stay equal.
    const QString tb = QStringLiteral("TBXToolbar1");
    // Only TBXItem1 (New) and TBXItem2 (Open) start without Disabled; every other button starts
    // greyed. TBXSubmenuItem1 is a Submenu flagged SplitButton, and its children are the loop rows
    // added next.
    t.add({
        {.name = tb, .kind = K::ToolBar},
        {.name = "TBXItem1", .parent = tb, .hint = "New", .image = ImgNew, .handler = "TBXItem1Click"},
        {.name = "TBXItem2", .parent = tb, .hint = "Open", .image = ImgOpen, .handler = "TBXItem2Click"},
        {.name = "TBXItem3", .parent = tb, .hint = "Save", .image = ImgSave, .flags = Disabled, .handler = "TBXItem3Click"},
        {.name = "TBXItem4", .parent = tb, .hint = "Save All", .image = ImgSaveAll, .flags = Disabled, .handler = "TBXItem4Click"},
        {.name = "TBXSeparatorItem1", .parent = tb, .kind = K::Separator},
        {.name = "TBXItem5", .parent = tb, .hint = "Undo", .image = ImgUndo, .flags = Disabled, .handler = "TBXItem5Click"},
        {.name = "TBXItem6", .parent = tb, .hint = "Redo", .image = ImgRedo, .flags = Disabled, .handler = "TBXItem6Click"},
        {.name = "TBXSeparatorItem2", .parent = tb, .kind = K::Separator},
        {.name = "TBXItem7", .parent = tb, .hint = "Cut", .image = ImgCut, .flags = Disabled, .handler = "TBXItem7Click"},
        {.name = "TBXItem8", .parent = tb, .hint = "Copy", .image = ImgCopy, .flags = Disabled, .handler = "TBXItem8Click"},
        {.name = "TBXItem9", .parent = tb, .hint = "Paste", .image = ImgPaste, .flags = Disabled, .handler = "TBXItem9Click"},
        {.name = "TBXSeparatorItem3", .parent = tb, .kind = K::Separator},
        {.name = "TBXItem10", .parent = tb, .hint = "Block Outdent", .image = ImgBlockOutdent, .flags = Disabled, .handler = "TBXItem10Click"},
        {.name = "TBXItem11", .parent = tb, .hint = "Block Indent", .image = ImgBlockIndent, .flags = Disabled, .handler = "TBXItem11Click"},
        {.name = "TBXItem12", .parent = tb, .hint = "Toggle Comment", .image = ImgToggleComment, .flags = Disabled, .handler = "TBXItem12Click"},
        {.name = "TBXSeparatorItem4", .parent = tb, .kind = K::Separator},
        {.name = "TBXSubmenuItem1", .parent = tb, .kind = K::Submenu, .hint = "Run/Continue", .image = ImgRunContinue,
         .flags = Disabled | SplitButton, .handler = "TBXSubmenuItem1Click"},
    });
    // The Run/Continue list: captions and visibility are set at run time.
    for (int k = 18; k <= 27; ++k) {
        // For k from 18 to 27 this gives ten names, for example k = 18 gives "TBXItem18" with
        // handler "TBXItem18Click". The range starts after TBXItem17 so it does not clash with the
        // buttons around it.
        const QString name = QStringLiteral("TBXItem%1").arg(k);
        // Each slot starts Hidden with the placeholder caption "+". PlainCaption is set because
        // the text shown here is supplied at run time.
        t.add({.name = name, .parent = "TBXSubmenuItem1", .caption = "+", .flags = Hidden | PlainCaption,
               .handler = name + "Click"});
    }
    // These five debugger buttons are added after the list rows, but their parent is tb again. In
    // insertion order among the tool bar's children they follow TBXSubmenuItem1, and Run1's rows
    // forward to them.
    t.add({
        {.name = "TBXItem13", .parent = tb, .hint = "Debug", .image = ImgDebug, .flags = Disabled, .handler = "TBXItem13Click"},
        {.name = "TBXItem14", .parent = tb, .hint = "Step Into", .image = ImgStepInto, .flags = Disabled, .handler = "TBXItem14Click"},
        {.name = "TBXItem15", .parent = tb, .hint = "Step Over", .image = ImgStepOver, .flags = Disabled, .handler = "TBXItem15Click"},
        {.name = "TBXItem16", .parent = tb, .hint = "Stop", .image = ImgStop, .flags = Disabled, .handler = "TBXItem16Click"},
        {.name = "TBXItem17", .parent = tb, .hint = "Toggle Breakpoint", .image = ImgToggleBreakpoint, .flags = Disabled,
         .handler = "TBXItem17Click"},
    });
}

// Creates the menu bar root and fills the File, Edit and Search menus. The View to Help menus hang
// off the same root in the other parts.
void addFileEditSearchRows(CommandTable& t)
{
    // Despite its name, this is the menu bar root. addViewRunDatabaseRows and
    // addPerlWindowHelpRows use the same string as kBar, and buildMainMenus passes it to
    // buildMenuBar.
    const QString bar = QStringLiteral("TBXToolbar2");
    // The row is added alone before any menu, so the root exists before the rows that name it as
    // parent.
    t.add({.name = bar, .kind = K::MenuBar});

    // File
    t.add({
        {.name = "File1", .parent = bar, .kind = K::Submenu, .caption = "&File"},
        {.name = "New1", .parent = "File1", .caption = "&New", .shortcut = "Ctrl+N", .image = ImgNew, .handler = "New1Click"},
        {.name = "N2", .parent = "File1", .kind = K::Separator},
        {.name = "Open1", .parent = "File1", .caption = "&Open...", .shortcut = "Ctrl+O", .image = ImgOpen, .handler = "Open1Click"},
        {.name = "ReOpen1", .parent = "File1", .kind = K::Submenu, .caption = "&Reopen", .flags = Disabled},
    });
    // There are fifteen reopen slots, numbered 1 to 15, all under ReOpen1, which itself starts
    // Disabled.
    for (int entry = 1; entry <= 15; ++entry) {  // the reopen list
        // The slot name comes from mainitem::reopenItem, and the handler is that name followed by
        // "Click".
        const QString name = mainitem::reopenItem(entry);
        // Slots start Hidden with no caption; PlainCaption marks text that is filled in at run
        // time.
        t.add({.name = name, .parent = "ReOpen1", .flags = Hidden | PlainCaption, .handler = name + "Click"});
    }
    // The three saving-format rows share group 3 and are all AutoCheck, and only Windows1 starts
    // Checked. The trailing spaces in Print1's caption are part of the string. TBXItem33 is the
    // File menu's Close item even though it has a tool bar style name.
    t.add({
        {.name = "N3", .parent = "File1", .kind = K::Separator},
        {.name = "Save1", .parent = "File1", .caption = "&Save", .shortcut = "Ctrl+S", .image = ImgSave, .flags = Disabled, .handler = "Save1Click"},
        {.name = "SaveAs1", .parent = "File1", .caption = "S&ave As...", .flags = Disabled, .handler = "SaveAs1Click"},
        {.name = "SaveAll1", .parent = "File1", .caption = "Sa&ve All", .image = ImgSaveAll, .flags = Disabled, .handler = "SaveAll1Click"},
        {.name = "SavingFormat1", .parent = "File1", .kind = K::Submenu, .caption = "Sav&ing Format"},
        {.name = "Windows1", .parent = "SavingFormat1", .caption = "&Windows", .flags = Checked | AutoCheck, .group = 3, .handler = "Windows1Click"},
        {.name = "Unix1", .parent = "SavingFormat1", .caption = "&Unix", .flags = AutoCheck, .group = 3, .handler = "Unix1Click"},
        {.name = "Mac1", .parent = "SavingFormat1", .caption = "&Mac", .flags = AutoCheck, .group = 3, .handler = "Mac1Click"},
        {.name = "Export1", .parent = "File1", .kind = K::Submenu, .caption = "&Export to", .flags = Disabled},
        {.name = "HTMLDocument1", .parent = "Export1", .caption = "&HTML File...", .flags = Disabled, .handler = "HTMLDocument1Click"},
        {.name = "RichTextFormat1", .parent = "Export1", .caption = "&Rich Text Format...", .flags = Disabled, .handler = "RichTextFormat1Click"},
        {.name = "N1", .parent = "File1", .kind = K::Separator},
        {.name = "TBXItem33", .parent = "File1", .caption = "C&lose", .shortcut = "Ctrl+F4", .image = ImgClose, .flags = Disabled, .handler = "TBXItem33Click"},
        {.name = "CloseAll1", .parent = "File1", .caption = "&Close All", .flags = Disabled, .handler = "CloseAll1Click"},
        {.name = "N5", .parent = "File1", .kind = K::Separator},
        {.name = "Print1", .parent = "File1", .caption = "&Print...               ", .shortcut = "Ctrl+P", .image = ImgPrint, .flags = Disabled,
         .handler = "Print1Click"},
        {.name = "N6", .parent = "File1", .kind = K::Separator},
        {.name = "Exit1", .parent = "File1", .caption = "E&xit", .shortcut = "Alt+F4", .handler = "Exit1Click"},
    });

    // Edit: the first five and the block commands click the toolbar's items.
    t.add({
        {.name = "Edit1", .parent = bar, .kind = K::Submenu, .caption = "&Edit", .flags = Disabled},
        {.name = "Undo1", .parent = "Edit1", .caption = "U&ndo", .shortcut = "Ctrl+Z", .image = ImgUndo, .flags = Disabled, .handler = "Undo1Click", .forwardTo = "TBXItem5"},
        {.name = "Redo1", .parent = "Edit1", .caption = "&Redo", .shortcut = "Ctrl+Y", .image = ImgRedo, .flags = Disabled, .handler = "Redo1Click", .forwardTo = "TBXItem6"},
        {.name = "N7", .parent = "Edit1", .kind = K::Separator},
        {.name = "Cut1", .parent = "Edit1", .caption = "&Cut", .shortcut = "Alt+X", .image = ImgCut, .flags = Disabled, .handler = "Cut1Click", .forwardTo = "TBXItem7"},
        {.name = "Copy1", .parent = "Edit1", .caption = "C&opy", .shortcut = "Alt+C", .image = ImgCopy, .flags = Disabled, .handler = "Copy1Click", .forwardTo = "TBXItem8"},
        {.name = "Paste1", .parent = "Edit1", .caption = "&Paste", .shortcut = "Alt+V", .image = ImgPaste, .flags = Disabled, .handler = "Paste1Click", .forwardTo = "TBXItem9"},
        {.name = "N8", .parent = "Edit1", .kind = K::Separator},
        {.name = "Select1", .parent = "Edit1", .kind = K::Submenu, .caption = "&Select", .flags = Disabled},
        {.name = "All1", .parent = "Select1", .caption = "&All", .shortcut = "Ctrl+A", .flags = Disabled, .handler = "All1Click"},
        {.name = "ColumnSelect1", .parent = "Select1", .caption = "&Column Select", .shortcut = "Alt+S", .flags = Disabled, .handler = "ColumnSelect1Click"},
        {.name = "N9", .parent = "Edit1", .kind = K::Separator},
        {.name = "BlockOutdent1", .parent = "Edit1", .caption = "&Block Outdent", .shortcut = "Ctrl+B", .image = ImgBlockOutdent, .flags = Disabled,
         .handler = "BlockOutdent1Click", .forwardTo = "TBXItem10"},
        {.name = "BlockIndent1", .parent = "Edit1", .caption = "B&lock Indent", .shortcut = "Ctrl+I", .image = ImgBlockIndent, .flags = Disabled,
         .handler = "BlockIndent1Click", .forwardTo = "TBXItem11"},
        {.name = "ToggleComment1", .parent = "Edit1", .caption = "&Toggle Comment", .shortcut = "Ctrl+T", .image = ImgToggleComment, .flags = Disabled,
         .handler = "ToggleComment1Click", .forwardTo = "TBXItem12"},
        {.name = "N17", .parent = "Edit1", .kind = K::Separator},
        {.name = "NextBracket1", .parent = "Edit1", .caption = "N&ext Bracket", .shortcut = "Ctrl+E", .image = ImgNextBracket, .flags = Disabled,
         .handler = "NextBracket1Click"},
        {.name = "PreviousBracket1", .parent = "Edit1", .caption = "Pre&vious Bracket", .shortcut = "Ctrl+U", .image = ImgPreviousBracket,
         .flags = Disabled, .handler = "PreviousBracket1Click"},
        {.name = "N10", .parent = "Edit1", .kind = K::Separator},
        {.name = "Bookmark1", .parent = "Edit1", .kind = K::Submenu, .caption = "Boo&kmarks", .flags = Disabled},
        {.name = "ToggleBookmark1", .parent = "Bookmark1", .kind = K::Submenu, .caption = "&Toggle Bookmarks", .flags = Disabled},
    });
    // Holds nine captions, read as bookmarkCaptions[k - 1] by both loops below. Each places the &
    // before a different character (B, o, k, m, a, r, 7, 8, 9), so every entry in one submenu has
    // its own mnemonic. The array size and the loop bound of 9 must change together.
    static const char* const bookmarkCaptions[9] = {"&Bookmark 1", "B&ookmark 2", "Boo&kmark 3", "Book&mark 4", "Bookm&ark 5",
                                                    "Bookma&rk 6", "Bookmark &7", "Bookmark &8", "Bookmark &9"};
    // Builds the nine Toggle Bookmark items under ToggleBookmark1.
    for (int k = 1; k <= 9; ++k) {
        // For k = 3 this gives "Bookmark31". The trailing '1' keeps toggle names apart from the
        // goto names, which end in '2'.
        const QString name = QStringLiteral("Bookmark") + QString::number(k) + QLatin1Char('1');
        // The shortcut is Ctrl+Shift plus the digit, for example Ctrl+Shift+3 for k = 3.
        t.add({.name = name, .parent = "ToggleBookmark1", .caption = bookmarkCaptions[k - 1],
               .shortcut = QStringLiteral("Ctrl+Shift+%1").arg(k), .flags = Disabled, .handler = name + "Click"});
    }
    // This row is added between the two loops, so it follows the toggle items and comes before its
    // own children.
    t.add({.name = "GotoBookmark1", .parent = "Bookmark1", .kind = K::Submenu, .caption = "&Goto Bookmarks", .flags = Disabled});
    // Builds the nine Goto Bookmark items under GotoBookmark1.
    for (int k = 1; k <= 9; ++k) {
        // For k = 3 this gives "Bookmark32", with shortcut Ctrl+3.
        const QString name = QStringLiteral("Bookmark") + QString::number(k) + QLatin1Char('2');
        t.add({.name = name, .parent = "GotoBookmark1", .caption = bookmarkCaptions[k - 1],
               .shortcut = QStringLiteral("Ctrl+%1").arg(k), .flags = Disabled, .handler = name + "Click"});
    }
    // These rows close the Edit menu. The Ctrl+L on CodeLibrary1 also appears on MFLAction3, which
    // forwards to this row.
    t.add({
        {.name = "ClearAllBookmark1", .parent = "Edit1", .caption = "Cle&ar all Bookmarks", .flags = Disabled, .handler = "ClearAllBookmark1Click"},
        {.name = "N11", .parent = "Edit1", .kind = K::Separator},
        {.name = "ChanjeCase1", .parent = "Edit1", .kind = K::Submenu, .caption = "C&hange Case", .flags = Disabled},
        {.name = "UpperCase1", .parent = "ChanjeCase1", .caption = "&Upper Case", .shortcut = "Ctrl+Alt+U", .flags = Disabled, .handler = "UpperCase1Click"},
        {.name = "LowerCase1", .parent = "ChanjeCase1", .caption = "&Lower Case", .shortcut = "Ctrl+Alt+L", .flags = Disabled, .handler = "LowerCase1Click"},
        {.name = "InvertCase1", .parent = "ChanjeCase1", .caption = "&Invert Case", .shortcut = "Ctrl+Alt+I", .flags = Disabled, .handler = "InvertCase1Click"},
        {.name = "Url1", .parent = "Edit1", .kind = K::Submenu, .caption = "&URL", .flags = Disabled},
        {.name = "Encode1", .parent = "Url1", .caption = "&Encode", .shortcut = "Ctrl+Alt+E", .flags = Disabled, .handler = "Encode1Click"},
        {.name = "Decode1", .parent = "Url1", .caption = "&Decode", .shortcut = "Ctrl+Alt+D", .flags = Disabled, .handler = "Decode1Click"},
        {.name = "N13", .parent = "Edit1", .kind = K::Separator},
        {.name = "CodeLibrary1", .parent = "Edit1", .caption = "A&dd to Code Library...", .shortcut = "Ctrl+L", .flags = Disabled, .handler = "CodeLibrary1Click"},
    });

    // Search
    t.add({
        {.name = "Search1", .parent = bar, .kind = K::Submenu, .caption = "&Search", .flags = Disabled},
        {.name = "Find2", .parent = "Search1", .caption = "&Find...", .shortcut = "Ctrl+F", .image = ImgFind, .flags = Disabled, .handler = "Find2Click"},
        {.name = "FindNext1", .parent = "Search1", .caption = "F&ind Next", .shortcut = "F3", .flags = Disabled, .handler = "FindNext1Click"},
        {.name = "Replace2", .parent = "Search1", .caption = "&Replace...", .shortcut = "Ctrl+R", .flags = Disabled, .handler = "Replace2Click"},
        {.name = "N15", .parent = "Search1", .kind = K::Separator},
        {.name = "GotoLine1", .parent = "Search1", .caption = "&Go to Line Number...", .shortcut = "Ctrl+G", .image = ImgGotoLine, .flags = Disabled,
         .handler = "GotoLine1Click"},
    });
}

} // namespace mainmenus

// Adds the five parts in the order the header lists them. resolveForwarding runs only once, at the
// end, so every .forwardTo target named by any part is already in the table when it runs.
void addMainMenuRows(CommandTable& table)
{
    // The tool bar goes first, because the Edit and Run rows forward to its buttons.
    mainmenus::addToolBarRows(table);
    // The menu bar root is created here, before the two parts that use kBar as their parent.
    mainmenus::addFileEditSearchRows(table);
    mainmenus::addViewRunDatabaseRows(table);
    mainmenus::addPerlWindowHelpRows(table);
    // The action list is added last; its forwarding targets live in the Edit and Search menus
    // added before it.
    mainmenus::addActionRows(table);
    // Called after every part so that forwarding by name sees the complete table.
    table.resolveForwarding();
}

// Returns the table it creates. Callers that also need keys registered go through
// installMainMenus.
CommandTable* buildMainMenus(QMainWindow* window, const MainMenuRowsReady& rowsReady)
{
    // Created with the name MF_Start and the window as its second argument.
    auto* table = new CommandTable(QStringLiteral("MF_Start"), window);
    // The image list is set before any rows are added.
    table->setImageList(&mainImageList());
    addMainMenuRows(*table);
    // An empty std::function, such as the {} default, tests false, so the callback is skipped.
    // When present, it sees every row and the resolved forwarding but no bars yet, so changes it
    // makes to rows appear in the built menus.
    if (rowsReady)
        rowsReady(*table);
    // Builds from the menu bar root. QMainWindow::setMenuBar takes ownership of the bar it is
    // given.
    QMenuBar* menuBar = table->buildMenuBar(QStringLiteral("TBXToolbar2"), window);
    window->setMenuBar(menuBar);
    // Builds from the tool bar root and docks it in the top area.
    QToolBar* toolBar = table->buildToolBar(QStringLiteral("TBXToolbar1"), window);
    window->addToolBar(Qt::TopToolBarArea, toolBar);
    return table;
}

// Builds first, then attaches the table to the window, then hands the window to the dispatcher.
CommandTable* installMainMenus(QMainWindow* window, const MainMenuRowsReady& rowsReady)
{
    // The table and both bars exist before attach runs.
    CommandTable* table = buildMainMenus(window, rowsReady);
    table->attach(window);
    // ShortcutDispatcher is a single instance, so the last window passed here is the one it holds.
    ShortcutDispatcher::instance().setMainWindow(window);
    return table;
}

} // namespace nv
