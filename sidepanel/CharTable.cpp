// The table of characters: its three tables, the grid, the glyphs of the HTML symbols, copying and
// inserting into the active script.
#include "sidepanel/CharTable.h"

#include "app/WorkbenchParts.h"
#include "forms/SidePanelItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "platform/TextCodec.h"
#include "scriptwin/ScriptWindow.h"
#include "sidepanel/SidePanelService.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <algorithm>
#include <QStyle>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace nv {

namespace {

// Grid row i of the HTML table shows HtmlRows[i]. code is the Unicode code point that
// GlyphDelegate draws and that NumericEntity writes as "&#code;". The rows are not sorted by code:
// the Latin ligatures and the punctuation come after the mathematical symbols.
const std::array<HtmlSymbol, 133> HtmlRows = {{
    {"&quot;", 34, "Quotation mark"},
    {"&amp;", 38, "Ampersand"},
    {"&lt;", 60, "Less-than sign"},
    {"&gt;", 62, "Greater-than sign"},
    {"&nbsp;", 160, "No-break space"},
    {"&iexcl;", 161, "Inverted exclamation mark"},
    {"&cent;", 162, "Cent sign"},
    {"&pound;", 163, "Pound sign"},
    {"&curren;", 164, "Currency sign"},
    {"&yen;", 165, "Yen sign"},
    {"&brvbar;", 166, "Broken bar"},
    {"&sect;", 167, "Section sign"},
    {"&uml;", 168, "Diaeresis"},
    {"&copy;", 169, "Copyright sign"},
    {"&ordf;", 170, "Feminine ordinal indicator"},
    {"&laquo;", 171, "Left-pointing double angle quotation mark"},
    {"&not;", 172, "Not sign"},
    {"&reg;", 174, "Registered trade mark sign"},
    {"&macr;", 175, "Macron"},
    {"&deg;", 176, "Degree sign"},
    {"&plusmn;", 177, "Plus-minus sign"},
    {"&sup2;", 178, "Superscript two"},
    {"&sup3;", 179, "Superscript three"},
    {"&acute;", 180, "Acute accent"},
    {"&micro;", 181, "Micro sign"},
    {"&para;", 182, "Paragraph sign"},
    {"&middot;", 183, "Middle dot"},
    {"&cedil;", 184, "Cedilla"},
    {"&sup1;", 185, "Superscript one"},
    {"&ordm;", 186, "Masculine ordinal indicator"},
    {"&raquo;", 187, "Right-pointing double angle quotation mark"},
    {"&frac14;", 188, "Vulgar fraction one quarter"},
    {"&frac12;", 189, "Vulgar fraction one half"},
    {"&frac34;", 190, "Vulgar fraction three quarters"},
    {"&iquest;", 191, "Inverted question mark"},
    {"&times;", 215, "Multiplication sign"},
    {"&divide;", 247, "Division sign"},
    {"&fnof;", 402, "Function"},
    {"&Alpha;", 913, "Greek capital letter alpha"},
    {"&Beta;", 914, "Greek capital letter beta"},
    {"&Gamma;", 915, "Greek capital letter gamma"},
    {"&Delta;", 916, "Greek capital letter delta"},
    {"&Epsilon;", 917, "Greek capital letter epsilon"},
    {"&Zeta;", 918, "Greek capital letter zeta"},
    {"&Eta;", 919, "Greek capital letter eta"},
    {"&Theta;", 920, "Greek capital letter theta"},
    {"&Iota;", 921, "Greek capital letter iota"},
    {"&Kappa;", 922, "Greek capital letter kappa"},
    {"&Lambda;", 923, "Greek capital letter lambda"},
    {"&Mu;", 924, "Greek capital letter mu"},
    {"&Nu;", 925, "Greek capital letter nu"},
    {"&Xi;", 926, "Greek capital letter xi"},
    {"&Omicron;", 927, "Greek capital letter omicron"},
    {"&Pi;", 928, "Greek capital letter pi"},
    {"&Rho;", 929, "Greek capital letter rho"},
    {"&Sigma;", 931, "Greek capital letter sigma"},
    {"&Tau;", 932, "Greek capital letter tau"},
    {"&Upsilon;", 933, "Greek capital letter upsilon"},
    {"&Phi;", 934, "Greek capital letter phi"},
    {"&Chi;", 935, "Greek capital letter chi"},
    {"&Psi;", 936, "Greek capital letter psi"},
    {"&Omega;", 937, "Greek capital letter omega"},
    {"&alpha;", 945, "Greek small letter alpha"},
    {"&beta;", 946, "Greek small letter beta"},
    {"&gamma;", 947, "Greek small letter gamma"},
    {"&delta;", 948, "Greek small letter delta"},
    {"&epsilon;", 949, "Greek small letter epsilon"},
    {"&zeta;", 950, "Greek small letter zeta"},
    {"&eta;", 951, "Greek small letter eta"},
    {"&theta;", 952, "Greek small letter theta"},
    {"&iota;", 953, "Greek small letter iota"},
    {"&kappa;", 954, "Greek small letter kappa"},
    {"&lambda;", 955, "Greek small letter lambda"},
    {"&mu;", 956, "Greek small letter mu"},
    {"&nu;", 957, "Greek small letter nu"},
    {"&xi;", 958, "Greek small letter xi"},
    {"&omicron;", 959, "Greek small letter omicron"},
    {"&pi;", 960, "Greek small letter pi"},
    {"&rho;", 961, "Greek small letter rho"},
    {"&sigmaf;", 962, "Greek small letter final sigma"},
    {"&sigma;", 963, "Greek small letter sigma"},
    {"&tau;", 964, "Greek small letter tau"},
    {"&upsilon;", 965, "Greek small letter upsilon"},
    {"&phi;", 966, "Greek small letter phi"},
    {"&chi;", 967, "Greek small letter chi"},
    {"&psi;", 968, "Greek small letter psi"},
    {"&omega;", 969, "Greek small letter omega"},
    {"&bull;", 8226, "Bullet"},
    {"&hellip;", 8230, "Horizontal ellipsis"},
    {"&prime;", 8242, "Prime"},
    {"&Prime;", 8243, "Double prime"},
    {"&oline;", 8254, "Overline"},
    {"&frasl;", 8260, "Fraction slash"},
    {"&trade;", 8482, "Trade mark sign"},
    {"&larr;", 8592, "Leftwards arrow"},
    {"&uarr;", 8593, "Upwards arrow"},
    {"&rarr;", 8594, "Rightwards arrow"},
    {"&darr;", 8595, "Downwards arrow"},
    {"&harr;", 8596, "Left right arrow"},
    {"&part;", 8706, "Partial differential"},
    {"&prod;", 8719, "N-ary product"},
    {"&sum;", 8721, "N-ary sumation"},
    {"&minus;", 8722, "Minus sign"},
    {"&radic;", 8730, "Square root"},
    {"&infin;", 8734, "Infinity"},
    {"&cap;", 8745, "Intersection"},
    {"&int;", 8747, "Integral"},
    {"&asymp;", 8776, "Almost equal to"},
    {"&ne;", 8800, "Not equal to"},
    {"&equiv;", 8801, "Identical to"},
    {"&le;", 8804, "Less-than or equal to"},
    {"&ge;", 8805, "Greater-than or equal to"},
    {"&OElig;", 338, "Latin capital ligature OE"},
    {"&oelig;", 339, "Latin small ligature oe"},
    {"&Scaron;", 352, "Latin capital letter S with caron"},
    {"&scaron;", 353, "Latin small letter s with caron"},
    {"&Yuml;", 376, "Latin capital letter Y with diaeresis"},
    {"&circ;", 710, "Modifier letter circumflex accent"},
    {"&tilde;", 732, "Small tilde"},
    {"&ndash;", 8211, "En dash"},
    {"&mdash;", 8212, "Em dash"},
    {"&lsquo;", 8216, "Left single quotation mark"},
    {"&rsquo;", 8217, "Right single quotation mark"},
    {"&sbquo;", 8218, "Single low-9 quotation mark"},
    {"&ldquo;", 8220, "Left double quotation mark"},
    {"&rdquo;", 8221, "Right double quotation mark"},
    {"&bdquo;", 8222, "Double low-9 quotation mark"},
    {"&dagger;", 8224, "Dagger"},
    {"&Dagger;", 8225, "Double dagger"},
    {"&permil;", 8240, "Per mille sign"},
    {"&lsaquo;", 8249, "Single left-pointing angle quotation mark"},
    {"&rsaquo;", 8250, "Single right-pointing angle quotation mark"},
    {"&euro;", 8364, "Euro sign"},
}};

// Column 0 shows the first field, the decimal code with its hex in brackets, which is empty for
// sequences without a single code. Column 1 shows the second field, which is what gets copied and
// inserted. The third field goes to the status line.
const std::array<EscapeSequence, 16> EscapeRows = {{
    {"7 (07)", "\\a", "Alarm (bell)"},
    {"8 (08)", "\\b", "Backspace"},
    {"9 (09)", "\\t", "Tab"},
    {"10 (0A)", "\\n", "Newline"},
    {"12 (0C)", "\\f", "Form feed"},
    {"13 (0D)", "\\r", "Return"},
    {"27 (1B)", "\\e", "Escape"},
    {"", "\\0nnn", "Octal char"},
    {"", "\\xnn", "Hex char"},
    {"", "\\cn", "Control char"},
    {"", "\\l", "Lowercase next char"},
    {"", "\\u", "Uppercase next char"},
    {"", "\\L", "Lowercase till \\E"},
    {"", "\\U", "Uppercase till \\E"},
    {"", "\\Q", "Quote non-word characters till \\E"},
    {"", "\\E", "End case modification"},
}};

// Column 0 of the HTML table: the row's symbol in orange at the grid's left edge, over the cell drawn
// as usual. The no-break space shows nothing.
class GlyphDelegate final : public QStyledItemDelegate {
public:
    // Keeps a reference to the table so it can ask the current mode at paint time. The grid owns
    // the delegate, and the panel owns the table.
    GlyphDelegate(const CharacterTable& table, QObject* parent)
        : QStyledItemDelegate(parent), table_(table) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The ordinary cell is painted first; the glyph is drawn over it.
        QStyledItemDelegate::paint(painter, option, index);
        // Only column 0 of the HTML table gets a glyph. That column has no text of its own,
        // because clearCells blanks it and fillHtmlTexts fills only column 1.
        if (table_.mode() != CharacterTable::HtmlSymbols || index.column() != 0)
            return;
        const int row = index.row();
        if (row < 0 || row >= int(HtmlRows.size()) || HtmlRows[size_t(row)].code == 160)
            return;
        painter->save();
        painter->setPen(QColor(246, 106, 0));
        // The rectangle is 30 by 16 at x 0 of the viewport, not at the cell's left edge. Its
        // 16-pixel height matches the fixed row height set in the constructor.
        const QRect glyph(0, option.rect.top(), 30, 16);
        // Every code in HtmlRows is below 65536, so a single UTF-16 unit holds it. For example,
        // 8364 draws the euro sign.
        painter->drawText(glyph, Qt::AlignCenter, QString(QChar(char16_t(HtmlRows[size_t(row)].code))));
        painter->restore();
    }
private:
    const CharacterTable& table_;
};

} // namespace

