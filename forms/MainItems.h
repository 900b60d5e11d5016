#pragma once
// Names of the main window's items that the logic reads or clicks. The names are the items' object
// names; the logic uses these constants instead of writing the names out. Every constant is listed in
// All, which the command-name test checks against the main window's real table. A toolbar button that
// has a menu twin carries "Button" in its constant's name ("SaveButton" and "Save"). The numbered items
// (the Run/Continue list, the Window menu's scripts, the bookmarks, the recent directories) are named by
// the functions at the end.
#include <QString>

namespace nv::mainitem {

// The tool bar itself.
inline constexpr auto MainToolBar = "TBXToolbar1";

// The tool bar's buttons.
inline constexpr auto NewButton = "TBXItem1";
inline constexpr auto OpenButton = "TBXItem2";
inline constexpr auto SaveButton = "TBXItem3";
inline constexpr auto SaveAllButton = "TBXItem4";
inline constexpr auto UndoButton = "TBXItem5";
inline constexpr auto RedoButton = "TBXItem6";
inline constexpr auto CutButton = "TBXItem7";
inline constexpr auto CopyButton = "TBXItem8";
inline constexpr auto PasteButton = "TBXItem9";
inline constexpr auto BlockOutdentButton = "TBXItem10";
inline constexpr auto BlockIndentButton = "TBXItem11";
inline constexpr auto ToggleCommentButton = "TBXItem12";
inline constexpr auto DebugButton = "TBXItem13";
inline constexpr auto StepIntoButton = "TBXItem14";
inline constexpr auto StepOverButton = "TBXItem15";
inline constexpr auto StopButton = "TBXItem16";
// The Run/Continue drop-down button of the toolbar.
inline constexpr auto RunContinue = "TBXSubmenuItem1";
// Position 1 of the Run/Continue list: the active script.
inline constexpr auto RunListFirst = "TBXItem18";

// File.
inline constexpr auto New = "New1";
inline constexpr auto Open = "Open1";
inline constexpr auto ReopenMenu = "ReOpen1";
inline constexpr auto Save = "Save1";
inline constexpr auto SaveAs = "SaveAs1";
inline constexpr auto SaveAll = "SaveAll1";
// File > Saving Format (one radio group).
inline constexpr auto SavingFormatWindows = "Windows1";
inline constexpr auto SavingFormatUnix = "Unix1";
inline constexpr auto SavingFormatMac = "Mac1";
inline constexpr auto ExportMenu = "Export1";
inline constexpr auto ExportHtml = "HTMLDocument1";
inline constexpr auto ExportRtf = "RichTextFormat1";
inline constexpr auto Close = "TBXItem33";
inline constexpr auto CloseAll = "CloseAll1";
inline constexpr auto Print = "Print1";
inline constexpr auto Exit = "Exit1";

// Edit.
inline constexpr auto EditMenu = "Edit1";
inline constexpr auto Undo = "Undo1";
inline constexpr auto Redo = "Redo1";
inline constexpr auto Cut = "Cut1";
inline constexpr auto Copy = "Copy1";
inline constexpr auto Paste = "Paste1";
inline constexpr auto SelectMenu = "Select1";
inline constexpr auto SelectAll = "All1";
inline constexpr auto ColumnSelect = "ColumnSelect1";
inline constexpr auto BlockOutdent = "BlockOutdent1";
inline constexpr auto BlockIndent = "BlockIndent1";
inline constexpr auto ToggleComment = "ToggleComment1";
inline constexpr auto NextBracket = "NextBracket1";
inline constexpr auto PreviousBracket = "PreviousBracket1";
// Edit > Bookmarks and its two submenus (their items are "Bookmark<n>1" and "Bookmark<n>2").
inline constexpr auto BookmarksMenu = "Bookmark1";
inline constexpr auto ToggleBookmarksMenu = "ToggleBookmark1";
inline constexpr auto GotoBookmarksMenu = "GotoBookmark1";
inline constexpr auto ClearAllBookmarks = "ClearAllBookmark1";
inline constexpr auto ChangeCaseMenu = "ChanjeCase1";
inline constexpr auto UpperCase = "UpperCase1";
inline constexpr auto LowerCase = "LowerCase1";
inline constexpr auto InvertCase = "InvertCase1";
inline constexpr auto UrlMenu = "Url1";
inline constexpr auto UrlEncode = "Encode1";
inline constexpr auto UrlDecode = "Decode1";
inline constexpr auto AddToCodeLibrary = "CodeLibrary1";

// Search.
inline constexpr auto SearchMenu = "Search1";
inline constexpr auto Find = "Find2";
inline constexpr auto FindNext = "FindNext1";
inline constexpr auto Replace = "Replace2";
inline constexpr auto GoToLine = "GotoLine1";

// View > Additional Window: one item per side panel page.
inline constexpr auto ShowDirectoryWindow = "DirectoryWindow1";
inline constexpr auto ShowCodeLibrary = "CodeLibrary2";
inline constexpr auto ShowProjects = "Project1";
inline constexpr auto ShowPerlFunctions = "Help2";
inline constexpr auto ShowCharacterTable = "N18";
// View: the editor switches.
inline constexpr auto SyntaxHighlighting = "Syntaxhighlighting1";
inline constexpr auto LineNumbers = "Linenumber1";
inline constexpr auto WordWrap = "Wordwrap1";
inline constexpr auto AutoIndent = "AutoIndent1";
// View > Themes (one radio group): the "Office 2000" look, "OfficeXP" and "Stripes".
inline constexpr auto ThemeOffice2000 = "TBXItem28";
inline constexpr auto ThemeOfficeXP = "TBXItem29";
inline constexpr auto ThemeStripes = "TBXItem30";
// View > "Full Screen".
inline constexpr auto FullScreen = "FullScreen1";
inline constexpr auto Options = "Options1";

// Run.
inline constexpr auto RunContinueMenuItem = "RunContinue1";
inline constexpr auto Debug = "Run2";
inline constexpr auto StepInto = "StepInto1";
inline constexpr auto StepOver = "StepOver1";
inline constexpr auto Stop = "StopReset1";
inline constexpr auto SyntaxCheck = "SyntaxCheck1";
// The breakpoint commands: the toolbar button and the Run menu's items.
inline constexpr auto ToggleBreakpointButton = "TBXItem17";
inline constexpr auto ToggleBreakpoint = "ToggleBreakpoint1";
inline constexpr auto ClearAllBreakpoints = "ClearallBreakpoint1";
// Run > "-w [Warnings]".
inline constexpr auto Warnings = "wWarnings1";

// Database.
inline constexpr auto StartMySqlServer = "StartMySQLServer1";
inline constexpr auto StopMySqlServer = "StopMySQLServer1";
inline constexpr auto MySqlProperties = "MySQLProperties1";
inline constexpr auto MySqlScript = "MySQLScript1";
inline constexpr auto AccessScript = "MSAccessScript1";

// Perl.
inline constexpr auto RequireModule = "N28";
inline constexpr auto NewProcedure = "N29";
inline constexpr auto PerlPrinter = "TextHTMLCGI1";
inline constexpr auto PodViewer = "PodViewer1";
// Perl > "Environment Variables...".
inline constexpr auto EnvironmentVariables = "Environmentvariables1";
// Perl > Execution Directory: the first item, which shows the current directory.
inline constexpr auto ExecutionDirectory = "TBXItem34_W";
// Perl > Execution Directory > "Set Execution Directory by Active Script".
inline constexpr auto ExecutionDirectoryByActiveScript = "TBXItem35";
// Perl > Execution Directory > "Select...".
inline constexpr auto SelectExecutionDirectory = "TBXItem36";
// Perl > Execution Directory: the separator above the recent directories, shown with them.
inline constexpr auto RecentDirectoriesSeparator = "TBXSeparatorItem6";
// Perl > SSI and its items.
inline constexpr auto SsiMenu = "SSI1";
inline constexpr auto SsiExec = "Exec1";
inline constexpr auto SsiCmd = "Cmd1";
inline constexpr auto SsiDateLocal = "Datelocal1";
inline constexpr auto SsiDateGmt = "Dategmt1";
inline constexpr auto SsiLastModified = "LastModified1";
inline constexpr auto SsiFileSize = "FileSize1";
inline constexpr auto SsiIncludeFile = "IncludeFile1";

// Window.
inline constexpr auto WindowMenu = "TBXSubmenuItem4";
inline constexpr auto NextWindow = "TBXItem31";
inline constexpr auto PreviousWindow = "TBXItem34";
inline constexpr auto LastVisitedWindow = "TBXItem37";
inline constexpr auto Cascade = "Cascade1";
inline constexpr auto MinimizeAll = "MinimizeAll1";
inline constexpr auto RestoreAll = "RestoreAll1";
// Keyboard-only: Ctrl+Tab and Ctrl+Shift+Tab, the active script window's next and previous page.
inline constexpr auto NextPage = "TBXItem32";
inline constexpr auto PreviousPage = "TBXItem38";
// Help.
inline constexpr auto HelpTopics = "HelpTopics1";
inline constexpr auto KeyboardMap = "KeyboardMap1";
inline constexpr auto Tips = "Tips1";
inline constexpr auto PerlLinks = "PerlLinks1";
inline constexpr auto PerlDocumentationLocal = "PerlDocumentationLocal1";
inline constexpr auto PerlDocumentationOnline = "PerlDocumentationOnline1";
inline constexpr auto TechnicalSupport = "Purchase1";
inline constexpr auto PerlProgramming = "TBXItem49";
inline constexpr auto About = "Aboutnorvane1";

// Keyboard-only: Ctrl+Shift+F8, the blank-line column memory on or off.
inline constexpr auto BlankLineColumnKey = "MFLAction8";

inline constexpr const char* All[] = {
    MainToolBar, NewButton, OpenButton, SaveButton, SaveAllButton, UndoButton, RedoButton, CutButton, CopyButton,
    PasteButton, BlockOutdentButton, BlockIndentButton, ToggleCommentButton, DebugButton, StepIntoButton,
    StepOverButton, StopButton, RunContinue, RunListFirst,
    New, Open, ReopenMenu, Save, SaveAs, SaveAll, SavingFormatWindows, SavingFormatUnix, SavingFormatMac, ExportMenu,
    ExportHtml, ExportRtf, Close, CloseAll, Print, Exit,
    EditMenu, Undo, Redo, Cut, Copy, Paste, SelectMenu, SelectAll, ColumnSelect, BlockOutdent, BlockIndent,
    ToggleComment, NextBracket, PreviousBracket, BookmarksMenu, ToggleBookmarksMenu, GotoBookmarksMenu,
    ClearAllBookmarks, ChangeCaseMenu, UpperCase, LowerCase, InvertCase, UrlMenu, UrlEncode, UrlDecode,
    AddToCodeLibrary,
    SearchMenu, Find, FindNext, Replace, GoToLine,
    ShowDirectoryWindow, ShowCodeLibrary, ShowProjects, ShowPerlFunctions, ShowCharacterTable,
    SyntaxHighlighting, LineNumbers, WordWrap, AutoIndent, ThemeOffice2000, ThemeOfficeXP, ThemeStripes,
    FullScreen, Options,
    RunContinueMenuItem, Debug, StepInto, StepOver, Stop, SyntaxCheck, ToggleBreakpointButton,
    ToggleBreakpoint, ClearAllBreakpoints, Warnings,
    StartMySqlServer, StopMySqlServer, MySqlProperties, MySqlScript, AccessScript,
    RequireModule, NewProcedure, PerlPrinter, PodViewer, ExecutionDirectory, ExecutionDirectoryByActiveScript,
    SelectExecutionDirectory, EnvironmentVariables, RecentDirectoriesSeparator, SsiMenu, SsiExec, SsiCmd, SsiDateLocal, SsiDateGmt, SsiLastModified,
    SsiFileSize, SsiIncludeFile,
    WindowMenu, NextWindow, PreviousWindow, LastVisitedWindow, Cascade, MinimizeAll, RestoreAll, NextPage,
    PreviousPage, HelpTopics, KeyboardMap, Tips, PerlLinks, PerlDocumentationLocal, PerlDocumentationOnline,
    TechnicalSupport, PerlProgramming, About,
    BlankLineColumnKey};

// The Run/Continue list's item at position 1..10 (position 1 is RunListFirst).
inline QString runListItem(int position) { return QStringLiteral("TBXItem%1").arg(17 + position); }
// The Window menu's entry 0..9 of an open script: its file name, and its full path (a hidden twin).
inline QString windowEntryItem(int entry) { return QStringLiteral("N10%1").arg(entry) + QLatin1Char('1'); }
inline QString windowPathItem(int entry) { return QStringLiteral("TBXItem%1").arg(39 + entry); }
// Edit > Bookmarks: bookmark 1..9's item under Toggle Bookmarks and under Goto Bookmarks.
inline QString toggleBookmarkItem(int bookmark) { return QStringLiteral("Bookmark%1").arg(bookmark) + QLatin1Char('1'); }
inline QString gotoBookmarkItem(int bookmark) { return QStringLiteral("Bookmark%1").arg(bookmark) + QLatin1Char('2'); }
// Perl > Execution Directory: recent directory 1..10.
inline QString recentDirectoryItem(int k) { return QStringLiteral("TBXItem%1_%2").arg(36 + k).arg(k); }
// File > Reopen: the item of reopen entry 1..15.
inline QString reopenItem(int entry) { return QStringLiteral("N%1").arg(109 + entry); }

} // namespace nv::mainitem
