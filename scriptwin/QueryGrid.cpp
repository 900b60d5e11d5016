/*
 * Binds the script window's query table (100 rows of Component, Key, Value and Comment) to the
 * pane that shows the query string built from it. QueryGrid's own methods number rows from 1,
 * while the table and the cell delegate count from 0, so each call between them adds or subtracts
 * one. A user's edit of a Key, Value or Comment cell arrives through itemChanged and rebuilds the
 * query string, unless the user is editing the query string in the pane; changes the program makes
 * itself run under an Updating guard and never count as edits. The event filter watches three
 * widgets: the table, for its key moves; its viewport, for clicks and the Component popup; and the
 * pane, where a long query string shown shortened is replaced whole and can be undone step by
 * step.
 */
#include "scriptwin/QueryGrid.h"

#include "forms/ScriptItems.h"
#include "forms/ScriptWindowCommands.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/PlainTextBox.h"
#include "scriptwin/QueryCellDelegate.h"
#include "scriptwin/ScriptWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>

namespace nv {

using namespace nv::query;

namespace {
// Name of the window property that AttachQueryGrid sets to true when it creates the window's
// QueryGrid.
const char* const kAttached = "nvQueryEditor";

// Changes made by the program do not count as the user's edits.
struct Updating {
    // A counter rather than a flag, so nested guards (setCell inside setRows, setRowHeight inside
    // MLStringGrid1RowMoved) keep updating_ above zero until the outermost guard ends; the
    // handlers only test it for nonzero.
    explicit Updating(int& n) : n_(n) { ++n_; }
    ~Updating() { --n_; }
    int& n_;
};
} // namespace

QueryGrid::QueryGrid(TMF_Cod* window)
    : QObject(window), w_(window), grid_(window->MLStringGrid1), pane_(window->MemoEx1)
{
    // of() looks a QueryGrid up by this name among the window's direct children, and
    // AttachQueryGrid relies on that to make at most one per window.
    setObjectName(QStringLiteral("QueryGrid"));
    bindCommands();
    // attachGrid works on the table and the pane, so it waits until the window reports its
    // QueryEditor part as built.
    window->whenBuilt(ScriptPart::QueryEditor, [this] { attachGrid(); });
}

void QueryGrid::attachGrid()
{
    QTableWidget* g = grid_;
    {
        Updating u(updating_);
        // Every cell gets an item here, so cell() and setCell() normally find one; the guard keeps
        // this setup from being taken for the user's edits.
        g->setRowCount(RowCount);
        g->setColumnCount(4);
        for (int r = 0; r < RowCount; ++r) {
            for (int c = 0; c < 4; ++c) {
                if (!g->item(r, c))
                    g->setItem(r, c, new QTableWidgetItem());
            }
            // The Component column never holds the selection nor an editor.
            g->item(r, ColComponent)->setFlags(Qt::ItemIsEnabled);
        }
    }
    g->setWordWrap(false);
    g->setEditTriggers(kEditTriggers);
    g->setTabKeyNavigation(false);   // Tab is the grid's own (see handleGridKey)
    // Rows can be dragged by their header, but the sectionMoved handler below puts the section
    // back and moves the data instead.
    g->verticalHeader()->setSectionsMovable(true);
    g->verticalHeader()->setMinimumSectionSize(SingleRowHeight);
    g->verticalHeader()->setDefaultSectionSize(SingleRowHeight);
    delegate_ = new QueryCellDelegate(this);
    g->setItemDelegate(delegate_);
    // The delegate reports 0-based rows, and these callbacks turn them into the 1-based rows used
    // here.
    delegate_->takesLineBreak = [this](int row, int column, bool shifted) { return takesLineBreak(row + 1, column, shifted); };
    delegate_->onEnter = [this](int row, int column) { growRowForEnter(row + 1, column); };
    delegate_->onForwardKey = [this](QKeyEvent* key) { forwardKey(key); };
    NumberQueryRows();

    // Kept so eventFilter can recognise the viewport among the watched objects; detach sets it
    // back to null.
    viewport_ = g->viewport();
    g->installEventFilter(this);
    g->viewport()->installEventFilter(this);
    pane_->installEventFilter(this);
    // A paste that would make the edited query string too long for the pane is held whole, as typed
    // values over a long one are (setEditedQuery).
    if (auto* box = qobject_cast<PlainTextBox*>(pane_.get()))
        box->setLongTextTaker([this](const QString& text) {
            // A long paste into the pane is taken whole only while the user is editing the query
            // string; otherwise it is ignored.
            if (!editingQueryString())
                return;
            replaceEditedQuery(text);
        });
    // Only the user's own edits of data columns rebuild the query string: program changes
    // (updating_ above zero) and the Component column are skipped.
    connect(g, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!updating_ && item->column() != ColComponent)
            MLStringGrid1SetEditText(item->row() + 1);
    });
    connect(g, &QTableWidget::currentCellChanged, this, &QueryGrid::onCurrentCellChanged);
    // Example: dragging row 3 to visual position 7 gives oldVisual 2 and newVisual 6;
    // moveSection(6, 2) puts the section back, and its own sectionMoved signal returns at once
    // because of the guard; then MLStringGrid1RowMoved(3, 7) moves the data.
    connect(g->verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
        if (updating_)
            return;
        {
            Updating u(updating_);
            grid_->verticalHeader()->moveSection(newVisual, oldVisual);   // the data moves, not the section
        }
        MLStringGrid1RowMoved(oldVisual + 1, newVisual + 1);
    });
    // A double-click clears the marker of the row whose Component menu was open.
    connect(g, &QTableWidget::cellDoubleClicked, this, [this](int, int) { MLStringGrid1Click(); });
    // Repaints the cells once the Component menu closes, so nothing the menu covered is left on
    // screen.
    if (QMenu* menu = w_->popupMenu(6))
        connect(menu, &QMenu::aboutToHide, this, [this] { grid_->viewport()->update(); });
}

