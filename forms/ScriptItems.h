#pragma once
// Names of the script window's items that the logic reads or clicks: the Std. Output toolbar
// TBXToolbar3, the input file toolbar TBXToolbar2 and the Std. Input toolbar TBXToolbar4. The names
// are the items' object names; the logic uses these constants instead of writing the names out. Every
// constant is listed in All, which the command-name test checks against the script window's real table.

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
// "Get"/"Post": checked means the query goes as a POST.
inline constexpr auto RequestMethodToggle = "TBXItem23";
// Form in browser: edit the captured form instead of submitting it.
inline constexpr auto EditForm = "TBXItem21";
inline constexpr auto MultipleSteps = "TBXItem15";
inline constexpr auto Autorun = "TBXItem14";
// Input files mode: the list's Add and Remove, the chosen file's Edit and Save.
inline constexpr auto InputFileAdd = "TBXItem13";
inline constexpr auto InputFileRemove = "TBXItem12";
inline constexpr auto InputFileEdit = "TBXItem5";
inline constexpr auto InputFileSave = "TBXItem4";

inline constexpr const char* All[] = {OutputAsText, OutputInBrowser, OutputSave, OutputSaveAs,
                                      OutputHighlightOff, OutputExternalBrowser, QueryFromBrowser,
                                      QueryEditor, InteractiveIO, InputFiles, RequestMethodToggle,
                                      EditForm, MultipleSteps, Autorun, InputFileAdd, InputFileRemove,
                                      InputFileEdit, InputFileSave};

} // namespace nv::scriptitem
