#pragma once
// How the main window reaches a slot's script window without knowing its class. The script window
// sets these hooks once (each takes the slot 0..9); the main window calls them only while the slot is
// in use. A hook that is not set falls back to plain widget behaviour, so the slot table works with any
// QWidget as a slot's window (the tests use plain widgets):
// - window: nullptr (no window) -- the script window answers with MF_Cod_10 .. MF_Cod_19;
// - editor: the window's first ScriptEditor child (DCMemo1);
// - pageIndex: the current index of the window's QTabWidget "PageControl1", else 1 ("Script");
// - scriptModified: the window's "ScriptModified" property when set, else the editor's modified flag;
// - setStatusText: nothing;
// - hasFocus: the window is the active window;
// - giveFocus: raise and activate the window;
// - close: QWidget::close(), true when the window closed.
#include <QString>
#include <functional>

class QWidget;

namespace nv {

class ScriptEditor;

struct SlotWindowAccess {
    std::function<QWidget*(int slot)> window;
    std::function<ScriptEditor*(int slot)> editor;
    std::function<int(int slot)> pageIndex;          // 0 "Std. Input", 1 "Script", 2 "Std. Output"
    std::function<bool(int slot)> scriptModified;    // ScriptModified
    std::function<void(int slot, int panel, const QString& text)> setStatusText;   // StatusBar1, panels 0..2
    std::function<bool(int slot)> hasFocus;          // the window itself holds the keyboard focus
    std::function<void(int slot)> giveFocus;         // focus the window and run its activation handler
    std::function<bool(int slot)> close;             // close question, then close; true when it closed
};

// The hooks (one set for the whole program).
SlotWindowAccess& slotWindowAccess();

// The calls the main window makes, with the fallbacks above. All return "nothing" for a slot
// outside 0..9 or without a window.
namespace slotwin {
QWidget* window(int slot);
ScriptEditor* editor(int slot);
int pageIndex(int slot);
bool scriptModified(int slot);
void setStatusText(int slot, int panel, const QString& text);
bool hasFocus(int slot);
void giveFocus(int slot);
bool close(int slot);
} // namespace slotwin

} // namespace nv
