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

namespace {

xcb_connection_t* x11Connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name, bool onlyIfExists = false)
{
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, onlyIfExists ? 1 : 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

// The X11 window of a shown top-level widget, 0 without one (offscreen, not yet created).
xcb_window_t x11Window(const QWidget& window)
{
    if (!x11Connection() || !window.isWindow() || !window.windowHandle() || !window.isVisible())
        return XCB_WINDOW_NONE;
    return xcb_window_t(window.winId());
}

} // namespace

QMargins frameMargins(const QWidget& window)
{
    // Read from the window manager's own report: Qt keeps an older value in some cases (a maximised
    // window whose decoration changed).
    if (const xcb_window_t id = x11Window(window)) {
        xcb_connection_t* c = x11Connection();
        static const xcb_atom_t extents = internAtom(c, "_NET_FRAME_EXTENTS");
        auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        QMargins m;
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            m = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        free(r);
        return m;
    }
    const QWindow* handle = window.windowHandle();
    if (!handle || !window.isWindow())
        return {};
    return handle->frameMargins();
}

QRect outerGeometry(const QWidget& window)
{
    // Qt's idea of a framed window's position can lag behind (a reparented window's configure events
    // are relative to the frame): the place comes from the X server when there is one.
    if (const xcb_window_t id = x11Window(window)) {
        xcb_connection_t* c = x11Connection();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
        auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
        QRect client;
        if (g && t)
            client = QRect(t->dst_x, t->dst_y, g->width, g->height);
        free(g);
        free(t);
        if (client.isValid())
            return client.marginsAdded(frameMargins(window));
    }
    return window.geometry().marginsAdded(frameMargins(window));
}

namespace {

QMargins knownOr(const QWidget& window, const QMargins& guess)
{
    const QMargins m = frameMargins(window);
    return m.isNull() ? guess : m;
}

} // namespace

namespace {

// Sets the inner geometry. Qt skips a request that matches the place it believes the window has;
// under X11 that belief can lag behind, so the request also goes to the window itself.
void setInnerGeometry(QWidget& window, const QRect& inner)
{
    window.setGeometry(inner);
    if (x11Window(window) && window.windowHandle()->geometry() != inner)
        window.windowHandle()->setGeometry(inner);
    else if (x11Window(window) && outerGeometry(window).marginsRemoved(frameMargins(window)) != inner)
        window.windowHandle()->setGeometry(inner);
}

} // namespace

void setOuterGeometry(QWidget& window, const QRect& r, const QMargins& guess)
{
    const QMargins m = knownOr(window, guess);
    const QRect inner = r.marginsRemoved(m);
    setInnerGeometry(window, QRect(inner.x(), inner.y(), std::max(window.minimumWidth(), inner.width()),
                                   std::max(window.minimumHeight(), inner.height())));
}

void moveOuter(QWidget& window, QPoint p, const QMargins& guess)
{
    const QMargins m = knownOr(window, guess);
    setInnerGeometry(window, QRect(p + QPoint(m.left(), m.top()), window.size()));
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

void reserveTopStrip(QWidget& window, int bottom)
{
    xcb_connection_t* c = x11Connection();
    if (!c || !window.windowHandle())
        return;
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
