#pragma once
// Breakpoints: a breakpoint is a property of a line in a script window's editor (its break-point gutter
// image, shown with the "BreakPoint" line style), lost when the window closes. Line 1 never carries one:
// every run replaces it. The debug start of Run/Continue types one "b N" command per marked line.
#include <QList>
#include <QStringList>

class TMF_Cod;

namespace nv {

// Toggle Breakpoint (TBXItem17Click; Run > "To&ggle Breakpoint at Cursor" clicks it): the active
// script's caret line, error 1136 without an active script.
void ToggleBreakpointClick();
// A click in the gutter of the window's editor (the caret is on the clicked line already).
void GutterClick(TMF_Cod* window);
// Run > "&Clear all Breakpoints" (ClearallBreakpoint1Click): the active script's, error 1183 without one.
void ClearallBreakpointClick();
// Removes every breakpoint of every open script (the Options do it when the outside debugger is chosen).
void ClearAllBreakpoints();

// The 0-based editor lines of the slot's script that carry a breakpoint, ascending.
QList<int> BreakpointLines(int slot);
// The debugger commands for them: "b " + the 1-based line + "\r\n", lowest line first.
QStringList BreakpointCommands(int slot);

} // namespace nv