// For example, row 0 gives "&#34;". A row outside the table gives an empty string.
QString NumericEntity(int row)
{
    if (row < 0 || row >= int(HtmlRows.size()))
        return {};
    return QStringLiteral("&#%1;").arg(HtmlRows[size_t(row)].code);
}

// The grid is found by the object name "StringGrid2" and used without a null check, so the panel
// must contain that QTableWidget.
CharacterTable::CharacterTable(TMF_Sub& panel)
    : QObject(&panel)
    , panel_(panel)
    , grid_(panel.findChild<QTableWidget*>(QStringLiteral("StringGrid2")))
{
    // characterTable finds this object again by this name among the panel's direct children.
    setObjectName(QStringLiteral("CharacterTable"));
    grid_->setItemDelegate(new GlyphDelegate(*this, grid_));
    // Mouse tracking on the viewport makes MouseMove events arrive with no button held, so
    // eventFilter can refresh the status line while the pointer moves.
    grid_->setMouseTracking(true);
    grid_->viewport()->setMouseTracking(true);
    // Kept so eventFilter can tell the viewport's events apart from others.
    viewport_ = grid_->viewport();
    grid_->viewport()->installEventFilter(this);
    grid_->setWordWrap(false);
    grid_->horizontalHeader()->setStretchLastSection(false);
    // Rows have a fixed height of 16 pixels, the same height as the glyph rectangle that
    // GlyphDelegate draws.
    grid_->verticalHeader()->setMinimumSectionSize(16);
    grid_->verticalHeader()->setDefaultSectionSize(16);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Edit1 is never shown. CopyRowClick uses it only to pass text to the clipboard.
    if (QLineEdit* edit1 = panel.findChild<QLineEdit*>(QStringLiteral("Edit1")))
        edit1->hide();

    // The row being selected writes its description.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { panel_.SetStatusText(description(current.row())); });
    // A double-click inserts as a non-button call, which changes the reported error code and stays
    // silent when no script is active.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { InsertAtCursor(false); });
    // Changing the combo box rebuilds the grid for the chosen table.
    connect(panel.ComboBox2(), &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });
}

