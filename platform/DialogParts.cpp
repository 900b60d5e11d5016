#include "platform/DialogParts.h"


#include <QBoxLayout>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace nv {

OkCancelHelp addOkCancelHelp(QBoxLayout* row, QWidget* parent, OkOnEnter enter)
{
    const auto make = [parent](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    OkCancelHelp buttons{make("Button1", "OK"), make("Button2", "Cancel"), make("Button3", "Help")};
    buttons.ok->setDefault(enter == OkOnEnter::Yes);
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    row->addWidget(buttons.help);
    return buttons;
}

void connectOkCancelHelp(QDialog& dialog, const OkCancelHelp& buttons, std::function<void()> help,
                         std::function<void()> ok, std::function<void()> cancel)
{
    QDialog* d = &dialog;
    QObject::connect(buttons.ok, &QPushButton::clicked, d, [d, ok = std::move(ok)] { ok ? ok() : d->accept(); });
    QObject::connect(buttons.cancel, &QPushButton::clicked, d,
                     [d, cancel = std::move(cancel)] { cancel ? cancel() : d->reject(); });
    QObject::connect(buttons.help, &QPushButton::clicked, d, [help = std::move(help)] {
        if (help)
            help();
    });
}

void centreOnScreen(QWidget& window, CentreOf what, const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (what == CentreOf::Frame) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    } else {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
}

} // namespace nv
