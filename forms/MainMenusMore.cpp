// The main window's View, Run, Database, Perl, Window and Help menus and its keyboard-only actions.
#include "forms/ImageIndex.h"
#include "forms/MainMenus.h"
#include "platform/CommandTable.h"

namespace nv::mainmenus {

namespace {
using K = CommandKind;
// Must equal the menu bar root that addFileEditSearchRows creates and that buildMainMenus builds
// from. Every top-level menu in this file names it as its parent. Being a namespace-scope QString,
// it is constructed during static initialisation.
const QString kBar = QStringLiteral("TBXToolbar2");
}

// Adds the View, Run and Database menus under kBar. None of the View or Database rows starts
// Disabled, while every Run item except wWarnings1 does. Whether a row is a menu, separator or
// item depends on .kind, not its name: N16 is a submenu and N18 is a plain item.
void addViewRunDatabaseRows(CommandTable& t)
{
    // The theme rows share group 8 and are all AutoCheck, and only TBXItem29 starts Checked. The
    // trailing spaces in the Options caption are part of the string.
    t.add({
        {.name = "View1", .parent = kBar, .kind = K::Submenu, .caption = "&View"},
        {.name = "N16", .parent = "View1", .kind = K::Submenu, .caption = "&Additional Window"},
        {.name = "DirectoryWindow1", .parent = "N16", .caption = "&Directory Window", .handler = "DirectoryWindow1Click"},
        {.name = "CodeLibrary2", .parent = "N16", .caption = "&Code Library", .handler = "CodeLibrary2Click"},
        {.name = "Project1", .parent = "N16", .caption = "&Projects", .handler = "Project1Click"},
        {.name = "Help2", .parent = "N16", .caption = "P&erl Functions", .handler = "Help2Click"},
        {.name = "N18", .parent = "N16", .caption = "&Table of Characters", .handler = "N18Click"},
        {.name = "N19", .parent = "View1", .kind = K::Separator},
        {.name = "Syntaxhighlighting1", .parent = "View1", .caption = "&Syntax Highlighting", .handler = "Syntaxhighlighting1Click"},
        {.name = "Linenumber1", .parent = "View1", .caption = "&Line Numbers", .handler = "Linenumber1Click"},
        {.name = "Wordwrap1", .parent = "View1", .caption = "&Word Wrap", .handler = "Wordwrap1Click"},
        {.name = "AutoIndent1", .parent = "View1", .caption = "A&uto Indent", .handler = "AutoIndent1Click"},
        {.name = "N21", .parent = "View1", .kind = K::Separator},
        {.name = "TBXSubmenuItem2", .parent = "View1", .kind = K::Submenu, .caption = "&Themes"},
        {.name = "TBXItem28", .parent = "TBXSubmenuItem2", .caption = "&Office 2000", .flags = AutoCheck, .group = 8, .handler = "TBXItem28Click"},
        {.name = "TBXItem29", .parent = "TBXSubmenuItem2", .caption = "O&fficeXP", .flags = Checked | AutoCheck, .group = 8, .handler = "TBXItem29Click"},
        {.name = "TBXItem30", .parent = "TBXSubmenuItem2", .caption = "&Stripes", .flags = AutoCheck, .group = 8, .handler = "TBXItem30Click"},
        {.name = "FullScreen1", .parent = "View1", .caption = "Full S&creen", .handler = "FullScreen1Click"},
        {.name = "N23", .parent = "View1", .kind = K::Separator},
        {.name = "Options1", .parent = "View1", .caption = "O&ptions...               ", .shortcut = "Ctrl+F11", .image = ImgOptions, .handler = "Options1Click"},
    });

    // Run: the debugger commands click the toolbar's items.
    t.add({
        {.name = "Run1", .parent = kBar, .kind = K::Submenu, .caption = "&Run"},
        {.name = "RunContinue1", .parent = "Run1", .caption = "&Run/Continue", .shortcut = "F9", .image = ImgRunContinue, .flags = Disabled,
         .handler = "RunContinue1Click", .forwardTo = "TBXSubmenuItem1"},
        {.name = "Run2", .parent = "Run1", .caption = "&Debug...", .shortcut = "F5", .image = ImgDebug, .flags = Disabled, .handler = "Run2Click",
         .forwardTo = "TBXItem13"},
        {.name = "StepInto1", .parent = "Run1", .caption = "&Step Into", .shortcut = "F7", .image = ImgStepInto, .flags = Disabled,
         .handler = "StepInto1Click", .forwardTo = "TBXItem14"},
        {.name = "StepOver1", .parent = "Run1", .caption = "S&tep Over", .shortcut = "F8", .image = ImgStepOver, .flags = Disabled,
         .handler = "StepOver1Click", .forwardTo = "TBXItem15"},
        {.name = "StopReset1", .parent = "Run1", .caption = "St&op", .shortcut = "F4", .image = ImgStop, .flags = Disabled,
         .handler = "StopReset1Click", .forwardTo = "TBXItem16"},
        {.name = "N24", .parent = "Run1", .kind = K::Separator},
        {.name = "SyntaxCheck1", .parent = "Run1", .caption = "S&yntax Check", .shortcut = "F12", .image = ImgSyntaxCheck, .flags = Disabled,
         .handler = "SyntaxCheck1Click"},
        {.name = "N14", .parent = "Run1", .kind = K::Separator},
        {.name = "ToggleBreakpoint1", .parent = "Run1", .caption = "To&ggle Breakpoint at Cursor", .shortcut = "F6", .image = ImgToggleBreakpoint,
         .flags = Disabled, .handler = "ToggleBreakpoint1Click", .forwardTo = "TBXItem17"},
        {.name = "ClearallBreakpoint1", .parent = "Run1", .caption = "&Clear all Breakpoints", .flags = Disabled, .handler = "ClearallBreakpoint1Click"},
        {.name = "N25", .parent = "Run1", .kind = K::Separator},
        {.name = "wWarnings1", .parent = "Run1", .caption = "-&w [Warnings]", .handler = "wWarnings1Click"},
    });

    // Ctrl+F9 and Ctrl+F8 here differ from the Run menu's plain F9 and F8 and from MFLAction8's
    // Ctrl+Shift+F8.
    t.add({
        {.name = "Database1", .parent = kBar, .kind = K::Submenu, .caption = "&Database"},
        {.name = "StartMySQLServer1", .parent = "Database1", .caption = "&Start MySQL Server", .shortcut = "Ctrl+F9", .handler = "StartMySQLServer1Click"},
        {.name = "StopMySQLServer1", .parent = "Database1", .caption = "S&top MySQL Server", .shortcut = "Ctrl+F8", .handler = "StopMySQLServer1Click"},
        {.name = "N12", .parent = "Database1", .kind = K::Separator},
        {.name = "MySQLProperties1", .parent = "Database1", .caption = "&MySQL Properties...", .handler = "MySQLProperties1Click"},
        {.name = "N4", .parent = "Database1", .kind = K::Separator},
        {.name = "MySQLScript1", .parent = "Database1", .caption = "M&ySQL Script...", .handler = "MySQLScript1Click"},
        {.name = "MSAccessScript1", .parent = "Database1", .caption = "MS &Access Script...", .image = ImgAccessScript, .handler = "MSAccessScript1Click"},
    });
}

// Adds the Perl, Window and Help menus, including the hidden slots for recent execution
// directories and open scripts.
void addPerlWindowHelpRows(CommandTable& t)
{
    // TBXSeparatorItem6 starts Hidden, like the recent-directory slots after it. All four Perl
    // commands above the first separator start Disabled, while Environment Variables and the
    // Execution Directory submenu do not.
    t.add({
        {.name = "Perl1", .parent = kBar, .kind = K::Submenu, .caption = "&Perl"},
        {.name = "N28", .parent = "Perl1", .caption = "&Require Module...", .image = ImgRequireModule, .flags = Disabled, .handler = "N28Click"},
        {.name = "N29", .parent = "Perl1", .caption = "&New Procedure...", .flags = Disabled, .handler = "N29Click"},
        {.name = "TextHTMLCGI1", .parent = "Perl1", .caption = "&Perl Printer...", .flags = Disabled, .handler = "TextHTMLCGI1Click"},
        {.name = "PodViewer1", .parent = "Perl1", .caption = "P&od Viewer...", .flags = Disabled, .handler = "PodViewer1Click"},
        {.name = "N32", .parent = "Perl1", .kind = K::Separator},
        {.name = "Environmentvariables1", .parent = "Perl1", .caption = "&Environment Variables...", .handler = "Environmentvariables1Click"},
        {.name = "TBXSubmenuItem3", .parent = "Perl1", .kind = K::Submenu, .caption = "E&xecution Directory"},
        // Shows the execution directory in effect; it has no handler.
        {.name = "TBXItem34_W", .parent = "TBXSubmenuItem3", .image = ImgExecutionDirectory, .flags = PlainCaption},
        {.name = "TBXSeparatorItem5", .parent = "TBXSubmenuItem3", .kind = K::Separator},
        {.name = "TBXItem35", .parent = "TBXSubmenuItem3", .caption = "&Set Execution Directory by Active Script", .flags = AutoCheck,
         .handler = "TBXItem35Click"},
        {.name = "TBXItem36", .parent = "TBXSubmenuItem3", .caption = "S&elect...", .handler = "TBXItem36Click"},
        {.name = "TBXSeparatorItem6", .parent = "TBXSubmenuItem3", .kind = K::Separator, .flags = Hidden},
    });
    // The ten recent execution directories: TBXItem37_1 .. TBXItem46_10.
    for (int k = 1; k <= 10; ++k) {
        // The number is 36 + k paired with k itself, so k = 1 gives "TBXItem37_1" and k = 10 gives
        // "TBXItem46_10". The underscore suffix keeps these names apart from the Window menu's
        // TBXItem37 and from the plain TBXItem39 to TBXItem48 rows.
        const QString name = QStringLiteral("TBXItem%1_%2").arg(36 + k).arg(k);
        // Each directory slot starts Hidden with no caption and gets a handler named after it.
        t.add({.name = name, .parent = "TBXSubmenuItem3", .flags = Hidden | PlainCaption, .handler = name + "Click"});
    }
    // The SSI submenu and all seven of its items start Disabled.
    t.add({
        {.name = "N33", .parent = "Perl1", .kind = K::Separator},
        {.name = "SSI1", .parent = "Perl1", .kind = K::Submenu, .caption = "SS&I", .flags = Disabled},
        {.name = "Exec1", .parent = "SSI1", .caption = "&Exec", .flags = Disabled, .handler = "Exec1Click"},
        {.name = "Cmd1", .parent = "SSI1", .caption = "&Cmd", .flags = Disabled, .handler = "Cmd1Click"},
        {.name = "Datelocal1", .parent = "SSI1", .caption = "&Date Local", .flags = Disabled, .handler = "Datelocal1Click"},
        {.name = "Dategmt1", .parent = "SSI1", .caption = "D&ate GMT", .flags = Disabled, .handler = "Dategmt1Click"},
        {.name = "LastModified1", .parent = "SSI1", .caption = "&Last Modified", .flags = Disabled, .handler = "LastModified1Click"},
        {.name = "FileSize1", .parent = "SSI1", .caption = "&File Size", .flags = Disabled, .handler = "FileSize1Click"},
        {.name = "IncludeFile1", .parent = "SSI1", .caption = "&Include File", .flags = Disabled, .handler = "IncludeFile1Click"},
    });

    // Window
    const QString w = QStringLiteral("TBXSubmenuItem4");
    // The Window menu is a Submenu named TBXSubmenuItem4 and starts Disabled, as do its visible
    // commands. TBXItem32 and TBXItem38 stay Hidden but carry Ctrl+Tab and Ctrl+Shift+Tab.
    t.add({
        {.name = w, .parent = kBar, .kind = K::Submenu, .caption = "&Window", .flags = Disabled},
        {.name = "TBXItem31", .parent = w, .caption = "&Next", .shortcut = "Ctrl+W", .flags = Disabled, .handler = "TBXItem31Click"},
        {.name = "TBXItem34", .parent = w, .caption = "&Previous          ", .shortcut = "Ctrl+Shift+W", .flags = Disabled, .handler = "TBXItem34Click"},
        {.name = "TBXItem37", .parent = w, .caption = "&Last Visited", .shortcut = "Ctrl+F12", .flags = Disabled, .handler = "TBXItem37Click"},
        {.name = "TBXSeparatorItem7", .parent = w, .kind = K::Separator},
        {.name = "Cascade1", .parent = w, .caption = "&Cascade", .flags = Disabled, .handler = "Cascade1Click"},
        {.name = "MinimizeAll1", .parent = w, .caption = "&Minimize All", .flags = Disabled, .handler = "MinimizeAll1Click"},
        {.name = "RestoreAll1", .parent = w, .caption = "&Restore All", .flags = Disabled, .handler = "RestoreAll1Click"},
        // Shortcut-only items.
        {.name = "TBXItem32", .parent = w, .caption = "Tabs", .shortcut = "Ctrl+Tab", .flags = Hidden, .handler = "TBXItem32Click"},
        {.name = "TBXItem38", .parent = w, .caption = "TabsShift", .shortcut = "Ctrl+Shift+Tab", .flags = Hidden, .handler = "TBXItem38Click"},
        {.name = "TBXSeparatorItem8", .parent = w, .kind = K::Separator},
    });
    // The open scripts' file names (N1001, N1011 .. N1091) and their full paths (TBXItem39 .. TBXItem48).
    for (int k = 0; k <= 9; ++k) {
        // QString::arg(k) for k from 0 to 9 adds one digit, so k = 0 gives "N1001", k = 1 gives
        // "N1011" and k = 9 gives "N1091". Each name also gets its own Click handler.
        const QString name = QStringLiteral("N10%1").arg(k) + QLatin1Char('1');
        t.add({.name = name, .parent = w, .flags = Hidden | PlainCaption, .handler = name + "Click"});
    }
    // The ten path slots, TBXItem39 to TBXItem48, have no handler and start Hidden.
    for (int k = 39; k <= 48; ++k)
        t.add({.name = QStringLiteral("TBXItem%1").arg(k), .parent = w, .flags = Hidden | PlainCaption});

    // None of the Help rows starts Disabled. F1 and Ctrl+F1 are the only shortcuts in this menu.
    t.add({
        {.name = "Help1", .parent = kBar, .kind = K::Submenu, .caption = "&Help"},
        {.name = "HelpTopics1", .parent = "Help1", .caption = "&Help Topics", .shortcut = "F1", .image = ImgHelpTopics, .handler = "HelpTopics1Click"},
        {.name = "KeyboardMap1", .parent = "Help1", .caption = "&Keyboard Map", .handler = "KeyboardMap1Click"},
        {.name = "Tips1", .parent = "Help1", .caption = "&Tips...", .handler = "Tips1Click"},
        {.name = "PerlLinks1", .parent = "Help1", .caption = "&Perl Links", .image = ImgWebLink, .handler = "PerlLinks1Click"},
        {.name = "N39", .parent = "Help1", .kind = K::Separator},
        {.name = "PerlDocumentationLocal1", .parent = "Help1", .caption = "P&erl Documentation (Local)", .shortcut = "Ctrl+F1",
         .handler = "PerlDocumentationLocal1Click"},
        {.name = "PerlDocumentationOnline1", .parent = "Help1", .caption = "Pe&rl Documentation (Online)", .image = ImgWebLink,
         .handler = "PerlDocumentationOnline1Click"},
        {.name = "N40", .parent = "Help1", .kind = K::Separator},
        {.name = "Purchase1", .parent = "Help1", .caption = "Tech&nical Support", .image = ImgWebLink, .handler = "Purchase1Click"},
        {.name = "TBXItem49", .parent = "Help1", .caption = "Per&l Programming", .image = ImgWebLink, .handler = "TBXItem49Click"},
        {.name = "N41", .parent = "Help1", .kind = K::Separator},
        {.name = "Aboutnorvane1", .parent = "Help1", .caption = "&About Norvane...", .handler = "Aboutnorvane1Click"},
    });
}

// Fills the ActionList1 root, whose rows have shortcuts but no caption or image.
void addActionRows(CommandTable& t)
{
    // Keyboard-only actions: a shortcut and no visible item. The forwarding ones click their item only
    // while it is enabled; MFLAction2 takes its key and does nothing.
    const QString a = QStringLiteral("ActionList1");
    t.add({
        {.name = a, .kind = K::ActionList},
        {.name = "MFLAction1", .parent = a, .shortcut = "F3", .forwardTo = "FindNext1"},
        {.name = "MFLAction2", .parent = a, .shortcut = "Ctrl+Shift+G"},
        {.name = "MFLAction3", .parent = a, .shortcut = "Ctrl+L", .forwardTo = "CodeLibrary1"},
        {.name = "MFLAction4", .parent = a, .shortcut = "Ctrl+Y", .forwardTo = "Redo1"},
        {.name = "MFLAction5", .parent = a, .shortcut = "Ctrl+I", .forwardTo = "BlockIndent1"},
        {.name = "MFLAction8", .parent = a, .shortcut = "Ctrl+Shift+F8", .handler = "MFLAction8Execute"},
    });
}

} // namespace nv::mainmenus
