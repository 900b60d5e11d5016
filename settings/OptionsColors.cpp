// The "Colors/Font" page of the Options dialog: foreground, background and style of twelve syntax
// elements (attribute items of the working scheme) and five line marks (working text styles), the
// editor font and the editor background colour.
#include "settings/OptionsForm.h"

#include "forms/OptionsEdits.h"
#include "platform/Prompts.h"
#include "editor/VclColors.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace {

// ListBox1 position -> attribute item (rows 0 .. 11) or text style (rows 12 .. 16).
constexpr int kAttrRows = 12;
// A list row below kAttrRows indexes this table, and the result indexes WorkingScheme.fontTable.
constexpr int kAttrItem[kAttrRows] = {0, 4, 1, 2, 3, 8, 10, 12, 13, 5, 6, 7};
// Rows from kAttrRows upward use entry (row - kAttrRows) as an index into WorkingTextStyles.
constexpr int kTextStyle[] = {13, 14, 16, 15, 9};
// A style change on row 0 is copied to this item in StyleBoxClick and Button6Click.
constexpr int kSymbolItem = 9;   // follows "Text" in style only

// The colour text of an edit in the library's spelling ("clRed", "$00BBGGRR"); empty when the
// text is no colour.
QString colorName(const nv::OptionsColorEdit* edit)
{
    // Parsing and then re-spelling gives one spelling per colour. An unparseable text gives "",
    // and every caller then leaves the settings untouched.
    qint32 value = 0;
    if (!nv::VclColors::valueFromName(edit->text().trimmed(), &value)) return {};
    return nv::VclColors::nameFromValue(value);
}

bool sameColor(const QString& a, const QString& b)
{
    // Compares the colours the texts give rather than their spelling, so two spellings of one
    // colour count as unchanged.
    return nv::colorFromText(a) == nv::colorFromText(b);
}

// The target of a list position: its font colour, background, style, and whether it is a text style.
struct Target {
    nv::AttrItem* item = nullptr;
    nv::TextStyle* style = nullptr;
    // targetOf sets at most one of the two pointers. The accessors assume valid() and read
    // whichever pointer is set.
    bool valid() const { return item || style; }
    QString fontColor() const { return item ? item->fontColor : style->fontColor; }
    QString background() const { return item ? item->backColor : style->color; }
    nv::FontStyle fontStyle() const { return item ? item->fontStyle : style->fontStyle; }
};

Target targetOf(TMF_Options& d, int row)
{
    Target t;
    if (row >= 0 && row < kAttrRows) {
        const int i = kAttrItem[row];
        // An index past the table's size leaves the target invalid, and every handler then returns
        // without changing anything.
        if (i < d.WorkingScheme.fontTable.size()) t.item = &d.WorkingScheme.fontTable[i];
    } else if (row >= kAttrRows && row < TMF_Options::ColorElementCount) {
        const int i = kTextStyle[row - kAttrRows];
        if (i < d.WorkingTextStyles.size()) t.style = &d.WorkingTextStyles[i];
    }
    return t;
}

void setPreviewColor(QLabel* label, const QString& color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, nv::colorFromText(color));
    label->setPalette(p);
}

void setPreviewStyle(QLabel* label, const nv::FontStyle& style)
{
    QFont f = label->font();
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    // Strike-out is always cleared, since FontStyle carries no strike-out.
    f.setStrikeOut(false);
    label->setFont(f);
}

} // namespace

void TMF_Options::SelectTextElement()
{
    // listFromCode_ is raised only while the row is set from code. ListBox1Click is then called
    // directly to fill the edits from row 0.
    listFromCode_ = true;
    ListBox1->setCurrentRow(0);
    listFromCode_ = false;
    ListBox1Click();
}

void TMF_Options::SetFontPreview(const QString& face, const QString& size, const nv::FontStyle& style)
{
    for (QLabel* l : {Label18, Label19}) {
        QFont f = l->font();
        f.setFamily(face);
        l->setFont(f);
        setPreviewStyle(l, style);
    }
    Label18->setText(face);
    Label19->setText(size);
}

