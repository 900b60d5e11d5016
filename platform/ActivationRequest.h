#pragma once
// Activation is not synchronous under a window manager: a window the program asks to become active
// becomes so only when the window manager answers. A modal prompt opened in between would otherwise
// remember the window that was active before the request (the main window whose menu started the
// command) and give the keys back to it when it closes.
class QWidget;

namespace nv {

// Raises `window` and asks for its activation; until some window becomes active, it is the window
// the program means to be active.
void requestActivation(QWidget& window);

// The window the keys belong to now: the one whose activation was asked for and has not been
// answered yet (still shown, not minimised), else the active window.
QWidget* intendedActiveWindow();

} // namespace nv
