// The run engine's view of the main window's script windows and settings around a start.
#include "run/RunWindows.h"

#include "app/WorkbenchParts.h"
#include "editor/ScriptEditor.h"
#include "editor/ScriptTextFormat.h"
#include "forms/ScriptItems.h"
#include "platform/Command.h"
#include "platform/TextRules.h"
#include "run/PerlCommandLine.h"
#include "run/RunSlots.h"
#include "run/RunWindowParts.h"
#include "scriptwin/ScriptWindow.h"

#include <Qsci/qsciscintilla.h>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace nv {
namespace {

bool checked(TMF_Cod* w, const char* name)
{
    Command* c = w ? w->item(QLatin1String(name)) : nullptr;
    return c && c->isChecked();
}

QString cellText(QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void setPaneText(QsciScintilla* pane, const QString& text)
{
    if (!pane)
        return;
    const bool readOnly = pane->isReadOnly();
    pane->setReadOnly(false);
    pane->setText(text);
    pane->setReadOnly(readOnly);
}

// Where a start takes its request from (read from the window, never changing its controls).
void readRequest(TMF_Cod* w, ScriptStart& start)
{
    if (w->inputMode() == InteractiveIO) {
        // Interactive I/O: an empty GET request.
        start.requestFrom = ScriptStart::RequestFrom::Interactive;
    } else if (w->inputMode() == BrowserForm) {
        start.requestFrom = ScriptStart::RequestFrom::BrowserForm;
        start.post = w->CapturedPost;
        start.query = w->CapturedQuery;
    } else {
        start.requestFrom = w->inputMode() == InputFiles ? ScriptStart::RequestFrom::InputFiles
                                                         : ScriptStart::RequestFrom::QueryEditor;
        start.post = checked(w, scriptitem::RequestMethodToggle);
        // The query string is made from the query grid: while the grid was never made, it is empty (and
        // the start does not make the Std. Input page only to read that).
        start.query = trimControls(w->queryString());
    }
    if (w->inputMode() == InputFiles && w->inputFilesGrid()) {
        QTableWidget* grid = w->inputFilesGrid();
        QList<InputFileRow> rows;
        // The number column is the grid's row header; the columns are " File" and " Path".
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem* number = grid->verticalHeaderItem(r);
            rows.append({number ? number->text() : QString(), cellText(grid, r, 0), cellText(grid, r, 1)});
        }
        start.inputFiles = inputFileArguments(rows);
    }
}

class MainWindowRunWindows final : public RunWindows {
public:
    explicit MainWindowRunWindows(const RunWindowParts& window) : window_(window) {}

    void restore(ScriptSlot& slot) override { window_.slotTable.RestoreSlotWindow(slot.index()); }

    bool hasBreakpoints(ScriptSlot& slot) override
    {
        TMF_Cod* w = open(slot);
        return w && w->editor() && w->editor()->anyBreakPoint();
    }

    QString firstLine(ScriptSlot& slot) override
    {
        TMF_Cod* w = open(slot);
        return w && w->editor() && w->editor()->lineCount() > 0 ? w->editor()->lineText(0) : QString();
    }

    bool readStart(ScriptSlot& slot, ScriptStart& start) override
    {
        const IdeSettings& settings = window_.config.settings();
        start.warnings = settings.Warn;
        if (!settings.Exe.isEmpty())
            start.interpreter = settings.Exe;
        TMF_Cod* w = open(slot);
        if (w && w->editor()) {
            const int count = w->editor()->lineCount();
            start.editorLines.reserve(count);
            for (int i = 0; i < count; ++i)
                start.editorLines.append(w->editor()->lineText(i));
            // The copy perl runs is the script as a save writes it. Text its encoding cannot hold is the
            // save's question too; Yes makes the script UTF-8 for this run and the saves after it.
            TextFileFormat format = scriptFileFormat(w->editor());
            if (!confirmRunEncoding(w->windowTitle(), start.editorLines.join(QLatin1Char('\n')), &format))
                return false;
            if (!(format == scriptFileFormat(w->editor())))
                setScriptFileFormat(w->editor(), format);
            start.format = format;
        }
        // A saved script is named by its file ($0); an untitled one has no folder and keeps the copy's name.
        if (!slot.folder.isEmpty()) {
            const QString path = window_.slotTable.PathOfSlot(slot.index());
            if (path.startsWith(QLatin1Char('/')))
                start.scriptFile = path;
        }
        if (w)
            readRequest(w, start);
        return true;
    }

    ScriptSlot* activeSlot() override { return window_.slotTable.activeSlot(); }

    void plainRunStarted(ScriptSlot& slot) override { slot.EditedSinceDebugStart = false; }

    void clearOutputViews(ScriptSlot& slot) override
    {
        TMF_Cod* w = open(slot);
        if (!w)
            return;
        if (QTableWidget* grid = w->StringGrid1.ifBuilt()) {   // a grid not made yet is empty
            for (int r = 0; r < grid->rowCount(); ++r)
                if (QTableWidgetItem* cell = grid->item(r, 0))
                    cell->setText(QString());
            grid->scrollToTop();
        }
        setPaneText(w->outputPane(), QStringLiteral(" "));
    }

    void showStdError(ScriptSlot& slot) override
    {
        if (TMF_Cod* w = open(slot)) {
            w->setPage(TMF_Cod::PageStdOutput);
            window_.enabling.RefreshScriptState(TMF_Cod::PageStdOutput, slot.index());
            if (w->errorTabs())
                w->errorTabs()->setCurrentIndex(TMF_Cod::ErrorStdError);
        }
    }

    int startedRunPage(ScriptSlot& slot) override
    {
        TMF_Cod* w = open(slot);
        const bool stayOnForm = checked(w, scriptitem::MultipleSteps) && checked(w, scriptitem::QueryFromBrowser)
                                && !checked(w, scriptitem::EditForm);
        return stayOnForm ? TMF_Cod::PageStdInput : TMF_Cod::PageStdOutput;
    }

private:
    static TMF_Cod* open(const ScriptSlot& slot) { return openWindow(slot); }

    const RunWindowParts window_;
};

} // namespace

std::unique_ptr<RunWindows> makeRunWindows(const RunWindowParts& window)
{
    return std::make_unique<MainWindowRunWindows>(window);
}

} // namespace nv
