#pragma once
// Top-level windows in frame terms. Under a window manager each top-level window gets a frame (title
// bar and borders) whose size only the window manager knows: it reports it once it has taken the
// window over (_NET_FRAME_EXTENTS on X11, read by Qt as QWindow::frameMargins) and may change it later
// (another decoration, a maximised window without side borders). Places the program computes are outer
// places: these helpers turn them into the inner geometry Qt sets, watch the frame for changes, and
// keep the strip across the top out of the area the window manager maximises windows into.
#include <QMargins>
#include <QObject>
#include <QRect>

#include <functional>

class QScreen;
class QWidget;

namespace nv {

// The frame the window manager put around a top-level widget; empty before it was taken over, and
// without a window manager (offscreen).
QMargins frameMargins(const QWidget& window);

// The outer rectangle of a top-level widget: its geometry plus its frame.
QRect outerGeometry(const QWidget& window);

// Gives a top-level widget the outer rectangle r (the inner size never goes below the minimum size).
// With the frame still unknown, `guess` stands for it (another window's frame, usually).
void setOuterGeometry(QWidget& window, const QRect& r, const QMargins& guess = {});
// Gives a top-level widget its normal state (out of maximised, full screen or minimised) and the outer
// rectangle r. A window manager may frame a maximised window otherwise than a normal one (without side
// borders): a maximised window is placed for the frame it had when last seen in its normal state, and
// once more for the frame the window manager reports when it has given the window that state back.
// While the window manager has not yet framed such a window for its normal state, the window's
// property "nvLeavingMaximised" is true.
void setNormalOuterGeometry(QWidget& window, const QRect& r, const QMargins& guess = {});
// Moves a top-level widget so that its frame's top-left corner is at p.
void moveOuter(QWidget& window, QPoint p, const QMargins& guess = {});

// Gives a top-level widget a smallest size frame included: its client area may shrink to that size
// less the frame, whatever frame the window manager draws (without one, the whole size). Kept up to
// date whenever the frame changes; setOuterGeometry honours it with its guess while the frame is unknown.
void setOuterMinimumSize(QWidget& window, QSize outer);

// The screen a window is on, else the primary screen; its full rectangle and the work area the window
// manager leaves to windows (without panels and reserved strips).
QScreen* screenOf(const QWidget* window);
QRect screenRectOf(const QWidget* window);
QRect workAreaOf(const QWidget* window);

// Puts a window that is about to be shown with its frame's top-left corner at p, keeping its size, and
// again once the window manager's frame arrives; the window is moved back inside the work area where
// it would reach beyond it.
void keepFrameAt(QWidget& window, QPoint p);

// Whether a window manager runs on the X11 display (it announces itself on the root window); false
// without an X11 connection (offscreen).
bool windowManagerRunning();

// Window flags of a dialog with a fixed border: title bar and close button, no minimise or maximise
// button, not resizable by the window manager.
Qt::WindowFlags fixedDialogFlags();

// Calls `changed` whenever the frame the window manager reports for `window` differs from the one seen
// before: once when it first arrives after the window is shown, again when the decoration changes.
// Lives as long as the window.
class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget* window, std::function<void(const QMargins&)> changed);
    ~FrameWatch() override;
    const QMargins& margins() const { return margins_; }
    // Compares the reported frame with the last one seen (events call it; tests may too).
    void check();
    // The watched window's native id, 0 before it exists.
    quintptr windowId() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(const QMargins&)> changed_;
    QMargins margins_;
};

// A window manager may offer a minimise button even to a dialog that asks for none, and minimising a
// modal dialog takes its owner along and leaves the program deaf to clicks. Installed once for the
// application: a minimised modal dialog (with the window it belongs to) comes straight back.
void keepModalDialogsInReach();

// Minimises a top-level window, a maximised or full-screen one too, under every window manager. Under
// X11 with a window manager the request goes to it as its own minimise button's does (a WM_CHANGE_STATE
// message asking for IconicState) and nothing else: Qt's own request also repeats the window's
// maximised state, and a window manager may take that for a request to show the window again (icewm
// does). The state the window leaves is remembered for restoreWindow.
void minimizeWindow(QWidget& window);
// Brings a minimised top-level window back in the state it had before it was minimised, by the program
// or from its frame: a maximised window maximised again, a full-screen one full screen, else normal.
// A window that is not minimised stays as it is.
void restoreWindow(QWidget& window);
// The state restoreWindow gives the window back (maximised, full screen or none).
Qt::WindowStates stateBeforeMinimised(const QWidget& window);
// Installed once for the application: every top-level window remembers the state it had when it is
// minimised, whoever minimised it (the program, the window manager's button, a task bar).
void rememberStatesBeforeMinimising();

// Asks the window manager to keep the band from the screen's top down to the bottom edge of the
// window's frame free of maximised windows: the strut of a window that spans the screen's width. The
// band is set in device pixels from the frame as the X server has it, and follows the frame whenever
// it moves or changes size; `bottom` (measured from the screen's top in device-independent units)
// stands for the frame's bottom only until the window manager has framed the window. 0 removes the
// band. Does nothing without an X11 connection.
void reserveTopStrip(QWidget& window, int bottom);

} // namespace nv
