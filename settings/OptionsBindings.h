#pragma once
// The Options dialog's widgets bound to their settings rows. A widget is bound in one declaration
// (`bind(CheckBox12, editorFlagSetting(17))`); from then on the dialog's loading shows the row's value
// in memory, "Default" shows the row's default, and OK takes the widget's value into the row's member
// and the store writes it under the row's key, all through the row (settings/SettingsTable.h). Each
// widget shows and gives the row's stored text the way its kind does: a check box "t" / "f", an edit the
// text, the memo its lines (stored with CR LF between them), a combo box the index.
//
// Adding an option to the dialog is then: its row, its member, its widget on the form and one bind.
#include "settings/SettingsTable.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace nv {

struct IdeSettings;
class OptionsFileNameEdit;
class PlainTextBox;

class OptionsBindings {
public:
    enum class Shown { AsStored, Negated };   // a check box showing its flag inverted

    void bind(QCheckBox* box, SettingId id, Shown shown = Shown::AsStored);
    void bind(OptionsFileNameEdit* edit, SettingId id);
    void bind(PlainTextBox* memo, SettingId id);
    // The stored text is the index; a text that is no index of the box leaves it without a selection,
    // and a box without a selection gives nothing to store. `inUse`, when given, is the member holding
    // the number the program uses (the stored text converted): the loading shows that one.
    void bind(QComboBox* box, SettingId id, int IdeSettings::*inUse = nullptr);
    // A number edit: it shows the number in use (`inUse`), its default as the row has it, and gives its
    // text trimmed.
    void bindNumber(QLineEdit* edit, SettingId id, int IdeSettings::*inUse);

    // Every bound widget shows its row's value in `settings`.
    void load(const IdeSettings& settings) const;
    // Every bound widget shows its row's default.
    void loadDefaults(const DefaultContext& context) const;
    // Every bound widget that holds a value gives it to its row's member in `into`.
    void store(IdeSettings& into) const;

    // The bound rows, in the order they were bound.
    std::vector<SettingId> rows() const;
    // Whether the widget of row `id` holds a value to store (false for a row not bound).
    bool holdsValue(SettingId id) const;

private:
    struct Binding {
        SettingId id;
        std::function<void(const QString& text)> show;           // shows a stored text
        std::function<std::optional<QString>()> text;           // the text to store, if any
        std::function<void(const IdeSettings&)> showInUse;      // set when the loading shows another member
    };
    void add(SettingId id, std::function<void(const QString&)> show, std::function<std::optional<QString>()> text,
             std::function<void(const IdeSettings&)> showInUse = {});

    std::vector<Binding> bindings_;
};

} // namespace nv
