#pragma once
// One close at a time for a top-level window. While a window's close runs (its close question is up,
// a save it asked for, a close-all pass asking the script windows) every other way to close it waits
// for that one: a second close is refused, not merged into the first.
//
// Qt alone does not keep to this. A close from the program (QWidget::close) marks the window as
// closing while its close event runs; a second close in that time, from the program or from the
// window manager's close button (which Qt lets through a modal box for a window in its own close),
// is then taken as done: QWidget::close() answers true without asking, and a close from the window
// manager destroys the native window under the question. The guard watches the native window and
// refuses such a close while the window is busy, and its close() says truly whether the window
// closed.
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace nv {

class CloseGuard final : public QObject {
public:
    // Guards `window` (a top-level widget) for as long as it lives; the guard is its child.
    explicit CloseGuard(QWidget* window);

    // The guard of a window, null when it has none.
    static CloseGuard* of(const QWidget* window);

    // A close of the window (or a question that must end first) is under way.
    bool busy() const { return depth_ > 0; }

    // Closes the window unless it is busy. False when the window stays: busy, or its close event
    // refused.
    bool close();

    // Marks the window busy for its lifetime (nested holds count).
    class Hold {
    public:
        explicit Hold(CloseGuard* guard);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        QPointer<CloseGuard> guard_;
    };

    // Closes `window` through its guard when it has one, else with QWidget::close().
    static bool closeWindow(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchNativeWindow();

    QWidget* window_;
    QPointer<QWindow> watched_;
    int depth_ = 0;
};

} // namespace nv