void QueryGrid::detach()
{
    // The event filters are removed only from a table that exists; viewport_ is cleared in every
    // case, so eventFilter no longer matches the old viewport.
    if (QTableWidget* g = grid_.ifBuilt()) {
        g->removeEventFilter(this);
        g->viewport()->removeEventFilter(this);
    }
    viewport_ = nullptr;
}

QueryGrid* QueryGrid::of(const TMF_Cod* window)
{
    // A null window gives null, and only a direct child is found, never a nested one.
    return window ? window->findChild<QueryGrid*>(QStringLiteral("QueryGrid"), Qt::FindDirectChildrenOnly) : nullptr;
}

QueryGrid* AttachQueryGrid(TMF_Cod* window)
{
    if (!window)
        return nullptr;
    // Repeated calls return the existing object instead of building a second grid controller.
    if (QueryGrid* q = QueryGrid::of(window))
        return q;
    window->setProperty(kAttached, true);
    return new QueryGrid(window);
}

// ---- rows ---------------------------------------------------------------------------------------------

QString QueryGrid::cell(int row, int column) const
{
    // The row is 1-based; a row the table does not have yields no item and therefore an empty
    // string.
    const QTableWidgetItem* it = grid_->item(row - 1, column);
    return it ? it->text() : QString();
}

void QueryGrid::setCell(int row, int column, const QString& text)
{
    Updating u(updating_);
    QTableWidgetItem* it = grid_->item(row - 1, column);
    if (!it) {
        it = new QTableWidgetItem();
        grid_->setItem(row - 1, column, it);
        if (column == ColComponent)
            it->setFlags(Qt::ItemIsEnabled);
    }
    // Unchanged text is not written again, which saves a needless itemChanged signal and repaint.
    if (it->text() != text)
        it->setText(text);
}

QueryRows QueryGrid::rows() const
{
    // Reads all 100 rows in the order component, key, value, comment, the order of QueryRow's
    // fields.
    QueryRows out = emptyRows();
    for (int r = 1; r <= RowCount; ++r)
        out[r - 1] = {cell(r, ColComponent), cell(r, ColKey), cell(r, ColValue), cell(r, ColComment)};
    return out;
}

void QueryGrid::setRows(const QueryRows& rows)
{
    for (int r = 1; r <= RowCount; ++r) {
        // When the given list has fewer rows than the grid, the missing rows are blanked rather
        // than keeping their old text.
        const QueryRow row = r <= int(rows.size()) ? rows[r - 1] : QueryRow{};
        setCell(r, ColComponent, row.component);
        setCell(r, ColKey, row.key);
        setCell(r, ColValue, row.value);
        setCell(r, ColComment, row.comment);
    }
}

