#include "support/Screenshot.h"
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace nv::test {
QString saveScreenshot(QWidget* window, const QString& name)
{
    if (!window)
        return {};
    QDir().mkpath(QStringLiteral(NORVANE_SCREENSHOT_DIR));
    QApplication::processEvents();
    const QPixmap pixmap = window->grab();
    const QString path = QStringLiteral(NORVANE_SCREENSHOT_DIR) + '/' + name + ".png";
    return pixmap.save(path) ? path : QString();
}
}
