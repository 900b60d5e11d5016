/*
 * Works on the query editor's rows without a grid. It builds the URL-encoded query string, maps
 * component names to file codes, picks default keys and radio values, toggles checked states,
 * shifts rows for Delete Line, toggles drop-down choices and shortens long texts for display.
 * Routines that change rows take the one vector and a 0-based target index, except deleteLine,
 * which takes a 1-based line number. When keys are numbered, a check box or radio button counts
 * together with its "[checked]" variant, but only the checked variants enter the query string.
 */
#include "scriptwin/QueryRows.h"

#include "platform/TextRules.h"
#include "platform/UrlCodec.h"

#include <QStringList>

namespace nv::query {

namespace {

bool isRadio(const QString& c) { return c == RadioButton || c == RadioButtonChecked; }
bool isCheck(const QString& c) { return c == CheckBox || c == CheckBoxChecked; }

// Check boxes and radio buttons count with their "[checked]" variant when keys are numbered.
bool sameFamily(const QString& a, const QString& b)
{
    if (isRadio(a))
        return isRadio(b);
    if (isCheck(a))
        return isCheck(b);
    return a == b;
}

// Position i gives file code i + 1 (for example "Check Box" is "3"), so reordering this array
// changes what codes in files mean.
const QString kNames[] = {OneLineTextBox, ScrollingTextBox, CheckBox, CheckBoxChecked,
                          RadioButton, RadioButtonChecked, DropDownMenu, HiddenField};

} // namespace

QueryRows emptyRows()
{
    return QueryRows(RowCount);
}

QString ConvertControlType(const QString& text, int direction)
{
    const QString t = trimControls(text);
    if (direction == 1) {
        for (int i = 0; i < 8; ++i) {
            if (t == kNames[i])
                return QString::number(i + 1);
        }
        return QStringLiteral("0");
    }
    for (int i = 0; i < 8; ++i) {
        if (t == QString::number(i + 1))
            return kNames[i];
    }
    return QString();
}

QueryString buildQueryString(const QueryRows& rows)
{
    QueryString out;
    QString& result = out.text;
    for (const QueryRow& row : rows) {
        const QString key = trimControls(row.key);
        const QString& comp = row.component;
        // A row takes part when its trimmed key is non-empty and its component is set and is not
        // an unchecked check box or radio button; the untrimmed key is what gets encoded.
        if (!key.isEmpty() && comp != RadioButton && comp != CheckBox && !comp.isEmpty()) {
            out.anyIncluded = true;
            if (comp == DropDownMenu) {
                // One pair per ";"-separated item of the value.
                const QString prefix = UrlCodec::encode(row.key) + QLatin1Char('=');
                QString rest = row.value;
                qsizetype semi;
                // Each ";" closes one item. For example "a;;b" gives "k=a&k=&k=b&", and "a;b;"
                // gives "k=a&k=b&" because the empty tail is dropped at the check below.
                while ((semi = rest.indexOf(QLatin1Char(';'))) >= 0) {
                    result += prefix + UrlCodec::encode(rest.left(semi)) + QLatin1Char('&');
                    rest = rest.mid(semi + 1);
                }
                if (!rest.isEmpty())
                    result += prefix + UrlCodec::encode(rest) + QLatin1Char('&');
            } else {
                result += UrlCodec::encode(row.key) + QLatin1Char('=') + UrlCodec::encode(row.value) + QLatin1Char('&');
            }
        } else if (key.isEmpty() || comp.isEmpty()) {
            // The first row with no key or no component ends the scan, so filled rows after a gap
            // never reach the query string.
            break;   // the end of the list
        }
        // else: an unchecked check box or radio button is skipped
    }
    // A drop-down with an empty value still sets anyIncluded while adding nothing; the chop
    // removes only the one trailing "&".
    if (!out.anyIncluded)
        result.clear();
    else if (result.endsWith(QLatin1Char('&')))
        result.chop(1);
    return out;
}

QString defaultKeyPrefix(const QString& component)
{
    if (component == OneLineTextBox)
        return QStringLiteral("T");
    if (component == ScrollingTextBox)
        return QStringLiteral("S");
    if (isCheck(component))
        return QStringLiteral("C");
    if (isRadio(component))
        return QStringLiteral("R");
    if (component == DropDownMenu)
        return QStringLiteral("D");
    if (component == HiddenField)
        return QStringLiteral("H");
    return QString();
}

QString defaultKeyName(const QueryRows& rows, int target, const QString& component)
{
    const QString prefix = defaultKeyPrefix(component);
    if (prefix.isEmpty())
        return QString();
    // Only rows of the same family block a name. A Hidden Field keyed "C1" does not stop a check
    // box from getting "C1", and the target's own key never blocks.
    for (int i = 1; i <= 200; ++i) {
        const QString name = prefix + QString::number(i);
        bool taken = false;
        for (int r = 0; r < int(rows.size()) && !taken; ++r)
            taken = r != target && rows[r].key == name && sameFamily(rows[r].component, component);
        if (!taken)
            return name;
    }
    return QString();
}

bool applyComponent(QueryRows& rows, int target, const QString& component)
{
    if (target < 0 || target >= int(rows.size()))
        return false;
    QueryRow& row = rows[target];
    row.component = component;
    if (isBlank(row.key)) {
        const QueryRow* above = target > 0 ? &rows[target - 1] : nullptr;
        // A new radio button right below a keyed radio row joins that group by taking its key.
        if (component == RadioButton && above && isRadio(above->component) && !isBlank(above->key)) {
            row.key = above->key;
        } else {
            const QString name = defaultKeyName(rows, target, component);
            if (!name.isEmpty())
                row.key = name;
        }
    }
    // A check box's value is reset to "ON" every time. A radio value is set only when blank, to
    // the first "V"+k not used by any other radio row, whatever that row's key.
    if (component == CheckBox) {
        row.value = QStringLiteral("ON");
    } else if (component == RadioButton && isBlank(row.value)) {
        for (int k = 1; k <= 200; ++k) {
            const QString v = QStringLiteral("V") + QString::number(k);
            bool taken = false;
            for (int r = 0; r < int(rows.size()) && !taken; ++r)
                taken = r != target && rows[r].value == v && isRadio(rows[r].component);
            if (!taken) {
                row.value = v;
                break;
            }
        }
    }
    // Only a Scrolling Text Box asks for a tall row.
    return component == ScrollingTextBox;
}

bool toggleCheckBox(QueryRows& rows, int target)
{
    if (target < 0 || target >= int(rows.size()))
        return false;
    QString& c = rows[target].component;
    if (c == CheckBox)
        c = CheckBoxChecked;
    else if (c == CheckBoxChecked)
        c = CheckBox;
    else
        return false;
    return true;
}

bool toggleRadioButton(QueryRows& rows, int target)
{
    if (target < 0 || target >= int(rows.size()))
        return false;
    QueryRow& row = rows[target];
    if (row.component == RadioButton) {
        row.component = RadioButtonChecked;
        // Keys are compared exactly, untrimmed. Unchecking the checked button leaves its group
        // with none checked.
        for (int r = 0; r < int(rows.size()); ++r) {
            if (r != target && rows[r].key == row.key && rows[r].component == RadioButtonChecked)
                rows[r].component = RadioButton;
        }
        return true;
    }
    if (row.component == RadioButtonChecked) {
        row.component = RadioButton;
        return true;
    }
    return false;
}

void deleteLine(QueryRows& rows, int number)
{
    if (number < 1 || number > int(rows.size()))
        return;
    // For example, number 3 copies rows[3]..rows[99] down one place, then empties the last row, so
    // the vector keeps RowCount rows.
    for (int n = number - 1; n + 1 < int(rows.size()); ++n)
        rows[n] = rows[n + 1];
    rows.back() = QueryRow{};
}

QString applyChoice(const QString& value, const QString& choiceValue, bool multiple)
{
    // For example, "a;b" with "a" gives "b", and with "c" gives "a;b;c".
    if (!multiple || isBlank(value))
        return choiceValue;
    QStringList items = value.split(QLatin1Char(';'));
    const qsizetype at = items.indexOf(choiceValue);
    if (at < 0)
        return value + QLatin1Char(';') + choiceValue;
    items.removeAt(at);
    return items.join(QLatin1Char(';'));
}

bool isLongText(const QString& text)
{
    // Sizes are in UTF-16 code units. Between LongLine and LongText, each line is measured on its
    // own.
    if (text.size() > LongText)
        return true;
    if (text.size() <= LongLine)
        return false;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        // The last line has no "\n" and runs to the end of the text. A CR before "\n" counts
        // toward its line.
        if ((end < 0 ? text.size() : end) - start > LongLine)
            return true;
        if (end < 0)
            return false;
        start = end + 1;
    }
}

QString shownText(const QString& text)
{
    if (!isLongText(text))
        return text;
    constexpr qsizetype Shown = 200;   // characters from each end
    // Long texts exceed 4096 characters, so the two 200-character ends never overlap. CR LF is
    // replaced first so that one break becomes one space, not two.
    QString shown = text.left(Shown) + QStringLiteral(" ... ") + text.right(Shown);
    shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return shown + QStringLiteral(" (%1 characters)").arg(text.size());
}

} // namespace nv::query