void BindCharacterTableCommands(TMF_Sub& panel)
{
    // Each command reaches the table through characterTable, which makes it when it was not yet.
    CommandTable& t = *panel.Commands;
    // Each command captures the panel, not the table, and looks the table up through
    // characterTable every time it runs.
    TMF_Sub* p = &panel;
    t.bindItem(panelitem::CharactersPasteAtCursor, [p](Command*) { characterTable(p)->InsertAtCursor(true); });
    t.bindItem(panelitem::CharactersCopy, [p](Command*) { characterTable(p)->CopyRowClick(); });
    t.bindItem(panelitem::CharactersHtmlNumber, [p](Command*) { characterTable(p)->HtmlNumberClick(); });
}

int CharacterTable::mode() const
{
    // The combo box index is the mode: HtmlSymbols, EscapeSequences, or, for any other index, the
    // ANSI table.
    return panel_.ComboBox2()->currentIndex();
}

void CharacterTable::setCell(int row, int column, const QString& text)
{
    // An existing item is reused; otherwise a new item is created and handed to the grid.
    if (QTableWidgetItem* item = grid_->item(row, column))
        item->setText(text);
    else
        grid_->setItem(row, column, new QTableWidgetItem(text));
}

// Blanks both columns of every current row before the row count changes, so rows carried over from
// the previous table keep no old text.
void CharacterTable::clearCells()
{
    for (int row = 0; row < grid_->rowCount(); ++row) {
        setCell(row, 0, QString());
        setCell(row, 1, QString());
    }
}

