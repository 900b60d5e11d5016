/*
 * Renders a window with grab after letting pending events run, saves it as a PNG in the
 * screenshots folder, and then checks the picture. hasContent looks for any sampled pixel that
 * differs from the top-left one. clippedControl walks the window's child widgets for a visible
 * button, label, line edit or combo box whose rectangle, mapped into the window, reaches past the
 * window's rect. Either failure logs a warning and turns the result into an empty path, which
 * expectScreenshot turns into a failure at the caller's file and line. The file is written before
 * the checks, so a rejected picture still stays on disk.
 */
#include "support/Screenshot.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>
#include <QtGlobal>
#include <QtTest>

namespace nv::test {

namespace {

// Something was drawn: the picture is not one flat colour.
bool hasContent(const QImage& image)
{
    // A null image counts as nothing drawn.
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    // Only every other pixel in each direction is compared with the corner, so a 100x100 picture
    // costs 2500 reads.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

bool insideScrolledContent(const QWidget* w, const QWidget* window)
{
    // The walk stops at the window. A scroll area in between places the widget by its scroll
    // position, so lying outside the window's rect is expected there.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    }
    return false;
}

// A control a person reads or clicks that the window cuts off at its edge.
QString clippedControl(QWidget* window)
{
    const QRect bounds = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->size().isEmpty() || insideScrolledContent(w, window))
            continue;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QLineEdit*>(w)
            && !qobject_cast<QComboBox*>(w))
            continue;
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()))
            continue;   // the combo box's own edit
        // For example, a 20-wide button at x 390 in a 400-wide window spans 390..409, past the
        // last column 399, so it is reported.
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!bounds.contains(r))
            return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 in %7x%8")
                .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(bounds.width()).arg(bounds.height());
    }
    return {};
}

} // namespace

QString saveScreenshot(QWidget* window, const QString& name)
{
    if (!window)
        return {};
    QDir().mkpath(QStringLiteral(NORVANE_SCREENSHOT_DIR));
    // Pending layout and paint events run first, so the grab shows the window as it now stands.
    QApplication::processEvents();
    const QPixmap pixmap = window->grab();
    const QString path = QStringLiteral(NORVANE_SCREENSHOT_DIR) + '/' + name + ".png";
    if (!pixmap.save(path))
        return {};
    // What the picture must show: something drawn, and no control cut off by the window's edge.
    if (!hasContent(pixmap.toImage())) {
        qWarning("%s: the picture is empty", qPrintable(name));
        return {};
    }
    if (const QString clipped = clippedControl(window); !clipped.isEmpty()) {
        qWarning("%s: cut off: %s", qPrintable(name), qPrintable(clipped));
        return {};
    }
    return path;
}

} // namespace nv::test

namespace nv::test {

void expectScreenshot(QWidget* window, const QString& name, const char* file, int line)
{
    if (saveScreenshot(window, name).isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("the picture \"%1\" is not what a person must see").arg(name)), file, line);
}

} // namespace nv::test
