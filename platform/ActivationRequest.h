#pragma once
// Activation is not synchronous under a window manager: a window the program asks to become active
// becomes so only when the window manager answers, and a window manager answers the requests of a
// burst (Cascade focuses every script window in turn) and the windows it maps back from their
// minimised state (it may give such a window the focus as it maps it, in its own time) in any order
// and late. So the window the program chose last is kept: until the window manager has answered, the
// windows brought back are on screen again and a short quiet time has passed (bounded as a whole), a
// window of that burst or one brought back that becomes active hands the activation back to the chosen
// one, and the keys the user types meanwhile into another window of the burst (or into the window that
// was active when it began) go to the chosen window. The user's own click, a modal dialog or a popup
// ends the watch: from then on the focus is the user's or the dialog's. Without a window manager
// activation is immediate and nothing is watched.
//
// A modal prompt opened in between would otherwise remember the window that was active before the
// request (the main window whose menu started the command) and give the keys back to it when it closes.
class QWidget;

namespace nv {

// Raises `window` and asks for its activation; until some window becomes active, it is the window
// the program means to be active, and the window the watch above keeps active.
void requestActivation(QWidget& window);

// The program brings `window` back from its minimised or maximised state: the window manager may give
// it the focus once it has it on screen again. The window the program means to be active stays so (the
// watch above, which starts here when none runs).
void noteRestoring(QWidget& window);

// The program minimises `window`: it is no longer the window meant to be active, and the watch above
// neither keeps it active nor waits for it to come back.
void noteMinimising(QWidget& window);

// The window the keys belong to now: the one whose activation was asked for and has not been
// answered yet (still shown, not minimised), else the active window.
QWidget* intendedActiveWindow();

// Whether the watch above still runs (it ends by itself; tests wait for its end before they look at
// which window is active).
bool activationSettling();

} // namespace nv