int QueryGrid::rowHeight(int row) const
{
    return grid_->rowHeight(row - 1);
}

void QueryGrid::setRowHeight(int row, int height)
{
    // Guarded, so a height set by the program does not count as a user change.
    Updating u(updating_);
    grid_->setRowHeight(row - 1, height);
}

int QueryGrid::currentRow() const
{
    // A table with no current cell (-1) is treated as if row 1 were current.
    return std::max(0, grid_->currentRow()) + 1;
}

bool QueryGrid::editingQueryString() const
{
    // A checked QueryEditString command means the user is editing the query string directly in the
    // pane; grid edits then leave the pane alone.
    const Command* c = w_->item(QLatin1String(scriptitem::QueryEditString));
    return c && c->isChecked();
}

void QueryGrid::NumberQueryRows()
{
    Updating u(updating_);
    for (int r = 1; r <= RowCount; ++r) {
        QTableWidgetItem* h = grid_->verticalHeaderItem(r - 1);
        if (!h) {
            h = new QTableWidgetItem();
            grid_->setVerticalHeaderItem(r - 1, h);
        }
        h->setText(QString::number(r));
    }
}

void QueryGrid::BuildQueryString(bool markModified)
{
    if (markModified)
        w_->QueryModified = true;
    // When no row is included in the query, query_ is emptied and the pane cleared, instead of
    // showing an empty build.
    const QueryString q = buildQueryString(rows());
    query_ = q.anyIncluded ? q.text : QString();
    // One update of the pane: its whole text at once (a long query shortened), the end of it in view.
    pane_->setUpdatesEnabled(false);
    if (q.anyIncluded) {
        pane_->setPlainText(shownText(query_));
        QTextCursor cur(pane_->document()->lastBlock());
        cur.movePosition(QTextCursor::StartOfBlock);
        pane_->setTextCursor(cur);
        pane_->ensureCursorVisible();
    } else {
        pane_->clear();
    }
    pane_->setUpdatesEnabled(true);
}

void QueryGrid::setEditedQuery(const QString& text)
{
    // A long query string is one piece here too (as in a grid cell): laid out whole at every key, a line
    // of a few hundred kilobytes would stop the program for seconds at each one.
    const bool shortened = isLongText(text);
    // query_ takes the full text only when it is long: the pane then shows the shortened form and
    // is read-only. For a short text query_ is left as it was, and queryText reads the pane
    // instead.
    if (shortened)
        query_ = text;
    pane_->setReadOnly(shortened);
    pane_->setPlainText(shortened ? shownText(text) : text);
}

void QueryGrid::replaceEditedQuery(const QString& text)
{
    // The history is capped: once it holds MaxReplacedKept entries, the oldest is dropped before
    // the newest is added.
    if (replacedQueries_.size() >= MaxReplacedKept)
        replacedQueries_.removeFirst();
    // Saves the full previous text; queryText gives query_ rather than the shortened display when
    // the pane shows the shortened form.
    replacedQueries_.append(queryText());
    setEditedQuery(text);
    pane_->moveCursor(QTextCursor::End);
}

bool QueryGrid::paneCanUndo() const
{
    const QPlainTextEdit* pane = pane_.ifBuilt();
    if (!pane || !editingQueryString())
        return false;
    // There are two sources of undo: the pane's own steps, which count only while it is editable,
    // and the whole-text replacements kept in replacedQueries_.
    return (!pane->isReadOnly() && pane->document()->isUndoAvailable()) || !replacedQueries_.isEmpty();
}

bool QueryGrid::undoPaneStep()
{
    if (!paneCanUndo())
        return false;
    // The pane's own steps are undone first; after that, whole replacements come back newest
    // first.
    if (!pane_->isReadOnly() && pane_->document()->isUndoAvailable()) {
        pane_->undo();
        return true;
    }
    setEditedQuery(replacedQueries_.takeLast());
    pane_->moveCursor(QTextCursor::End);
    return true;
}