void CharacterTable::FillAnsiTable()
{
    clearCells();
    // 224 rows cover the codes 32 to 255.
    grid_->setRowCount(224);
    designWidth_[0] = 55;
    designWidth_[1] = 50;
    for (int row = 0; row < 224; ++row) {
        const int c = row + 32;
        // For example, row 33 gives c = 65 and shows "65 (41)". toUpper capitalises hex letters,
        // so 171 shows "171 (AB)".
        setCell(row, 0, QStringLiteral("%1 (%2)").arg(c).arg(c, 2, 16, QLatin1Char('0')).toUpper());
        // Each single byte is decoded as Windows-1252, so codes 128 to 159 show that code page's
        // characters.
        setCell(row, 1, TextCodec::fromWindows1252(QByteArray(1, char(c))));
    }
    fitColumns();
}

int CharacterTable::textWidth(int column) const
{
    // The text and the margins the grid's cells keep on either side of it.
    const QFontMetrics metrics(grid_->font());
    // The margin is twice the focus-frame margin plus one, then plus 2. For example, a metric of 2
    // gives 8 pixels.
    const int margin = 2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1) + 2;
    int widest = 0;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        // Empty cells are skipped, so an all-empty column measures 0 and its design width decides.
        if (const QTableWidgetItem* item = grid_->item(row, column); item && !item->text().isEmpty())
            widest = std::max(widest, metrics.horizontalAdvance(item->text()) + margin);
    }
    return widest;
}

