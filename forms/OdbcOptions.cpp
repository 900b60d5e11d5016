// The "ODBC MS Access" dialog.
#include "forms/OdbcOptions.h"
#include "platform/WindowFrame.h"

#include "platform/HelpSystem.h"
#include "platform/Prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

TMF_ODBCOpt* MF_ODBCOpt = nullptr;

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
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Help"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    for (QPushButton* b : {Button1, Button2, Button3}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    Button1->setDefault(true);
    layout->addLayout(buttons);
    BrowseAction = DCFileNameEdit1->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    BrowseAction->setObjectName(QStringLiteral("DCFileNameEdit1Browse"));
    BrowseAction->setToolTip(QStringLiteral("Browse"));
    connect(BrowseAction, &QAction::triggered, this, [this] { BrowseClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    setFixedSize(QSize(380, 0).expandedTo(sizeHint()));
    MF_ODBCOpt = this;
}

TMF_ODBCOpt::~TMF_ODBCOpt()
{
    if (MF_ODBCOpt == this)
        MF_ODBCOpt = nullptr;
}

void TMF_ODBCOpt::Button3Click()
{
    nv::help::showTopic(QStringLiteral("805"));
}

void TMF_ODBCOpt::BrowseClick()
{
    nv::Prompts::FileRequest request;
    const QString current = DCFileNameEdit1->text().trimmed();
    if (!current.isEmpty())
        request.folder = QFileInfo(current).absolutePath();
    request.filter = QStringLiteral("Microsoft Access Files (*.mdb) (*.mdb *.MDB)");
    request.filterIndex = 0;
    const QString path = nv::prompts().openFile(request);
    if (!path.isEmpty())
        DCFileNameEdit1->setText(path);
}

void TMF_ODBCOpt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    DCFileNameEdit1->setFocus();
}
