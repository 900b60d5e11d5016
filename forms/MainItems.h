#pragma once
// Names of the main window's items that the logic reads or clicks. The names are the items' object
// names; the logic uses these constants instead of writing the names out. Every constant is listed in
// All, which the command-name test checks against the main window's real table.

namespace nv::mainitem {

// The Run/Continue drop-down button of the toolbar.
inline constexpr auto RunContinue = "TBXSubmenuItem1";
// Run > "-w [Warnings]".
inline constexpr auto Warnings = "wWarnings1";
// Perl > Execution Directory: the first item, which shows the current directory.
inline constexpr auto ExecutionDirectory = "TBXItem34_W";

inline constexpr const char* All[] = {RunContinue, Warnings, ExecutionDirectory};

} // namespace nv::mainitem
