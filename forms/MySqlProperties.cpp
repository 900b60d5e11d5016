// The "MySQL Properties" dialog.
#include "forms/MySqlProperties.h"
#include "platform/TextRules.h"
#include "platform/WindowFrame.h"

#include "help/HelpSystem.h"
#include "platform/DialogParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Builds a fixed-size dialog with one line edit for the start command, one for the stop command,
// and an OK/Cancel/Help row. Each edit's textChanged goes through Edit1Change or Edit2Change to
// updateOk, so OK is enabled only while both edits hold text that is non-empty after trimControls.
// The constructor calls updateOk once itself to set OK's first state. showEvent centres the dialog
// and puts focus on the start-command edit whenever the program, not the window system, shows it.
TMF_MySQLPr::TMF_MySQLPr(QWidget* parent)
    : QDialog(parent, nv::fixedDialogFlags())
{
    setObjectName(QStringLiteral("MF_MySQLPr"));
    setWindowTitle(QStringLiteral("MySQL Properties"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Command to Start the MySQL daemon server"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(QStringLiteral("Command to Stop the MySQL daemon server"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label2->setBuddy(Edit2);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addSpacing(6);
    layout->addWidget(Label2);
    layout->addWidget(Edit2);
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    const nv::OkCancelHelp row = nv::addOkCancelHelp(buttons, this, nv::OkOnEnter::Yes);
    Button1 = row.ok;
    Button2 = row.cancel;
    Button3 = row.help;
    layout->addLayout(buttons);
    // textChanged also fires for setText from code, so a caller that fills the edits before
    // showing the dialog gets OK's state updated too.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    nv::connectOkCancelHelp(*this, row, nv::showsHelpTopic(QStringLiteral("803")));
    // Each dimension takes the larger of the two sizes. A sizeHint of 300x150 gives 420x150, so
    // the width is at least 420 and the height comes from the layout.
    setFixedSize(QSize(420, 0).expandedTo(sizeHint()));
    updateOk();
}

TMF_MySQLPr::~TMF_MySQLPr() = default;

void TMF_MySQLPr::updateOk()
{
    Button1->setEnabled(!nv::trimControls(Edit1->text()).isEmpty() && !nv::trimControls(Edit2->text()).isEmpty());
}

void TMF_MySQLPr::Edit1Change() { updateOk(); }
void TMF_MySQLPr::Edit2Change() { updateOk(); }

void TMF_MySQLPr::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restore from minimized,
    // and must not move the dialog or steal focus.
    if (event->spontaneous())
        return;
    nv::centreOnScreen(*this);
    Edit1->setFocus();
}
