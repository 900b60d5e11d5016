/*
 * Reads and changes what the X server and the window manager hold for the program's top-level
 * windows, using xcb requests whose replies are awaited at once. Most functions use Qt's own xcb
 * connection and the widget's X window id. They return an empty value, -1 or false when either is
 * missing. Property reads go through one helper that yields 32-bit items, so each query is a named
 * atom plus a type. x11RequestClose and X11WindowEvents open connections of their own. An
 * X11WindowEvents must be built before the events it should record, and its queries drain that
 * connection's queued events.
 */
#include "support/X11Frames.h"

#include <QGuiApplication>
#include <QMargins>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace nv::test {
namespace {

xcb_connection_t* connection()
{
    // Null when there is no application or when Qt does not run on the X11 platform.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    // Takes the root of the first screen in the connection setup.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // only_if_exists is 1, so an unknown name yields XCB_ATOM_NONE instead of creating the atom; a
    // failed reply yields the same.
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

std::vector<uint32_t> cardinals(xcb_connection_t* c, xcb_window_t w, const char* name, xcb_atom_t type)
{
    std::vector<uint32_t> out;
    const xcb_atom_t a = atom(c, name);
    if (a == XCB_ATOM_NONE)
        return out;
    // Asks for at most 64 32-bit units from offset 0 without deleting, so a longer property is cut
    // to its first 64 items. If the property has another type, the server sends no value, and the
    // list stays empty.
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, a, type, 0, 64), nullptr);
    if (r && r->format == 32) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        // The value length is in bytes; a 16-byte _NET_FRAME_EXTENTS gives 4 items.
        out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return out;
}

xcb_window_t idOf(const QWidget* window)
{
    // Checking windowHandle() first keeps winId() from creating a native window for a widget that
    // has none.
    return window && window->windowHandle() ? xcb_window_t(window->winId()) : XCB_WINDOW_NONE;
}

} // namespace

QMargins x11FrameExtents(const QWidget* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || id == XCB_WINDOW_NONE)
        return {};
    const std::vector<uint32_t> e = cardinals(c, id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (e.size() < 4)
        return {};
    // _NET_FRAME_EXTENTS is ordered left, right, top, bottom, while QMargins takes left, top,
    // right, bottom, so items 1 and 2 swap. For example, 1,1,24,1 gives QMargins(1,24,1,1).
    return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
}

QRect x11FrameGeometry(const QWidget* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || id == XCB_WINDOW_NONE)
        return {};
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    // The geometry reply gives the client size, and the translation of the window's origin gives
    // its position on the root.
    auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, rootWindow(c), 0, 0), nullptr);
    QRect client;
    if (g && t)
        client = QRect(t->dst_x, t->dst_y, g->width, g->height);
    free(g);
    free(t);
    // Example: a client at 101,124 of 800x600 with extents 1,24,1,1 gives a frame at 100,100 of
    // 802x625. A failed reply leaves client empty, and the result invalid.
    return client.isValid() ? client.marginsAdded(x11FrameExtents(window)) : QRect();
}

QStringList x11AllowedActions(const QWidget* window)
{
    QStringList names;
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || id == XCB_WINDOW_NONE)
        return names;
    for (uint32_t a : cardinals(c, id, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM)) {
        // Each atom needs its own round trip for its name; an atom whose name cannot be read is
        // left out.
        auto* r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
        if (r)
            names << QString::fromLatin1(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
        free(r);
    }
    return names;
}

int x11StrutTop(const QWidget* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || !id)
        return -1;
    const std::vector<uint32_t> v = cardinals(c, id, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL);
    // The partial strut has 12 items: left, right, top, bottom, then the start and end of each
    // band. Item 2 is the top.
    return v.size() >= 12 ? int(v[2]) : -1;
}

void x11Iconify(const QWidget* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || !id)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atom(c, "WM_CHANGE_STATE");
    message.data.data32[0] = 3;   // IconicState
    // The message goes to the root with the substructure masks so that the window manager, not the
    // window, receives it. The flush sends it at once, since no reply is awaited.
    xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

