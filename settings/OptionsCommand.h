#pragma once
// The Options command (View "O&ptions...", Ctrl+F11; the script editor's "Opt&ions..." clicks it):
// runs the Options dialog and, once it was accepted, carries its results into the settings in
// memory, the settings store, the three Syntax files, the debugger variables of the environment every
// child starts with, the step and breakpoint commands and the file-type registration, and then tells
// what it set through the settings' change signal (settings/SettingsChange.h), which the open script
// windows and the View menu's toggles follow.
#include "settings/DebuggerChoice.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;
class TMF_Options;

namespace nv {

class CommandTable;
class SettingsNotifier;
struct IdeSettings;

// What the command uses of the main window and of the run engine. The main window fills it in when it
// installs the command; while settings answers null (no main window) the command does nothing.
struct OptionsCommandHost {
    std::function<IdeSettings*()> settings;            // the settings in memory
    std::function<QWidget*()> dialogParent;            // the main window
    std::function<int()> osCode;
    std::function<QString()> executableFolder;         // the Syntax files' folder when the settings name none
    std::function<CommandTable*()> menus;              // the main window's items (step, breakpoint, View toggles)
    std::function<std::vector<int>()> openSlots;       // the script slots in use, in slot order
    std::function<void()> clearAllBreakpoints;
    std::function<void(int slot)> stopDebugSession;
    QPointer<SettingsNotifier> notifier;               // told what an accepted dialog set; null: nobody
};

// Keeps the host and binds Options1Click to the Options1 item of menus. The main window's construction
// calls it.
void installOptionsCommand(CommandTable& menus, OptionsCommandHost host);

// The command itself (the handler of Options1).
void Options1Click();

// Applies and saves the results of an accepted dialog (what Options1Click does after the dialog
// has closed with Accepted set), then emits the host's change signal. debuggerBefore: the Debugger
// setting before the dialog.
void ApplyOptionsResults(TMF_Options& dialog, DebuggerSetting debuggerBefore);

// The file-type registration of the Options road: register ".pl", ".pm", ".cgi", ".pod" as the
// program's own, or restore what they were before. Set by the file-type registration; unset hooks
// do nothing.
std::function<void()>& OptionsRegisterFileTypesHook();
std::function<void()>& OptionsRestoreFileTypesHook();

} // namespace nv
