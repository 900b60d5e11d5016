#pragma once
// The debugger's current line: the run monitor hands every reloaded pager pane to TrackDebuggerLine
// (RunService.h), which marks the line the debugger stands at in the script's editor: the last location
// the pane shows.
#include <QString>

class QsciScintilla;

namespace nv {

// The line number in the debugger's location text of the slot ("temp" + (slot + 1) + ".cgi:", digits,
// then some other character) in the given first pager line; 0 when there is none, the digits end the
// line, or the number does not fit an int.
int DebuggerLocationLine(const QString& firstLine, int slot);
// The last location line of the pane (DebuggerLocationLine of its lines, last first); 0 when none.
int DebuggerPaneLocation(QsciScintilla* pane, int slot);

} // namespace nv
