/*
 * Builds the About dialog, puts the decoded JPEG resource in Image1 and the maker's web address in
 * Label2, and makes Label2 act as a link through eventFilter. Hovering the link underlines it and
 * shows a hand cursor, pressing turns it red, and releasing turns it blue again and opens the
 * address when the left button is released over it. A mouse move over the dialog, Panel1 or Image1
 * removes the underline. MF_About tracks the live dialog, and ShowAboutBox passes a new one to
 * prompts().execDialog.
 */
#include "app/AboutBox.h"
#include "platform/WindowFrame.h"
#include "app/AboutBoxJpeg.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "settings/SettingsTable.h"
#include "ui_AboutBox.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

// Cleared by the destructor only while it still points at that dialog, so destroying an older box
// never clears a newer one.
TMF_About* MF_About = nullptr;

static void initAboutResources()
{
    // Registers the AboutBox resource collection so that ":/about/about.jpg" resolves; pictureData
    // calls it too, so it works without a dialog.
    Q_INIT_RESOURCE(AboutBox);
}

TMF_About::TMF_About(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::AboutBoxForm>())
{
    initAboutResources();
    ui_->setupUi(this);
    setWindowFlags(nv::fixedDialogFlags());
    // The dialog deletes itself once closed, so the new in ShowAboutBox needs no delete here.
    setAttribute(Qt::WA_DeleteOnClose);
    MF_About = this;

    // A resource that cannot be opened gives empty data, which decodeJpeg rejects as a null image;
    // Image1 then keeps what the form set.
    picture_ = nv::decodeJpeg(pictureData());
    if (!picture_.isNull())
        ui_->Image1->setPixmap(QPixmap::fromImage(picture_));

    ui_->Label2->setText(webAddress());
    setLinkColour(Qt::blue);
    // Without mouse tracking, MouseMove arrives only while a button is held, so the hover
    // underline would appear only during drags.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(ui_->Panel1), static_cast<QWidget*>(ui_->Image1),
                       static_cast<QWidget*>(ui_->Label2)})
        w->setMouseTracking(true);
    ui_->Label2->installEventFilter(this);
    ui_->Panel1->installEventFilter(this);
    ui_->Image1->installEventFilter(this);
    connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::accept);

    // Centred on the desktop.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TMF_About::~TMF_About()
{
    if (MF_About == this)
        MF_About = nullptr;
}

QLabel* TMF_About::link() const { return ui_->Label2; }
QLabel* TMF_About::picture() const { return ui_->Image1; }

QByteArray TMF_About::pictureData()
{
    initAboutResources();
    QFile file(QStringLiteral(":/about/about.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TMF_About::webAddress()
{
    return QString::fromLatin1(nv::MakerWebAddress);
}

void TMF_About::setLinkColour(const QColor& colour)
{
    QPalette pal = ui_->Label2->palette();
    pal.setColor(QPalette::WindowText, colour);
    ui_->Label2->setPalette(pal);
}

void TMF_About::Label2Click()
{
    nv::Shell::open(webAddress());
}

void TMF_About::Label2MouseMove()
{
    QFont f = ui_->Label2->font();
    f.setUnderline(true);
    ui_->Label2->setFont(f);
    ui_->Label2->setCursor(Qt::PointingHandCursor);
}

void TMF_About::FormMouseMove()
{
    QFont f = ui_->Label2->font();
    f.setUnderline(false);
    ui_->Label2->setFont(f);
    ui_->Label2->setCursor(Qt::ArrowCursor);
}

void TMF_About::Label2MouseDown()
{
    setLinkColour(Qt::red);
}

void TMF_About::Label2MouseUp()
{
    setLinkColour(Qt::blue);
}

void TMF_About::mouseMoveEvent(QMouseEvent* event)
{
    FormMouseMove();
    QDialog::mouseMoveEvent(event);
}

bool TMF_About::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->Label2) {
        switch (event->type()) {
        case QEvent::MouseMove:
            Label2MouseMove();
            // Returning true consumes the event, so QLabel never handles link moves, presses or
            // releases itself.
            return true;
        case QEvent::MouseButtonPress:
            Label2MouseDown();
            return true;
        case QEvent::MouseButtonRelease: {
            Label2MouseUp();
            // A click: press and release on the link.
            auto* me = static_cast<QMouseEvent*>(event);
            // The position is in Label2's coordinates; releasing after dragging off the link
            // resets the colour but opens nothing.
            if (me->button() == Qt::LeftButton && ui_->Label2->rect().contains(me->position().toPoint()))
                Label2Click();
            return true;
        }
        default:
            break;
        }
    } else if ((watched == ui_->Panel1 || watched == ui_->Image1) && event->type() == QEvent::MouseMove) {
        // Over these children the dialog's own mouseMoveEvent gets no moves, so they clear the
        // underline here; the event is still passed on.
        FormMouseMove();   // Panel1MouseMove
    }
    return QDialog::eventFilter(watched, event);
}

namespace nv {

void ShowAboutBox()
{
    // Created without a parent, and freed by WA_DeleteOnClose rather than by this call.
    prompts().execDialog(new TMF_About(nullptr));
}

} // namespace nv