void TMF_Options::ShowStyleChecks(bool lock, bool bold, bool italic, bool underline)
{
    CheckBox17->setChecked(bold);
    CheckBox21->setChecked(italic);
    CheckBox22->setChecked(underline);
    // Only a locked call forces the background edit to "clWindow" and disables it. ListBox1Click
    // enables it again.
    if (!lock) return;
    DCColorEdit2->setText(QStringLiteral("clWindow"));
    DCColorEdit2->setEnabled(false);
    Label15->setEnabled(false);
}

void TMF_Options::ListBox1Click()
{
    const Target t = targetOf(*this, ListBox1->currentRow());
    // The edit is enabled again before the validity check, so even an invalid row undoes a lock
    // left by Button6Click.
    DCColorEdit2->setEnabled(true);
    Label15->setEnabled(true);
    if (!t.valid()) return;
    DCColorEdit1->setText(t.fontColor());
    DCColorEdit2->setText(t.background());
    const nv::FontStyle s = t.fontStyle();
    ShowStyleChecks(false, s.bold, s.italic, s.underline);
}

void TMF_Options::DCColorEdit1Change()
{
    const int row = ListBox1->currentRow();
    const Target t = targetOf(*this, row);
    const QString name = colorName(DCColorEdit1);
    // Returning on an equal colour means that writing the stored colour back into the edit, as
    // ListBox1Click does, marks nothing changed.
    if (!t.valid() || name.isEmpty() || sameColor(t.fontColor(), name)) return;
    if (t.item) {
        SchemeChanged = true;
        t.item->fontColor = name;
    } else {
        TextStylesChanged = true;
        t.style->fontColor = name;
    }
    // Row 0's foreground is also the preview labels' colour.
    if (row == 0) {
        setPreviewColor(Label18, name);
        setPreviewColor(Label19, name);
    }
}

void TMF_Options::DCColorEdit2Change()
{
    const Target t = targetOf(*this, ListBox1->currentRow());
    const QString name = colorName(DCColorEdit2);
    if (!t.valid() || name.isEmpty() || sameColor(t.background(), name)) return;
    if (t.item) {
        SchemeChanged = true;
        // Setting an explicit background clears useDefBack, so the item keeps its own colour.
        t.item->useDefBack = false;
        t.item->backColor = name;
    } else {
        TextStylesChanged = true;
        t.style->color = name;
        t.style->useMemoColor = false;   // the style's own colour instead of the editor's
    }
}

void TMF_Options::StyleBoxClick(int bit)
{
    const int row = ListBox1->currentRow();
    const Target t = targetOf(*this, row);
    if (!t.valid()) return;
    const nv::FontStyle old = t.fontStyle();
    // Bit 0 is bold, bit 1 italic, and anything else underline. If the clicked box already matches
    // the stored style, as after ShowStyleChecks, nothing changes.
    const bool current = bit == 0 ? old.bold : bit == 1 ? old.italic : old.underline;
    const QCheckBox* box = bit == 0 ? CheckBox17 : bit == 1 ? CheckBox21 : CheckBox22;
    if (current == box->isChecked()) return;
    // The new style is built from all three boxes, not only the one clicked.
    nv::FontStyle s;
    s.bold = CheckBox17->isChecked();
    s.italic = CheckBox21->isChecked();
    s.underline = CheckBox22->isChecked();
    if (t.item) {
        SchemeChanged = true;
        t.item->fontStyle = s;
    } else {
        TextStylesChanged = true;
        t.style->fontStyle = s;
    }
    if (row == 0) {
        if (kSymbolItem < WorkingScheme.fontTable.size()) WorkingScheme.fontTable[kSymbolItem].fontStyle = s;
        setPreviewStyle(Label18, s);
        setPreviewStyle(Label19, s);
    }
}

