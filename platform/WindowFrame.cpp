#include "platform/WindowFrame.h"
#include "platform/ActivationRequest.h"

#include "platform/ScaledSizes.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace nv {

Q_LOGGING_CATEGORY(lcPlace, "norvane.placement", QtWarningMsg)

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

// X11 speaks device pixels; Qt's geometry is in device-independent units (the two differ on a scaled
// display, QT_SCALE_FACTOR or a high-resolution screen). A screen's top-left corner is the same in both.
qreal scaleOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    const qreal f = handle ? handle->devicePixelRatio() : window.devicePixelRatioF();
    return f > 0 ? f : 1.0;
}

QPoint screenOrigin(const QWidget& window)
{
    const QScreen* s = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().topLeft() : QPoint();
}

// Conversions keep to Qt's rounding (toLogical, toDevice). Where a result must be exact in device
// pixels (the reserved band), the device values the X server reports are used as they are.
QRect deviceToLogical(const QWidget& window, const QRect& device)
{
    const qreal f = scaleOf(window);
    if (f == 1.0)
        return device;
    const QPoint origin = screenOrigin(window);
    const QPoint topLeft = origin + QPoint(toLogical(device.x() - origin.x(), f), toLogical(device.y() - origin.y(), f));
    return QRect(topLeft, QSize(toLogical(device.width(), f), toLogical(device.height(), f)));
}

// The size a window is meant to have, within its own limits and, under X11, the screen: the program
// never asks a window manager for another. On a small screen the screen wins over a smallest size.
QSize withinLimits(const QWidget& window, QSize size)
{
    const QSize limited = size.expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
    return x11Connection() ? limited.boundedTo(screenRectOf(&window).size()) : limited;
}

} // namespace

QMargins frameMargins(const QWidget& window);

namespace {

// The steps in which a window manager that keeps to the size hints sizes the window (device pixels):
// the resize increment of its WM_NORMAL_HINTS, 1 by 1 without one. On a scaled display Qt gives every
// window an increment of one unit in device pixels, rounded (2 by 2 at a scale of 1.5): such a window
// manager then grants only sizes on that grid (openbox rounds a request down to it), and a size of an
// odd number of device pixels is never granted exactly; fluxbox grants any size.
QSize resizeIncrement(const QWidget& window)
{
    const xcb_window_t id = x11Window(window);
    if (!id)
        return {1, 1};
    xcb_connection_t* c = x11Connection();
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
    QSize inc(1, 1);
    constexpr uint32_t ResizeIncGiven = 1u << 6;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4 * 11) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        if (v[0] & ResizeIncGiven)
            inc = QSize(int(std::clamp<uint32_t>(v[9], 1, 64)), int(std::clamp<uint32_t>(v[10], 1, 64)));
    }
    free(r);
    return inc;
}

// Whether a size the X server reports (device pixels) is the size `wanted` (device-independent units)
// as far as the window manager can grant it: the same in units, or the nearest size on the window's
// resize increment grid, each direction on its own.
bool grantedAs(const QWidget& window, QSize device, QSize wanted)
{
    const qreal f = scaleOf(window);
    const QSize inc = resizeIncrement(window);
    return nv::grantedAs(device.width(), wanted.width(), f, inc.width()) && nv::grantedAs(device.height(), wanted.height(), f, inc.height());
}

// The bottom edge (exclusive) of a shown window's frame in device pixels on the root window, 0 unknown.
int deviceOuterBottom(const QWidget& window)
{
    const xcb_window_t id = x11Window(window);
    if (!id)
        return 0;
    xcb_connection_t* c = x11Connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, id, internAtom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    int bottom = 0;
    if (g && t && r && r->format == 32 && xcb_get_property_value_length(r) >= 16)
        bottom = t->dst_y + g->height + int(static_cast<const uint32_t*>(xcb_get_property_value(r))[3]);
    free(g);
    free(t);
    free(r);
    return bottom;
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
            const qreal f = scaleOf(window);
            m = QMargins(toLogical(int(v[0]), f), toLogical(int(v[2]), f), toLogical(int(v[1]), f),
                         toLogical(int(v[3]), f));
        }
        free(r);
        return m;
    }
    const QWindow* handle = window.windowHandle();
    if (!handle || !window.isWindow())
        return {};
    return handle->frameMargins();
}

namespace {

// Whether the window manager shows the window maximised (in either direction) or full screen, as its
// _NET_WM_STATE says; false without a window manager's word.
bool x11MaximisedOrFullScreen(const QWidget& window)
{
    const xcb_window_t id = x11Window(window);
    if (!id)
        return false;
    xcb_connection_t* c = x11Connection();
    static const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    static const xcb_atom_t vert = internAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    static const xcb_atom_t horz = internAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    static const xcb_atom_t full = internAtom(c, "_NET_WM_STATE_FULLSCREEN");
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 32), nullptr);
    bool result = false;
    if (r && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n; ++i)
            result = result || atoms[i] == vert || atoms[i] == horz || atoms[i] == full;
    }
    free(r);
    return result;
}

} // namespace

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
            return deviceToLogical(window, client).marginsAdded(frameMargins(window));
    }
    return window.geometry().marginsAdded(frameMargins(window));
}