bool x11RequestClose(const QString& display, quint32 window)
{
    // A separate connection to the named display; on failure xcb_connect still returns a
    // connection in the error state, which must be disconnected.
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(c, "_NET_CLOSE_WINDOW");
    // Item 0 is the timestamp and item 1 the source indication.
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2;   // from a pager or a user's own tool
    const xcb_void_cookie_t sent = xcb_send_event_checked(
        c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    // Waits for the server to handle the send, so ok means the request was accepted, not that the
    // window closed.
    xcb_generic_error_t* error = xcb_request_check(c, sent);
    const bool ok = !error;
    free(error);
    xcb_disconnect(c);
    return ok;
}

int x11StackingIndex(const QWidget* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || !id)
        return -1;
    // The root's stacking list runs from the bottom up, so a larger index is nearer the front.
    const std::vector<uint32_t> list = cardinals(c, rootWindow(c), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == id)
            return int(i);
    return -1;
}

void x11SetTitleBar(const QWidget* window, bool shown)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || !id)
        return;
    const xcb_atom_t hints = atom(c, "_MOTIF_WM_HINTS");
    // flags: decorations given; decorations: all (1), or the border (2) alone.
    const uint32_t value[5] = {2, 0, shown ? 1u : 2u, 0, 0};
    // Replaces the whole property with five 32-bit items, typed with the hints atom itself, and
    // flushes because no reply follows.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, hints, hints, 32, 5, value);
    xcb_flush(c);
}

std::vector<uint32_t> x11MotifHints(const QWidget* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || !id)
        return {};
    // The type passed is the hints atom, so hints stored under another type read as empty.
    return cardinals(c, id, "_MOTIF_WM_HINTS", atom(c, "_MOTIF_WM_HINTS"));
}

bool x11Hidden(const QWidget* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || !id)
        return false;
    const xcb_atom_t hidden = atom(c, "_NET_WM_STATE_HIDDEN");
    for (uint32_t a : cardinals(c, id, "_NET_WM_STATE", XCB_ATOM_ATOM))
        if (a == hidden)
            return true;
    return false;
}

X11Shown x11Shown(const QWidget* window)
{
    X11Shown shown;
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || !id)
        return shown;
    // Each of the three readings that cannot be had stays false.
    if (auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr)) {
        shown.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
    }
    const xcb_atom_t wmState = atom(c, "WM_STATE");
    const std::vector<uint32_t> state = wmState == XCB_ATOM_NONE ? std::vector<uint32_t>() : cardinals(c, id, "WM_STATE", wmState);
    // WM_STATE's first item is the state; 3 is IconicState.
    shown.iconic = !state.empty() && state[0] == 3;
    shown.hidden = x11Hidden(window);
    return shown;
}

bool x11Active(const QWidget* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || id == XCB_WINDOW_NONE)
        return false;
    const std::vector<uint32_t> active = cardinals(c, rootWindow(c), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    // Only the first item of the root's property is compared.
    return !active.empty() && active[0] == id;
}

QRect x11WorkArea()
{
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const std::vector<uint32_t> v = cardinals(c, rootWindow(c), "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    if (v.size() < 4)
        return {};
    // _NET_WORKAREA holds x, y, width, height for each desktop in turn; the first four items
    // belong to desktop 0.
    return QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
}

bool x11Maximised(const QWidget* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || id == XCB_WINDOW_NONE)
        return false;
    const std::vector<uint32_t> state = cardinals(c, id, "_NET_WM_STATE", XCB_ATOM_ATOM);
    const xcb_atom_t v = atom(c, "_NET_WM_STATE_MAXIMIZED_VERT"), h = atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    bool hasV = false, hasH = false;
    for (uint32_t a : state) {
        hasV = hasV || a == v;
        hasH = hasH || a == h;
    }
    // Both directions must be present; a window maximised in one direction only counts as not
    // maximised.
    return hasV && hasH;
}