void CharacterTable::fitColumns()
{
    // The first column is at least its design width and at least its widest text.
    const int first = std::max(designWidth_[0], textWidth(0));
    // The second column also takes up whatever viewport width is left, so there is no gap on the
    // right. For example, with a 200-pixel viewport and a 55-pixel first column, it gets at least
    // 145.
    const int second = std::max({designWidth_[1], textWidth(1), grid_->viewport()->width() - first});
    // Widths are set only when they differ, so a repeated fit after a Resize changes nothing.
    if (grid_->columnWidth(0) != first)
        grid_->setColumnWidth(0, first);
    if (grid_->columnWidth(1) != second)
        grid_->setColumnWidth(1, second);
}

void CharacterTable::fillHtmlTexts()
{
    // The checked state of the HTML-number command chooses between numeric entities and named
    // ones, for example "&#38;" or "&amp;".
    const bool numeric = panel_.Commands->command(QLatin1String(panelitem::CharactersHtmlNumber))->isChecked();
    for (int row = 0; row < int(HtmlRows.size()); ++row)
        setCell(row, 1, numeric ? NumericEntity(row) : QString::fromLatin1(HtmlRows[size_t(row)].entity));
    fitColumns();
}

void CharacterTable::ComboBox2Change()
{
    Command* separator = panel_.Commands->command(QLatin1String(panelitem::CharactersNumberSeparator));
    Command* number = panel_.Commands->command(QLatin1String(panelitem::CharactersHtmlNumber));
    switch (mode()) {
    case HtmlSymbols:
        separator->setVisible(true);
        number->setVisible(true);
        // Clearing comes before setRowCount, so the leftover ANSI or escape rows are blanked;
        // column 0 stays empty for the delegate's glyphs.
        clearCells();
        grid_->setRowCount(int(HtmlRows.size()));
        // Selecting the first row fires currentRowChanged, which writes that row's description to
        // the status line.
        grid_->setCurrentCell(0, 0);
        // The design widths are minimums only; fitColumns widens the columns to their text and to
        // the viewport.
        designWidth_[0] = 40;
        designWidth_[1] = 65;
        fillHtmlTexts();
        break;
    case EscapeSequences:
        separator->setVisible(false);
        number->setVisible(false);
        clearCells();
        panel_.SetStatusText(QString());
        grid_->setRowCount(int(EscapeRows.size()));
        grid_->setCurrentCell(0, 0);
        designWidth_[0] = 50;
        designWidth_[1] = 50;
        for (int row = 0; row < int(EscapeRows.size()); ++row) {
            setCell(row, 0, QString::fromLatin1(EscapeRows[size_t(row)].code));
            setCell(row, 1, QString::fromLatin1(EscapeRows[size_t(row)].text));
        }
        fitColumns();
        break;
    default:
        separator->setVisible(false);
        number->setVisible(false);
        panel_.SetStatusText(QString());
        FillAnsiTable();
        grid_->setCurrentCell(0, 0);
        break;
    }
    // Repaints the viewport so the delegate's glyphs appear or go away, even in cells whose text
    // did not change.
    grid_->viewport()->update();
}

// Only the HTML table is refilled. In the other tables the toggled state is kept and applied the
// next time the HTML table is chosen.
void CharacterTable::HtmlNumberClick()
{
    // The button has already toggled itself.
    if (mode() == HtmlSymbols)
        fillHtmlTexts();
}