namespace {

QMargins knownOr(const QWidget& window, const QMargins& guess)
{
    const QMargins m = frameMargins(window);
    return m.isNull() ? guess : m;
}

// A window with a smallest outer size gets the client minimum that leaves for the frame m; the
// client minimum it has otherwise. The result is the smallest client size to ask for.
QSize fitMinimumToFrame(QWidget& window, const QMargins& m)
{
    const QVariant outer = window.property("nvOuterMinimum");
    if (!outer.isValid())
        return window.minimumSize();
    const QSize inner = outer.toSize().shrunkBy(m).expandedTo(QSize(0, 0));
    if (window.minimumSize() != inner)
        window.setMinimumSize(inner);
    return inner;
}

} // namespace

namespace {

// Sets the inner geometry. Qt skips a request that matches the place it believes the window has;
// under X11 that belief can lag behind, so the request also goes to the window itself.
void setInnerGeometry(QWidget& window, const QRect& wanted)
{
    const QRect inner(wanted.topLeft(), withinLimits(window, wanted.size()));
    qCDebug(lcPlace) << window.objectName() << "inner" << inner << "margins" << frameMargins(window);
    window.setProperty("nvWantedSize", inner.size());
    window.setProperty("nvWantedPlace", inner.topLeft());
    window.setProperty("nvOuterSize", QVariant());   // placed for the frame it has
    window.setProperty("nvCorner", QVariant());      // and by its client area, not by a frame's corner
    // Through the window handle first: a window placed by its frame's corner before the frame was
    // known is placed by its client area from here on (Qt asks for static gravity again).
    if (x11Window(window) && !window.property("nvGravityReset").toBool()) {
        const_cast<QWidget&>(window).setProperty("nvGravityReset", true);
        window.windowHandle()->setGeometry(inner);
    }
    window.setGeometry(inner);
    if (x11Window(window) && outerGeometry(window).marginsRemoved(frameMargins(window)) != inner)
        window.windowHandle()->setGeometry(inner);
}

} // namespace

// Before the window manager has framed a window, its frame's size is a guess. The window is then
// placed by its frame's corner (Qt asks for north-west gravity): the window manager puts the frame,
// whatever its size, at that corner, so a title bar can never end up above the screen however late the
// real frame is reported. The size still uses the guess until the frame is known.
bool frameUnknownUnderWindowManager(const QWidget& window)
{
    if (!x11Connection() || window.property("nvFramed").toBool())
        return false;
    if (frameMargins(window).isNull())
        return true;
    // Framed once: from now on the frame's size is known (a maximised window may lose its borders for
    // a while, which is no reason to place it by its corner again).
    const_cast<QWidget&>(window).setProperty("nvFramed", true);
    return false;
}

void placeByClientOnceFramed(QWidget& window);

void setFrameCornerGeometry(QWidget& window, QPoint corner, QSize wanted)
{
    const QSize inner = withinLimits(window, wanted);
    qCDebug(lcPlace) << window.objectName() << "corner" << corner << inner << "created" << bool(window.windowHandle());
    window.setProperty("nvCorner", corner);
    window.setProperty("nvWantedSize", inner);
    QWindow* handle = window.windowHandle();
    if (!handle) {
        window.resize(inner);
        window.move(corner);   // before the window exists, a top-level widget's move places its frame
        placeByClientOnceFramed(window);
        return;
    }
    // The widget is given the same place as its window first. A window about to be shown (this runs
    // from show events too) is otherwise given the widget's own geometry by Qt right after the show
    // event, by its client area: the window manager would then frame it with the title bar above that
    // place, above the screen for the strip, until the frame is known and the window is placed again.
    if (!handle->isVisible())
        window.setGeometry(QRect(corner, inner));
    else
        window.resize(inner);
    handle->setFramePosition(corner);
    placeByClientOnceFramed(window);
}

void setOuterGeometry(QWidget& window, const QRect& r, const QMargins& guess)
{
    const QMargins m = knownOr(window, guess);
    const QRect inner = r.marginsRemoved(m);
    const QSize size = inner.size().expandedTo(fitMinimumToFrame(window, m));
    if (frameUnknownUnderWindowManager(window)) {
        // The size fits the guess; once the real frame is known it is fitted to this outer size.
        window.setProperty("nvOuterSize", r.size());
        setFrameCornerGeometry(window, r.topLeft(), size);
        return;
    }
    setInnerGeometry(window, QRect(inner.topLeft(), size));
}

