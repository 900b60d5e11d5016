#pragma once
// What the program's fixed dialogs share: the row of OK, Cancel and Help at their foot, what the three
// buttons do, and the dialog's place in the middle of the screen.
#include <QString>
#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;
class QScreen;
class QWidget;

namespace nv {

struct OkCancelHelp {
    QPushButton* ok = nullptr;       // "OK"
    QPushButton* cancel = nullptr;   // "Cancel"
    QPushButton* help = nullptr;     // "Help"
};

// Whether Enter presses OK: it is the dialog's default button, or no button is (Enter does nothing).
enum class OkOnEnter { Yes, No };

// Makes the buttons "OK", "Cancel" and "Help" (objects Button1, Button2 and Button3) of `parent` and
// adds them at the right of `row`, after a stretch; no button becomes the default as it takes the focus.
OkCancelHelp addOkCancelHelp(QBoxLayout* row, QWidget* parent, OkOnEnter enter);

// What the three presses do: OK runs `ok` (accepts the dialog when empty), Cancel runs `cancel` (rejects
// the dialog when empty) and Help runs `help`.
void connectOkCancelHelp(QDialog& dialog, const OkCancelHelp& buttons, std::function<void()> help,
                         std::function<void()> ok = {}, std::function<void()> cancel = {});
// What stands in the middle of the screen: the window's own rectangle, or the rectangle of its frame.
enum class CentreOf { Window, Frame };
// Moves a top-level window into the middle of the work area of `screen` (the primary screen when null).
void centreOnScreen(QWidget& window, CentreOf what = CentreOf::Window, const QScreen* screen = nullptr);

// Installed once for the application: every window remembers the field (any focusable widget but a
// button) that last had the keyboard focus in it.
void rememberFieldFocus();
// The field that last had the focus in `window`, nullptr when none has (or it is gone).
QWidget* lastFieldOf(const QWidget* window);
// The keyboard focus of a window back on its last field when a button holds it (the button that opened
// a help window or a message): once the window is active again, typing goes where it went before.
void focusLastField(QWidget* window);

} // namespace nv
