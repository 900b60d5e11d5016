// The drop-down menu editor's choice grid: saving and loading a menu in the working copy, the blank
// values that take their choice, and the line editor for a whole column.
#include "scriptwin/DropDownMenuDialog.h"

#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "scriptwin/DropDownLineEditor.h"
#include "scriptwin/DropDownMenus.h"
#include "scriptwin/QueryRows.h"
#include "ui_DropDownMenuEditor.h"

using namespace nv;
using nv::query::isBlank;
namespace dd = nv::dropdown;

namespace {
constexpr int kRows = 100;
} // namespace

// ---- the menu grid in the working copy ------------------------------------------------------------

void TMF_DropDownM::SaveMenuGrid(const QString& list, const QString& menu)
{
    commitGridEdit();
    try {
        SettingsStore& s = settings();
        const QString key = dd::menuKey(dd::WorkKey, list, menu);
        s.deleteKey(key);
        if (!s.openKey(key))
            return;
        for (int k = 1; k <= kRows; ++k) {
            const QString choice = cell(k - 1, 0);
            if (isBlank(choice))
                break;
            s.write(key, QStringLiteral("Choice%1").arg(k), choice);
            s.write(key, QStringLiteral("Value%1").arg(k), cell(k - 1, 1));
        }
        s.write(key, QStringLiteral("ms"), ui_->CheckBox1->isChecked() ? QStringLiteral("t") : QStringLiteral("f"));
    } catch (const SettingsError&) {
    }
}

void TMF_DropDownM::LoadMenuGrid(const QString& list, const QString& menu)
{
    const QSignalBlocker block(ui_->StringGrid1);
    try {
        const dd::MenuChoices m = dd::readMenu(settings(), dd::menuKey(dd::WorkKey, list, menu));
        for (int k = 0; k < m.captions.size(); ++k) {
            setCell(k, 0, m.captions.at(k));
            setCell(k, 1, m.values.at(k));
        }
        ui_->CheckBox1->setChecked(m.multiple);
    } catch (const SettingsError&) {
    }
}

// ---- the grid and its columns -----------------------------------------------------------------------

void TMF_DropDownM::StringGrid1SelectCell()
{
    // A blank Value above the first blank Choice takes the text of its Choice.
    const QSignalBlocker block(ui_->StringGrid1);
    for (int r = 0; r < kRows; ++r) {
        const QString choice = cell(r, 0);
        if (isBlank(choice))
            break;
        if (isBlank(cell(r, 1)))
            setCell(r, 1, choice);
    }
}

void TMF_DropDownM::editColumn(int column, const QString& caption)
{
    commitGridEdit();
    QStringList lines;
    for (int r = 0; r < kRows; ++r) {
        const QString text = cell(r, column);
        if (isBlank(text))
            break;
        lines << text;
    }
    auto* editor = new TMF_KeysValues(this);
    editor->setObjectName(QStringLiteral("MF_KeysValues"));
    editor->setLines(lines);
    editor->setWindowTitle(caption);
    const int result = prompts().execDialog(editor);
    QStringList taken;
    if (result == QDialog::Accepted) {
        for (int r = 0; r < kRows; ++r) {
            const QString line = editor->line(r);
            if (line.isEmpty())
                break;   // an empty line ends the transfer (a line of blanks is taken)
            taken << line;
        }
    }
    delete editor;
    if (result != QDialog::Accepted)
        return;
    const QSignalBlocker block(ui_->StringGrid1);
    for (int r = 0; r < kRows; ++r) {
        if (r < taken.size()) {
            setCell(r, column, taken.at(r));
            if (column == 0 && isBlank(cell(r, 1)))
                setCell(r, 1, taken.at(r));
        } else if (column == 0) {
            // Fewer choices than before: the rows after them are emptied.
            setCell(r, 0, QString());
            setCell(r, 1, QString());
        } else {
            setCell(r, 1, QString());
        }
    }
}

void TMF_DropDownM::Button9Click()
{
    editColumn(0, QStringLiteral("Edit Choices"));
}

void TMF_DropDownM::Button10Click()
{
    editColumn(1, QStringLiteral("Edit Values"));
}

