// The "Code Templates" page of the Options dialog: the working template list shown by name, with
// Add, Edit and Delete through the template dialog TMF_AddEditCT.
#include "settings/OptionsForm.h"

#include "platform/ErrorBox.h"
#include "platform/LongTextLines.h"
#include "settings/CodeTemplateDialog.h"
#include "platform/PlainTextBox.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

// Splits the memo text into lines at each '\n'. Empty text gives an empty list rather than one
// empty line, so an empty code box stores no lines. For example, "a\nb" gives ["a", "b"] and "a\n"
// gives ["a", ""].
QStringList memoLines(const nv::PlainTextBox* memo)
{
    const QString text = memo->value();
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char('\n'));
}

// Runs the template dialog; true when it returned through a valid OK.
bool runTemplateDialog(TMF_AddEditCT& dialog)
{
    // Cleared before the run, so only an OK during this run can make the result true.
    dialog.Accepted = false;
    nv::prompts().execDialog(&dialog);
    return dialog.Accepted;
}

} // namespace

void TMF_Options::ShowTemplate(int index)
{
    // An index with no template is ignored and the fields keep what they show. The code lines are
    // joined with '\n', the reverse of memoLines.
    if (index < 0 || index >= WorkingTemplates.size()) return;
    Edit5->setText(WorkingTemplates[index].description);
    Memo2->setValue(WorkingTemplates[index].code.join(QLatin1Char('\n')));
}

void TMF_Options::RefillTemplates()
{
    // Clears the page and turns Delete and Edit off first, so an empty list leaves them off.
    // Otherwise the first template is selected and shown.
    ComboBox1->clear();
    Memo2->clear();
    Edit5->clear();
    Button5->setEnabled(false);
    Button7->setEnabled(false);
    for (const nv::CodeTemplate& t : WorkingTemplates) ComboBox1->addItem(t.name);
    if (WorkingTemplates.isEmpty()) return;
    ComboBox1->setCurrentIndex(0);
    ShowTemplate(0);
    Button5->setEnabled(true);
    Button7->setEnabled(true);
}

void TMF_Options::ComboBox1Change()
{
    const int index = ComboBox1->currentIndex();
    if (index >= 0 && index < WorkingTemplates.size()) {
        ShowTemplate(index);
        return;
    }
    // An index with no template, such as -1 when the box holds no item, shows the text for error
    // 1233.
    nv::prompts().message(nv::errorCodeText(1233), nv::Prompts::Icon::Error, nv::Prompts::Ok);
}

void TMF_Options::Button4Click()
{
    // A new dialog for each click, freed on return by the unique_ptr.
    auto dialog = std::make_unique<TMF_AddEditCT>(this);
    dialog->setWindowTitle(QStringLiteral("Add Code Template"));
    // Cancel leaves the list, the box and TemplatesChanged untouched.
    if (!runTemplateDialog(*dialog)) return;
    TemplatesChanged = true;
    Button5->setEnabled(true);
    Button7->setEnabled(true);
    nv::CodeTemplate t;
    t.name = dialog->Edit1->text();   // as typed, not trimmed
    t.description = dialog->Edit2->text();
    t.code = memoLines(dialog->Memo1);
    // The template is appended at the end, so the new combo row count-1 and list index size-1 name
    // the same template, keeping rows and list indexes parallel.
    WorkingTemplates.append(t);
    ComboBox1->addItem(t.name);
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
    ShowTemplate(int(WorkingTemplates.size()) - 1);
}

void TMF_Options::Button7Click()
{
    auto dialog = std::make_unique<TMF_AddEditCT>(this);
    dialog->setWindowTitle(QStringLiteral("Edit Code Template"));
    // A name or description written into the templates file by hand can be longer than the dialog lets one
    // type: it is shown, and kept, whole.
    nv::setWholeText(dialog->Edit1, ComboBox1->currentText());
    nv::setWholeText(dialog->Edit2, Edit5->text());
    dialog->Memo1->setValue(Memo2->value());
    // The index is read before the dialog runs. With no selection, even an accepted dialog changes
    // nothing.
    const int index = ComboBox1->currentIndex();
    if (!runTemplateDialog(*dialog) || index < 0 || index >= WorkingTemplates.size()) return;
    TemplatesChanged = true;
    nv::CodeTemplate& t = WorkingTemplates[index];
    t.name = dialog->Edit1->text();
    t.description = dialog->Edit2->text();
    t.code = memoLines(dialog->Memo1);
    // Renames the row in place, so its position still matches the list index.
    ComboBox1->setItemText(index, t.name);
    ComboBox1->setCurrentIndex(index);
    ShowTemplate(index);
}

void TMF_Options::Button5Click()
{
    const int index = ComboBox1->currentIndex();
    if (index < 0 || index >= WorkingTemplates.size()) return;
    TemplatesChanged = true;
    WorkingTemplates.removeAt(index);
    ComboBox1->removeItem(index);
    Edit5->clear();
    Memo2->clear();
    if (!WorkingTemplates.isEmpty()) {
        // After a delete the first template is shown, not the neighbour. Deleting index 2 of 4
        // leaves 3 templates and shows index 0.
        ComboBox1->setCurrentIndex(0);
        ShowTemplate(0);
    } else {
        // The last template is gone, so Delete and Edit turn off, the same empty state
        // RefillTemplates leaves.
        Button5->setEnabled(false);
        Button7->setEnabled(false);
    }
}
