/*
 * Sets up the side panel's commands: its picture list, the status-bar text for its items, and the
 * rows of its six toolbars (page buttons, directory window, projects, code library, Perl
 * functions, table of characters). Each row names its parent, so toolbars are added before their
 * items and submenus before their entries. Items point at pictures by PImg index into
 * sidePanelImageList(). sidePanelStatusText lets three items show a longer status text than their
 * hint.
 */
#include "forms/SidePanelCommands.h"

#include "platform/CommandTable.h"

#include <QHash>

namespace nv {

namespace {
using K = CommandKind;
}

// Returns one list built on the first call and kept for the program's life. A function-local
// static is initialised once, even if the first calls come from several threads.
const ImageList& sidePanelImageList()
{
    // Each entry pairs a theme icon name with a file name. The trailing comment names the PImg
    // index that position stands for, so inserting or reordering an entry moves every later
    // picture to another index. Two file names are each used twice: folder.svg for PImgFolder and
    // PImgDirectoryWindow, and open.svg for PImgOpenProject and PImgBrowse.
    static const ImageList list({
        {"go-previous", "sp-back.svg"},                   // PImgGoBack
        {"go-next", "sp-forward.svg"},                    // PImgGoForward
        {"project-open", "open.svg"},                     // PImgOpenProject
        {"project-development-new-template", "new.svg"},  // PImgNewProject
        {"edit-copy", "copy.svg"},                        // PImgCopy
        {"list-add", "sp-add-file.svg"},                  // PImgAddFile
        {"list-remove", "sp-remove-file.svg"},            // PImgRemoveFile
        {"help-contents", "help.svg"},                    // PImgPerlFunctions
        {"format-text-symbol", "sp-characters.svg"},      // PImgCharacters
        {"project-development", "sp-projects.svg"},       // PImgProjects
        {"go-jump", "goto-line.svg"},                     // PImgDisplay
        {"document-edit", "sp-edit-library.svg"},         // PImgEditCodeLibrary
        {"text-x-script", "sp-open-script.svg"},          // PImgOpenAsScript
        {"edit-paste", "paste.svg"},                      // PImgPasteAtCursor
        {"folder", "folder.svg"},                         // PImgFolder
        {"go-up", "sp-up.svg"},                           // PImgUpOneLevel
        {"text-html", "sp-open-form.svg"},                // PImgOpenAsHtmlForm
        {"window-duplicate", "sp-current-window.svg"},    // PImgOpenInCurrentWindow
        {"table", "sp-open-query.svg"},                   // PImgOpenAsQueryFile
        {"folder-open", "folder.svg"},                    // PImgDirectoryWindow
        {"document-open-folder", "open.svg"},             // PImgBrowse
        {"code-block", "sp-code-library.svg"},            // PImgCodeLibrary
        {"format-text-code", "sp-html-number.svg"},       // PImgHtmlNumber
        {"view-sort-ascending", "sp-ascending.svg"},      // PImgAscending
        {"view-sort-descending", "sp-descending.svg"},    // PImgDescending
    });
    return list;
}

// Returns the status-bar text for a side panel item. Three items (the code library's Copy, Edit
// Code Library and the character table's Copy) get a longer fixed text; every other name,
// including an empty one, gets back the hint it was passed.
QString sidePanelStatusText(const QString& itemName, const QString& hint)
{
    // Both Copy buttons share the hint "Copy", so these entries tell them apart in the status bar.
    // The name TBXItem36 adds "..." because it opens a further window.
    static const QHash<QString, QString> own = {
        {QStringLiteral("TBXItem35"), QStringLiteral("Copy to the Clipboard")},
        {QStringLiteral("TBXItem36"), QStringLiteral("Edit Code Library...")},
        {QStringLiteral("TBXItem41"), QStringLiteral("Copy Character to the Clipboard")},
    };
    // QHash::value falls back to the second argument when the key is missing. For example,
    // "TBXItem34" returns the hint as passed, such as "Paste at Cursor".
    return own.value(itemName, hint);
}

// Fills the table with the panel's rows, one add call per toolbar and the toolbar's own row first.
// Flags set here are the items' starting state: several buttons start Disabled, and the history,
// "Empty List" and HTML Number rows start Hidden.
void addSidePanelRows(CommandTable& t)
{
    // The page buttons: one radio group; the design state shows the code library.
    t.add({
        {.name = "TBXToolbar1", .kind = K::ToolBar},
        {.name = "TBXItem5", .parent = "TBXToolbar1", .hint = "Directory Window", .image = PImgDirectoryWindow,
         .flags = AutoCheck, .group = 1, .handler = "TBXItem5Click"},
        {.name = "TBXItem4", .parent = "TBXToolbar1", .hint = "Code Library", .image = PImgCodeLibrary,
         .flags = AutoCheck | Checked, .group = 1, .handler = "TBXItem4Click"},
        {.name = "TBXItem3", .parent = "TBXToolbar1", .hint = "Projects", .image = PImgProjects,
         .flags = AutoCheck, .group = 1, .handler = "TBXItem3Click"},
        {.name = "TBXItem2", .parent = "TBXToolbar1", .hint = "Perl Functions", .image = PImgPerlFunctions,
         .flags = AutoCheck, .group = 1, .handler = "TBXItem2Click"},
        {.name = "TBXItem1", .parent = "TBXToolbar1", .hint = "Table of Characters", .image = PImgCharacters,
         .flags = AutoCheck, .group = 1, .handler = "TBXItem1Click"},
    });

    // Directory window: Browse with the folder history, Up One Level with the Arrange items, the open
    // buttons and the "current window" toggle.
    t.add({
        {.name = "TBXToolbar2", .kind = K::ToolBar},
        {.name = "TBXSubmenuItem1", .parent = "TBXToolbar2", .kind = K::Submenu, .hint = "Browse", .image = PImgBrowse,
         .flags = SplitButton, .handler = "TBXSubmenuItem1Click"},
    });
    // Fifteen hidden slots under Browse for the folder history. Each starts with caption "-" and
    // PlainCaption, so its text can later be replaced by a path.
    for (int place = 1; place <= 15; ++place) {
        // Names count down as the place goes up: place 1 gives TBXItem25 and place 15 gives 26 -
        // 15 = TBXItem11. The slots are added in the order TBXItem25, TBXItem24, and so on down to
        // TBXItem11.
        const QString name = QStringLiteral("TBXItem%1").arg(26 - place);   // place 1 is TBXItem25
        // The handler name is built from the item name, so place 3 (TBXItem23) gets
        // "TBXItem23Click". Renaming the slots therefore also renames their handlers.
        t.add({.name = name, .parent = "TBXSubmenuItem1", .caption = "-", .flags = Hidden | PlainCaption,
               .handler = name + "Click"});
    }
    // TBXItem42 goes in after the fifteen history slots. It has no handler and is both Disabled
    // and Hidden, so it is a placeholder caption rather than a command.
    t.add({
        {.name = "TBXItem42", .parent = "TBXSubmenuItem1", .caption = "Empty List", .flags = Disabled | Hidden},
        {.name = "TBXSubmenuItem3", .parent = "TBXToolbar2", .kind = K::Submenu, .hint = "Up One Level", .image = PImgUpOneLevel,
         .flags = SplitButton, .handler = "TBXSubmenuItem3Click"},
        {.name = "TBXItem47", .parent = "TBXSubmenuItem3", .caption = "Arrange Icons by Name", .handler = "TBXItem47Click"},
        {.name = "TBXItem44", .parent = "TBXSubmenuItem3", .caption = "Arrange Icons by Modified", .handler = "TBXItem44Click"},
        {.name = "TBXItem45", .parent = "TBXSubmenuItem3", .caption = "Arrange Icons by Size", .handler = "TBXItem45Click"},
        {.name = "TBXItem46", .parent = "TBXSubmenuItem3", .caption = "Arrange Icons by Type", .handler = "TBXItem46Click"},
        {.name = "TBXSeparatorItem1", .parent = "TBXToolbar2", .kind = K::Separator},
        {.name = "TBXItem7", .parent = "TBXToolbar2", .hint = "Open as Script", .image = PImgOpenAsScript, .handler = "TBXItem7Click"},
        {.name = "TBXItem8", .parent = "TBXToolbar2", .hint = "Open as HTML Form", .image = PImgOpenAsHtmlForm, .handler = "TBXItem8Click"},
        {.name = "TBXItem9", .parent = "TBXToolbar2", .hint = "Open as Query File", .image = PImgOpenAsQueryFile, .handler = "TBXItem9Click"},
        {.name = "TBXSeparatorItem2", .parent = "TBXToolbar2", .kind = K::Separator},
        {.name = "TBXItem10", .parent = "TBXToolbar2", .hint = "Open in the Current Window", .image = PImgOpenInCurrentWindow,
         .flags = AutoCheck, .handler = "TBXItem10Click"},
    });

    // Projects.
    t.add({
        {.name = "TBXToolbar3", .kind = K::ToolBar},
        {.name = "TBXItem26", .parent = "TBXToolbar3", .hint = "New Project", .image = PImgNewProject, .handler = "TBXItem26Click"},
        {.name = "TBXItem27", .parent = "TBXToolbar3", .hint = "Open Project", .image = PImgOpenProject, .handler = "TBXItem27Click"},
        {.name = "TBXSeparatorItem3", .parent = "TBXToolbar3", .kind = K::Separator},
        {.name = "TBXItem28", .parent = "TBXToolbar3", .hint = "Add File into Project", .image = PImgAddFile, .flags = Disabled,
         .handler = "TBXItem28Click"},
        {.name = "TBXItem29", .parent = "TBXToolbar3", .hint = "Remove File from Project", .image = PImgRemoveFile, .flags = Disabled,
         .handler = "TBXItem29Click"},
        {.name = "TBXSeparatorItem4", .parent = "TBXToolbar3", .kind = K::Separator},
        {.name = "TBXSubmenuItem2", .parent = "TBXToolbar3", .kind = K::Submenu, .hint = "Open as Script", .image = PImgOpenAsScript,
         .flags = Disabled | SplitButton, .handler = "TBXSubmenuItem2Click"},
        {.name = "TBXItem31", .parent = "TBXSubmenuItem2", .caption = "Open as Script", .flags = AutoCheck | Checked, .group = 1,
         .handler = "TBXItem31Click"},
        {.name = "TBXItem32", .parent = "TBXSubmenuItem2", .caption = "Open as HTML Form", .flags = AutoCheck, .group = 1,
         .handler = "TBXItem32Click"},
        {.name = "TBXItem33", .parent = "TBXSubmenuItem2", .caption = "Open as Query File", .flags = AutoCheck, .group = 1,
         .handler = "TBXItem33Click"},
        {.name = "TBXItem30", .parent = "TBXToolbar3", .hint = "Open in the Current Window", .image = PImgOpenInCurrentWindow,
         .flags = AutoCheck, .handler = "TBXItem30Click"},
    });

    // Code library.
    t.add({
        {.name = "TBXToolbar4", .kind = K::ToolBar},
        {.name = "TBXItem34", .parent = "TBXToolbar4", .hint = "Paste at Cursor", .image = PImgPasteAtCursor, .flags = Disabled,
         .handler = "TBXItem34Click"},
        {.name = "TBXItem35", .parent = "TBXToolbar4", .hint = "Copy", .image = PImgCopy, .flags = Disabled, .handler = "TBXItem35Click"},
        {.name = "TBXSeparatorItem6", .parent = "TBXToolbar4", .kind = K::Separator},
        {.name = "TBXItem36", .parent = "TBXToolbar4", .hint = "Edit Code Library", .image = PImgEditCodeLibrary,
         .handler = "TBXItem36Click"},
    });

    // Perl functions.
    t.add({
        {.name = "TBXToolbar5", .kind = K::ToolBar},
        {.name = "TBXItem37", .parent = "TBXToolbar5", .hint = "Go Back", .image = PImgGoBack, .flags = Disabled, .handler = "TBXItem37Click"},
        {.name = "TBXItem38", .parent = "TBXToolbar5", .hint = "Go Forward", .image = PImgGoForward, .flags = Disabled,
         .handler = "TBXItem38Click"},
        {.name = "TBXSeparatorItem7", .parent = "TBXToolbar5", .kind = K::Separator},
        {.name = "TBXItem39", .parent = "TBXToolbar5", .hint = "Display", .image = PImgDisplay, .handler = "TBXItem39Click"},
    });

    // Table of characters.
    t.add({
        {.name = "TBXToolbar6", .kind = K::ToolBar},
        {.name = "TBXItem40", .parent = "TBXToolbar6", .hint = "Paste at Cursor", .image = PImgPasteAtCursor, .flags = Disabled,
         .handler = "TBXItem40Click"},
        {.name = "TBXItem41", .parent = "TBXToolbar6", .hint = "Copy", .image = PImgCopy, .handler = "TBXItem41Click"},
        {.name = "TBXSeparatorItem8", .parent = "TBXToolbar6", .kind = K::Separator, .flags = Hidden},
        {.name = "TBXItem43", .parent = "TBXToolbar6", .hint = "HTML Number", .image = PImgHtmlNumber, .flags = AutoCheck | Hidden,
         .handler = "TBXItem43Click"},
    });
    // Called once, after every row of all six toolbars has been added. That way the whole table is
    // in place when it runs.
    t.resolveForwarding();
}

} // namespace nv