namespace {

// Places a window that has just been asked to leave its maximised state once more when the window
// manager reports the frame of its normal state; gone after that, or when the window is maximised
// again, or after a bound (a window manager that frames both states alike reports nothing).
class NormalFramePlacer final : public QObject {
public:
    NormalFramePlacer(QWidget* window, const QRect& outer)
        : QObject(window), window_(window), outer_(outer), maximisedFrame_(frameMargins(*window))
        , watch_(new FrameWatch(window, [this](const QMargins& m) { changed(m); }))
    {
        window->setProperty("nvLeavingMaximised", true);
        QTimer::singleShot(BoundMs, this, [this] { deleteLater(); });
    }
    ~NormalFramePlacer() override
    {
        window_->setProperty("nvLeavingMaximised", false);
        delete watch_.data();
    }

private:
    static constexpr int BoundMs = 30000;

    void changed(const QMargins& m)
    {
        if (done_ || m.isNull() || m == maximisedFrame_)
            return;
        if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            done_ = true;
            deleteLater();
            return;
        }
        if (x11MaximisedOrFullScreen(*window_))
            return;
        done_ = true;
        window_->setProperty("nvLeavingMaximised", false);
        qCDebug(lcPlace) << window_->objectName() << "normal frame" << m << "placing at" << outer_;
        if (outerGeometry(*window_) != outer_)
            setOuterGeometry(*window_, outer_);
        deleteLater();
    }

    QWidget* window_;
    QRect outer_;
    QMargins maximisedFrame_;
    QPointer<FrameWatch> watch_;
    bool done_ = false;
};

} // namespace

void setNormalOuterGeometry(QWidget& window, const QRect& r, const QMargins& guess)
{
    const Qt::WindowStates state = window.windowState();
    const bool maximised = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        noteRestoring(window);
        window.showNormal();
    }
    if (!maximised || frameUnknownUnderWindowManager(window) || !x11Window(window)) {
        setOuterGeometry(window, r, guess);
        return;
    }
    // The frame the window manager still reports is the maximised one.
    const QVariant normal = window.property("nvNormalFrame");
    const QMargins m = normal.isValid() ? normal.value<QMargins>() : guess;
    const QRect inner = r.marginsRemoved(m);
    setInnerGeometry(window, QRect(inner.topLeft(), inner.size().expandedTo(fitMinimumToFrame(window, m))));
    new NormalFramePlacer(&window, r);
}

void setOuterMinimumSize(QWidget& window, QSize outer)
{
    window.setProperty("nvOuterMinimum", outer);
    fitMinimumToFrame(window, frameMargins(window));
    if (window.property("nvOuterMinimumWatch").toBool())
        return;
    window.setProperty("nvOuterMinimumWatch", true);
    new FrameWatch(&window, [w = &window](const QMargins& m) {
        if (!m.isNull())
            fitMinimumToFrame(*w, m);
    });
}

namespace {

// The size a window keeps when it is only moved: the size last asked for while the window manager has
// not yet granted it (the window may pass through another size on its way), else the size it has.
QSize sizeToKeep(const QWidget& window)
{
    if (window.property("nvSizePending").toBool())
        return window.property("nvWantedSize").toSize();
    return window.size();
}

} // namespace

void moveOuter(QWidget& window, QPoint p, const QMargins& guess)
{
    if (frameUnknownUnderWindowManager(window)) {
        setFrameCornerGeometry(window, p, sizeToKeep(window));
        return;
    }
    const QMargins m = knownOr(window, guess);
    setInnerGeometry(window, QRect(p + QPoint(m.left(), m.top()), sizeToKeep(window)));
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
    // On a scaled display Qt rounds the work area's top and height apart: a band ending at an odd device
    // pixel gives an area one unit taller than the screen below it. It never reaches beyond the screen.
    const QScreen* s = screenOf(window);
    return s ? s->availableGeometry().intersected(s->geometry()) : QRect(0, 0, 1024, 768);
}

namespace {

QPoint insideWorkArea(const QWidget& window, QPoint p, QSize outerSize)
{
    const QRect work = workAreaOf(&window);
    const int x = std::max(work.left(), std::min(p.x(), work.left() + work.width() - outerSize.width()));
    const int y = std::max(work.top(), std::min(p.y(), work.top() + work.height() - outerSize.height()));
    return {x, y};
}

class FramePlacer final : public QObject {
public:
    FramePlacer(QWidget* window, QPoint p) : QObject(window), window_(window), p_(p)
    {
        window->installEventFilter(this);
        watch_ = new FrameWatch(window, [this](const QMargins& m) {
            if (!m.isNull())
                place();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show)
            place();
        return false;
    }

private:
    void place()
    {
        const QMargins guess = frameMargins(*window_);
        const QSize outer = sizeToKeep(*window_).grownBy(guess);
        moveOuter(*window_, insideWorkArea(*window_, p_, outer), guess);
    }

    QWidget* window_;
    QPoint p_;
    FrameWatch* watch_ = nullptr;
};

} // namespace

void keepFrameAt(QWidget& window, QPoint p)
{
    new FramePlacer(&window, p);
}

bool windowManagerRunning()
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK", true);
    if (check == XCB_ATOM_NONE)
        return false;
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool running = r && r->format == 32 && xcb_get_property_value_length(r) >= 4;
    free(r);
    return running;
}

