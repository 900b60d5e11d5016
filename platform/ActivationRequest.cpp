#include "platform/ActivationRequest.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace nv {

namespace {

QPointer<QWidget>& pending()
{
    static QPointer<QWidget> w;
    return w;
}

// The request is answered by whatever the window manager activates next (the window itself, or
// another one it chose instead); a popup menu's focus counts for nothing.
void watchActivations()
{
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
        if (window && window->type() != Qt::Popup && window->type() != Qt::ToolTip)
            pending().clear();
    });
}

} // namespace

void requestActivation(QWidget& window)
{
    watchActivations();
    window.raise();
    window.activateWindow();
    if (QApplication::activeWindow() != &window)
        pending() = &window;
}

QWidget* intendedActiveWindow()
{
    QWidget* w = pending().data();
    if (w && w->isVisible() && !w->isMinimized())
        return w;
    return QApplication::activeWindow();
}

} // namespace nv
