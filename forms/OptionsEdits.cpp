/*
 * Implements the Options dialog's colour edit and file-name edit. The colour edit is an editable
 * combo box holding the named colours with swatch icons, plus a "..." button for the colour
 * dialog. Every change of the combo's edit text goes through textEdited, which drops repeats of
 * the last seen text, redraws the swatch shown at the start of the edit, and emits changed().
 * color() reads the text through VclColors and falls back to clWindow. The file-name edit pairs a
 * line edit with a button; browse opens the Prompts file dialog with the caption and filter from
 * setDialog, starting at the current file.
 */
#include "forms/OptionsEdits.h"

#include "platform/Prompts.h"
#include "platform/LongTextLines.h"
#include "editor/VclColors.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace nv {

namespace {

// Draws a black 14x14 outline over pixels 0..13 filled with the colour, or with white for an
// invalid colour. A diagonal stroke marks an invalid or fully transparent colour, so "no colour"
// is visibly different from white.
QIcon swatch(const QColor& color)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(color.isValid() ? color : QColor(Qt::white));
    p.drawRect(0, 0, 13, 13);
    if (!color.isValid() || color.alpha() == 0) p.drawLine(0, 13, 13, 0);
    return QIcon(pm);
}

} // namespace

OptionsColorEdit::OptionsColorEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    combo_ = new QComboBox(this);
    combo_->setEditable(true);
    // NoInsert keeps typed texts such as "$00BBGGRR" out of the drop-down list.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setMaxVisibleItems(16);
    for (const QString& name : VclColors::names()) {
        if (name == QLatin1String("clNone") || name == QLatin1String("clDefault")) continue;
        combo_->addItem(swatch(VclColors::fromName(name)), name);
    }
    // The edit shows its own swatch (also for colours without a name); the list keeps its swatches.
    combo_->setIconSize(QSize(0, 0));
    combo_->view()->setIconSize(QSize(14, 14));
    // The edit starts with no item chosen and empty text, so text() is "" and the swatch is
    // crossed until setText is called.
    combo_->setCurrentIndex(-1);
    combo_->lineEdit()->setText(QString());
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("..."));
    button_->setToolTip(QStringLiteral("Other colour"));
    button_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(combo_, 1);
    layout->addWidget(button_);
    connect(combo_, &QComboBox::editTextChanged, this, &OptionsColorEdit::textEdited);
    connect(button_, &QToolButton::clicked, this, &OptionsColorEdit::pickColor);
    setFocusProxy(combo_);
    updateSwatch();
}

QString OptionsColorEdit::text() const
{
    return combo_->currentText();
}

void OptionsColorEdit::setText(const QString& text)
{
    if (combo_->currentText() == text) return;
    // The exact, case-sensitive match keeps the list's current item in step with the text. Texts
    // with no list entry, such as "$00BBGGRR", still reach the edit through setEditText.
    const int index = combo_->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0) combo_->setCurrentIndex(index);
    combo_->setEditText(text);   // editTextChanged -> textEdited -> changed()
}

QColor OptionsColorEdit::color(bool* ok) const
{
    bool valid = false;
    QColor c = VclColors::fromName(text().trimmed(), &valid);
    // A name that VclColors rejects, or one that yields an invalid QColor, both give the clWindow
    // colour with *ok false.
    if (!valid || !c.isValid()) {
        valid = false;
        c = VclColors::fromName(QStringLiteral("clWindow"));
    }
    if (ok) *ok = valid;
    return c;
}

void OptionsColorEdit::setColor(const QColor& color)
{
    setText(VclColors::toName(color));
}

void OptionsColorEdit::textEdited(const QString& text)
{
    // setText can raise editTextChanged twice with the same text, once from setCurrentIndex and
    // once from setEditText. last_ makes changed() fire once per distinct text.
    if (text == last_) return;
    last_ = text;
    updateSwatch();
    emit changed();
}

void OptionsColorEdit::pickColor()
{
    QColor c = color();
    // A cancelled colour dialog, or an invalid result, leaves the text unchanged.
    if (!prompts().color(c) || !c.isValid()) return;
    c.setAlpha(255);
    setColor(c);
}

void OptionsColorEdit::updateSwatch()
{
    QLineEdit* edit = combo_->lineEdit();
    const QList<QAction*> actions = edit->actions();
    // Every call adds one leading action, so the old ones are removed first or the swatches would
    // pile up in the edit.
    for (QAction* a : actions) edit->removeAction(a);
    bool ok = false;
    const QColor c = VclColors::fromName(text().trimmed(), &ok);
    edit->addAction(swatch(ok ? c : QColor()), QLineEdit::LeadingPosition);
}

void OptionsColorEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) button_->setEnabled(isEnabled());
}

// ---- file-name edit -------------------------------------------------------------------------------

OptionsFileNameEdit::OptionsFileNameEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    edit_ = new QLineEdit(this);
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("..."));
    button_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    connect(button_, &QToolButton::clicked, this, &OptionsFileNameEdit::browse);
    setFocusProxy(edit_);
}

QString OptionsFileNameEdit::text() const
{
    return edit_->text();
}

void OptionsFileNameEdit::setText(const QString& text)
{
    nv::setWholeText(edit_, text);   // a stored setting, stored back by OK
}

void OptionsFileNameEdit::setDialog(const QString& caption, const QString& filter)
{
    caption_ = caption;
    filter_ = filter;
}

void OptionsFileNameEdit::browse()
{
    Prompts::FileRequest request;
    request.caption = caption_;
    request.filter = filter_;
    const QFileInfo current(edit_->text().trimmed());
    // For an empty edit the dialog gets no folder or file name and opens wherever the Prompts seam
    // chooses.
    if (!edit_->text().trimmed().isEmpty()) {
        request.folder = current.absolutePath();
        request.fileName = current.fileName();
    }
    const QString path = prompts().openFile(request);
    if (!path.isEmpty()) edit_->setText(path);
}

} // namespace nv
