/*
 * Builds the nine-row name/value dialog and keeps OK and the value edits in step with the names as
 * they are typed. Each change of a name edit runs the row check for that row. The check re-reads
 * and trims all nine names, so the verdict for OK always covers every row. Showing the dialog
 * centres it the first time and runs the check for every row. Checking Default overwrites all rows
 * with the factory values.
 */
#include "run/UserVariablesDialog.h"

#include "help/HelpSystem.h"
#include "platform/DialogParts.h"
#include "platform/TextRules.h"
#include "run/UserVariables.h"
#include "ui_UserVariables.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TMF_EnvVar::TMF_EnvVar(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::UserVariablesForm>())
{
    ui_->setupUi(this);
    // A dialog border with the system menu only: no resizing, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // Row r pairs name edit r+1 with value edit r+10; these arrays fix that pairing for the rest
    // of the dialog.
    QLineEdit* names[RowCount] = {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4, ui_->Edit5,
                                  ui_->Edit6, ui_->Edit7, ui_->Edit8, ui_->Edit9};
    QLineEdit* values[RowCount] = {ui_->Edit10, ui_->Edit11, ui_->Edit12, ui_->Edit13, ui_->Edit14,
                                   ui_->Edit15, ui_->Edit16, ui_->Edit17, ui_->Edit18};
    for (int r = 0; r < RowCount; ++r) {
        NameEdits[size_t(r)] = names[r];
        ValueEdits[size_t(r)] = values[r];
        // Only name edits are connected, so typing a value never changes whether OK is enabled.
        connect(names[r], &QLineEdit::textChanged, this, [this, r](const QString&) { EditChange(r); });
    }
    CheckBox1 = ui_->CheckBox1;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    Button3 = ui_->Button3;
    // OK starts disabled until the row checks run at show time.
    Button1->setEnabled(false);
    nv::connectOkCancelHelp(*this, {Button1, Button2, Button3}, nv::showsHelpTopic(QStringLiteral("8003")));
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool) { CheckBox1Click(); });
    // The fixed size constraint holds the dialog at its layout's size, so it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TMF_EnvVar::~TMF_EnvVar() = default;

void TMF_EnvVar::setValueEditable(int row, bool editable)
{
    QLineEdit* edit = ValueEdits[size_t(row)];
    edit->setReadOnly(!editable);
    // A read-only edit gets the application's Button colour as its background and an editable one
    // its Base colour, so a locked value looks greyed.
    QPalette palette = edit->palette();
    const QPalette app = QApplication::palette(edit);
    palette.setColor(QPalette::Base, editable ? app.color(QPalette::Base) : app.color(QPalette::Button));
    edit->setPalette(palette);
}

void TMF_EnvVar::EditChange(int row)
{
    // Out-of-range rows are ignored; the connected lambdas only pass 0..8.
    if (row < 0 || row >= RowCount)
        return;
    QStringList names;
    for (QLineEdit* edit : NameEdits)
        names.append(nv::trimControls(edit->text()));
    const QString& name = names[row];
    // An empty name locks its value edit, but OK may still be enabled, since an empty row is
    // allowed.
    if (name.isEmpty())
        setValueEditable(row, false);
    bool othersBad = false;
    for (int r = 0; r < RowCount; ++r)
        if (r != row && nv::BreaksEnvVarNameRule(names[r]))
            othersBad = true;
    // A bad name here disables OK and locks its value; a good one enables OK only if no other row
    // is bad. Example: with row 0 holding the reserved "PATH", editing row 3 to "X" leaves
    // othersBad true and OK off.
    if (nv::BreaksEnvVarNameRule(name)) {
        Button1->setEnabled(false);
        setValueEditable(row, false);
    } else {
        Button1->setEnabled(!othersBad);
        if (!name.isEmpty())
            setValueEditable(row, true);
    }
    // Duplicates override the result above: two rows both named "HOST" disable OK even when every
    // name is valid.
    if (nv::HasDuplicateEnvVarNames(names))
        Button1->setEnabled(false);
}

void TMF_EnvVar::FormShow()
{
    for (int r = 0; r < RowCount; ++r)
        EditChange(r);
}

void TMF_EnvVar::CheckBox1Click()
{
    // Unchecking does nothing; the rows keep their contents.
    if (!CheckBox1->isChecked())
        return;
    const auto& defaults = nv::UserVariableDefaults();
    for (int r = 0; r < RowCount; ++r) {
        const QString value = QString::fromLatin1(defaults[size_t(r)].value);
        // Each name setText fires the row check for that row, which unlocks the value edit of a
        // valid factory name.
        NameEdits[size_t(r)]->setText(QString::fromLatin1(defaults[size_t(r)].name));
        // The "-" placeholder of an empty default is shown as an empty edit.
        ValueEdits[size_t(r)]->setText(value == QLatin1String("-") ? QString() : value);
    }
    // Set last, after the row checks the setText calls triggered, so OK ends up enabled.
    Button1->setEnabled(true);
}

void TMF_EnvVar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred only on the first show; later shows keep the position.
    if (!centred_) {
        centred_ = true;
        nv::centreOnScreen(*this, nv::CentreOf::Frame);
    }
    FormShow();
}
