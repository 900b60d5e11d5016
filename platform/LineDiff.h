#pragma once
// A line diff of two texts (Myers' shortest edit script over whole lines): which lines of the newer
// text are the older text's lines, unchanged, and where they stood there.
#include <QList>
#include <QStringList>

namespace nv {

// For every line of `newer`, the 0-based index of the same line in `older` when the shortest edit from
// `older` to `newer` keeps it; -1 for a line that was inserted or changed. Lines equal at both ends are
// matched first; between them, an edit of more than `maxEdits` insertions and deletions is not searched
// and its lines count as changed.
QList<int> matchLines(const QStringList& older, const QStringList& newer, int maxEdits = 2000);

// matchLines, and where as many lines of `newer` stand between two kept lines (or an end) as of `older`,
// each of them stands for the older line at its place: a line edited in place keeps its older line, a
// line inserted, deleted, joined or split has none.
QList<int> alignLines(const QStringList& older, const QStringList& newer, int maxEdits = 2000);

} // namespace nv
