/*
 * Builds the code template dialog's widgets in code: a group box holds a grid of three labels, two
 * length-capped line edits and a fixed-pitch, unwrapped code box, with a row of OK, Cancel and
 * Help below it. OK runs Button1Click. If the name is blank it shows an error and keeps the dialog
 * open; otherwise it sets Accepted and closes the dialog with accept(). Help opens topic "415".
 */
#include "settings/CodeTemplateDialog.h"
#include "platform/WindowFrame.h"

#include "help/HelpSystem.h"
#include "platform/DialogParts.h"
#include "platform/PlainTextBox.h"
#include "platform/Prompts.h"
#include "settings/CodeTemplates.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a label owned by `parent` and gives it a Latin-1 object name, so each label can be found
// by name as the other widgets can.
QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TMF_AddEditCT::TMF_AddEditCT(QWidget* parent)
    : QDialog(parent, nv::fixedDialogFlags())
{
    setObjectName(QStringLiteral("MF_AddEditCT"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* g = new QGridLayout(GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Both caps come from the template constants, so the dialog cannot take longer text than those
    // limits allow.
    Edit1->setMaxLength(nv::kTemplateNameMax);
    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(nv::kTemplateDescriptionMax);
    Memo1 = new nv::PlainTextBox(GroupBox1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QFont fixed(QStringLiteral("Courier New"), 10);
    fixed.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(fixed);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->addWidget(label("Label1", QStringLiteral("Name:"), GroupBox1), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(label("Label2", QStringLiteral("Description:"), GroupBox1), 1, 0);
    g->addWidget(Edit2, 1, 1);
    g->addWidget(label("Label3", QStringLiteral("Code:"), GroupBox1), 2, 0, Qt::AlignTop);
    g->addWidget(Memo1, 2, 1);
    // Only the code row stretches, so extra height goes to the code box and not to the one-line
    // fields.
    g->setRowStretch(2, 1);
    root->addWidget(GroupBox1, 1);
    auto* buttons = new QHBoxLayout;
    const nv::OkCancelHelp row = nv::addOkCancelHelp(buttons, this, nv::OkOnEnter::No);
    Button1 = row.ok;
    Button2 = row.cancel;
    Button3 = row.help;
    root->addLayout(buttons);
    nv::connectOkCancelHelp(*this, row, nv::showsHelpTopic(QStringLiteral("415")), [this] { Button1Click(); });
    // Fixed size: the layout's preferred size, but never smaller than 434 by 260.
    setFixedSize(sizeHint().expandedTo(QSize(434, 260)));
}

TMF_AddEditCT::~TMF_AddEditCT() = default;

void TMF_AddEditCT::Button1Click()
{
    // Trimmed first, so a name made only of blanks counts as empty.
    if (Edit1->text().trimmed().isEmpty()) {
        nv::prompts().message(QStringLiteral("Error: \"Name\" is empty."), nv::Prompts::Icon::Error, nv::Prompts::Ok);
        return;
    }
    // Set before accept(), so Accepted is true only when OK passed the name check.
    Accepted = true;
    accept();
}
