#pragma once
// Names of the script window's items that the logic reads or clicks: the query string toolbar
// TBXToolbar1, the input file toolbar TBXToolbar2, the Std. Output toolbar TBXToolbar3, the Std. Input
// toolbar TBXToolbar4 and the popup menus of the window's panes. The names are the items' object names;
// the logic uses these constants instead of writing the names out. Every constant is listed in All,
// which the command-name test checks against the script window's real table.
#include <QString>

namespace nv::scriptitem {

// Std. Output: how the output shows (one radio group), saving it, and its highlighting.
inline constexpr auto OutputAsText = "TBXItem11";
inline constexpr auto OutputInBrowser = "TBXItem10";
inline constexpr auto OutputSave = "TBXItem9";
inline constexpr auto OutputSaveAs = "TBXItem8";
inline constexpr auto OutputHighlightOff = "TBXItem7";
inline constexpr auto OutputExternalBrowser = "TBXItem6";

// Std. Input: the four input modes (one radio group).
inline constexpr auto QueryFromBrowser = "TBXItem36";
inline constexpr auto QueryEditor = "TBXItem35";
inline constexpr auto InteractiveIO = "TBXItem34";
inline constexpr auto InputFiles = "TBXItem33";

// Query editor mode: the query file's New, Open, Save and Save As.
inline constexpr auto QueryNew = "TBXItem32";
inline constexpr auto QueryOpen = "TBXItem31";
inline constexpr auto QuerySave = "TBXItem30";
inline constexpr auto QuerySaveAs = "TBXItem29";
inline constexpr auto QueryFileSeparator = "TBXSeparatorItem4";
// "Component": the split button and its list of the controls a row can stand for.
inline constexpr auto QueryComponent = "TBXSubmenuItem3";
inline constexpr auto ComponentTextBox = "TBXItem42";
inline constexpr auto ComponentScrollingTextBox = "TBXItem41";
inline constexpr auto ComponentCheckBox = "TBXItem40";
inline constexpr auto ComponentRadioButton = "TBXItem39";
inline constexpr auto ComponentDropDownMenu = "TBXItem38";
inline constexpr auto ComponentHiddenField = "TBXItem37";
// "Edit Drop-Down Menu": the split button and the placeholder of its empty list.
inline constexpr auto QueryDropDownMenu = "TBXSubmenuItem2";
inline constexpr auto DropDownMenuEmpty = "TBXItem146";
inline constexpr auto QuerySelectCheckBox = "TBXItem28";
inline constexpr auto QuerySelectRadioButton = "TBXItem27";
inline constexpr auto QueryRowSeparator = "TBXSeparatorItem5";
inline constexpr auto QueryDeleteLine = "TBXItem26";
inline constexpr auto QueryWordWrap = "TBXItem25";
inline constexpr auto QueryEditSeparator = "TBXSeparatorItem6";
// "Edit Query String": the query string is edited as text instead of by rows.
inline constexpr auto QueryEditString = "TBXItem24";
// "Get"/"Post": checked means the query goes as a POST.
inline constexpr auto RequestMethodToggle = "TBXItem23";
// The query string toolbar's "Open Query String", "Save" and "Save As".
inline constexpr auto QueryStringOpen = "TBXItem3";
inline constexpr auto QueryStringSave = "TBXItem2";
inline constexpr auto QueryStringSaveAs = "TBXItem1";

// Form in browser: the form page's Open, Edit (edit the captured form instead of submitting it), Save,
// Save As and highlighting, the browser's Back and Forward, and the submit options.
inline constexpr auto FormOpen = "TBXItem22";
inline constexpr auto EditForm = "TBXItem21";
inline constexpr auto FormEditSeparator = "TBXSeparatorItem7";
inline constexpr auto FormSave = "TBXItem20";
inline constexpr auto FormSaveAs = "TBXItem19";
inline constexpr auto FormSaveSeparator = "TBXSeparatorItem8";
inline constexpr auto FormHighlightOff = "TBXItem18";
inline constexpr auto FormGoBack = "TBXItem17";
inline constexpr auto FormGoForward = "TBXItem16";
inline constexpr auto FormBrowseSeparator = "TBXSeparatorItem9";
inline constexpr auto MultipleSteps = "TBXItem15";
inline constexpr auto Autorun = "TBXItem14";
// "Request Method": the drop-down button and its radio group Default, GET and POST.
inline constexpr auto FormRequestMethod = "TBXSubmenuItem1";
inline constexpr auto FormMethodDefault = "TBXItem45";
inline constexpr auto FormMethodGet = "TBXItem44";
inline constexpr auto FormMethodPost = "TBXItem43";

// Input files mode: the list's Add and Remove, the chosen file's Edit and Save.
inline constexpr auto InputFileAdd = "TBXItem13";
inline constexpr auto InputFileRemove = "TBXItem12";
inline constexpr auto InputFileEdit = "TBXItem5";
inline constexpr auto InputFileSave = "TBXItem4";

// The popup menus: the editor's, the form source's, the output's, the input file's, the query string's,
// the query grid's and the pager pane's.
inline constexpr auto EditorPopup = "TBXPopupMenu1";
inline constexpr auto FormSourcePopup = "TBXPopupMenu2";
inline constexpr auto OutputPopup = "TBXPopupMenu3";
inline constexpr auto InputFilePopup = "TBXPopupMenu4";
inline constexpr auto QueryPopup = "TBXPopupMenu5";
inline constexpr auto GridPopup = "TBXPopupMenu6";
inline constexpr auto PagerPopup = "TBXPopupMenu7";

// The editor's popup: "Open in the Current Window", the items that stand for main window commands, and
// Delete.
inline constexpr auto EditorOpen = "Open1";
inline constexpr auto EditorCut = "Cut3";
inline constexpr auto EditorCopy = "Copy4";
inline constexpr auto EditorPaste = "Paste3";
inline constexpr auto EditorDelete = "Delete3";
inline constexpr auto EditorColumnSelect = "ColumnSelect1";
inline constexpr auto EditorSelectAll = "SelectAll4";
inline constexpr auto EditorToggleComment = "ToggleComment1";
inline constexpr auto EditorNextBracket = "NextBracket1";
inline constexpr auto EditorPreviousBracket = "PreviousBracket1";
inline constexpr auto EditorOptions = "Properties1";

// The edit popups of the panes: the form source, the output, the input file and the query string.
inline constexpr auto FormSourceUndo = "Undo3";
inline constexpr auto FormSourceCut = "Cut4";
inline constexpr auto FormSourceCopy = "Copy5";
inline constexpr auto FormSourcePaste = "Paste4";
inline constexpr auto FormSourceDelete = "Delete4";
inline constexpr auto FormSourceSelectAll = "SelectAll5";
inline constexpr auto OutputUndo = "Undo2";
inline constexpr auto OutputCut = "Cut2";
inline constexpr auto OutputCopy = "Copy3";
inline constexpr auto OutputPaste = "Paste2";
inline constexpr auto OutputDelete = "Delete2";
inline constexpr auto OutputSelectAll = "SelectAll3";
inline constexpr auto InputFileUndo = "Undo4";
inline constexpr auto InputFileCut = "Cut5";
inline constexpr auto InputFileCopy = "Copy6";
inline constexpr auto InputFilePaste = "Paste5";
inline constexpr auto InputFileDelete = "Delete5";
inline constexpr auto InputFileSelectAll = "SelectAll6";
inline constexpr auto QueryUndo = "Undo1";
inline constexpr auto QueryCut = "Cut1";
inline constexpr auto QueryCopy = "Copy1";
inline constexpr auto QueryPaste = "Paste1";
inline constexpr auto QueryDelete = "Delete1";
inline constexpr auto QuerySelectAll = "SelectAll1";
// The query grid's popup: "Checked/Unchecked", the separator below it and the components a row can
// stand for.
inline constexpr auto GridCheckedUnchecked = "CheckedUnchecked1";
inline constexpr auto GridCheckedSeparator = "TBXSeparatorItem10";
inline constexpr auto GridTextBox = "OneLineTextBox2";
inline constexpr auto GridScrollingTextBox = "ScrollingTextBox2";
inline constexpr auto GridCheckBox = "CheckBox3";
inline constexpr auto GridRadioButton = "RadioButton2";
inline constexpr auto GridDropDownMenu = "DropDownMenu2";
inline constexpr auto GridHiddenField = "HiddenField2";
// The pager pane's popup.
inline constexpr auto PagerCopy = "Copy2";
inline constexpr auto PagerSelectAll = "SelectAll2";
inline constexpr auto PagerClear = "Clear1";

inline constexpr const char* All[] = {
    OutputAsText, OutputInBrowser, OutputSave, OutputSaveAs, OutputHighlightOff, OutputExternalBrowser,
    QueryFromBrowser, QueryEditor, InteractiveIO, InputFiles,
    QueryNew, QueryOpen, QuerySave, QuerySaveAs, QueryFileSeparator, QueryComponent, ComponentTextBox,
    ComponentScrollingTextBox, ComponentCheckBox, ComponentRadioButton, ComponentDropDownMenu,
    ComponentHiddenField, QueryDropDownMenu, DropDownMenuEmpty, QuerySelectCheckBox, QuerySelectRadioButton,
    QueryRowSeparator, QueryDeleteLine, QueryWordWrap, QueryEditSeparator, QueryEditString,
    RequestMethodToggle, QueryStringOpen, QueryStringSave, QueryStringSaveAs,
    EditorPopup, FormSourcePopup, OutputPopup, InputFilePopup, QueryPopup, GridPopup, PagerPopup, EditorOpen,
    FormOpen, EditForm, FormEditSeparator, FormSave, FormSaveAs, FormSaveSeparator, FormHighlightOff,
    FormGoBack, FormGoForward, FormBrowseSeparator, MultipleSteps, Autorun, FormRequestMethod,
    FormMethodDefault, FormMethodGet, FormMethodPost,
    InputFileAdd, InputFileRemove, InputFileEdit, InputFileSave,
    EditorCut, EditorCopy, EditorPaste, EditorDelete, EditorColumnSelect, EditorSelectAll,
    EditorToggleComment, EditorNextBracket, EditorPreviousBracket, EditorOptions,
    FormSourceUndo, FormSourceCut, FormSourceCopy, FormSourcePaste, FormSourceDelete, FormSourceSelectAll,
    OutputUndo, OutputCut, OutputCopy, OutputPaste, OutputDelete, OutputSelectAll,
    InputFileUndo, InputFileCut, InputFileCopy, InputFilePaste, InputFileDelete, InputFileSelectAll,
    QueryUndo, QueryCut, QueryCopy, QueryPaste, QueryDelete, QuerySelectAll,
    GridCheckedUnchecked, GridCheckedSeparator, GridTextBox, GridScrollingTextBox, GridCheckBox, GridRadioButton,
    GridDropDownMenu, GridHiddenField, PagerCopy, PagerSelectAll, PagerClear};

// "Edit Drop-Down Menu": the item of choice 0..99 (hidden while the menu has fewer choices).
inline constexpr int DropDownChoiceCount = 100;
inline QString dropDownChoiceItem(int choice) { return QStringLiteral("TBXItem%1").arg(145 - choice); }

} // namespace nv::scriptitem
