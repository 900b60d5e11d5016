#pragma once
// What the X server and the window manager say about a top-level window, read straight from X11 and
// not from Qt's cache: where its frame stands on the root window, and what the window manager lets
// the user do with it. For the tests that run under a real window manager.
#include "support/WaitBounds.h"

#include <QRect>
#include <QStringList>
#include <cstdint>
#include <vector>
class QWidget;

namespace nv::test {

// The outer rectangle (frame included) of a mapped top-level widget in root coordinates: the client
// window's place translated to the root, widened by the _NET_FRAME_EXTENTS the window manager set.
// An invalid rectangle when the widget has no X11 window.
QRect x11FrameGeometry(const QWidget* window);
// The window manager's _NET_FRAME_EXTENTS (left, top, right, bottom); all 0 while it has set none.
QMargins x11FrameExtents(const QWidget* window);
// The _NET_WM_ALLOWED_ACTIONS the window manager set, as atom names ("_NET_WM_ACTION_MAXIMIZE_HORZ").
QStringList x11AllowedActions(const QWidget* window);
// The top of the band the window reserves (_NET_WM_STRUT_PARTIAL's top, device pixels); -1 without one.
int x11StrutTop(const QWidget* window);
// Asks the window manager to minimise the window, as its minimise button does (WM_CHANGE_STATE).
void x11Iconify(const QWidget* window);
// Asks the window manager of the X server `display` (":5") to close the window `window` (an X id), as
// the close button of its title bar does (_NET_CLOSE_WINDOW): the window manager sends the window
// WM_DELETE_WINDOW. Whatever has the focus meanwhile does not matter. False when the server is not there.
bool x11RequestClose(const QString& display, quint32 window);
// Where the window stands in the window manager's stacking order (_NET_CLIENT_LIST_STACKING, bottom
// first): its index, -1 when the window manager does not list it.
int x11StackingIndex(const QWidget* window);
// Asks the window manager for a frame with or without a title bar (_MOTIF_WM_HINTS decorations: all,
// or the border alone), as a program that changes its decorations while it runs would.
void x11SetTitleBar(const QWidget* window, bool shown);
// The _MOTIF_WM_HINTS the window carries (flags, functions, decorations, input mode, status); empty
// without them.
std::vector<uint32_t> x11MotifHints(const QWidget* window);
// Whether the window manager shows the window minimised (_NET_WM_STATE holds _NET_WM_STATE_HIDDEN).
bool x11Hidden(const QWidget* window);
// What the X server and the window manager say of a window's being on screen: the client window is
// mapped (viewable), its ICCCM WM_STATE is IconicState (3), _NET_WM_STATE holds _NET_WM_STATE_HIDDEN.
struct X11Shown {
    bool viewable = false;
    bool iconic = false;
    bool hidden = false;
    // Minimised by every account: unmapped, iconic and hidden.
    bool minimised() const { return !viewable && iconic && hidden; }
    // On screen by every account: mapped, in NormalState, not hidden.
    bool shown() const { return viewable && !iconic && !hidden; }
};
X11Shown x11Shown(const QWidget* window);
// Whether the window manager names the window as the active one (_NET_ACTIVE_WINDOW of the root window).
bool x11Active(const QWidget* window);
// The root window's _NET_WORKAREA for the first desktop.
QRect x11WorkArea();
// Whether the window manager shows the window as maximised (_NET_WM_STATE holds both maximised atoms).
bool x11Maximised(const QWidget* window);
// What is wrong with a maximised window's place, empty when nothing is: its frame covers the work area,
// its client area lies inside it and so does its title bar. A window manager may keep the borders of a
// maximised window inside the work area (the frame is then the work area) or put them beyond its edges
// (the client area then reaches the edges); the title bar, the top extent less the border the other
// edges show, stays in the work area either way.
QString x11MaximisedPlaceFault(const QWidget* window);
// Whether the window's size hints (WM_NORMAL_HINTS) fix its client size: the smallest and the largest
// size are both given and equal to the size the X server has.
bool x11SizeFixedByHints(const QWidget* window);
// The window manager's name (_NET_WM_NAME of the _NET_SUPPORTING_WM_CHECK window); empty without one.
QString x11WindowManagerName();
// Waits until the window manager takes over the windows mapped from now on: a window of its own that
// the test maps is framed (reparented, _NET_FRAME_EXTENTS set), and is let go again once destroyed.
// A window manager announces itself on the root window before its start-up is over; openbox 3.6 may
// leave a request that reaches it in that time (a map request) unanswered until its next event, so
// the map request is repeated while the window is not framed. False when that did not happen within
// timeoutMs.
bool x11AwaitWindowManagerServing(int timeoutMs);

// Clicks (button 1) the point `local` of `widget` with the pointer, through the X server, as a user does:
// at the root position the X server gives for that point of the window (where the window manager put
// it, whatever Qt has heard of that yet), once the window is mapped and only while the pointer, moved
// there, is over that very point of that window with no other window in front of it. False when that
// did not come about within timeoutMs (the window kept moving, or another window covers the point).
bool x11Click(const QWidget* widget, const QPoint& local, int timeoutMs = DisplayBound);

// A record of what happens to a top-level window from the moment the record is made: a connection of
// its own to the X server selects the window's structure events, so a state the window passes through
// (unmapped by the window manager, then mapped again by the program) is seen however briefly it lasted.
class X11WindowEvents {
public:
    explicit X11WindowEvents(const QWidget* window);
    ~X11WindowEvents();
    X11WindowEvents(const X11WindowEvents&) = delete;
    X11WindowEvents& operator=(const X11WindowEvents&) = delete;
    // The window, or the window manager's frame around it, was unmapped since the record began
    // (minimised by the window manager, or hidden).
    bool unmapped();
    // It was mapped again after that.
    bool mappedAgain();

private:
    void read();
    void* connection_ = nullptr;
    quint32 id_ = 0;
    quint32 frame_ = 0;
    bool unmapped_ = false;
    bool mappedAgain_ = false;
};

} // namespace nv::test