bool QueryGrid::filterPaneKey(QEvent* event)
{
    // Keys only: the pane's other events come also while it is being destroyed.
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) || !editingQueryString())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Z also brings back a query string replaced whole (the pane forgot it with its own steps).
    if (key->matches(QKeySequence::Undo) && !replacedQueries_.isEmpty()) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            undoPaneStep();
        return true;
    }
    // The other keys get special handling only while the pane shows a long query in shortened
    // form.
    if (!paneShowsShortened())
        return false;
    // Shift and the keypad flag are ignored, so capital letters and keypad digits count as typed
    // characters.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool typed = mods == Qt::NoModifier && !key->text().isEmpty() && key->text().at(0).isPrint();
    const bool erased = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    const bool copied = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut);
    const bool pasted = key->matches(QKeySequence::Paste);
    if (!typed && !erased && !copied && !pasted)
        return false;
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true;   // the pane's own, read-only as it is
    // Cut and Copy both put the full query_ on the clipboard, not the shortened text that is
    // shown.
    if (copied)
        QGuiApplication::clipboard()->setText(query_);
    // Copy stops here. Cut, Backspace and Delete leave replacement empty and so clear the whole
    // query; typing 'a' replaces the whole query with "a"; a paste replaces it with the clipboard
    // text.
    if (key->matches(QKeySequence::Copy))
        return true;
    QString replacement;
    if (pasted)
        replacement = pastedText(QGuiApplication::clipboard()->mimeData()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    else if (typed)
        replacement = key->text();
    replaceEditedQuery(replacement);
    return true;
}

bool QueryGrid::paneShowsShortened() const
{
    const QPlainTextEdit* pane = pane_.ifBuilt();
    // The shortened view holds only while query_ is long and the pane still shows exactly its
    // shortened form.
    return pane && isLongText(query_) && pane->toPlainText() == shownText(query_);
}

QString QueryGrid::queryText() const
{
    const QPlainTextEdit* pane = pane_.ifBuilt();
    if (!pane)
        return query_;
    return paneShowsShortened() ? query_ : pane->toPlainText();
}

// ---- grid events --------------------------------------------------------------------------------------

void QueryGrid::MLStringGrid1SetEditText(int row)
{
    // A row that gains both a nonblank Key and a nonblank Value while its Component is empty
    // becomes a one-line text box.
    if (!isBlank(cell(row, ColKey)) && !isBlank(cell(row, ColValue)) && cell(row, ColComponent).isEmpty())
        setCell(row, ColComponent, OneLineTextBox);
    // Rebuilds the query string and marks the query modified, but only while the user is not
    // editing the query string in the pane.
    if (!editingQueryString())
        BuildQueryString(true);
}

bool QueryGrid::takesLineBreak(int row, int column, bool shifted) const
{
    // A key never holds a line break, a comment (never sent) always may; a value does where its row
    // shows several lines (a scrolling text box, a tall row), or when Shift asks for one. Elsewhere the
    // line break would be sent as %0D%0A in the key or value, unseen in a row of one line (also where
    // the value already holds one).
    if (column == ColComment)
        return true;
    if (column != ColValue)
        return false;
    // Example: the Value of a one-line text box row that is 15 high gives false, so Enter ends the
    // edit, unless Shift is held.
    return shifted || cell(row, ColComponent) == ScrollingTextBox || rowHeight(row) >= TallRowHeight;
}

void QueryGrid::growRowForEnter(int row, int column)
{
    if (column != ColValue && column != ColComment)
        return;
    // The row shows the line break that goes in (Shift+Return in the value of a one-line row too).
    if (rowHeight(row) < TallRowHeight)
        setRowHeight(row, TallRowHeight);
    if (!editingQueryString())
        BuildQueryString(true);
}

void QueryGrid::onCurrentCellChanged(int row, int column, int previousRow, int previousColumn)
{
    // setCurrentCell below emits this signal again; redirecting_ makes that nested call return at
    // once. Only arrivals in the Component column are redirected.
    if (redirecting_ || column != ColComponent || row < 0)
        return;
    // The Component column never keeps the selection.
    redirecting_ = true;
    const bool tabHome = w_->TabMovedHome, shiftTab = w_->ShiftTabMoved;
    // By default the selection goes back to the previous cell when that was a data column, and
    // otherwise to the Key of the row reached. After a Tab-to-start or a Shift+Tab it goes to the
    // Key or the Comment of the row reached.
    int toRow = previousRow >= 0 && previousColumn > ColComponent ? previousRow : row;
    int toColumn = previousRow >= 0 && previousColumn > ColComponent ? previousColumn : ColKey;
    if (tabHome) {
        toRow = row;
        toColumn = ColKey;
    } else if (shiftTab) {
        toRow = row;
        toColumn = ColComment;
    }
    grid_->setCurrentCell(toRow, toColumn);
    redirecting_ = false;
    // The Component menu opens only on an arrival that did not come from those Tab moves.
    if (!tabHome && !shiftTab && !editingQueryString())
        openComponentPopup(row + 1);
    // The two Tab flags apply to one move only and are cleared after use.
    w_->TabMovedHome = false;
    w_->ShiftTabMoved = false;
}