QString x11MaximisedPlaceFault(const QWidget* window)
{
    const QRect frame = x11FrameGeometry(window);
    const QMargins extents = x11FrameExtents(window);
    const QRect client = frame.marginsRemoved(extents);
    const QRect work = x11WorkArea();
    auto text = [](const QRect& r) { return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    // The geometry text is built before the checks, so whichever message is returned carries it.
    const QString where = QString(" (frame %1, client %2, work area %3, extents %4,%5,%6,%7)")
                              .arg(text(frame), text(client), text(work)).arg(extents.left()).arg(extents.top())
                              .arg(extents.right()).arg(extents.bottom());
    if (!x11Maximised(window))
        return "not maximised" + where;
    if (!frame.isValid() || !work.isValid())
        return "no frame or no work area" + where;
    if (!frame.contains(work))
        return "the frame leaves part of the work area uncovered" + where;
    if (!work.contains(client))
        return "the client area reaches beyond the work area" + where;
    // work.top() - frame.top() is how much of the frame lies above the work area, and it may be no
    // more than a bottom border. Example: work top 0, frame top -1, bottom extent 1 passes; frame
    // top -24 fails, with the title bar above the work area.
    if (work.top() - frame.top() > extents.bottom())
        return "the title bar is not all in the work area" + where;
    return {};
}

bool x11SizeFixedByHints(const QWidget* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || id == XCB_WINDOW_NONE)
        return false;
    // WM_SIZE_HINTS: flags, 4 obsolete fields, min width and height, max width and height, ...
    const std::vector<uint32_t> hints = cardinals(c, id, "WM_NORMAL_HINTS", atom(c, "WM_SIZE_HINTS"));
    // ICCCM size-hint flag bits for PMinSize and PMaxSize; both must be set.
    constexpr uint32_t minSize = 1u << 4, maxSize = 1u << 5;
    if (hints.size() < 9 || (hints[0] & (minSize | maxSize)) != (minSize | maxSize))
        return false;
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    // Items 5 and 6 are the minimum width and height, items 7 and 8 the maximum. Example: minimum
    // and maximum 400x300 on a 400x300 window give true; a 401-wide window gives false.
    const bool fixed = g && hints[5] == hints[7] && hints[6] == hints[8] && hints[5] == g->width && hints[6] == g->height;
    free(g);
    return fixed;
}

QString x11WindowManagerName()
{
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const std::vector<uint32_t> check = cardinals(c, rootWindow(c), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    if (check.empty())
        return {};
    const xcb_atom_t name = atom(c, "_NET_WM_NAME");
    // Reads _NET_WM_NAME as UTF8_STRING from the check window named on the root, up to 256 units
    // (1024 bytes), and uses it only when its format is 8.
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, check[0], name, atom(c, "UTF8_STRING"), 0, 256), nullptr);
    QString out;
    if (r && r->format == 8)
        out = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    free(r);
    return out;
}

bool x11AwaitWindowManagerServing(int timeoutMs)
{
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const xcb_window_t root = rootWindow(c);
    const xcb_window_t probe = xcb_generate_id(c);
    // A 16x16 probe at the root's origin with no attributes; it is first mapped inside the poll
    // below.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 16, 16, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    auto parentOf = [c](xcb_window_t w) {
        auto* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        const xcb_window_t parent = t ? t->parent : XCB_WINDOW_NONE;
        free(t);
        return parent;
    };
    const bool framed = QTest::qWaitFor([&] {
        // Framed means reparented away from the root and carrying extents. Until then, each poll
        // maps the probe again and flushes, which also sends the first map.
        if (parentOf(probe) != root && cardinals(c, probe, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() >= 4)
            return true;
        xcb_map_window(c, probe);
        xcb_flush(c);
        return false;
    }, timeoutMs);
    // The probe is destroyed whether or not it was framed.
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    // Let go: the window manager's list of the windows it manages no longer holds it.
    const bool released = QTest::qWaitFor([&] {
        const std::vector<uint32_t> managed = cardinals(c, root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
        // A probe never listed counts as let go at once. The two waits each take up to timeoutMs,
        // so the whole call may last twice that.
        return std::find(managed.begin(), managed.end(), probe) == managed.end();
    }, timeoutMs);
    return framed && released;
}

namespace {

// The top-level window (the window manager's frame, or the window itself) that holds the window.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_window_t root = rootWindow(c);
    for (;;) {
        // Climbs parent by parent: client, frame, root gives the frame; a window whose parent is
        // the root is returned itself; a failed query gives XCB_WINDOW_NONE.
        auto* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        const xcb_window_t parent = t ? t->parent : XCB_WINDOW_NONE;
        free(t);
        if (parent == XCB_WINDOW_NONE || parent == root)
            return parent == root ? w : XCB_WINDOW_NONE;
        w = parent;
    }
}

} // namespace

