/*
 * Turns a double-click on a script window's error grid into a jump to the script line the clicked
 * message names. AttachErrorLineJump binds once per window and, once the grid exists, routes each
 * double-click to ErrorGridDoubleClick. That handler reads the row's first cell and the slot's run
 * files, then asks ErrorRowLine for a line number. ErrorRowLine tries the script-file marker, then
 * the temp-copy marker, then the caption marker, and reads the digits after it. JumpToErrorLine
 * then shows the Script page, moves the caret and marks the line, and clears the slot's edit
 * flags.
 */
#include "run/ErrorLineJump.h"
#include "run/RunSubsystem.h"

#include "app/WorkbenchParts.h"
#include "editor/ScriptEditor.h"
#include "platform/NativePath.h"
#include "run/RunFiles.h"
#include "scriptwin/ScriptWindow.h"

#include <QTableWidget>

#include <limits>

namespace nv {
namespace {

// A dynamic property on the window; AttachErrorLineJump sets it so that later calls for the same
// window do nothing.
const char* const AttachedProperty = "nvErrorLineJumpAttached";

} // namespace

int ErrorRowLine(const QString& row, const QString& tempScriptName, const QString& caption, const QString& scriptFile)
{
    // The grid shows a tab as four blanks, also in a file name; a name that is not UTF-8 reads in the
    // grid as the text of perl's message does, in Windows-1252.
    QString fileMarker;
    // An empty scriptFile leaves fileMarker empty, so the search starts with the temp-copy marker.
    if (!scriptFile.isEmpty()) {
        fileMarker = shownPath(scriptFile) + QStringLiteral(" line ");
        fileMarker.replace(QLatin1Char('\t'), QStringLiteral("    "));
    }
    const QString tempMarker = tempScriptName + QStringLiteral(" line ");
    const QString captionMarker = shownPath(caption) + QStringLiteral(" line ");
    // The markers are tried in a fixed order, and the first one found wins even if another marker
    // sits earlier in the row.
    qsizetype at = fileMarker.isEmpty() ? -1 : row.indexOf(fileMarker, 0, Qt::CaseSensitive);
    qsizetype from = -1;
    if (at >= 0) {
        from = at + fileMarker.size();
    } else if ((at = row.indexOf(tempMarker, 0, Qt::CaseSensitive)) >= 0) {
        from = at + tempMarker.size();
    } else {
        // The caption alone: not the end of another file's path ("/lib/test.cgi line 3" is that file's).
        for (at = row.indexOf(captionMarker, 0, Qt::CaseSensitive); at > 0 && row.at(at - 1) == QLatin1Char('/');
             at = row.indexOf(captionMarker, at + 1, Qt::CaseSensitive)) {
        }
        // A caption hit at index 0 is kept, since no '/' can precede it; -1 here means every hit
        // was the tail of a longer path, or there was none.
        if (at < 0)
            return 0;
        from = at + captionMarker.size();
    }
    // qint64 holds the value one digit past qint32's range without wrapping, so the check below
    // can see it.
    qint64 number = 0;
    qsizetype i = from;
    for (; i < row.size(); ++i) {
        const QChar c = row.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        number = number * 10 + (c.unicode() - '0');
        // For example, 2147483648 exceeds the qint32 maximum, so the row names no line.
        if (number > std::numeric_limits<qint32>::max())
            return 0;
    }
    if (i == from)
        return 0;   // no digit after the marker
    return int(number);
}

bool JumpToErrorLine(RunSubsystem& run, TMF_Cod* w, int line)
{
    if (!w || !w->editor() || line < 1)
        return false;
    const int k = w->SlotIndex;
    ScriptSlot* found = run.slotTable().slotAt(k);
    if (!found)
        return false;
    ScriptSlot& s = *found;
    if (s.EditedSinceRun)
        return false;
    // Suppression covers the page switch, the caret move and the marking, so the typing handler
    // does not take them as a change of the text that would drop the mark.
    run.typing().setSuppressChange(true);
    w->setPage(TMF_Cod::PageScript);
    run.enabling().RefreshScriptState(TMF_Cod::PageScript, k);
    w->editor()->moveCaret(line - 1, 0);
    w->editor()->setCurrentLineHighlight(line - 1, LineStyle::ErrorLine);
    run.typing().setSuppressChange(false);
    s.EditedSinceDebugStart = false;
    s.EditedSinceRun = false;
    return true;
}

void ErrorGridDoubleClick(RunSubsystem& run, TMF_Cod* w)
{
    if (!w || !w->errorGrid())
        return;
    QTableWidget* grid = w->errorGrid();
    const int row = grid->currentRow();
    if (row < 0)
        return;
    const QTableWidgetItem* cell = grid->item(row, 0);
    const QString text = cell ? cell->text() : QString();
    const ScriptSlot* slot = run.slotTable().slotAt(w->SlotIndex);
    if (!slot)
        return;
    const SlotRun& r = run.runs().of(*slot);
    const RunFileSet files = r.files();
    QString scriptFile = r.RunScriptName;
    // When the run used the temp copy itself, the grid shows the caption rather than that path, so
    // the file marker is skipped.
    if (scriptFile == files.tempScript)
        scriptFile.clear();   // the grid shows the caption in its place
    const int line = ErrorRowLine(text, files.tempScriptName, w->windowTitle(), scriptFile);
    if (line > 0)
        JumpToErrorLine(run, w, line);
}

void AttachErrorLineJump(RunSubsystem& run, TMF_Cod* w)
{
    if (!w || w->property(AttachedProperty).toBool())
        return;
    w->setProperty(AttachedProperty, true);
    // Both lambdas hold run by reference, so run must outlive the window's connections.
    w->whenBuilt(ScriptPart::ErrorGrid, [&run, w] {
        QObject::connect(w->errorGrid(), &QTableWidget::cellDoubleClicked, w, [&run, w](int row, int column) {
            // The clicked cell is made current first because ErrorGridDoubleClick reads
            // grid->currentRow().
            w->errorGrid()->setCurrentCell(row, column);
            ErrorGridDoubleClick(run, w);
        });
    });
}

} // namespace nv
