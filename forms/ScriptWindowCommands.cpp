/*
 * Fills the script window's command table. One static image list gives each SImg index an
 * icon-theme name and an SVG file. The toolbar rows cover the query string, input file, Std.
 * Output and Std. Input toolbars. The editor popup rows include two nine-item bookmark submenus.
 * The pane popup rows are picked by popup name. dialogFilter turns "description|patterns" pairs
 * into a Qt file-dialog filter. Each row carries a name, its parent's name, a kind, a caption or
 * hint, an image index, flags, an optional radio group and a handler name. In every add call here,
 * each child row comes after its parent's row.
 */
#include "forms/ScriptWindowCommands.h"

#include "platform/CommandTable.h"

#include <QStringList>

namespace nv {

namespace {
using K = CommandKind;
}

// Built once on first call as a function-local static, and shared by every caller through the
// returned reference. Position is the index: the trailing SImg names mark which index each entry
// serves, so inserting an entry shifts every later index. Some files appear at two indexes, such
// as web-link.svg for SImgQueryFromBrowser and SImgExternalBrowser.
const ImageList& scriptImageList()
{
    static const ImageList list({
        {"document-new", "new.svg"},                    // SImgNew
        {"document-open", "open.svg"},                  // SImgOpen
        {"document-save", "save.svg"},                  // SImgSave
        {"document-save-as", "save-as.svg"},            // SImgSaveAs
        {"internet-web-browser", "web-link.svg"},       // SImgQueryFromBrowser
        {"view-form", "query-editor.svg"},        // SImgQueryEditor
        {"utilities-terminal", "interactive.svg"},      // SImgInteractive
        {"document-multiple", "input-files.svg"},       // SImgInputFiles
        {"insert-text", "component.svg"},               // SImgComponent
        {"view-list-details", "drop-down.svg"},         // SImgDropDownMenu
        {"checkbox", "check-box.svg"},                  // SImgCheckBox
        {"radio", "radio-button.svg"},                  // SImgRadioButton
        {"edit-table-delete-row", "delete-line.svg"},   // SImgDeleteLine
        {"text-wrap", "word-wrap.svg"},          // SImgWordWrap
        {"document-edit", "edit-query.svg"},            // SImgEditQuery
        {"network-connect", "request-method.svg"},      // SImgRequestMethod
        {"document-edit", "edit.svg"},                  // SImgEdit
        {"format-text-code", "highlight-off.svg"},      // SImgHighlightOff
        {"go-previous", "previous-bracket.svg"},        // SImgBack
        {"go-next", "next-bracket.svg"},                // SImgForward
        {"media-playlist-repeat", "multiple-steps.svg"},  // SImgMultipleSteps
        {"media-playback-start", "run.svg"},            // SImgAutorun
        {"list-add", "add-file.svg"},                   // SImgAddFile
        {"list-remove", "remove-file.svg"},             // SImgRemoveFile
        {"text-plain", "as-text.svg"},                  // SImgAsText
        {"text-html", "in-browser.svg"},                // SImgInBrowser
        {"globe", "web-link.svg"},                      // SImgExternalBrowser
        {"edit-cut", "cut.svg"},                        // SImgCut
        {"edit-copy", "copy.svg"},                      // SImgCopy
        {"edit-paste", "paste.svg"},                    // SImgPaste
        {"edit-delete", "delete.svg"},                  // SImgDelete
        {"edit-undo", "undo.svg"},                      // SImgUndo
        {"edit-select-all", "select-all.svg"},          // SImgSelectAll
        {"configure", "options.svg"},                   // SImgOptions
        {"bookmarks", "bookmark.svg"},                  // SImgBookmark
        {"edit-clear", "clear.svg"},                    // SImgClear
        {"go-down", "page-input.svg"},                  // SImgPageInput
        {"text-x-script", "page-script.svg"},           // SImgPageScript
        {"go-up", "page-output.svg"},                   // SImgPageOutput
        {"dialog-error", "page-error.svg"},             // SImgPageError
        {"view-pages-single", "page-pager.svg"},        // SImgPagePager
        {"arrow-down", "popup-marker.svg"},             // SImgPopupMarker
        {"view-hidden", "hidden-field.svg"},            // SImgHiddenField
        {"edit-rename", "text-box.svg"},                // SImgTextBox
        {"format-justify-left", "scrolling-text-box.svg"},  // SImgScrollingTextBox
        {"code-context", "toggle-comment.svg"},         // SImgToggleComment
        {"go-next", "next-bracket.svg"},                // SImgNextBracket
        {"go-previous", "previous-bracket.svg"},        // SImgPreviousBracket
        {"select-rectangular", "column-select.svg"},    // SImgColumnSelect
    });
    return list;
}

// Appends the four toolbars in order. Rows marked Disabled or Hidden start that way in the table,
// and the window's logic enables or shows them later.
void addScriptToolbarRows(CommandTable& t)
{
    // Query string, docked under the query grid.
    t.add({
        {.name = "TBXToolbar1", .kind = K::ToolBar},
        {.name = "TBXItem3", .parent = "TBXToolbar1", .hint = "Open Query String", .image = SImgOpen, .flags = Disabled,
         .handler = "TBXItem3Click"},
        {.name = "TBXItem2", .parent = "TBXToolbar1", .hint = "Save", .image = SImgSave, .handler = "TBXItem2Click"},
        {.name = "TBXItem1", .parent = "TBXToolbar1", .hint = "Save As", .image = SImgSaveAs, .handler = "TBXItem1Click"},
    });
    // Input files, under their grid.
    t.add({
        {.name = "TBXToolbar2", .kind = K::ToolBar},
        {.name = "TBXItem5", .parent = "TBXToolbar2", .hint = "Edit Input File", .image = SImgEdit, .flags = Disabled,
         .handler = "TBXItem5Click"},
        {.name = "TBXItem4", .parent = "TBXToolbar2", .hint = "Save", .image = SImgSave, .flags = Disabled,
         .handler = "TBXItem4Click"},
    });
    // Std. Output.
    const QString out = QStringLiteral("TBXToolbar3");
    // TBXItem11 and TBXItem10 share group 1, so As Text and In Browser act as one radio pair. As
    // Text starts checked through AutoCheck | Checked.
    t.add({
        {.name = out, .kind = K::ToolBar},
        {.name = "TBXItem11", .parent = out, .hint = "As Text", .image = SImgAsText, .flags = AutoCheck | Checked, .group = 1,
         .handler = "TBXItem11Click"},
        {.name = "TBXItem10", .parent = out, .hint = "In Browser", .image = SImgInBrowser, .flags = AutoCheck, .group = 1,
         .handler = "TBXItem10Click"},
        {.name = "TBXSeparatorItem1", .parent = out, .kind = K::Separator},
        {.name = "TBXItem9", .parent = out, .hint = "Save", .image = SImgSave, .handler = "TBXItem9Click"},
        {.name = "TBXItem8", .parent = out, .hint = "Save As", .image = SImgSaveAs, .handler = "TBXItem8Click"},
        {.name = "TBXSeparatorItem2", .parent = out, .kind = K::Separator},
        {.name = "TBXItem7", .parent = out, .hint = "Syntax Highlight Disable", .image = SImgHighlightOff, .flags = AutoCheck,
         .handler = "TBXItem7Click"},
        {.name = "TBXItem6", .parent = out, .hint = "View in External Browser", .image = SImgExternalBrowser,
         .handler = "TBXItem6Click"},
    });
    // Std. Input: the four mode items, then the items each mode shows (SetStdInputMode hides the rest).
    const QString in = QStringLiteral("TBXToolbar4");
    // The four mode items form radio group 2 with Query Editor checked. So the query editor's
    // items start visible, while the form-in-browser and input-file items below carry Hidden.
    t.add({
        {.name = in, .kind = K::ToolBar},
        {.name = "TBXItem36", .parent = in, .hint = "Query from Browser", .image = SImgQueryFromBrowser, .flags = AutoCheck,
         .group = 2, .handler = "TBXItem36Click"},
        {.name = "TBXItem35", .parent = in, .hint = "Query Editor", .image = SImgQueryEditor, .flags = AutoCheck | Checked,
         .group = 2, .handler = "TBXItem35Click"},
        {.name = "TBXItem34", .parent = in, .hint = "Interactive I/O", .image = SImgInteractive, .flags = AutoCheck, .group = 2,
         .handler = "TBXItem34Click"},
        {.name = "TBXItem33", .parent = in, .hint = "Input Files", .image = SImgInputFiles, .flags = AutoCheck, .group = 2,
         .handler = "TBXItem33Click"},
        {.name = "TBXSeparatorItem3", .parent = in, .kind = K::Separator},
        {.name = "TBXItem32", .parent = in, .hint = "New", .image = SImgNew, .handler = "TBXItem32Click"},
        {.name = "TBXItem31", .parent = in, .hint = "Open", .image = SImgOpen, .handler = "TBXItem31Click"},
        {.name = "TBXItem30", .parent = in, .hint = "Save", .image = SImgSave, .handler = "TBXItem30Click"},
        {.name = "TBXItem29", .parent = in, .hint = "Save As", .image = SImgSaveAs, .handler = "TBXItem29Click"},
        {.name = "TBXSeparatorItem4", .parent = in, .kind = K::Separator},
        {.name = "TBXSubmenuItem3", .parent = in, .kind = K::Submenu, .hint = "Component", .image = SImgComponent, .flags = SplitButton,
         .handler = "TBXSubmenuItem3Click"},
        {.name = "TBXItem42", .parent = "TBXSubmenuItem3", .caption = "One-Line Text Box", .image = SImgTextBox,
         .handler = "TBXItem42Click"},
        {.name = "TBXItem41", .parent = "TBXSubmenuItem3", .caption = "Scrolling Text Box", .image = SImgScrollingTextBox,
         .handler = "TBXItem41Click"},
        {.name = "TBXItem40", .parent = "TBXSubmenuItem3", .caption = "Check Box", .image = SImgCheckBox,
         .handler = "TBXItem40Click"},
        {.name = "TBXItem39", .parent = "TBXSubmenuItem3", .caption = "Radio Button", .image = SImgRadioButton,
         .handler = "TBXItem39Click"},
        {.name = "TBXItem38", .parent = "TBXSubmenuItem3", .caption = "Drop-Down Menu", .image = SImgDropDownMenu,
         .handler = "TBXItem38Click"},
        {.name = "TBXItem37", .parent = "TBXSubmenuItem3", .caption = "Hidden Field", .image = SImgHiddenField,
         .handler = "TBXItem37Click"},
        {.name = "TBXSubmenuItem2", .parent = in, .kind = K::Submenu, .hint = "Edit Drop-Down Menu", .image = SImgDropDownMenu, .flags = SplitButton,
         .handler = "TBXSubmenuItem2Click"},
        {.name = "TBXItem146", .parent = "TBXSubmenuItem2", .caption = "Empty List", .flags = Disabled},
    });
    // The hundred choice items of the current drop-down menu, TBXItem145 down to TBXItem46.
    for (int n = 145; n >= 46; --n) {
        // n runs from 145 down to 46, giving 100 items. This matches DropDownChoiceCount and
        // dropDownChoiceItem(choice) = "TBXItem" + (145 - choice): choice 0 is TBXItem145 and
        // choice 99 is TBXItem46. They are added after TBXItem146, so they follow "Empty List" in
        // the submenu.
        const QString name = QStringLiteral("TBXItem%1").arg(n);
        // Each choice item starts Hidden and has no caption. Its handler name is its own name plus
        // "Click", so choice 0 calls TBXItem145Click.
        t.add({.name = name, .parent = "TBXSubmenuItem2", .flags = Hidden, .handler = name + "Click"});
    }
    // TBXItem23 shows its "Get" caption beside the icon through ShowCaption. TBXItem15 and
    // TBXItem14 carry no handler name. TBXItem45, TBXItem44 and TBXItem43 form radio group 3 with
    // Default checked.
    t.add({
        {.name = "TBXItem28", .parent = in, .hint = "Select/Deselect the Check Box", .image = SImgCheckBox,
         .handler = "TBXItem28Click"},
        {.name = "TBXItem27", .parent = in, .hint = "Select the Radio Button", .image = SImgRadioButton,
         .handler = "TBXItem27Click"},
        {.name = "TBXSeparatorItem5", .parent = in, .kind = K::Separator},
        {.name = "TBXItem26", .parent = in, .hint = "Delete Line", .image = SImgDeleteLine, .handler = "TBXItem26Click"},
        {.name = "TBXItem25", .parent = in, .hint = "Word Wrap", .image = SImgWordWrap, .flags = AutoCheck,
         .handler = "TBXItem25Click"},
        {.name = "TBXSeparatorItem6", .parent = in, .kind = K::Separator},
        {.name = "TBXItem24", .parent = in, .hint = "Edit Query String", .image = SImgEditQuery, .flags = AutoCheck,
         .handler = "TBXItem24Click"},
        {.name = "TBXItem23", .parent = in, .caption = "Get", .hint = "Toggle Request Method (GET/POST)",
         .image = SImgRequestMethod, .flags = AutoCheck | ShowCaption, .handler = "TBXItem23Click"},
        // Form in browser.
        {.name = "TBXItem22", .parent = in, .hint = "Open", .image = SImgOpen, .flags = Hidden, .handler = "TBXItem22Click"},
        {.name = "TBXItem21", .parent = in, .hint = "Edit", .image = SImgEdit, .flags = AutoCheck | Disabled | Hidden,
         .handler = "TBXItem21Click"},
        {.name = "TBXSeparatorItem7", .parent = in, .kind = K::Separator, .flags = Hidden},
        {.name = "TBXItem20", .parent = in, .hint = "Save", .image = SImgSave, .flags = Disabled | Hidden,
         .handler = "TBXItem20Click"},
        {.name = "TBXItem19", .parent = in, .hint = "Save As", .image = SImgSaveAs, .flags = Hidden, .handler = "TBXItem19Click"},
        {.name = "TBXSeparatorItem8", .parent = in, .kind = K::Separator, .flags = Hidden},
        {.name = "TBXItem18", .parent = in, .hint = "Syntax Highlight Disable", .image = SImgHighlightOff,
         .flags = AutoCheck | Hidden, .handler = "TBXItem18Click"},
        {.name = "TBXItem17", .parent = in, .hint = "Go Back", .image = SImgBack, .flags = Disabled | Hidden,
         .handler = "TBXItem17Click"},
        {.name = "TBXItem16", .parent = in, .hint = "Go Forward", .image = SImgForward, .flags = Disabled | Hidden,
         .handler = "TBXItem16Click"},
        {.name = "TBXSeparatorItem9", .parent = in, .kind = K::Separator, .flags = Hidden},
        {.name = "TBXItem15", .parent = in, .hint = "Multiple Steps", .image = SImgMultipleSteps, .flags = AutoCheck | Hidden},
        {.name = "TBXItem14", .parent = in, .hint = "Autorun", .image = SImgAutorun, .flags = AutoCheck | Hidden},
        {.name = "TBXSubmenuItem1", .parent = in, .kind = K::Submenu, .hint = "Request Method", .image = SImgRequestMethod,
         .flags = Hidden},
        {.name = "TBXItem45", .parent = "TBXSubmenuItem1", .caption = "Default", .flags = AutoCheck | Checked, .group = 3,
         .handler = "TBXItem45Click"},
        {.name = "TBXItem44", .parent = "TBXSubmenuItem1", .caption = "GET", .flags = AutoCheck, .group = 3,
         .handler = "TBXItem44Click"},
        {.name = "TBXItem43", .parent = "TBXSubmenuItem1", .caption = "POST", .flags = AutoCheck, .group = 3,
         .handler = "TBXItem43Click"},
        // Input files.
        {.name = "TBXItem13", .parent = in, .hint = "Add Input File", .image = SImgAddFile, .flags = Hidden,
         .handler = "TBXItem13Click"},
        {.name = "TBXItem12", .parent = in, .hint = "Remove Input File", .image = SImgRemoveFile, .flags = Disabled | Hidden,
         .handler = "TBXItem12Click"},
    });
}

void addEditorPopupRows(CommandTable& t)
{
    // Except Open1 and Delete3 each item clicks the main window's item of the same command; the window
    // sets those forward targets when it is built.
    const QString p = QStringLiteral("TBXPopupMenu1");
    // The popup row names "PopupMenu3Popup" as its handler. Rows with no handler (Cut3, Copy4,
    // Paste3, ColumnSelect1, SelectAll4, ToggleComment1, NextBracket1, PreviousBracket1,
    // Properties1) are the forwarded ones. The two bookmark submenus stay empty here and are
    // filled by the loop below.
    t.add({
        {.name = p, .kind = K::Popup, .handler = "PopupMenu3Popup"},
        {.name = "Open1", .parent = p, .caption = "&Open in the Current Window...", .shortcut = "Alt+O", .image = SImgOpen,
         .handler = "Open1Click"},
        {.name = "N1", .parent = p, .kind = K::Separator},
        {.name = "Cut3", .parent = p, .caption = "&Cut", .shortcut = "Ctrl+X", .image = SImgCut},
        {.name = "Copy4", .parent = p, .caption = "Co&py", .shortcut = "Ctrl+C", .image = SImgCopy},
        {.name = "Paste3", .parent = p, .caption = "P&aste", .shortcut = "Ctrl+V", .image = SImgPaste},
        {.name = "Delete3", .parent = p, .caption = "&Delete", .shortcut = "Ctrl+Del", .image = SImgDelete,
         .handler = "Delete3Click"},
        {.name = "N2", .parent = p, .kind = K::Separator},
        {.name = "ColumnSelect1", .parent = p, .caption = "Co&lumn Select", .shortcut = "Alt+S", .image = SImgColumnSelect},
        {.name = "SelectAll4", .parent = p, .caption = "&Select All", .shortcut = "Ctrl+A", .image = SImgSelectAll},
        {.name = "N3", .parent = p, .kind = K::Separator},
        {.name = "ToggleComment1", .parent = p, .caption = "&Toggle Comment", .shortcut = "Ctrl+T", .image = SImgToggleComment},
        {.name = "NextBracket1", .parent = p, .caption = "&Next Bracket", .shortcut = "Ctrl+E", .image = SImgNextBracket},
        {.name = "PreviousBracket1", .parent = p, .caption = "P&revious Bracket", .shortcut = "Ctrl+U",
         .image = SImgPreviousBracket},
        {.name = "N4", .parent = p, .kind = K::Separator},
        {.name = "ToggleBookmarks1", .parent = p, .kind = K::Submenu, .caption = "To&ggle Bookmarks", .image = SImgBookmark},
        {.name = "GotoBookmarks1", .parent = p, .kind = K::Submenu, .caption = "Goto &Bookmarks"},
        {.name = "N5", .parent = p, .kind = K::Separator},
        {.name = "Properties1", .parent = p, .caption = "Opt&ions...", .shortcut = "Ctrl+F11", .image = SImgOptions},
    });
    // The captions are indexed by b - 1. Each one puts its mnemonic ampersand on a different
    // letter or digit, so all nine can be picked from the keyboard within one submenu.
    const QStringList captions = {"&Bookmark 1", "B&ookmark 2", "Boo&kmark 3", "Book&mark 4", "Bookm&ark 5",
                                  "Bookma&rk 6", "Bookmark &7", "Bookmark &8", "Bookmark &9"};
    // Each pass adds two rows with the same caption. The name gets a trailing '1' under
    // ToggleBookmarks1 and a trailing '2' under GotoBookmarks1. For b = 3 this gives Bookmark31
    // with Ctrl+Shift+3 and Bookmark32 with Ctrl+3.
    for (int b = 1; b <= 9; ++b) {
        t.add({.name = QStringLiteral("Bookmark") + QString::number(b) + QLatin1Char('1'), .parent = "ToggleBookmarks1", .caption = captions.at(b - 1),
               .shortcut = QStringLiteral("Ctrl+Shift+%1").arg(b)});
        t.add({.name = QStringLiteral("Bookmark") + QString::number(b) + QLatin1Char('2'), .parent = "GotoBookmarks1", .caption = captions.at(b - 1),
               .shortcut = QStringLiteral("Ctrl+%1").arg(b)});
    }
}

// Adds at most one popup per call, chosen by name: the four text-pane popups through the edits
// table, TBXPopupMenu6 for the query grid and TBXPopupMenu7 for the pager. Any other name adds no
// rows.
void addPanePopupRows(CommandTable& t, const QString& popup)
{
    // The popup menus of the text panes share one layout: Undo, Cut, Copy, Paste, Delete, Select All.
    struct EditNames { const char* popup; const char* undo; const char* cut; const char* copy; const char* paste;
                       const char* del; const char* selectAll; };
    // One row per text-pane popup, giving that pane's item names. The numbering differs from pane
    // to pane, so the names cannot be derived from the popup name.
    static const EditNames edits[] = {
        {"TBXPopupMenu2", "Undo3", "Cut4", "Copy5", "Paste4", "Delete4", "SelectAll5"},
        {"TBXPopupMenu3", "Undo2", "Cut2", "Copy3", "Paste2", "Delete2", "SelectAll3"},
        {"TBXPopupMenu4", "Undo4", "Cut5", "Copy6", "Paste5", "Delete5", "SelectAll6"},
        {"TBXPopupMenu5", "Undo1", "Cut1", "Copy1", "Paste1", "Delete1", "SelectAll1"},
    };
    for (const EditNames& e : edits) {
        if (popup != QLatin1String(e.popup))
            continue;
        const QString p = popup;
        // Builds each handler name from the item name, so "Undo3" gets "Undo3Click".
        const auto h = [](const char* n) { return QString::fromLatin1(n) + QStringLiteral("Click"); };
        // The popup's handler is its name plus "Popup", and its separators are its name plus
        // "Separator1" or "Separator2". For TBXPopupMenu2 these are "TBXPopupMenu2Popup" and
        // "TBXPopupMenu2Separator1".
        t.add({
            {.name = p, .kind = K::Popup, .handler = p + "Popup"},
            {.name = e.undo, .parent = p, .caption = "&Undo", .image = SImgUndo, .handler = h(e.undo)},
            {.name = p + "Separator1", .parent = p, .kind = K::Separator},
            {.name = e.cut, .parent = p, .caption = "&Cut", .image = SImgCut, .handler = h(e.cut)},
            {.name = e.copy, .parent = p, .caption = "C&opy", .image = SImgCopy, .handler = h(e.copy)},
            {.name = e.paste, .parent = p, .caption = "&Paste", .image = SImgPaste, .handler = h(e.paste)},
            {.name = e.del, .parent = p, .caption = "&Delete", .image = SImgDelete, .handler = h(e.del)},
            {.name = p + "Separator2", .parent = p, .kind = K::Separator},
            {.name = e.selectAll, .parent = p, .caption = "&Select All", .image = SImgSelectAll, .handler = h(e.selectAll)},
        });
        // Returning here stops the search after the matching pane, so the grid and pager checks
        // below never run for a text pane.
        return;
    }
    // This popup row has no handler name, unlike the pane and pager popups. Its items name the
    // components a grid row can stand for.
    if (popup == QLatin1String("TBXPopupMenu6")) {
        // The query grid's component menu, opened by code.
        t.add({
            {.name = popup, .kind = K::Popup},
            {.name = "CheckedUnchecked1", .parent = popup, .caption = "Checked/Unchecked", .image = SImgCheckBox,
             .handler = "CheckedUnchecked1Click"},
            {.name = "TBXSeparatorItem10", .parent = popup, .kind = K::Separator},
            {.name = "OneLineTextBox2", .parent = popup, .caption = "One-Line Text Box", .image = SImgTextBox,
             .handler = "OneLineTextBox2Click"},
            {.name = "ScrollingTextBox2", .parent = popup, .caption = "Scrolling Text Box", .image = SImgScrollingTextBox,
             .handler = "ScrollingTextBox2Click"},
            {.name = "CheckBox3", .parent = popup, .caption = "Check Box", .image = SImgCheckBox, .handler = "CheckBox3Click"},
            {.name = "RadioButton2", .parent = popup, .caption = "Radio Button", .image = SImgRadioButton,
             .handler = "RadioButton2Click"},
            {.name = "DropDownMenu2", .parent = popup, .caption = "Drop-Down Menu", .image = SImgDropDownMenu,
             .handler = "DropDownMenu2Click"},
            {.name = "HiddenField2", .parent = popup, .caption = "Hidden Field", .image = SImgHiddenField,
             .handler = "HiddenField2Click"},
        });
        return;
    }
    // The pager popup has only Copy, Select All and Clear, with its own popup handler
    // TBXPopupMenu7Popup.
    if (popup == QLatin1String("TBXPopupMenu7")) {
        // The pager pane.
        t.add({
            {.name = popup, .kind = K::Popup, .handler = "TBXPopupMenu7Popup"},
            {.name = "Copy2", .parent = popup, .caption = "&Copy", .image = SImgCopy, .handler = "Copy2Click"},
            {.name = "SelectAll2", .parent = popup, .caption = "&Select All", .image = SImgSelectAll, .handler = "SelectAll2Click"},
            {.name = "TBXSeparatorItem11", .parent = popup, .kind = K::Separator},
            {.name = "Clear1", .parent = popup, .caption = "C&lear", .image = SImgClear, .handler = "Clear1Click"},
        });
    }
}

// Takes alternating description and pattern parts separated by '|' and returns Qt filters joined
// with ";;". For "Access (*.mdb)|*.mdb;*.MDB|All files|*.*" the parts are four, which gives
// "Access (*.mdb *.mdb);;All files (*)".
QString dialogFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // The loop stops at the last complete pair, so a trailing description with no pattern part is
    // dropped. An empty string yields one part and returns "".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            // Patterns are lowercased, so "*.MDB" becomes "*.mdb". "*.*" becomes "*", Qt's
            // match-all pattern; otherwise only names containing a dot would match.
            pattern = pattern.trimmed().toLower();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // The description's own pattern list is replaced by the patterns that apply.
        if (description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            // Only a '(' after the first character starts a pattern list to strip. A description
            // that is all "(...)" is kept whole, and one with no '(' before its closing ')' is
            // kept as well.
            if (open > 0)
                description = description.left(open).trimmed();
        }
        // The description is rebuilt with the cleaned patterns in parentheses. An empty pattern
        // part gives "description ()".
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace nv