Qt::WindowFlags fixedDialogFlags()
{
    // Without CustomizeWindowHint the X11 window manager is told to offer every button.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

namespace {

std::vector<FrameWatch*>& liveWatches()
{
    static std::vector<FrameWatch*> watches;
    return watches;
}

class TopBand;
std::vector<TopBand*>& liveBands()
{
    static std::vector<TopBand*> bands;
    return bands;
}

void bandWindowChanged(xcb_window_t id);
void placerWindowChanged(xcb_window_t id, QSize device);

// A window manager may answer a request with a size far beyond the screen (fluxbox on a scaled display
// has resized a window to 65534 x 65534 device pixels): Qt would take that size and paint the window at
// it, gigabytes of backing store. Such a report of one of the program's top-level windows, beyond the
// screen or beyond the window's own largest size, is kept from Qt, and the window asks for the size it
// is meant to have. True when the report was refused.
constexpr int MaxSizeRefusals = 8;

bool refuseSizeOutOfBounds(xcb_window_t id, QSize device)
{
    QWidget* window = QWidget::find(WId(id));
    if (!window || !window->isWindow())
        return false;
    const qreal f = scaleOf(*window);
    const QRect screen = screenRectOf(window);
    const QSize largest = QSize(toDevice(screen.width(), f), toDevice(screen.height(), f))
                              .boundedTo(QSize(toDevice(std::min(window->maximumWidth(), 1 << 20), f) + 1,
                                               toDevice(std::min(window->maximumHeight(), 1 << 20), f) + 1));
    const bool beyondScreen = device.width() > toDevice(screen.width(), f) || device.height() > toDevice(screen.height(), f);
    if (device.width() <= largest.width() && device.height() <= largest.height()) {
        window->setProperty("nvRefusedSizes", 0);
        return false;
    }
    // A window manager that keeps answering with the same size is not asked for ever: a size beyond
    // the window's own limits then stands, one beyond the screen is still kept from Qt.
    const int refused = window->property("nvRefusedSizes").toInt() + 1;
    window->setProperty("nvRefusedSizes", refused);
    if (refused > MaxSizeRefusals)
        return beyondScreen;
    const QVariant wanted = window->property("nvWantedSize");
    const QSize size = withinLimits(*window, wanted.isValid() ? wanted.toSize() : window->size());
    qCWarning(lcPlace) << window->objectName() << "the window manager gave the size" << device
                       << "(device pixels); asking for" << size;
    xcb_connection_t* c = x11Connection();
    const uint32_t values[2] = {uint32_t(toDevice(size.width(), f)), uint32_t(toDevice(size.height(), f))};
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(c);
    return true;
}

// The window manager may report a frame without the window moving or being resized (a busy machine,
// a window manager that starts late, a modal box in front): its _NET_FRAME_EXTENTS property change is
// what tells the watches to look again. A window that reserves a band hears of every change of its
// place or size in device pixels (ConfigureNotify): on a scaled display a move by one device pixel may
// leave its place in device-independent units, and so Qt's move events, unchanged.
class FrameExtentsFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & ~0x80;
        if (kind == XCB_CONFIGURE_NOTIFY) {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            // A size the window was never meant to have is not passed on: Qt would paint the window
            // at that size.
            bandWindowChanged(configure->window);
            if (refuseSizeOutOfBounds(configure->window, QSize(configure->width, configure->height)))
                return true;
            placerWindowChanged(configure->window, QSize(configure->width, configure->height));
            return false;
        }
        if (kind != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (extents_ == XCB_ATOM_NONE)
            extents_ = internAtom(x11Connection(), "_NET_FRAME_EXTENTS");
        if (notify->atom != extents_)
            return false;
        for (FrameWatch* watch : liveWatches())
            if (watch->windowId() == notify->window)
                QMetaObject::invokeMethod(watch, [watch] { watch->check(); }, Qt::QueuedConnection);
        bandWindowChanged(notify->window);
        return false;
    }

private:
    xcb_atom_t extents_ = XCB_ATOM_NONE;
};

void watchFrameExtents()
{
    static bool installed = false;
    if (installed || !x11Connection())
        return;
    installed = true;
    qApp->installNativeEventFilter(new FrameExtentsFilter);
}

// The band across the top of the screen that a window keeps free of maximised windows (its strut),
// always ending where the window's frame ends in device pixels, as the X server has it: it is written
// again whenever the window moves, is resized or gets another frame. Only a band not yet framed is
// computed from device-independent units.
class TopBand final : public QObject {
public:
    explicit TopBand(QWidget* window) : QObject(window), window_(window)
    {
        liveBands().push_back(this);
        watchFrameExtents();
    }
    ~TopBand() override
    {
        auto& bands = liveBands();
        bands.erase(std::remove(bands.begin(), bands.end(), this), bands.end());
    }

    static TopBand* of(QWidget& window)
    {
        for (TopBand* band : liveBands())
            if (band->window_ == &window)
                return band;
        return new TopBand(&window);
    }

    quintptr windowId() const { return window_->internalWinId(); }

    void reserve(int bottom)
    {
        bottom_ = std::max(0, bottom);
        apply();
    }

    void apply()
    {
        xcb_connection_t* c = x11Connection();
        if (!c || !window_->windowHandle())
            return;
        const qreal f = scaleOf(*window_);
        const QRect screen = screenRectOf(window_);
        uint32_t top = 0;
        if (bottom_ > 0) {
            const int deviceBottom = deviceOuterBottom(*window_);
            top = uint32_t(std::max(0, deviceBottom > 0 ? deviceBottom : screen.top() + toDevice(bottom_, f)));
        }
        const uint32_t endX = uint32_t(std::max(0, screen.left() + toDevice(screen.width(), f) - 1));
        if (written_ && top == lastTop_ && endX == lastEndX_)
            return;
        qCDebug(lcPlace) << window_->objectName() << "band" << top;
        written_ = true;
        lastTop_ = top;
        lastEndX_ = endX;
        const xcb_window_t id = xcb_window_t(window_->winId());
        const uint32_t partial[12] = {0, 0, top, 0, 0, 0, 0, 0, uint32_t(std::max(0, screen.left())), endX, 0, 0};
        const uint32_t strut[4] = {0, 0, top, 0};
        static const xcb_atom_t partialAtom = internAtom(c, "_NET_WM_STRUT_PARTIAL");
        static const xcb_atom_t strutAtom = internAtom(c, "_NET_WM_STRUT");
        if (partialAtom != XCB_ATOM_NONE)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, partialAtom, XCB_ATOM_CARDINAL, 32, 12, partial);
        if (strutAtom != XCB_ATOM_NONE)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, strutAtom, XCB_ATOM_CARDINAL, 32, 4, strut);
        xcb_flush(c);
    }

