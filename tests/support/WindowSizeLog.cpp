/*
 * An application-wide event filter, installed for the log's lifetime, sees every object's events.
 * Each resize of a top-level widget is counted and compared with its maximum size, clipped to its
 * screen's size. The filter only observes: it returns false, so every event still reaches its
 * target.
 */
#include "support/WindowSizeLog.h"

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

namespace nv::test {

WindowSizeLog::WindowSizeLog()
{
    qApp->installEventFilter(this);
}

WindowSizeLog::~WindowSizeLog()
{
    qApp->removeEventFilter(this);
}

bool WindowSizeLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Resize || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow())
        return false;
    ++seen_;
    const QSize size = static_cast<QResizeEvent*>(event)->size();
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, each side is bounded by 1 << 20, so in practice only the window's
    // maximum size limits it.
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1 << 20, 1 << 20);
    const QSize largest = w->maximumSize().boundedTo(screenSize);
    if (size.width() > largest.width() || size.height() > largest.height())
        faults_ << QStringLiteral("%1 %2x%3 (largest %4x%5, screen %6x%7)")
                       .arg(w->objectName()).arg(size.width()).arg(size.height()).arg(w->maximumWidth())
                       .arg(w->maximumHeight()).arg(screenSize.width()).arg(screenSize.height());
    return false;
}

} // namespace nv::test
