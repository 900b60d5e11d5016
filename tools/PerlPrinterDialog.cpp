// The "Perl Printer" dialog.
#include "tools/PerlPrinterDialog.h"
#include "platform/TextRules.h"
#include "platform/WindowFrame.h"

#include "help/HelpSystem.h"
#include "platform/DialogParts.h"
#include "tools/ToolsService.h"

#include "ui_PerlPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>

// Builds the dialog from its form and wires each control to the handler that keeps the other
// controls in step with it.
TMF_print::TMF_print(QWidget* parent)
    : QDialog(parent, nv::fixedDialogFlags()),
      ui_(std::make_unique<Ui::PerlPrinterForm>())
{
    ui_->setupUi(this);
    // The public pointers are copied from the generated form right after setupUi creates the
    // widgets; they are null until then, so nothing here may touch them earlier.
    Label1 = ui_->Label1;
    ComboBox1 = ui_->ComboBox1;
    Label2 = ui_->Label2;
    Edit1 = ui_->Edit1;
    CheckBox1 = ui_->CheckBox1;
    CheckBox2 = ui_->CheckBox2;
    CheckBox3 = ui_->CheckBox3;
    CheckBox4 = ui_->CheckBox4;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    Button3 = ui_->Button3;
    // The mode is the item index: the two quotation-mark items spell the quotes themselves.
    ComboBox1->setItemText(1, QStringLiteral("\" double \""));
    // activated is emitted only for a choice the user makes, so setting the index from code leaves
    // the other controls as they are; ComboBox1Change resets them only on a real choice.
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { ComboBox1Change(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    // toggled also fires for setChecked from code, so the resets in ComboBox1Change update these
    // captions too; a box whose state does not change keeps its caption.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });
    nv::connectOkCancelHelp(*this, {Button1, Button2, Button3}, nv::showsHelpTopic(QStringLiteral("8007")));
    // Each side takes the larger of the two sizes: a minimum hint of 330 x 150 gives 330 x 179.
    setFixedSize(QSize(310, 179).expandedTo(minimumSizeHint()));
}

TMF_print::~TMF_print() = default;

// Disabling also clears the text. The base colour is set in all three palette groups, from the
// application palette: Base when enabled, the Button colour when disabled, so the edit shows that
// colour whether the window is active or not.
void TMF_print::setTerminatorEnabled(bool enabled)
{
    if (!enabled)
        Edit1->clear();
    Edit1->setEnabled(enabled);
    QPalette palette = Edit1->palette();
    const QColor colour = enabled ? QPalette().color(QPalette::Base) : QPalette().color(QPalette::Button);
    palette.setColor(QPalette::Active, QPalette::Base, colour);
    palette.setColor(QPalette::Inactive, QPalette::Base, colour);
    palette.setColor(QPalette::Disabled, QPalette::Base, colour);
    Edit1->setPalette(palette);
    Label2->setEnabled(enabled);
}

void TMF_print::ComboBox1Change()
{
    // Trace for mode 3: escapes is false, so the three escape boxes end unchecked and disabled;
    // hereDoc is true, so the terminator is enabled and OK disabled. Mode 1 checks @array, enables
    // the escape boxes and clears the terminator.
    const int mode = ComboBox1->currentIndex();
    // Multiple lines is checked again on every mode change; only mode 0 lets the user clear it.
    CheckBox4->setChecked(true);
    CheckBox4->setEnabled(mode == 0);
    const bool escapes = mode == 1 || mode == 2;
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(escapes);
    CheckBox3->setChecked(false);
    CheckBox1->setEnabled(escapes);
    CheckBox2->setEnabled(escapes);
    CheckBox3->setEnabled(escapes);
    const bool hereDoc = mode == 2 || mode == 3;
    // clear() inside can emit textChanged and run Edit1Change, which would enable OK; the next
    // line runs afterwards, so its state is the one kept.
    setTerminatorEnabled(hereDoc);
    // In the here-document modes OK waits for the next edit of the terminator.
    Button1->setEnabled(!hereDoc);
}

void TMF_print::Edit1Change()
{
    const int mode = ComboBox1->currentIndex();
    // A here-document needs a terminator: OK follows whether the text, with control characters
    // trimmed, passes nv::isPerlIdentifier.
    if (mode == 2 || mode == 3)
        Button1->setEnabled(nv::isPerlIdentifier(nv::trimControls(Edit1->text())));
    else
        Button1->setEnabled(true);
}

void TMF_print::CheckBox1Click()
{
    // Checked, the caption shows the escaped form with a leading backslash.
    CheckBox1->setText(CheckBox1->isChecked() ? QStringLiteral("\\$scalar") : QStringLiteral("$scalar"));
}

void TMF_print::CheckBox2Click()
{
    CheckBox2->setText(CheckBox2->isChecked() ? QStringLiteral("\\@array") : QStringLiteral("@array"));
}

void TMF_print::CheckBox3Click()
{
    CheckBox3->setText(CheckBox3->isChecked() ? QStringLiteral("\\Escape sequences") : QStringLiteral("Escape sequences"));
}

void TMF_print::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows coming from the window system, such as a restore, skip the centring and focus; only a
    // show asked for by code does them.
    if (event->spontaneous())
        return;
    nv::centreOnScreen(*this);
    ComboBox1->setFocus();
}