void TMF_Options::Button6Click()
{
    const QString oldFace = FontDialogFont.family();
    const QString oldSize = QString::number(FontDialogFont.pointSize());
    // The dialog starts on the Text element's own style, so that a new face or size alone leaves the
    // styles as they are stored; underline, which the dialog does not offer, stays as it is.
    const Target textBefore = targetOf(*this, 0);
    // With no valid row 0 the dialog starts from a default FontStyle.
    const nv::FontStyle stored = textBefore.valid() ? textBefore.fontStyle() : nv::FontStyle{};
    QFont chosen = FontDialogFont;
    chosen.setBold(stored.bold);
    chosen.setItalic(stored.italic);
    nv::FontRequest request;
    request.fixedPitchOnly = true;
    request.scalableOnly = true;
    request.minSize = 8;
    request.maxSize = 24;
    request.effects = false;
    request.ansiOnly = true;
    if (!nv::prompts().font(chosen, request)) return;
    // The dialog offers 8 to 24 points and no effects.
    chosen.setPointSize(qBound(8, chosen.pointSize() > 0 ? chosen.pointSize() : 10, 24));
    chosen.setUnderline(false);
    chosen.setStrikeOut(false);
    FontDialogFont = chosen;

    listFromCode_ = true;
    ListBox1->setCurrentRow(0);
    listFromCode_ = false;
    const Target text = targetOf(*this, 0);
    if (text.valid()) DCColorEdit1->setText(text.fontColor());
    // The lock disables the background edit and shows "clWindow" in it, while underline keeps its
    // stored value.
    ShowStyleChecks(true, chosen.bold(), chosen.italic(), stored.underline);
    if (text.valid()) {
        setPreviewColor(Label18, text.fontColor());
        setPreviewColor(Label19, text.fontColor());
        const nv::FontStyle s = text.fontStyle();
        // SchemeChanged is set only when bold or italic differ. Underline is kept from the stored
        // style in both item 0 and kSymbolItem.
        if (s.bold != chosen.bold() || s.italic != chosen.italic()) {
            SchemeChanged = true;
            nv::FontStyle style = s;
            style.bold = chosen.bold();
            style.italic = chosen.italic();
            for (int i : {0, kSymbolItem})
                if (i < WorkingScheme.fontTable.size()) WorkingScheme.fontTable[i].fontStyle = style;
            setPreviewStyle(Label18, style);
            setPreviewStyle(Label19, style);
        }
    }
    const QString face = chosen.family();
    const QString size = QString::number(chosen.pointSize());
    // Face and size are compared as texts against their values before the dialog, so FontChanged
    // is set only when one of them really changed.
    if (face != oldFace || size != oldSize) {
        FontChanged = true;
        for (QLabel* l : {Label18, Label19}) {
            QFont f = l->font();
            f.setFamily(face);
            l->setFont(f);
        }
        Label18->setText(face);
        Label19->setText(size);
    }
}

void TMF_Options::DCColorEdit3Change()
{
    const QString name = colorName(DCColorEdit3);
    if (name.isEmpty() || sameColor(EditorColorName, name)) return;
    EditorColorChanged = true;
    EditorColorName = name;
    const int selected = ListBox1->currentRow();
    // Only the attribute rows are updated, and only those whose background differs. The text
    // styles keep their colours, and the background edit follows the change when the selected row
    // is one of them.
    for (int row = 0; row < kAttrRows; ++row) {
        const int i = kAttrItem[row];
        if (i >= WorkingScheme.fontTable.size()) continue;
        nv::AttrItem& item = WorkingScheme.fontTable[i];
        if (sameColor(item.backColor, name)) continue;
        SchemeChanged = true;
        item.useDefBack = false;
        item.backColor = name;
        if (row == selected) DCColorEdit2->setText(name);
    }
}

void TMF_Options::PageControl1Change()
{
    // Entering the Colors page brings DCColorEdit3 back in line with EditorColorName. A name that
    // cannot be parsed shows as "clWindow".
    if (PageControl1->currentIndex() != PageColors) return;
    if (sameColor(EditorColorName, DCColorEdit3->text())) return;
    bool ok = false;
    nv::VclColors::fromName(EditorColorName.trimmed(), &ok);
    DCColorEdit3->setText(ok ? EditorColorName.trimmed() : QStringLiteral("clWindow"));
}
