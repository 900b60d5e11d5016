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
// Perl > Execution Directory > "Set Execution Directory by Active Script".
inline constexpr auto ExecutionDirectoryByActiveScript = "TBXItem35";
// The breakpoint commands: the toolbar button and the Run menu's items.
inline constexpr auto ToggleBreakpointButton = "TBXItem17";
inline constexpr auto ToggleBreakpoint = "ToggleBreakpoint1";
inline constexpr auto ClearAllBreakpoints = "ClearallBreakpoint1";
// View > "Full Screen".
inline constexpr auto FullScreen = "FullScreen1";
// The "Office 2000" look of the Theme submenu.
inline constexpr auto ThemeOffice2000 = "TBXItem28";

inline constexpr const char* All[] = {RunContinue, Warnings,
                                      ExecutionDirectory, ExecutionDirectoryByActiveScript,
                                      ToggleBreakpointButton, ToggleBreakpoint,
                                      ClearAllBreakpoints, FullScreen,
                                      ThemeOffice2000};

} // namespace nv::mainitem
