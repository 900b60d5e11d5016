/*
 * Binds Options dialog widgets to settings rows. Each bind turns a widget into two closures:
 * `show`, which puts a stored text into the widget, and `text`, which gives the widget's text
 * back, or nothing. A third closure, `showInUse`, is optional. The bindings are kept in bind
 * order, and load, loadDefaults and store walk that list. Conversion to and from IdeSettings
 * always goes through settingRow(id).toMember and fromMember.
 */
#include "settings/OptionsBindings.h"

#include "platform/PlainTextBox.h"

#include "forms/OptionsEdits.h"
#include "settings/IdeSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace nv {
namespace {

// Flags are stored as "t" or "f"; any other stored text shows as false.
QString flagText(bool on)
{
    return on ? QStringLiteral("t") : QStringLiteral("f");
}

// The index a stored text names in `box`, -1 when it names none.
int indexIn(const QComboBox* box, const QString& text)
{
    // For a box with 3 entries, " 2" gives 2, while "3", "-1" and "x" give -1, which clears the
    // selection.
    bool ok = false;
    const int index = text.trimmed().toInt(&ok);
    return ok && index >= 0 && index < box->count() ? index : -1;
}

} // namespace

void OptionsBindings::add(SettingId id, std::function<void(const QString&)> show,
                          std::function<std::optional<QString>()> text, std::function<void(const IdeSettings&)> showInUse)
{
    // load needs fromMember and store needs toMember, so a row bound here must have both.
    Q_ASSERT(settingRow(id).toMember && settingRow(id).fromMember);
    bindings_.push_back(Binding{id, std::move(show), std::move(text), std::move(showInUse)});
}

void OptionsBindings::bind(QCheckBox* box, SettingId id, Shown shown)
{
    // The shown state is (text == "t") XOR negated. With Negated, stored "t" shows unchecked, and
    // an unchecked box gives "t" back.
    const bool negated = shown == Shown::Negated;
    add(
        id, [box, negated](const QString& text) { box->setChecked((text == QLatin1String("t")) != negated); },
        [box, negated]() -> std::optional<QString> { return flagText(box->isChecked() != negated); });
}

void OptionsBindings::bind(OptionsFileNameEdit* edit, SettingId id)
{
    add(
        id, [edit](const QString& text) { edit->setText(text); },
        [edit]() -> std::optional<QString> { return edit->text(); });
}

void OptionsBindings::bind(PlainTextBox* memo, SettingId id)
{
    add(
        id,
        [memo](QString text) {
            // The store keeps CR LF between lines while the memo edits with LF. The conversion is
            // undone when the text is given back.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            memo->setValue(text);
        },
        [memo]() -> std::optional<QString> {
            QString text = memo->value();
            text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            return text;
        });
}

void OptionsBindings::bind(QComboBox* box, SettingId id, int IdeSettings::*inUse)
{
    std::function<void(const IdeSettings&)> showInUse;
    // Without `inUse`, load shows the row's stored text through indexIn instead.
    if (inUse)
        showInUse = [box, inUse](const IdeSettings& s) {
            const int index = s.*inUse;
            // An in-use number outside the box's range leaves the box without a selection.
            box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
        };
    add(
        id, [box](const QString& text) { box->setCurrentIndex(indexIn(box, text)); },
        [box]() -> std::optional<QString> {
            // With no selection the box gives nothing, so store leaves the member unchanged and
            // holdsValue reports false.
            if (box->currentIndex() < 0) return std::nullopt;
            return QString::number(box->currentIndex());
        },
        std::move(showInUse));
}

void OptionsBindings::bindNumber(QLineEdit* edit, SettingId id, int IdeSettings::*inUse)
{
    // load shows the converted member (`inUse`), whereas loadDefaults shows the row's default
    // text.
    add(
        id, [edit](const QString& text) { edit->setText(text); },
        [edit]() -> std::optional<QString> { return edit->text().trimmed(); },
        [edit, inUse](const IdeSettings& s) { edit->setText(QString::number(s.*inUse)); });
}

void OptionsBindings::load(const IdeSettings& settings) const
{
    for (const Binding& b : bindings_) {
        // When a binding has showInUse it replaces the stored text entirely, so fromMember is not
        // called for that row.
        if (b.showInUse)
            b.showInUse(settings);
        else
            b.show(settingRow(b.id).fromMember(settings));
    }
}

void OptionsBindings::loadDefaults(const DefaultContext& context) const
{
    for (const Binding& b : bindings_) b.show(settingDefault(b.id, context));
}

// Bindings run in bind order, so if one row were bound twice, the later widget's value would be
// the one kept.
void OptionsBindings::store(IdeSettings& into) const
{
    for (const Binding& b : bindings_)
        if (const std::optional<QString> text = b.text()) settingRow(b.id).toMember(into, *text);
}

std::vector<SettingId> OptionsBindings::rows() const
{
    std::vector<SettingId> ids;
    ids.reserve(bindings_.size());
    for (const Binding& b : bindings_) ids.push_back(b.id);
    return ids;
}

bool OptionsBindings::holdsValue(SettingId id) const
{
    // The first binding with this id answers; a row that was never bound reports false.
    for (const Binding& b : bindings_)
        if (b.id == id) return b.text().has_value();
    return false;
}

} // namespace nv
