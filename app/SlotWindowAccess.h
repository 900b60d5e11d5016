#pragma once
// How a main window reaches its slots' script windows without knowing their class. The script
// windows' subsystem of that main window sets its hooks once (each takes the slot 0..9) and empties
// them as the window goes; the main window calls them only while the slot is in use. Each main window
// holds its own hooks (ScriptSlotTable::setSlotWindowAccess): there is no table of the whole program.
// A hook that is not set falls back to plain widget behaviour, so the slot table works with any
// QWidget as a slot's window (the tests use plain widgets):
// - window: nullptr (no window) -- the script window answers with its slot's window (ScriptSlot::window);
// - editor: the window's first ScriptEditor child (DCMemo1);
// - pageIndex: the current index of the window's QTabWidget "PageControl1", else 1 ("Script");
// - scriptModified: the window's "ScriptModified" property when set, else the editor's modified flag;
// - setStatusText: nothing;
// - hasFocus: the window is the active window;
// - giveFocus: raise and activate the window;
// - close: QWidget::close() through the window's close guard (platform/CloseGuard.h), true when the
//   window closed; false while a close of it is asking.
//
// Code above the application layer does not come here: it holds the slot (ScriptSlot) or the window
// it was given and asks it.
#include <QString>
#include <functional>
#include <utility>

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

// One main window's hooks with the fallbacks above: the calls its slot table makes. All return
// "nothing" for a slot outside 0..9 or without a window.
class SlotWindows {
public:
    const SlotWindowAccess& hooks() const { return hooks_; }
    void setHooks(SlotWindowAccess hooks) { hooks_ = std::move(hooks); }

    QWidget* window(int slot) const;
    ScriptEditor* editor(int slot) const;
    int pageIndex(int slot) const;
    bool scriptModified(int slot) const;
    void setStatusText(int slot, int panel, const QString& text) const;
    bool hasFocus(int slot) const;
    void giveFocus(int slot) const;
    bool close(int slot) const;

private:
    SlotWindowAccess hooks_;
};

} // namespace nv
