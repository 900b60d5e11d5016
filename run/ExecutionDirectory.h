#pragma once
// The execution directory: the current folder of every started interpreter. The main window's Perl >
// "E&xecution Directory" submenu shows the folder in effect as the caption of TBXItem34_W, picks a folder
// ("S&elect...", TBXItem36), keeps the ten most recent ones (TBXItem37_1 .. TBXItem46_10) and can follow
// the active script's folder ("&Set Execution Directory by Active Script", TBXItem35). Entries 0..9 of the
// main window's ExecutionDirectory() are the slots' script folders, entry 10 the chosen folder.
#include <QString>

class ScriptSlot;

namespace nv {

class RunSubsystem;

// The caption of TBXItem34_W: the slot's folder when TBXItem35 is checked, a slot is given and its folder
// is neither empty nor "-"; otherwise entry 10. nullptr: no slot.
void ShowExecutionDirectory(RunSubsystem& run, const ScriptSlot* slot);

// "S&elect..." (TBXItem36Click).
void SelectExecutionDirectoryClick(RunSubsystem& run);
// Recent item k, 1..10 (TBXItem37_1Click .. TBXItem46_10Click).
void RecentExecutionDirectoryClick(RunSubsystem& run, int k);
// "&Set Execution Directory by Active Script" (TBXItem35Click), after the item toggled itself.
void SetByActiveScriptClick(RunSubsystem& run);

// The name of recent item k (1..10): "TBXItem37_1" .. "TBXItem46_10".
QString RecentDirectoryItemName(int k);

} // namespace nv
