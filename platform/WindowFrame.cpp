#include "platform/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace nv {

QMargins frameMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    if (!handle || !window.isWindow())
        return {};
    return handle->frameMargins();
}

QRect outerGeometry(const QWidget& window)
{
    return window.geometry().marginsAdded(frameMargins(window));
}

namespace {

QMargins knownOr(const QWidget& window, const QMargins& guess)
{
    const QMargins m = frameMargins(window);
    return m.isNull() ? guess : m;
}

} // namespace

void setOuterGeometry(QWidget& window, const QRect& r, const QMargins& guess)
{
    const QMargins m = knownOr(window, guess);
    const QRect inner = r.marginsRemoved(m);
    window.setGeometry(inner.x(), inner.y(), std::max(window.minimumWidth(), inner.width()),
                       std::max(window.minimumHeight(), inner.height()));
}

void moveOuter(QWidget& window, QPoint p, const QMargins& guess)
{
    const QMargins m = knownOr(window, guess);
    window.setGeometry(QRect(p + QPoint(m.left(), m.top()), window.size()));
}

QScreen* screenOf(const QWidget* window)
{
    if (window && window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

QRect screenRectOf(const QWidget* window)
{
    const QScreen* s = screenOf(window);
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

QRect workAreaOf(const QWidget* window)
{
    const QScreen* s = screenOf(window);
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

Qt::WindowFlags fixedDialogFlags()
{
    // Without CustomizeWindowHint the X11 window manager is told to offer every button.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

FrameWatch::FrameWatch(QWidget* window, std::function<void(const QMargins&)> changed)
    : QObject(window), window_(window), changed_(std::move(changed))
{
    window->installEventFilter(this);
}

void FrameWatch::check()
{
    const QMargins m = frameMargins(*window_);
    if (m == margins_)
        return;
    margins_ = m;
    if (changed_)
        changed_(m);
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Expose:
    case QEvent::WindowStateChange:
    case QEvent::ActivationChange:
        if (watched == window_)
            check();
        break;
    default:
        break;
    }
    return false;
}

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

} // namespace

void reserveTopStrip(QWidget& window, int bottom)
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window.windowHandle())
        return;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t id = xcb_window_t(window.winId());
    const QRect screen = screenRectOf(&window);
    const uint32_t top = uint32_t(std::max(0, bottom));
    const uint32_t endX = uint32_t(std::max(0, screen.right()));
    const uint32_t partial[12] = {0, 0, top, 0, 0, 0, 0, 0, uint32_t(std::max(0, screen.left())), endX, 0, 0};
    const uint32_t strut[4] = {0, 0, top, 0};
    const xcb_atom_t partialAtom = internAtom(c, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t strutAtom = internAtom(c, "_NET_WM_STRUT");
    if (partialAtom != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, partialAtom, XCB_ATOM_CARDINAL, 32, 12, partial);
    if (strutAtom != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, strutAtom, XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_flush(c);
}

} // namespace nv
