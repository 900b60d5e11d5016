// The "Require Module" dialog.
#include "tools/RequireModuleDialog.h"
#include "platform/TextRules.h"
#include "platform/WindowFrame.h"

#include "help/HelpSystem.h"
#include "platform/DialogParts.h"
#include "platform/Prompts.h"
#include "tools/ToolsService.h"

#include "ui_RequireModule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

TMF_Req_mod::TMF_Req_mod(QWidget* parent)
    : QDialog(parent, nv::fixedDialogFlags()),
      ui_(std::make_unique<Ui::RequireModuleForm>())
{
    ui_->setupUi(this);
    Label1 = ui_->Label1;
    DCFileNameEdit1 = ui_->DCFileNameEdit1;
    CheckBox1 = ui_->CheckBox1;
    CheckBox2 = ui_->CheckBox2;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    Button3 = ui_->Button3;
    // The browse button sits inside the edit at its trailing end and opens the file dialog through
    // BrowseClick.
    BrowseAction = DCFileNameEdit1->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    BrowseAction->setObjectName(QStringLiteral("DCFileNameEdit1Browse"));
    BrowseAction->setToolTip(QStringLiteral("Browse"));
    connect(BrowseAction, &QAction::triggered, this, [this] { BrowseClick(); });
    // OK tracks the text: enabled only while the trimmed name is not empty, including after
    // BrowseClick sets a path.
    connect(DCFileNameEdit1, &QLineEdit::textChanged, this, [this] { DCFileNameEdit1Change(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    nv::connectOkCancelHelp(*this, {Button1, Button2, Button3}, nv::showsHelpTopic(QStringLiteral("8001")));
    // The placement box's caption changes: it gets room for the longer of its two captions.
    CheckBox2->setText(QStringLiteral("Cursor position"));
    const int wide = CheckBox2->sizeHint().width();
    CheckBox2->setText(QStringLiteral("Start of code"));
    CheckBox2->setMinimumWidth(qMax(wide, CheckBox2->sizeHint().width()));
    // Each side takes the larger of 313 x 126 and the layout's minimum hint.
    setFixedSize(QSize(313, 126).expandedTo(minimumSizeHint()));
}

TMF_Req_mod::~TMF_Req_mod() = default;

void TMF_Req_mod::DCFileNameEdit1Change()
{
    Button1->setEnabled(!nv::trimControls(DCFileNameEdit1->text()).isEmpty());
}

void TMF_Req_mod::CheckBox2Click()
{
    CheckBox2->setText(CheckBox2->isChecked() ? QStringLiteral("Start of code") : QStringLiteral("Cursor position"));
}

void TMF_Req_mod::BrowseClick()
{
    nv::Prompts::FileRequest request;
    const QString current = nv::trimControls(DCFileNameEdit1->text());
    // The file dialog starts in the folder of the typed path; a relative one resolves against the
    // current directory, so "lib/Foo.pm" opens in the current directory's lib.
    if (!current.isEmpty())
        request.folder = QFileInfo(current).absolutePath();
    // Each filter is a label followed by its patterns in parentheses, entries separated by ";;";
    // "(*)" also matches names without an extension, and index 0 selects the Perl files.
    request.filter = QStringLiteral("Perl files (*.pl;*.pm) (*.pl *.pm);;"
                                    "CGI files (*.cgi) (*.cgi);;"
                                    "All files (*.*) (*)");
    request.filterIndex = 0;
    const QString path = nv::prompts().openFile(request);
    // A cancelled file dialog returns an empty path and leaves the text as it was; a chosen one
    // runs DCFileNameEdit1Change through textChanged.
    if (!path.isEmpty())
        DCFileNameEdit1->setText(path);
}

void TMF_Req_mod::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show asked for by code centres the dialog and puts the focus on the name.
    if (event->spontaneous())
        return;
    nv::centreOnScreen(*this);
    DCFileNameEdit1->setFocus();
}
