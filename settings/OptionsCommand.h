#pragma once
// The Options command (View "O&ptions...", Ctrl+F11; the script editor's "Opt&ions..." clicks it):
// runs the Options dialog and, once it was accepted, carries its results into the settings in
// memory, the settings store, the three Syntax files, every open script window, the debugger
// variables of the environment every child starts with, the step and breakpoint commands and the
// file-type registration.
#include <QString>
#include <functional>

class TMF_Start;
class TMF_Options;

namespace nv {

// Binds Options1Click to the main window's Options1 item. The main window's construction calls it.
void installOptionsCommand(TMF_Start& mainWindow);

// The command itself (the handler of Options1).
void Options1Click();

// Applies and saves the results of an accepted dialog (what Options1Click does after the dialog
// has closed with Accepted set). debuggerBefore: the Debugger setting before the dialog.
void ApplyOptionsResults(TMF_Options& dialog, const QString& debuggerBefore);

// The file-type registration of the Options road: register ".pl", ".pm", ".cgi", ".pod" as the
// program's own, or restore what they were before. Set by the file-type registration; unset hooks
// do nothing.
std::function<void()>& OptionsRegisterFileTypesHook();
std::function<void()>& OptionsRestoreFileTypesHook();

} // namespace nv
