#include "platform/ActivationRequest.h"
#include "platform/WindowFrame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace nv {

namespace {

QPointer<QWidget>& pending()
{
    static QPointer<QWidget> w;
    return w;
}

// The request is answered by whatever the window manager activates next (the window itself, or
// another one it chose instead); a popup menu's focus counts for nothing.
void watchActivations()
{
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
        if (window && window->type() != Qt::Popup && window->type() != Qt::ToolTip)
            pending().clear();
    });
}

void askFor(QWidget& window)
{
    window.raise();
    window.activateWindow();
}

// How long the window manager is given after its last answer (a window mapped back, an activation)
// for one more it may still make: icewm gives a window it maps back the focus about 0.13 s later. And
// the bound of the watch from the program's last request, for a window manager that never answers.
constexpr int QuietMs = 1000;
constexpr int WatchBoundMs = 20000;
// Re-activations of the chosen window at most: a window manager that keeps moving the focus away wins.
constexpr int MostRequests = 40;

// Keeps the window the program chose last active while the window manager answers a burst of
// requests and maps the windows brought back (ActivationRequest.h).
class ActivationKeeper final : public QObject {
public:
    static ActivationKeeper* current() { return live().data(); }

    static ActivationKeeper& ensure()
    {
        if (!live())
            live() = new ActivationKeeper;
        return *live();
    }

    void choose(QWidget& window)
    {
        target_ = &window;
        add(involved_, &window);
        bound_.start(WatchBoundMs);
        poke();
    }

    void restoring(QWidget& window)
    {
        add(restoring_, &window);
        add(involved_, &window);
        if (!target_)
            target_ = intendedActiveWindow();
        bound_.start(WatchBoundMs);
        poke();
    }

    // The program minimises `window`: a window going down is neither to be kept active nor waited for
    // to come back (asking for its activation would bring it back).
    void minimising(QWidget& window)
    {
        if (target_ == &window) {
            finish();
            return;
        }
        restoring_.removeAll(QPointer<QWidget>(&window));
        involved_.removeAll(QPointer<QWidget>(&window));
        poke();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // The user acts: the focus is theirs from now on.
            if (event->spontaneous())
                finish();
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (event->spontaneous() && watched->isWidgetType())
                return reroute(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
            break;
        case QEvent::Expose:
            if (auto* window = qobject_cast<QWindow*>(watched); window && holds(involved_, window))
                poke();
            break;
        case QEvent::WindowStateChange:
        case QEvent::DynamicPropertyChange:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()
                && holds(involved_, static_cast<QWidget*>(watched)->windowHandle()))
                poke();
            break;
        default:
            break;
        }
        return false;
    }

private:
    ActivationKeeper()
        : QObject(qApp), origin_(QApplication::activeWindow())
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { poke(); });
        quiet_.setSingleShot(true);
        connect(&quiet_, &QTimer::timeout, this, [this] { quietOver(); });
        bound_.setSingleShot(true);
        connect(&bound_, &QTimer::timeout, this, [this] { finish(); });
    }

    static QPointer<ActivationKeeper>& live()
    {
        static QPointer<ActivationKeeper> k;
        return k;
    }

    static void add(QList<QPointer<QWidget>>& list, QWidget* w)
    {
        for (const QPointer<QWidget>& p : list)
            if (p == w)
                return;
        list << QPointer<QWidget>(w);
    }

    static bool holds(const QList<QPointer<QWidget>>& list, const QWindow* window)
    {
        if (!window)
            return false;
        for (const QPointer<QWidget>& w : list)
            if (w && w->windowHandle() == window)
                return true;
        return false;
    }

    static bool holds(const QList<QPointer<QWidget>>& list, const QWidget* window)
    {
        return window && holds(list, window->windowHandle());
    }

    bool targetUsable() const
    {
        return target_ && target_->isVisible() && !target_->isMinimized();
    }

    // Every window brought back from its minimised state is on screen again (mapped, which is when a
    // window manager may give it the focus). A maximised one stays mapped as it leaves that state.
    bool allBack() const
    {
        for (const QPointer<QWidget>& w : restoring_) {
            if (w && w->isVisible() && (w->isMinimized() || !w->windowHandle() || !w->windowHandle()->isExposed()))
                return false;
        }
        return true;
    }

    // A key the user typed into another window of the burst, or into the window that was active when
    // it began, goes to the chosen window's focused control.
    bool reroute(QWidget* receiver, QKeyEvent* key)
    {
        QWidget* from = receiver->window();
        if (!targetUsable() || from == target_ || QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return false;
        if (!holds(involved_, from) && from != origin_)
            return false;
        if (key->type() == QEvent::ShortcutOverride) {
            // Delivered as a key press, which comes here too.
            key->accept();
            return true;
        }
        QWidget* to = target_->focusWidget() ? target_->focusWidget() : target_.data();
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(to, &copy);
        return true;
    }

    void poke()
    {
        quiet_.start(QuietMs);
        if (checkPending_)
            return;
        checkPending_ = true;
        QMetaObject::invokeMethod(this, [this] {
            checkPending_ = false;
            check();
        }, Qt::QueuedConnection);
    }

    void ask()
    {
        if (requests_++ < MostRequests)
            askFor(*target_);
    }

    void check()
    {
        if (!targetUsable() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
            finish();
            return;
        }
        QWidget* active = QApplication::activeWindow();
        const bool back = allBack();
        // Asked again whenever a window of the burst or one brought back took the focus, and once more
        // when they are all back (the request may have come before the window manager had them).
        if (active != target_ && (holds(involved_, active) || (back && !askedWhenBack_)))
            ask();
        if (back)
            askedWhenBack_ = true;
    }

    void quietOver()
    {
        if (!targetUsable()) {
            finish();
            return;
        }
        if (!allBack())
            return;
        if (QApplication::activeWindow() == target_) {
            finish();
            return;
        }
        ask();
        quiet_.start(QuietMs);
    }

    void finish()
    {
        if (finished_)
            return;
        finished_ = true;
        if (live() == this)
            live().clear();
        qApp->removeEventFilter(this);
        quiet_.stop();
        bound_.stop();
        deleteLater();
    }

    QPointer<QWidget> target_;
    QPointer<QWidget> origin_;
    QList<QPointer<QWidget>> involved_;
    QList<QPointer<QWidget>> restoring_;
    QTimer quiet_;
    QTimer bound_;
    int requests_ = 0;
    bool askedWhenBack_ = false;
    bool checkPending_ = false;
    bool finished_ = false;
};

} // namespace

void requestActivation(QWidget& window)
{
    watchActivations();
    askFor(window);
    if (QApplication::activeWindow() != &window)
        pending() = &window;
    if (qApp && windowManagerRunning())
        ActivationKeeper::ensure().choose(window);
}

void noteRestoring(QWidget& window)
{
    if (qApp && windowManagerRunning())
        ActivationKeeper::ensure().restoring(window);
}

void noteMinimising(QWidget& window)
{
    if (pending() == &window)
        pending().clear();
    if (ActivationKeeper* keeper = ActivationKeeper::current())
        keeper->minimising(window);
}

QWidget* intendedActiveWindow()
{
    QWidget* w = pending().data();
    if (w && w->isVisible() && !w->isMinimized())
        return w;
    return QApplication::activeWindow();
}

bool activationSettling()
{
    return ActivationKeeper::current() != nullptr;
}

} // namespace nv