private:
    QWidget* window_;
    int bottom_ = 0;
    bool written_ = false;
    uint32_t lastTop_ = 0;
    uint32_t lastEndX_ = 0;
};

void bandWindowChanged(xcb_window_t id)
{
    for (TopBand* band : liveBands())
        if (band->windowId() == id)
            QMetaObject::invokeMethod(band, [band] { band->apply(); }, Qt::QueuedConnection);
}

} // namespace

FrameWatch::FrameWatch(QWidget* window, std::function<void(const QMargins&)> changed)
    : QObject(window), window_(window), changed_(std::move(changed))
{
    window->installEventFilter(this);
    liveWatches().push_back(this);
    watchFrameExtents();
}

FrameWatch::~FrameWatch()
{
    auto& watches = liveWatches();
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

quintptr FrameWatch::windowId() const
{
    return window_->internalWinId();
}

void FrameWatch::check()
{
    const QMargins m = frameMargins(*window_);
    if (m == margins_)
        return;
    margins_ = m;
    // The frame of the window's normal state, for placing it when it leaves another state.
    if (!m.isNull() && !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        && !x11MaximisedOrFullScreen(*window_))
        window_->setProperty("nvNormalFrame", QVariant::fromValue(m));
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

class ClientPlacer;
std::vector<ClientPlacer*>& livePlacers();

// A window placed by its frame's corner keeps asking for north-west gravity, and Qt then takes every
// later client place (its own restore after a maximise, say) for a frame corner. As soon as the frame is
// known the window asks for static gravity again: Qt only does that on a geometry request that differs
// from the one it knows. When Qt already holds the wanted place, that takes a step aside (a unit or a
// few off the wanted rectangle, within the window's limits) first; the wanted size is asked for once the
// window manager has answered the step, so the two requests cannot meet in the window manager. The size is
// then checked on every report of the X server (ConfigureNotify) and asked for again until the window
// has it (or the size nearest to it on the window manager's resize grid, where that is all it grants). From its start under a window manager until then, the window's property "nvSizePending" is
// true: the window is on its way to the place and size the program gave it.
class ClientPlacer final : public QObject {
public:
    explicit ClientPlacer(QWidget* window) : QObject(window), window_(window)
    {
        livePlacers().push_back(this);
        window->installEventFilter(this);
        watchFrameExtents();
        if (windowManagerRunning())
            window->setProperty("nvSizePending", true);
        new FrameWatch(window, [this](const QMargins& m) { framed(m); });
    }
    ~ClientPlacer() override
    {
        auto& placers = livePlacers();
        placers.erase(std::remove(placers.begin(), placers.end(), this), placers.end());
    }

    quintptr windowId() const { return window_->internalWinId(); }

    // The X server reported the window's client area at this size (device pixels).
    void configured(QSize device)
    {
        if (step_ == Step::Idle || step_ == Step::Done)
            return;
        QWindow* handle = window_->windowHandle();
        if (!handle || !x11Window(*window_)) {
            finish();
            return;
        }
        if (window_->windowState() != Qt::WindowNoState || step_ == Step::Interrupted) {
            interrupt();
            return;
        }
        const qreal f = scaleOf(*window_);
        const QSize reported(toLogical(device.width(), f), toLogical(device.height(), f));
        const QSize wanted = window_->property("nvWantedSize").toSize();
        if (step_ == Step::AwaitStep) {
            if (!grantedAs(*window_, device, stepRect_.size()) || (stepMoves_ && clientPlace() != stepRect_.topLeft())) {
                qCDebug(lcPlace) << window_->objectName() << "reported" << device << "(device pixels) awaiting the step";
                return;
            }
            qCDebug(lcPlace) << window_->objectName() << "step answered, asking for" << wanted;
            step_ = Step::Verify;
            ask(wanted);
            return;
        }
        // A window stepped aside by its place has its size all along: it is there once it is back.
        if (grantedAs(*window_, device, wanted)
            && (!stepMoves_ || clientPlace() == window_->property("nvWantedPlace").toPoint())) {
            qCDebug(lcPlace) << window_->objectName() << "has its size" << wanted;
            finish();
            return;
        }
        // Only a window manager that answers with the same size again and again keeps it: reports of
        // sizes the window passed through on its way (the step aside, an earlier request answered late
        // on a busy machine) do not count towards giving up; a bound on all reports still keeps a window
        // manager that alternates between sizes from being asked for ever.
        retries_ = device == lastRefused_ ? retries_ + 1 : 1;
        lastRefused_ = device;
        if (retries_ > MaxRetries || ++reports_ > MaxReports) {
            qCWarning(lcPlace) << window_->objectName() << "the window manager keeps the size" << reported
                               << "instead of" << wanted;
            finish();
            return;
        }
        qCDebug(lcPlace) << window_->objectName() << "reported" << reported << "asking again for" << wanted;
        ask(wanted);
    }

private:
    enum class Step { Idle, AwaitStep, Verify, Interrupted, Done };
    static constexpr int MaxRetries = 8;
    static constexpr int MaxReports = 32;
    static constexpr int StepBoundMs = 2000;

    // Maximised or minimised before the window had its size: the window manager owns the size until it
    // gives the window back, and may give it back at a size the window only passed through on its way
    // (the step aside). The size is asked for again then.
    void interrupt()
    {
        if (window_->windowState() != Qt::WindowNoState) {
            step_ = Step::Interrupted;
            return;
        }
        if (step_ != Step::Interrupted)
            return;
        qCDebug(lcPlace) << window_->objectName() << "given back, asking again for" << window_->property("nvWantedSize");
        step_ = Step::Verify;
        retries_ = 0;
        reports_ = 0;
        lastRefused_ = QSize();
        ask(window_->property("nvWantedSize").toSize());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::WindowStateChange && step_ == Step::Interrupted)
            QMetaObject::invokeMethod(this, [this] { interrupt(); }, Qt::QueuedConnection);
        // Framed while maximised or minimised: placed for its frame once it is given back.
        if (watched == window_ && event->type() == QEvent::WindowStateChange && step_ == Step::Idle)
            QMetaObject::invokeMethod(this, [this] { framed(frameMargins(*window_)); }, Qt::QueuedConnection);
        return false;
    }

    void framed(const QMargins& m)
    {
        // Not while the window manager maximises or minimises it: a configure request would undo that.
        if (m.isNull() || step_ != Step::Idle || window_->windowState() != Qt::WindowNoState)
            return;
        window_->setProperty("nvFramed", true);
        qCDebug(lcPlace) << window_->objectName() << "framed" << m << "corner" << window_->property("nvCorner");
        QWindow* handle = window_->windowHandle();
        if (!handle || !x11Window(*window_)) {
            finish();
            return;
        }
        if (!window_->property("nvWantedSize").isValid())
            window_->setProperty("nvWantedSize", window_->size());
        // A window given an outer size gets the client size that leaves for this frame, not for the
        // frame guessed when it was placed.
        const QSize minimum = fitMinimumToFrame(*window_, m);
        if (const QVariant outer = window_->property("nvOuterSize"); outer.isValid())
            window_->setProperty("nvWantedSize", outer.toSize().shrunkBy(m).expandedTo(minimum));
        window_->setProperty("nvWantedSize", withinLimits(*window_, window_->property("nvWantedSize").toSize()));
        // The place asked for last, by its frame's corner or (placed again since, now that its own
        // frame or another window's was known) by its client area: the window manager may not have
        // moved it there yet.
        const QVariant corner = window_->property("nvCorner");
        const QVariant place = window_->property("nvWantedPlace");
        const QPoint topLeft = corner.isValid() ? corner.toPoint() + QPoint(m.left(), m.top())
                             : place.isValid()  ? place.toPoint()
                                                : outerGeometry(*window_).marginsRemoved(m).topLeft();
        inner_ = QRect(topLeft, window_->property("nvWantedSize").toSize());
        window_->setProperty("nvSizePending", true);
        window_->setProperty("nvWantedPlace", inner_.topLeft());
        if (handle->geometry() != inner_) {
            step_ = Step::Verify;
            handle->setGeometry(inner_);
        } else {
            step_ = Step::AwaitStep;
            stepRect_ = stepAside(inner_);
            stepMoves_ = stepRect_.size() == inner_.size();
            qCDebug(lcPlace) << window_->objectName() << "stepping aside to" << stepRect_;
            handle->setGeometry(stepRect_);
            // A window manager that leaves the step unanswered (fluxbox has, with another request of
            // the window's still in its queue) does not keep the window from its size: the wanted size
            // is asked for after a bound too, and checked on every report as ever.
            QTimer::singleShot(StepBoundMs, this, [this] {
                if (step_ != Step::AwaitStep)
                    return;
                qCDebug(lcPlace) << window_->objectName() << "step unanswered, asking for" << window_->property("nvWantedSize");
                step_ = Step::Verify;
                ask(window_->property("nvWantedSize").toSize());
            });
        }
    }

    // Taller; else shorter, narrower or wider (the strip, of fixed height, steps narrower); a window of
    // fixed size moves one unit to the side instead. A step in size is a unit or, where a unit is less
    // than the window manager's resize increment, as many as it takes for no report of the X server to
    // pass both for the step and for the wanted size: a report of the size the window had before the
    // step is not taken for the step's answer, nor a late answer to the step for the wanted size (with
    // that request still on its way, the window would be taken as placed at a size it only passes
    // through). Always within the window's limits and the screen: not every window manager keeps a
    // client's request to the size hints (fluxbox grants any size), and the window would show the step
    // at a size it may not have until the wanted one is granted; on a scaled display that size was even
    // kept from Qt, and the step never seen answered.
    QRect stepAside(const QRect& r) const
    {
        const QSize largest = withinLimits(*window_, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        const QSize smallest = window_->minimumSize().expandedTo(QSize(1, 1));
        const qreal f = scaleOf(*window_);
        const QSize inc = resizeIncrement(*window_);
        if (const int taller = distinctStep(r.height(), 1, f, inc.height()); r.height() + taller <= largest.height())
            return r.adjusted(0, 0, 0, taller);
        if (const int shorter = distinctStep(r.height(), -1, f, inc.height()); r.height() - shorter >= smallest.height())
            return r.adjusted(0, 0, 0, -shorter);
        if (const int narrower = distinctStep(r.width(), -1, f, inc.width()); r.width() - narrower >= smallest.width())
            return r.adjusted(0, 0, -narrower, 0);
        if (const int wider = distinctStep(r.width(), 1, f, inc.width()); r.width() + wider <= largest.width())
            return r.adjusted(0, 0, wider, 0);
        return r.translated(1, 0);
    }

    // The client area's top-left corner as the X server has it (device-independent units).
    QPoint clientPlace() const
    {
        return outerGeometry(*window_).marginsRemoved(frameMargins(*window_)).topLeft();
    }

    void finish()
    {
        step_ = Step::Done;
        window_->setProperty("nvSizePending", false);
    }

    // Through Qt's window, which holds the request from the moment it is made (so no one takes the
    // size on the way for the one asked for), at the place the program last asked for: the window
    // manager may have shifted the window while it answered the step aside (by the frame's border, as
    // it took the request for a frame's corner), and the place the X server has now would keep that.
    // When Qt believes the window has that place and size already, they go to the X server directly
    // and Qt follows the window manager's answer.
    void ask(QSize wanted)
    {
        wanted = withinLimits(*window_, wanted);
        QWindow* handle = window_->windowHandle();
        const QVariant planned = window_->property("nvWantedPlace");
        const QPoint place = planned.isValid() ? planned.toPoint()
                                               : outerGeometry(*window_).marginsRemoved(frameMargins(*window_)).topLeft();
        const QRect inner(place, wanted);
        if (handle->geometry() != inner) {
            handle->setGeometry(inner);
            return;
        }
        xcb_connection_t* c = x11Connection();
        const qreal f = scaleOf(*window_);
        const uint32_t values[4] = {uint32_t(toDevice(place.x(), f)), uint32_t(toDevice(place.y(), f)),
                                    uint32_t(toDevice(wanted.width(), f)), uint32_t(toDevice(wanted.height(), f))};
        xcb_configure_window(c, xcb_window_t(window_->winId()),
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(c);
    }

    QWidget* window_;
    QRect inner_;
    QRect stepRect_;
    bool stepMoves_ = false;
    Step step_ = Step::Idle;
    int retries_ = 0;
    int reports_ = 0;
    QSize lastRefused_;
};

std::vector<ClientPlacer*>& livePlacers()
{
    static std::vector<ClientPlacer*> placers;
    return placers;
}

void placerWindowChanged(xcb_window_t id, QSize device)
{
    for (ClientPlacer* placer : livePlacers())
        if (placer->windowId() == id)
            QMetaObject::invokeMethod(placer, [placer, device] { placer->configured(device); }, Qt::QueuedConnection);
}

} // namespace

void placeByClientOnceFramed(QWidget& window)
{
    if (window.property("nvClientWatch").toBool())
        return;
    window.setProperty("nvClientWatch", true);
    new ClientPlacer(&window);
}

namespace {

class ModalRestorer final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !w->isModal() || !w->isMinimized())
            return false;
        QPointer<QWidget> dialog(w);
        QTimer::singleShot(0, this, [dialog] {
            if (!dialog || !dialog->isVisible())
                return;
            if (QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
                owner && owner->isMinimized())
                restoreWindow(*owner);
            dialog->showNormal();
            dialog->raise();
            dialog->activateWindow();
        });
        return false;
    }
};

} // namespace

