/*
 * Builds the OK/Cancel/Help row and wires its presses, tracks the last field focused in each
 * window, and centres windows on a screen. rememberFieldFocus installs one application-wide
 * focusChanged listener. For each widget that is not a button, the listener records it in a
 * LastField object kept as a direct child of that widget's window, found again by its object name.
 * lastFieldOf reads that record, and focusLastField uses it to move the focus off a button.
 */
#include "platform/DialogParts.h"


#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QPointer>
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
        // Turning autoDefault off stops a button becoming the default while it has focus, so only
        // `enter` decides whether OK is the default.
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
    // When `ok` is empty, the press accepts the dialog; the dialog is the connection's context, so
    // the connection ends with it.
    QObject::connect(buttons.ok, &QPushButton::clicked, d, [d, ok = std::move(ok)] { ok ? ok() : d->accept(); });
    QObject::connect(buttons.cancel, &QPushButton::clicked, d,
                     [d, cancel = std::move(cancel)] { cancel ? cancel() : d->reject(); });
    QObject::connect(buttons.help, &QPushButton::clicked, d, [help = std::move(help)] {
        if (help)
            help();
    });
}

namespace {

// Kept as a child of the window it serves, so it goes with it.
class LastField final : public QObject {
public:
    using QObject::QObject;
    // A QPointer, so a field that has been deleted reads as nullptr.
    QPointer<QWidget> field;
};

LastField* lastFieldHolder(const QWidget* window, bool create)
{
    if (!window)
        return nullptr;
    static const QString name = QStringLiteral("nvLastField");
    // Only a direct child with this name and of type LastField counts; anything else gives null.
    auto* holder = dynamic_cast<LastField*>(window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    if (!holder && create) {
        // Parented to the window, so the holder and its record are deleted with the window.
        holder = new LastField(const_cast<QWidget*>(window));
        holder->setObjectName(name);
    }
    return holder;
}

} // namespace

void rememberFieldFocus()
{
    static QPointer<QObject> watcher;
    // The static watcher keeps this to one listener. With no application, nothing is installed,
    // and a later call can try again.
    if (watcher || !qApp)
        return;
    watcher = new QObject(qApp);
    QObject::connect(qApp, &QApplication::focusChanged, watcher, [](QWidget*, QWidget* now) {
        // Buttons are skipped, so pressing one leaves the remembered field in place.
        if (!now || qobject_cast<QAbstractButton*>(now))
            return;
        if (LastField* holder = lastFieldHolder(now->window(), true))
            holder->field = now;
    });
}

QWidget* lastFieldOf(const QWidget* window)
{
    const LastField* holder = lastFieldHolder(window, false);
    return holder ? holder->field.data() : nullptr;
}

void focusLastField(QWidget* window)
{
    if (!window)
        return;
    QWidget* focus = window->focusWidget();
    // When a field already has the focus, it is left there.
    if (focus && !qobject_cast<QAbstractButton*>(focus))
        return;
    QWidget* field = lastFieldOf(window);
    if (field && field->isVisible() && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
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
        // For a 400x300 window, rect().center() is (199,149); with a work-area centre of
        // (960,540), the window moves to (761,391).
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
}

} // namespace nv
