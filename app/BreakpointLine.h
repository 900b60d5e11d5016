#pragma once
// Which editor lines may carry a breakpoint: every line that runs. A "#!" line 1 is the one exception
// (the run copy puts its redirecting line there, and the line is a comment); any other line 1 is code
// like every other line.
#include "editor/ScriptEditor.h"

#include <QString>

namespace nv {

// True when the text is a "#!" line (blanks before the "#!" allowed, as perl allows them).
inline bool isInterpreterLine(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
        ++i;
    return line.mid(i, 2) == QLatin1String("#!");
}

// True when the 0-based editor line may carry a breakpoint.
inline bool mayCarryBreakpoint(const ScriptEditor& editor, int line)
{
    return line > 0 || (line == 0 && !isInterpreterLine(editor.lineText(0)));
}

} // namespace nv
