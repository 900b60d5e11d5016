#pragma once
// The side panel's table of characters: a drop-down (ComboBox2) chooses the ANSI characters 32 to 255,
// 133 HTML character entities (named, or numeric while "HTML Number" is checked) or 16 Perl escape
// sequences, shown in the two-column grid StringGrid2. Column 1 of the selected row is its text: Copy
// puts it on the clipboard, "Paste at Cursor" and a double-click insert it at the caret of the active
// script. The selected row's description goes to the panel's status line.
#include <QObject>
#include <QString>
#include <array>

class QTableWidget;
class TMF_Sub;

namespace nv {

struct HtmlSymbol {
    const char* entity;        // "&amp;"
    int code;                  // its code point
    const char* description;   // "Ampersand"
};
struct EscapeSequence {
    const char* code;          // column 0: "10 (0A)" or ""
    const char* text;          // column 1: a backslash and the characters shown ("\\n")
    const char* description;
};

// "&#" + the code point + ";" of an HTML table row.
QString NumericEntity(int row);

class CharacterTable final : public QObject {
    Q_OBJECT
public:
    enum Mode { AnsiCharacters = 0, HtmlSymbols = 1, EscapeSequences = 2 };

    explicit CharacterTable(TMF_Sub& panel);

    QTableWidget* grid() const { return grid_; }
    int mode() const;

    // The ANSI table: rows for the codes 32 to 255 ("65 (41)" and the character of Windows-1252).
    void FillAnsiTable();
    // The drop-down chose another table: it is rebuilt and row 0 selected.
    void ComboBox2Change();
    // "HTML Number" was toggled: column 1 of the HTML table switches between named and numeric entities.
    void HtmlNumberClick();   // TBXItem43Click
    // Copy: the selected row's text to the clipboard as plain text.
    void CopyRowClick();      // TBXItem41Click
    // "Paste at Cursor" (fromButton) and the grid's double-click: the selected row's text at the caret
    // of the active script when it shows its "Script" page (errors 1209/1210 for the button, 1211 for
    // the double-click).
    void InsertAtCursor(bool fromButton);

    // Column 1 of a row; "" for a row that does not exist.
    QString rowText(int row) const;
    // The description of a row in the table shown ("" for the ANSI table).
    QString description(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Gives the columns the widths of the table shown: each at least its own width and as wide as its
    // widest text; the last one also takes what the grid has to spare, so the table fills the panel.
    // Runs after every fill and whenever the grid changes its size.
    void fitColumns();

private:
    void clearCells();
    void setCell(int row, int column, const QString& text);
    void fillHtmlTexts();
    int textWidth(int column) const;

    TMF_Sub& panel_;
    QTableWidget* grid_;
    // The viewport the filter watches, kept for comparison only: asking the view for it while the view is
    // being destroyed would call into a half-destroyed object.
    const QObject* viewport_ = nullptr;
    // The table's own column widths (55 and 50 for the ANSI characters, ...), before fitting.
    int designWidth_[2] = {55, 50};
};

// Makes the panel's table of characters (the ANSI table with row 0 selected; TMF_Sub::ensurePage does,
// once).
CharacterTable* StartCharacterTable(TMF_Sub& panel);
// The table of characters of `panel`, made when it was not yet (TMF_Sub::ensurePage); nullptr without a side
// panel.
CharacterTable* characterTable(TMF_Sub* panel);
// Binds the table's toolbar commands as the panel is made: each makes the table when it was not yet.
void BindCharacterTableCommands(TMF_Sub& panel);

} // namespace nv