QString CharacterTable::rowText(int row) const
{
    // Column 1 holds what gets copied or inserted: the character, the entity, or the escape
    // sequence.
    const QTableWidgetItem* item = row >= 0 ? grid_->item(row, 1) : nullptr;
    return item ? item->text() : QString();
}

QString CharacterTable::description(int row) const
{
    // ANSI rows have no description, so an empty status line is returned for them.
    switch (mode()) {
    case HtmlSymbols:
        return row >= 0 && row < int(HtmlRows.size()) ? QString::fromLatin1(HtmlRows[size_t(row)].description)
                                                         : QString();
    case EscapeSequences:
        return row >= 0 && row < int(EscapeRows.size())
            ? QString::fromLatin1(EscapeRows[size_t(row)].description) : QString();
    default:
        return {};
    }
}

void CharacterTable::CopyRowClick()
{
    // With no current row there is nothing to copy, and nothing is reported.
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    auto* edit1 = panel_.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    if (!edit1)
        return;
    // The text is routed through the hidden Edit1, using selectAll and copy, to reach the
    // clipboard.
    edit1->clear();
    edit1->setText(rowText(row));
    edit1->selectAll();
    edit1->copy();
}

void CharacterTable::InsertAtCursor(bool fromButton)
{
    const int row = grid_->currentRow();
    if (row < 0) {
        // The error code differs between a button press and a double-click.
        panel_.ShowErrorCode(fromButton ? 1209 : 1211);
        return;
    }
    const QString text = rowText(row);
    const ScriptSlot* active = nullptr;
    nv::ScriptSlotTable* table = panel_.slotTable();
    if (table) {
        // The first slot in use that sits at the active run-list position is taken as the target.
        for (const ScriptSlot& s : table->scriptSlots()) {
            if (s.SlotInUse && s.RunListPosition == RunList::ActivePosition) {
                active = &s;
                break;
            }
        }
    }
    // With no active script, a double-click does nothing silently; only the button reports an
    // error.
    if (!active) {
        if (fromButton)
            panel_.ShowErrorCode(1210);
        return;
    }
    // The slot's window is restored before anything is inserted into it.
    table->RestoreSlotWindow(active->index());
    TMF_Cod* window = TMF_Cod::of(*active);
    // Text is inserted only when the window shows its script page and has an editor; otherwise
    // nothing happens and nothing is reported.
    if (window && window->pageIndex() == TMF_Cod::PageScript && window->editor())
        EditorInsertText(*window->editor(), text);
}

bool CharacterTable::eventFilter(QObject* watched, QEvent* event)
{
    // Over the grid: the description of the selected row, whatever row is under the pointer.
    if (event->type() == QEvent::MouseMove && watched == viewport_)
        panel_.SetStatusText(description(grid_->currentRow()));
    // The panel was widened or narrowed (or a scroll bar came or went): the last column follows.
    if (event->type() == QEvent::Resize && watched == viewport_)
        fitColumns();
    // The filter only watches, and it passes every event on unchanged.
    return QObject::eventFilter(watched, event);
}

CharacterTable* StartCharacterTable(TMF_Sub& panel)
{
    // The table is parented to the panel, so the panel deletes it.
    auto* table = new CharacterTable(panel);
    // The ANSI table is filled before the combo box is ever changed.
    table->FillAnsiTable();
    table->grid()->setCurrentCell(0, 0);
    return table;
}

CharacterTable* characterTable(TMF_Sub* panel)
{
    if (!panel)
        return nullptr;
    // ensurePage is called first so the page, and with it the table, exists before the lookup.
    panel->ensurePage(TMF_Sub::CharactersPage);
    // Returns nullptr when no direct child carries the name set in the constructor.
    return panel->findChild<CharacterTable*>(QStringLiteral("CharacterTable"), Qt::FindDirectChildrenOnly);
}

} // namespace nv
