#pragma once
// The rows of the query editor: up to 100 form fields (component, key, value, comment), the component
// names, and the routines that work on the rows alone, without a grid: the query string, default key
// names, the checked-state toggles, Delete Line and the toggling of drop-down choices.
#include "platform/TextRules.h"

#include <QString>
#include <vector>

namespace nv::query {

inline constexpr int RowCount = 100;
inline constexpr int SingleRowHeight = 15;
inline constexpr int TallRowHeight = 60;

// One row of the grid (QueryRow). Line breaks in a cell are CR LF.
struct QueryRow {
    QString component;
    QString key;
    QString value;
    QString comment;
    bool operator==(const QueryRow&) const = default;
};
using QueryRows = std::vector<QueryRow>;   // always RowCount rows; index 0 is row 1

// The exact texts of the Component column.
inline const QString OneLineTextBox = QStringLiteral("One-Line Text Box");
inline const QString ScrollingTextBox = QStringLiteral("Scrolling Text Box");
inline const QString CheckBox = QStringLiteral("Check Box");
inline const QString CheckBoxChecked = QStringLiteral("Check Box [checked]");
inline const QString RadioButton = QStringLiteral("Radio Button");
inline const QString RadioButtonChecked = QStringLiteral("Radio Button [checked]");
inline const QString DropDownMenu = QStringLiteral("Drop-Down Menu");
inline const QString HiddenField = QStringLiteral("Hidden Field");

QueryRows emptyRows();

// Nothing but blanks and control characters (codes 0 to 32), or nothing at all.
inline bool isBlank(const QString& text) { return trimControls(text).isEmpty(); }

// Component name <-> file code. Direction 1: name (trimmed, exact) -> "1".."8", "0" for anything else;
// any other direction: code (trimmed) -> name, "" for anything but "1".."8".
QString ConvertControlType(const QString& text, int direction);

// The query string of the rows: the URL-encoded key=value pairs joined by "&". `anyIncluded` is false
// when no row took part (the pane is emptied then).
struct QueryString {
    QString text;
    bool anyIncluded = false;
};
QueryString buildQueryString(const QueryRows& rows);

// A text too long for a text box to lay out at typing speed (a line of more than LongLine characters,
// or more than LongText characters in all): the cells, the cell editor and the query-string pane show
// it shortened, while the rows and the query keep it whole.
inline constexpr qsizetype LongLine = 4096;
inline constexpr qsizetype LongText = 256 * 1024;
bool isLongText(const QString& text);
// What is shown of a long text: its start and its end around "...", on one line; any other text as it is.
QString shownText(const QString& text);

// The key prefix of a component ("T", "S", "C", "R", "D", "H"); "" for an unknown name.
QString defaultKeyPrefix(const QString& component);
// The first prefix + i (i = 1..200) that no row but `target` (0-based) holds exactly as its key while
// having a component of the same family; "" when all 200 are taken.
QString defaultKeyName(const QueryRows& rows, int target, const QString& component);

// Gives row `target` (0-based) the component (a "[checked]" state is dropped) with the default key,
// the radio group's key and value and the check box's value. Returns true when the row should be made
// tall ("Scrolling Text Box").
bool applyComponent(QueryRows& rows, int target, const QString& component);

// "Select/Deselect the Check Box": "Check Box" <-> "Check Box [checked]". Returns whether it changed.
bool toggleCheckBox(QueryRows& rows, int target);
// "Select the Radio Button": an unchecked radio button becomes checked and every other checked radio
// button of the same key unchecked; a checked one becomes unchecked. Returns whether it changed.
bool toggleRadioButton(QueryRows& rows, int target);

// Delete Line: rows number..99 take the contents of the next row, row 100 is emptied (number 1..100).
void deleteLine(QueryRows& rows, int number);

// A drop-down choice applied to a Value: the value itself for a one-choice menu or a blank Value;
// otherwise v is toggled among the ";"-separated items (the first equal item is removed with one
// separator, or ";" + v is appended).
QString applyChoice(const QString& value, const QString& choiceValue, bool multiple);

} // namespace nv::query
