// The "ODBC MS Access" dialog.
#include "forms/OdbcOptions.h"
#include "platform/WindowFrame.h"

#include "help/HelpSystem.h"
#include "platform/DialogParts.h"
#include "platform/Prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

// Builds a fixed-size dialog with a file-name edit, a masked password edit and an OK/Cancel/Help
// row laid out on a grid. No handler here gates OK. The file-name edit carries a trailing browse
// action whose trigger runs BrowseClick, which asks the Prompts seam for an Access file and writes
// the chosen path back into the edit. showEvent centres the dialog and focuses the file-name edit
// on each show the program makes.
TMF_ODBCOpt::TMF_ODBCOpt(QWidget* parent)
    : QDialog(parent, nv::fixedDialogFlags())
{
    setObjectName(QStringLiteral("MF_ODBCOpt"));
    setWindowTitle(QStringLiteral("ODBC MS Access"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("File name:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DCFileNameEdit1 = new QLineEdit(this);
    DCFileNameEdit1->setObjectName(QStringLiteral("DCFileNameEdit1"));
    Label1->setBuddy(DCFileNameEdit1);
    Label2 = new QLabel(QStringLiteral("Password:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);   // the password is not shown on screen
    Label2->setBuddy(Edit1);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(DCFileNameEdit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit1, 1, 1);
    layout->addLayout(grid);
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    const nv::OkCancelHelp row = nv::addOkCancelHelp(buttons, this, nv::OkOnEnter::Yes);
    Button1 = row.ok;
    Button2 = row.cancel;
    Button3 = row.help;
    layout->addLayout(buttons);
    // A TrailingPosition action appears as an icon button inside the edit at its end, so the
    // browse control takes no separate layout slot.
    BrowseAction = DCFileNameEdit1->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    BrowseAction->setObjectName(QStringLiteral("DCFileNameEdit1Browse"));
    BrowseAction->setToolTip(QStringLiteral("Browse"));
    connect(BrowseAction, &QAction::triggered, this, [this] { BrowseClick(); });
    nv::connectOkCancelHelp(*this, row, nv::showsHelpTopic(QStringLiteral("805")));
    // The width is at least 380; the height follows sizeHint, as in expandedTo's per-dimension
    // maximum.
    setFixedSize(QSize(380, 0).expandedTo(sizeHint()));
}

TMF_ODBCOpt::~TMF_ODBCOpt() = default;

void TMF_ODBCOpt::BrowseClick()
{
    nv::Prompts::FileRequest request;
    const QString current = DCFileNameEdit1->text().trimmed();
    // absolutePath drops the file name, so "C:/data/a.mdb" opens the dialog in "C:/data". A
    // relative name resolves against the current directory. An empty edit leaves the folder unset.
    if (!current.isEmpty())
        request.folder = QFileInfo(current).absolutePath();
    // The text before the parenthesis is the shown description, and the patterns "*.mdb *.MDB"
    // cover both upper- and lower-case extensions.
    request.filter = QStringLiteral("Microsoft Access Files (*.mdb) (*.mdb *.MDB)");
    request.filterIndex = 0;
    const QString path = nv::prompts().openFile(request);
    // An empty path means the dialog was cancelled, so the typed text stays.
    if (!path.isEmpty())
        DCFileNameEdit1->setText(path);
}

void TMF_ODBCOpt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    nv::centreOnScreen(*this);
    DCFileNameEdit1->setFocus();
}
