// The query editor's toolbar and popup commands: Delete Line, Word Wrap, Edit Query String, the
// request method, the checked-state toggles, the query-string files and the pane's popup menu.
#include "scriptwin/QueryGrid.h"

#include "platform/UserTextFile.h"
#include "platform/ErrorBox.h"
#include "forms/ScriptItems.h"
#include "forms/ScriptWindowCommands.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/TextCodec.h"
#include "scriptwin/ScriptWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolBar>

namespace nv {

using namespace nv::query;

namespace {

// The items that direct editing of the query string disables.
const char* const kRowItems[] = {scriptitem::QueryNew,           scriptitem::QueryOpen,
                                 scriptitem::QueryComponent,     scriptitem::QueryDropDownMenu,
                                 scriptitem::QuerySelectCheckBox, scriptitem::QuerySelectRadioButton,
                                 scriptitem::QueryDeleteLine,    scriptitem::QueryWordWrap};

// Pairs of a shown name and a pattern, separated by '|'; dialogFilter converts it for both
// query-string dialogs.
const QString kTxtFilter = QStringLiteral("STDIN (*.txt)|*.TXT|All Files (*.*)|*.*");

} // namespace

// Binds every handler by item name in the toolbar table and in popup tables 6 and 5. A table that
// is null is skipped, so its items stay unbound. Hooks on menus that do not exist yet are deferred
// through whenBuilt.
void QueryGrid::bindCommands()
{
    CommandTable* t = w_->Toolbars;
    // Adapts a plain handler to the table's callback, which receives the Command and ignores it.
    const auto bind = [](CommandTable* table, const char* item, std::function<void()> f) {
        if (table)
            table->bindItem(QLatin1String(item), [f](Command*) { f(); });
    };
    using namespace scriptitem;
    bind(t, QueryDeleteLine, [this] { DeleteLineClick(); });
    bind(t, QueryWordWrap, [this] { WordWrapClick(); });
    bind(t, QueryEditString, [this] { EditQueryStringClick(); });
    bind(t, RequestMethodToggle, [this] { RequestMethodClick(); });
    bind(t, QuerySelectCheckBox, [this] { ToggleCheckBoxClick(); });
    bind(t, QuerySelectRadioButton, [this] { SelectRadioButtonClick(); });
    bind(t, QueryStringOpen, [this] { OpenQueryStringClick(); });
    bind(t, QueryStringSave, [this] { SaveQueryStringClick(); });
    bind(t, QueryStringSaveAs, [this] { SaveQueryStringAsClick(); });
    bind(t, QueryNew, [this] { NewQueryFileClick(); });
    bind(t, QueryOpen, [this] { OpenQueryFileClick(); });
    bind(t, QuerySave, [this] { SaveQueryFileClick(); });
    bind(t, QuerySaveAs, [this] { SaveQueryFileAsClick(); });
    bind(t, QueryComponent, [this] { RepeatComponentClick(); });
    bind(t, QueryDropDownMenu, [this] { EditDropDownMenuClick(); });

    // The toolbar's component items act on the current row, the popup's on PopupRow.
    struct Comp { const char* toolbar; const char* popup; const QString& name; };
    // Each entry pairs a toolbar item and a grid-popup item with the component name that both of
    // them set.
    const Comp comps[] = {{ComponentTextBox, GridTextBox, OneLineTextBox},
                          {ComponentScrollingTextBox, GridScrollingTextBox, ScrollingTextBox},
                          {ComponentCheckBox, GridCheckBox, CheckBox},
                          {ComponentRadioButton, GridRadioButton, RadioButton},
                          {ComponentDropDownMenu, GridDropDownMenu, DropDownMenu},
                          {ComponentHiddenField, GridHiddenField, HiddenField}};
    CommandTable* popup = w_->PopupTables[6];
    for (const Comp& c : comps) {
        // The lambdas outlive comps, which is local to this function, so each one captures its own
        // copy of the name rather than the struct's reference.
        const QString name = c.name;
        bind(t, c.toolbar, [this, name] { SetComponent(currentRow(), name); });
        bind(popup, c.popup, [this, name] {
            // A PopupRow outside 1..RowCount makes the popup's component items do nothing.
            if (w_->PopupRow >= 1 && w_->PopupRow <= RowCount)
                SetComponent(w_->PopupRow, name);
        });
    }
    bind(popup, GridCheckedUnchecked, [this] { CheckedUnchecked1Click(); });

    // The hundred choice items: TBXItem145 is choice index 0, TBXItem46 index 99.
    for (int index = 0; index < DropDownChoiceCount; ++index)
        if (t)
            t->bindItem(dropDownChoiceItem(index), [this, index](Command*) { ApplyDropDownChoice(index); });
    // The drop-down's menu comes with the Std. Input page's toolbar.
    w_->whenBuilt(ScriptPart::InputPage, [this, t] {
        // The drop-down's menu exists only once the Std. Input toolbar is built. From then on,
        // each opening refills the choices from the stored current menu.
        if (Command* choices = t ? t->command(QLatin1String(scriptitem::QueryDropDownMenu)) : nullptr)
            if (QMenu* menu = choices->menuView())
                connect(menu, &QMenu::aboutToShow, this, [this] { TBXSubmenuItem2Popup(); });
    });

    // The query-string pane's popup.
    CommandTable* panePopup = w_->PopupTables[5];
    bind(panePopup, QueryUndo, [this] { Undo1Click(); });
    bind(panePopup, QueryCut, [this] { Cut1Click(); });
    bind(panePopup, QueryCopy, [this] { Copy1Click(); });
    bind(panePopup, QueryPaste, [this] { Paste1Click(); });
    bind(panePopup, QueryDelete, [this] { Delete1Click(); });
    bind(panePopup, QuerySelectAll, [this] { SelectAll1Click(); });
    bind(panePopup, QueryPopup, [this] { TBXPopupMenu5Popup(); });
    // TBXPopupMenu5Popup runs both from the QueryPopup item and from the menu's aboutToShow, so
    // the enabled states are current whenever the menu opens.
    w_->whenBuilt(ScriptPart::QueryEditor, [this] {   // the pane's popup menu is made with the pane
        if (QMenu* menu = w_->popupMenu(5))
            connect(menu, &QMenu::aboutToShow, this, [this] { TBXPopupMenu5Popup(); });
    });
}

// ---- Delete Line and Word Wrap ------------------------------------------------------------------------

void QueryGrid::DeleteLineClick()
{
    // A cancelled prompt leaves the rows untouched.
    QString answer;
    if (!prompts().input(QStringLiteral("Delete Line"), QStringLiteral("Number:"), answer))
        return;
    bool ok = false;
    // The answer is trimmed, so " 7 " reads as 7. Text such as "7a" or an empty answer fails toInt
    // and is reported.
    const int number = answer.trimmed().toInt(&ok);
    if (!ok) {
        showError(QStringLiteral("Number: \"") + answer + QStringLiteral("\" is not a valid integer value."));
        return;
    }
    if (number < 1 || number > RowCount) {
        showError(QStringLiteral("Number must be between 1 and 100."));
        return;
    }
    // deleteLine edits a copy of the rows. setRows writes the copy back without grid events, so
    // the renumbering and the query-string rebuild (which marks the rows modified) must follow.
    QueryRows r = rows();
    deleteLine(r, number);
    setRows(r);   // row heights stay with their row numbers
    NumberQueryRows();
    BuildQueryString(true);
}

void QueryGrid::WordWrapClick()
{
    // Wrapping follows the Word Wrap item's checked state; a missing item turns wrapping off.
    const Command* c = w_->item(QLatin1String(scriptitem::QueryWordWrap));
    grid_->setWordWrap(c && c->isChecked());
    // Repaints the rows so the new wrapping shows at once.
    grid_->viewport()->update();
}

// ---- Edit Query String ----------------------------------------------------------------------------------

void QueryGrid::EditQueryStringClick()
{
    // The Edit Query String item's checked state picks the direction: entering direct editing or
    // leaving it.
    const bool on = editingQueryString();
    const auto setEnabled = [this](const char* name, bool enabled) {
        if (Command* c = w_->item(QString::fromLatin1(name)))
            c->setEnabled(enabled);
    };
    QPalette pal = pane_->palette();
    if (on) {
        // Direct editing: the grid neither edits nor moves rows; the pane is editable.
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid_->verticalHeader()->setSectionsMovable(false);
        // A long query stays shortened, held whole beside the pane (setEditedQuery).
        pane_->setReadOnly(paneShowsShortened());
        replacedQueries_.clear();   // the steps of an earlier edit are not this one's
        // An editable pane gets the normal Base colour; a read-only one gets the Button colour
        // (below).
        pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        pane_->setPalette(pal);
        pane_->moveCursor(QTextCursor::Start);
        setEnabled(scriptitem::QueryStringOpen, true);
        for (const char* name : kRowItems)
            setEnabled(name, false);
        pane_->setFocus();
        grid_->setEnabled(false);
    } else {
        // The grid is enabled first because Qt ignores setFocus on a disabled widget, and the grid
        // takes the focus at the end of this branch.
        grid_->setEnabled(true);
        grid_->setEditTriggers(kEditTriggers);
        grid_->verticalHeader()->setSectionsMovable(true);
        pane_->setReadOnly(true);
        pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
        pane_->setPalette(pal);
        setEnabled(scriptitem::QueryStringOpen, false);
        for (const char* name : kRowItems)
            setEnabled(name, true);
        // Rebuilds the pane from the rows without marking them modified, which discards whatever
        // was typed into the pane.
        BuildQueryString(false);   // direct edits are dropped
        replacedQueries_.clear();
        // The pane now holds the built query, not a file's text, so the next query-string Save
        // asks for a path.
        w_->QueryStringFileName.clear();
        grid_->setFocus();
    }
}

void QueryGrid::RequestMethodClick()
{
    // Checked shows "Post", unchecked shows "Get".
    if (Command* c = w_->item(QLatin1String(scriptitem::RequestMethodToggle)))
        c->setCaption(c->isChecked() ? QStringLiteral("Post") : QStringLiteral("Get"));
}

// ---- checked-state toggles ----------------------------------------------------------------------------

void QueryGrid::ToggleCheckBoxClick()
{
    // While the pane is edited directly, the rows are not changed, because rebuilding would
    // overwrite the pane.
    if (editingQueryString())
        return;
    QueryRows r = rows();
    // currentRow is 1-based while toggleCheckBox takes a 0-based index. The rows are written back
    // and rebuilt only when the toggle reports a change.
    if (toggleCheckBox(r, currentRow() - 1)) {
        setRows(r);
        BuildQueryString(true);
    }
}

void QueryGrid::SelectRadioButtonClick()
{
    if (editingQueryString())
        return;
    QueryRows r = rows();
    if (toggleRadioButton(r, currentRow() - 1)) {
        setRows(r);
        BuildQueryString(true);
    }
}

void QueryGrid::CheckedUnchecked1Click()
{
    const int row = w_->PopupRow;
    if (editingQueryString() || row < 1 || row > RowCount)
        return;
    QueryRows r = rows();
    // The radio-button toggle is tried only when the check-box toggle reports no change.
    if (toggleCheckBox(r, row - 1) || toggleRadioButton(r, row - 1)) {
        setRows(r);
        BuildQueryString(true);
    }
}

// ---- query-string files -------------------------------------------------------------------------------

void QueryGrid::OpenQueryStringClick()
{
    Prompts::FileRequest req;
    req.caption = QStringLiteral("Open");
    req.folder = w_->OpenDialog2.initialDir;
    req.filter = dialogFilter(kTxtFilter);
    const QString path = prompts().openFile(req);
    if (path.isEmpty())
        return;
    // The next Open starts in the folder just used.
    w_->OpenDialog2.initialDir = QFileInfo(path).absolutePath();
    const UserTextFile text = readUserTextFile(path);
    if (!text.ok) {
        ShowErrorCode(1218, QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(".\r\n") + text.error);
        return;
    }
    // The file's format is kept so that saving the query string writes in the same format.
    paneFormat_ = text.format;
    QString t = text.text;
    // Line ends become "\n" and one final line end is dropped, the reverse of paneFileText. For
    // example, "a=1\r\n" shows as "a=1" and saves back as "a=1\n".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    setEditedQuery(t);
    replacedQueries_.clear();   // the file's text starts the steps anew, as the pane's own do
    w_->QueryStringFileName = path;
}

namespace {

// The pane's text with a line end after its last line, as the file holds it.
QString paneFileText(const QString& text)
{
    // An empty text stays empty, so an empty pane saves an empty file rather than a lone line end.
    return text.isEmpty() ? text : text + QLatin1Char('\n');
}

} // namespace

void QueryGrid::saveQueryStringAs(int writeError)
{
    Prompts::FileRequest req;
    req.caption = QStringLiteral("Save As");
    req.folder = w_->SaveDialog2.initialDir;
    req.filter = dialogFilter(kTxtFilter);
    QString path = prompts().saveFile(req);
    if (path.isEmpty())
        return;
    w_->SaveDialog2.initialDir = QFileInfo(path).absolutePath();
    // Any dot in the path counts: "query" becomes "query.txt", while "query.q" stays as typed.
    if (!path.contains(QLatin1Char('.')))
        path += QStringLiteral(".txt");
    QString reason;
    // queryText supplies the whole query even when the pane shows it shortened. saveUserText
    // receives paneFormat_ by pointer. A Cancelled outcome returns without a message and without
    // changing the file name.
    const SaveOutcome outcome = saveUserText(path, paneFileText(queryText()), &paneFormat_, QFileInfo(path).fileName(), &reason);
    if (outcome == SaveOutcome::Cancelled)
        return;
    if (outcome == SaveOutcome::Failed) {
        ShowErrorCode(writeError, cannotSaveText(path, reason));
        return;
    }
    // Only a completed save makes this path the query string's file.
    w_->QueryStringFileName = path;
}

void QueryGrid::SaveQueryStringAsClick()
{
    saveQueryStringAs(1221);
}

void QueryGrid::SaveQueryStringClick()
{
    // Without a file, Save acts as Save As but reports its own error number.
    if (w_->QueryStringFileName.isEmpty()) {
        saveQueryStringAs(1219);
        return;
    }
    const QString path = w_->QueryStringFileName;
    QString reason;
    // As in Save As, only Failed is reported; a cancel is silent.
    if (saveUserText(path, paneFileText(queryText()), &paneFormat_, QFileInfo(path).fileName(), &reason) == SaveOutcome::Failed)
        ShowErrorCode(1220, cannotSaveText(path, reason));
}

// ---- the pane's popup ---------------------------------------------------------------------------------

void QueryGrid::TBXPopupMenu5Popup()
{
    // In a read-only pane only Copy and Select All can be enabled; Undo follows paneCanUndo.
    const bool editable = !pane_->isReadOnly();
    const bool selected = pane_->textCursor().hasSelection();
    // The clipboard may hold no data at all, so Paste also needs it to be non-null and to contain
    // text.
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    const auto set = [this](const char* name, bool on) {
        if (Command* c = w_->item(QString::fromLatin1(name)))
            c->setEnabled(on);
    };
    set(scriptitem::QueryUndo, paneCanUndo());
    set(scriptitem::QueryCut, editable && selected);
    set(scriptitem::QueryDelete, editable && selected);
    set(scriptitem::QueryCopy, selected);
    set(scriptitem::QueryPaste, editable && clip && clip->hasText());
    set(scriptitem::QuerySelectAll, !pane_->document()->isEmpty());
}

void QueryGrid::Undo1Click()
{
    // The pane's undo, and a second one while it can still undo its own steps; a query string
    // replaced whole comes back as one step.
    const bool ownStep = !pane_->isReadOnly() && pane_->document()->isUndoAvailable();
    // False means nothing could be undone, so no second step is taken either.
    if (!undoPaneStep())
        return;
    // The second pane undo runs only when the first step was the pane's own and the pane can still
    // undo another.
    if (ownStep && !pane_->isReadOnly() && pane_->document()->isUndoAvailable())
        pane_->undo();
}

void QueryGrid::Cut1Click()
{
    // Without a selection, Cut and Copy leave the clipboard as it is.
    if (pane_->textCursor().hasSelection())
        pane_->cut();
}

void QueryGrid::Copy1Click()
{
    if (pane_->textCursor().hasSelection())
        pane_->copy();
}

void QueryGrid::Paste1Click()
{
    pane_->paste();   // the pane takes the clipboard's text once (none: nothing)
}

void QueryGrid::Delete1Click()
{
    // Works on a copy of the cursor; setTextCursor puts the collapsed cursor back at the point of
    // deletion.
    QTextCursor cur = pane_->textCursor();
    if (cur.hasSelection()) {
        cur.removeSelectedText();
        pane_->setTextCursor(cur);
    }
}

void QueryGrid::SelectAll1Click()
{
    pane_->selectAll();
}

} // namespace nv
