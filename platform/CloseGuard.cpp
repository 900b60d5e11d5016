#include "platform/CloseGuard.h"

#include <QCloseEvent>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace nv {

CloseGuard::CloseGuard(QWidget* window) : QObject(window), window_(window)
{
    setObjectName(QStringLiteral("nvCloseGuard"));
    window->installEventFilter(this);
    watchNativeWindow();
}

CloseGuard* CloseGuard::of(const QWidget* window)
{
    return window ? window->findChild<CloseGuard*>(QStringLiteral("nvCloseGuard"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

bool CloseGuard::close()
{
    if (busy())
        return false;
    return window_->close();
}

bool CloseGuard::closeWindow(QWidget* window)
{
    if (!window)
        return true;
    if (CloseGuard* guard = of(window))
        return guard->close();
    return window->close();
}

CloseGuard::Hold::Hold(CloseGuard* guard) : guard_(guard)
{
    if (guard_)
        ++guard_->depth_;
}

CloseGuard::Hold::~Hold()
{
    if (guard_)
        --guard_->depth_;
}

void CloseGuard::watchNativeWindow()
{
    QWindow* native = window_->windowHandle();
    if (native == watched_)
        return;
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = native;
    if (native)
        native->installEventFilter(this);
}

bool CloseGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        // The native window is made (or made anew) late: at the first show, or after a reparent.
        switch (event->type()) {
        case QEvent::WinIdChange:
        case QEvent::Show:
        case QEvent::PlatformSurface:
        case QEvent::Polish:
            watchNativeWindow();
            break;
        default:
            break;
        }
        return false;
    }
    if (watched == watched_ && event->type() == QEvent::Close && busy()) {
        // A close from the window manager (or a second close of the program) while the first one
        // still asks: refused, the first one decides.
        event->ignore();
        return true;
    }
    return false;
}

} // namespace nv