void QueryGrid::MLStringGrid1SelectCell(int row)
{
    if (row < 1 || row > RowCount)
        return;
    if (!editingQueryString())
        openComponentPopup(row);
    w_->TabMovedHome = false;
    w_->ShiftTabMoved = false;
}

void QueryGrid::openComponentPopup(int row)
{
    QMenu* menu = w_->popupMenu(6);
    if (!menu)
        return;
    const QString comp = cell(row, ColComponent);
    Command* toggle = w_->item(QLatin1String(scriptitem::GridCheckedUnchecked));
    Command* separator = w_->item(QLatin1String(scriptitem::GridCheckedSeparator));
    // The checked/unchecked command and its separator are shown only for check box and radio
    // button rows, with the icon of the kind the row has.
    const bool box = comp == CheckBox || comp == CheckBoxChecked;
    const bool radio = comp == RadioButton || comp == RadioButtonChecked;
    if (toggle) {
        toggle->setVisible(box || radio);
        toggle->setImageIndex(radio ? SImgRadioButton : SImgCheckBox);
    }
    if (separator)
        separator->setVisible(box || radio);
    setMarkedRow(row);
    // PopupRow tells the menu's commands which row they act on; the menu opens at the mouse
    // pointer.
    w_->PopupRow = row;
    menu->popup(QCursor::pos());
}

void QueryGrid::setMarkedRow(int row)
{
    // MarkedRow 0 means no row is marked; the old marker icon is removed before the new one is
    // set.
    if (w_->MarkedRow > 0)
        if (QTableWidgetItem* h = grid_->verticalHeaderItem(w_->MarkedRow - 1))
            h->setIcon(QIcon());
    w_->MarkedRow = row;
    if (row > 0) {
        if (QTableWidgetItem* h = grid_->verticalHeaderItem(row - 1)) {
            h->setIcon(scriptImageList().icon(SImgPopupMarker, w_->Toolbars ? w_->Toolbars->imageVariant() : ImageList::Variant::Plain));
            const QHeaderView* header = grid_->verticalHeader();
            // MarkerRect is the row's header section in viewport coordinates, inset by 2 pixels on
            // each side.
            w_->MarkerRect = QRect(0, header->sectionViewportPosition(row - 1), header->width(), header->sectionSize(row - 1))
                                 .adjusted(2, 2, -2, -2);
        }
    }
}

void QueryGrid::MLStringGrid1Click()
{
    if (w_->MarkedRow != 0) {
        setMarkedRow(0);
        grid_->viewport()->update();
    }
}

void QueryGrid::MLStringGrid1RowMoved(int from, int to)
{
    // Moves to the same row, and rows outside 1..100, are ignored.
    if (from == to || from < 1 || to < 1 || from > RowCount || to > RowCount)
        return;
    // Rows and heights move together. Example: from 3 to 7, row 3 is taken out, rows 4 to 7 move
    // up one place, and the moved row lands at index 6.
    QueryRows r = rows();
    std::vector<int> heights;
    for (int i = 1; i <= RowCount; ++i)
        heights.push_back(rowHeight(i));
    const QueryRow moved = r[from - 1];
    const int movedHeight = heights[from - 1];
    r.erase(r.begin() + (from - 1));
    r.insert(r.begin() + (to - 1), moved);
    heights.erase(heights.begin() + (from - 1));
    heights.insert(heights.begin() + (to - 1), movedHeight);
    setRows(r);
    for (int i = 1; i <= RowCount; ++i)
        setRowHeight(i, heights[i - 1]);
    // The current cell follows the moved row, in the Key column or one to its right.
    grid_->setCurrentCell(to - 1, std::max(int(ColKey), grid_->currentColumn()));
    NumberQueryRows();
    // Unlike an itemChanged edit, a row move rebuilds the query string and marks the query
    // modified even while the pane is being edited.
    BuildQueryString(true);
}