void keepModalDialogsInReach()
{
    static QPointer<ModalRestorer> restorer;
    if (restorer || !qApp)
        return;
    restorer = new ModalRestorer;
    restorer->setParent(qApp);
    qApp->installEventFilter(restorer);
}

namespace {

constexpr Qt::WindowStates KeptStates = Qt::WindowMaximized | Qt::WindowFullScreen;

void rememberState(QWidget& window, Qt::WindowStates state)
{
    window.setProperty("nvStateBeforeMinimised", int(state & KeptStates));
}

// A window that goes from another state to minimised keeps the state it left. Qt reports a window the
// window manager minimised as minimised alone, without the maximised state it still has there.
class MinimisedStateKeeper final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (w->isWindow() && w->isMinimized() && !(change->oldState() & Qt::WindowMinimized))
            rememberState(*w, change->oldState());
        return false;
    }
};

// Sends the window manager the request its own minimise button makes (ICCCM: a WM_CHANGE_STATE
// message to the root window asking for IconicState). False without an X11 window.
bool askForIconicState(const QWidget& window)
{
    const xcb_window_t id = x11Window(window);
    if (!id)
        return false;
    xcb_connection_t* c = x11Connection();
    static const xcb_atom_t changeState = internAtom(c, "WM_CHANGE_STATE");
    if (changeState == XCB_ATOM_NONE)
        return false;
    constexpr uint32_t IconicState = 3;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = changeState;
    message.data.data32[0] = IconicState;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return true;
}

} // namespace

