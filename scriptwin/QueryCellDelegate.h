#pragma once
// The query grid's cell editor: a text box in the cell. Enter starts a new line inside a cell that takes
// several lines (takesLineBreak) and ends the edit elsewhere; Ctrl+Enter always ends the edit; every keystroke hands the text to the grid at once, so the query
// string follows the typing. Line breaks are CR LF in the grid's cells. Tab, Shift+Tab and the arrow
// keys at the edges of the text leave the editor and move in the grid. A cell entered shows its text
// selected, so typing replaces it (and the arrows move on at once); F2 or a double-click puts the caret
// at the end of the text to edit it.
#include <QStyledItemDelegate>
#include <functional>

namespace nv {

// How a grid's cell editor shows the cell's text, the query grid's and the drop-down menu editor's alike:
// a cell entered has its whole text selected, so typing replaces it, and stays so when the cell's text is
// set again before the user has changed anything in the editor (a Value filled in from its Choice as the
// cell is entered). Once the user has typed, pressed F2 or double-clicked, a reload of the editor keeps
// the caret at the end.
void markCellEntered(QWidget* editor);   // a new editor
void markCellEdited(QWidget* editor);    // the user's own change, F2 or a double-click
bool cellShownAsEntered(const QWidget* editor);

class QueryCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit QueryCellDelegate(QObject* parent = nullptr);

    // Whether Enter (shifted: Shift+Enter) starts a new line in the cell (row = 0-based, column = grid
    // column); without an answer it ends the edit.
    std::function<bool(int row, int column, bool shifted)> takesLineBreak;
    // Called before Enter inserts its line break (row = 0-based, column = grid column).
    std::function<void(int row, int column)> onEnter;
    // A key the editor gives back to the grid (Tab, Shift+Tab, arrows at the text's edges, page keys).
    std::function<void(QKeyEvent* key)> onForwardKey;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace nv
