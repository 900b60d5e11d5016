#pragma once
// What a script window's own controls need of the run engine and the editing commands: running the
// script from a captured form, the input line's send state, the editor popup's handlers. The run
// engine and the composition root set these hooks into the script windows' subsystem of each main
// window (scriptwin/ScriptWindowSubsystem.h); unset, a window runs nothing, never sends input and its
// popup keeps its unbound items.
#include <functional>

class TMF_Cod;

namespace nv {

struct ScriptWindowServices {
    std::function<void(TMF_Cod* window, int slot)> runScript;        // Run/Continue for this window
    std::function<bool(TMF_Cod* window, int slot)> canSendInput;     // the input line's Send button
    std::function<void(TMF_Cod& window)> installEditorPopup;         // the editor popup's handlers
    std::function<void()> openInCurrentWindow;                       // the popup's "Open in the Current Window"
};

} // namespace nv