bool x11Click(const QWidget* widget, const QPoint& local, int timeoutMs)
{
    xcb_connection_t* c = connection();
    const QWidget* top = widget ? widget->window() : nullptr;
    const xcb_window_t id = idOf(top);
    if (!c || id == XCB_WINDOW_NONE)
        return false;
    // The point in device pixels of the client window, which the X server knows by itself.
    const QPoint inWindow = (QPointF(widget->mapTo(top, local)) * widget->devicePixelRatioF()).toPoint();
    const xcb_window_t root = rootWindow(c);
    bool clicked = false;
    // Each poll reads the window's place again, so a window that the window manager moved between
    // polls is tried again at its new point.
    QTest::qWaitFor([&] {
        auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        if (!viewable)
            return false;
        auto* t = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, id, root, int16_t(inWindow.x()), int16_t(inWindow.y())), nullptr);
        if (!t)
            return false;
        const QPoint at(t->dst_x, t->dst_y);
        free(t);
        // --sync makes xdotool return only once the pointer has arrived; a failed or missing
        // xdotool only retries.
        if (QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}) != 0)
            return false;
        // Still that point of the window (it did not move meanwhile), and the window is the one in front there.
        auto* onWindow = xcb_query_pointer_reply(c, xcb_query_pointer(c, id), nullptr);
        auto* onRoot = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
        const bool over = onWindow && onRoot && onWindow->same_screen && onWindow->win_x == inWindow.x()
                          && onWindow->win_y == inWindow.y() && onRoot->child == topLevelOf(c, id);
        free(onWindow);
        free(onRoot);
        if (!over)
            return false;
        // The poll ends once the click is tried, so the click is never repeated; a failed xdotool
        // click still returns false.
        clicked = QProcess::execute("xdotool", {"click", "1"}) == 0;
        return true;
    }, timeoutMs);
    return clicked;
}

X11WindowEvents::X11WindowEvents(const QWidget* window) : id_(quint32(idOf(window)))
{
    // A connection of its own to the display in DISPLAY, so that Qt's event loop does not take the
    // events recorded here.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    connection_ = c;
    // Without a connection or a window, nothing is selected and no event is recorded; the
    // destructor still disconnects.
    if (xcb_connection_has_error(c) || id_ == XCB_WINDOW_NONE)
        return;
    // The window and the window manager's frame around it: a window manager may unmap either.
    frame_ = quint32(topLevelOf(c, id_));
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Each client has its own event mask on a window, so this selection leaves the program's own
    // mask unchanged.
    xcb_change_window_attributes(c, id_, XCB_CW_EVENT_MASK, &mask);
    if (frame_ != XCB_WINDOW_NONE && frame_ != id_)
        xcb_change_window_attributes(c, frame_, XCB_CW_EVENT_MASK, &mask);
    // Selected once the server has done the request: what happens from now on is in the record.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

X11WindowEvents::~X11WindowEvents()
{
    xcb_disconnect(static_cast<xcb_connection_t*>(connection_));
}

void X11WindowEvents::read()
{
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (xcb_connection_has_error(c))
        return;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
        // Masking off the high bit counts events sent with SendEvent as well as those from the
        // server.
        const uint8_t type = e->response_type & 0x7f;
        const auto ours = [this](xcb_window_t w) { return w == id_ || (w == frame_ && frame_ != XCB_WINDOW_NONE); };
        if (type == XCB_UNMAP_NOTIFY && ours(reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window))
            unmapped_ = true;
        else if (type == XCB_MAP_NOTIFY && ours(reinterpret_cast<xcb_map_notify_event_t*>(e)->window) && unmapped_)
            mappedAgain_ = true;
        free(e);
    }
}

bool X11WindowEvents::unmapped()
{
    // Drains the queue without blocking first, so the answer covers events queued up to this call.
    read();
    return unmapped_;
}

bool X11WindowEvents::mappedAgain()
{
    read();
    return mappedAgain_;
}

} // namespace nv::test