bool QueryGrid::editorOpen() const
{
    // A cell editor counts as open when a visible child of the viewport bears the name
    // QueryCellEditor.
    for (const QWidget* e : grid_->viewport()->findChildren<QWidget*>(QStringLiteral("QueryCellEditor")))
        if (e->isVisible())
            return true;
    return false;
}

// ---- keys ---------------------------------------------------------------------------------------------

bool QueryGrid::handleGridKey(QKeyEvent* key)
{
    const int row = currentRow();
    const int column = grid_->currentColumn();
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // The Tab flags are cleared at every key, so they only ever describe the move this key makes.
    w_->TabMovedHome = false;
    w_->ShiftTabMoved = false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        growRowForEnter(row, column);
        // Enter grows the row but returns false, so the table still handles the key itself.
        return false;
    case Qt::Key_Tab:
        if (mods & Qt::ShiftModifier)
            break;
        // Comment -> Key of the next row (of the same row in row 100); else the next cell.
        if (column == ColComment)
            grid_->setCurrentCell(std::min(row, RowCount - 1), ColKey);
        else
            grid_->setCurrentCell(row - 1, std::min(column + 1, int(ColComment)));
        return true;
    case Qt::Key_Backtab:
        // Key -> Comment of the previous row (of the same row in row 1); else the previous cell.
        if (column <= ColKey)
            grid_->setCurrentCell(std::max(row - 2, 0), ColComment);
        else
            grid_->setCurrentCell(row - 1, column - 1);
        return true;
    case Qt::Key_Home:
        // Home without Ctrl goes to the Key of the current row; Ctrl+Home is left to the table.
        if (!(mods & Qt::ControlModifier)) {
            grid_->setCurrentCell(row - 1, ColKey);
            return true;
        }
        break;
    default:
        break;
    }
    // Shift+Tab can arrive as Key_Tab with Shift held instead of Key_Backtab; it makes the same
    // moves.
    if (key->key() == Qt::Key_Tab && (mods & Qt::ShiftModifier)) {
        if (column <= ColKey)
            grid_->setCurrentCell(std::max(row - 2, 0), ColComment);
        else
            grid_->setCurrentCell(row - 1, column - 1);
        return true;
    }
    return false;
}

void QueryGrid::forwardKey(QKeyEvent* key)
{
    // The grid takes the focus first, so the editor that the move opens keeps it.
    grid_->setFocus();
    // A new event is built from the original's type, key, modifiers and text; it is handled as a
    // grid move, or else sent to the table as if typed there.
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
    if (!handleGridKey(&copy))
        QApplication::sendEvent(grid_, &copy);
}

bool QueryGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Every pane event goes to filterPaneKey, which passes on all but the keys it handles.
    if (pane_.ifBuilt() == watched)
        return filterPaneKey(event);
    if (watched == viewport_) {
        if (event->type() == QEvent::MouseButtonRelease) {
            // The cell editor is always shown: a click on the current cell opens it too.
            auto* me = static_cast<QMouseEvent*>(event);
            const QModelIndex at = grid_->indexAt(me->position().toPoint());
            // A click opens the editor only on the current data cell, only when none is open yet,
            // and only while editing is allowed at all.
            if (at.isValid() && at.column() != ColComponent && at == grid_->currentIndex()
                && !editorOpen() && grid_->editTriggers() != QAbstractItemView::NoEditTriggers)
                grid_->edit(at);
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* me = static_cast<QMouseEvent*>(event);
            const QModelIndex at = grid_->indexAt(me->position().toPoint());
            // Any press in the cells clears the marked row; a left press on a Component cell opens
            // its menu when the table is enabled, and is eaten either way.
            MLStringGrid1Click();
            if (at.isValid() && at.column() == ColComponent && me->button() == Qt::LeftButton) {
                if (grid_->isEnabled())
                    MLStringGrid1SelectCell(at.row() + 1);
                return true;   // the Component cell never takes the selection
            }
        }
        return false;
    }
    if (watched == grid_) {
        if (event->type() == QEvent::KeyPress)
            return handleGridKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            const QWidget* to = QApplication::focusWidget();
            // Focus leaving for a popup, or for one of the table's own children such as the cell
            // editor, keeps the marker; any other focus loss clears it.
            if (reason != Qt::PopupFocusReason && !(to && grid_->isAncestorOf(to)))
                MLStringGrid1Click();
        }
    }
    return false;
}

} // namespace nv