void rememberStatesBeforeMinimising()
{
    static QPointer<MinimisedStateKeeper> keeper;
    if (keeper || !qApp)
        return;
    keeper = new MinimisedStateKeeper;
    keeper->setParent(qApp);
    qApp->installEventFilter(keeper);
}

void minimizeWindow(QWidget& window)
{
    if (window.isMinimized())
        return;
    rememberStatesBeforeMinimising();
    rememberState(window, window.windowState());
    noteMinimising(window);
    if (windowManagerRunning() && askForIconicState(window))
        return;
    window.showMinimized();
}

Qt::WindowStates stateBeforeMinimised(const QWidget& window)
{
    const QVariant kept = window.property("nvStateBeforeMinimised");
    if (kept.isValid())
        return Qt::WindowStates(kept.toInt()) & KeptStates;
    return window.windowState() & KeptStates;
}

void restoreWindow(QWidget& window)
{
    if (!window.isMinimized())
        return;
    const Qt::WindowStates before = stateBeforeMinimised(window);
    window.setProperty("nvStateBeforeMinimised", QVariant());
    noteRestoring(window);
    if (before & Qt::WindowFullScreen)
        window.showFullScreen();
    else if (before & Qt::WindowMaximized)
        window.showMaximized();
    else
        window.showNormal();
}

void reserveTopStrip(QWidget& window, int bottom)
{
    if (!x11Connection() || !window.windowHandle())
        return;
    TopBand::of(window)->reserve(bottom);
}

} // namespace nv
