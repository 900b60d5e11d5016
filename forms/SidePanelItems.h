#pragma once
// Names of the side panel's items that the logic reads or clicks, on its six toolbars: the page
// buttons (TBXToolbar1), the directory window (TBXToolbar2), the projects (TBXToolbar3), the code
// library (TBXToolbar4), the Perl functions (TBXToolbar5) and the table of characters (TBXToolbar6).
// The names are the items' object names; the logic uses these constants instead of writing the names
// out. Every constant is listed in All, which the command-name test checks against the panel's table.
#include <QString>

namespace nv::panelitem {

// The page buttons.
inline constexpr auto DirectoryPageButton = "TBXItem5";
inline constexpr auto CodeLibraryPageButton = "TBXItem4";
inline constexpr auto ProjectsPageButton = "TBXItem3";
inline constexpr auto PerlFunctionsPageButton = "TBXItem2";
inline constexpr auto CharactersPageButton = "TBXItem1";

// Directory window: "Browse" with the folder history (its places are TBXItem25 .. TBXItem11) and the
// placeholder of an empty history, "Up One Level" with the arrange orders, and "Open in the Current
// Window".
inline constexpr auto BrowseFolders = "TBXSubmenuItem1";
inline constexpr auto BrowseEmpty = "TBXItem42";
inline constexpr auto UpOneLevel = "TBXSubmenuItem3";
inline constexpr auto ArrangeByName = "TBXItem47";
inline constexpr auto ArrangeByType = "TBXItem46";
inline constexpr auto ArrangeBySize = "TBXItem45";
inline constexpr auto ArrangeByModified = "TBXItem44";
inline constexpr auto DirectoryOpenInCurrentWindow = "TBXItem10";
// Directory window: open the selected file as a script, an HTML form or a query file.
inline constexpr auto DirectoryOpenAsScript = "TBXItem7";
inline constexpr auto DirectoryOpenAsHtmlForm = "TBXItem8";
inline constexpr auto DirectoryOpenAsQueryFile = "TBXItem9";

// Projects: a new project, opening one.
inline constexpr auto ProjectNew = "TBXItem26";
inline constexpr auto ProjectOpen = "TBXItem27";
// Projects: adding and removing files, how a file opens (one radio group under the drop-down button)
// and "Open in the Current Window".
inline constexpr auto ProjectAddFile = "TBXItem28";
inline constexpr auto ProjectRemoveFile = "TBXItem29";
inline constexpr auto ProjectOpenAs = "TBXSubmenuItem2";
inline constexpr auto ProjectOpenAsScript = "TBXItem31";
inline constexpr auto ProjectOpenAsHtmlForm = "TBXItem32";
inline constexpr auto ProjectOpenAsQueryFile = "TBXItem33";
inline constexpr auto ProjectOpenInCurrentWindow = "TBXItem30";

// Code library: "Paste at Cursor" and "Copy".
inline constexpr auto LibraryPasteAtCursor = "TBXItem34";
inline constexpr auto LibraryCopy = "TBXItem35";
inline constexpr auto LibraryEdit = "TBXItem36";

// Perl functions: the browser's "Go Back" and "Go Forward".
inline constexpr auto FunctionsGoBack = "TBXItem37";
inline constexpr auto FunctionsGoForward = "TBXItem38";
inline constexpr auto FunctionsDisplay = "TBXItem39";

// Table of characters: "Paste at Cursor", "HTML Number" and the separator before it.
inline constexpr auto CharactersPasteAtCursor = "TBXItem40";
inline constexpr auto CharactersCopy = "TBXItem41";
inline constexpr auto CharactersNumberSeparator = "TBXSeparatorItem8";
inline constexpr auto CharactersHtmlNumber = "TBXItem43";

inline constexpr const char* All[] = {
    DirectoryPageButton, CodeLibraryPageButton, ProjectsPageButton, PerlFunctionsPageButton,
    CharactersPageButton, BrowseFolders, BrowseEmpty, UpOneLevel, ArrangeByName, ArrangeByType,
    ArrangeBySize, ArrangeByModified, DirectoryOpenInCurrentWindow, ProjectAddFile, ProjectRemoveFile,
    ProjectOpenAs, ProjectOpenAsScript, ProjectOpenAsHtmlForm, ProjectOpenAsQueryFile,
    ProjectOpenInCurrentWindow, LibraryPasteAtCursor, LibraryCopy, FunctionsGoBack, FunctionsGoForward,
    CharactersPasteAtCursor, CharactersNumberSeparator, CharactersHtmlNumber, DirectoryOpenAsScript,
    DirectoryOpenAsHtmlForm, DirectoryOpenAsQueryFile, ProjectNew, ProjectOpen, LibraryEdit, FunctionsDisplay,
    CharactersCopy};

// "Browse": the folder history's item at place 1..15.
inline QString folderHistoryItem(int place) { return QStringLiteral("TBXItem%1").arg(26 - place); }

} // namespace nv::panelitem
