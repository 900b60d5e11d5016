// The "New Procedure" dialog.
#include "tools/NewProcedureDialog.h"
#include "platform/TextRules.h"
#include "platform/WindowFrame.h"

#include "help/HelpSystem.h"
#include "platform/DialogParts.h"
#include "tools/ToolsService.h"

#include "ui_NewProcedure.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

TMF_New_subrout::TMF_New_subrout(QWidget* parent)
    : QDialog(parent, nv::fixedDialogFlags()),
      ui_(std::make_unique<Ui::NewProcedureForm>())
{
    ui_->setupUi(this);
    // The form's widgets are copied into public fields so the command can read and preset them.
    Label1 = ui_->Label1;
    Edit1 = ui_->Edit1;
    Label2 = ui_->Label2;
    Memo1 = ui_->Memo1;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    Button3 = ui_->Button3;
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    nv::connectOkCancelHelp(*this, {Button1, Button2, Button3}, nv::showsHelpTopic(QStringLiteral("8002")));
    // The size is at least 322 by 203 but grows to the layout's minimum hint.
    setFixedSize(QSize(322, 203).expandedTo(minimumSizeHint()));
}

TMF_New_subrout::~TMF_New_subrout() = default;

void TMF_New_subrout::Edit1Change()
{
    // The skeleton receives the name trimmed the same way, so the text that enables OK is the text
    // that gets written.
    Button1->setEnabled(nv::isPerlIdentifier(nv::trimControls(Edit1->text())));
}

void TMF_New_subrout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program requests centres the dialog and focuses the name; window-system
    // shows leave the user's position alone.
    if (event->spontaneous())
        return;
    nv::centreOnScreen(*this);
    Edit1->setFocus();
}
