/*
 * Marks widgets with a property and installs, once, a factory that gives each marked widget a
 * text-free editable-text accessible while no assistive technology is active, replacing any
 * text-interface accessible already made for it.
 */
#include "editor/PlainAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace nv {
namespace {

constexpr char PlainProperty[] = "nvPlainAccessible";

QAccessibleInterface* plainAccessible(const QString&, QObject* object)
{
    // Returning null leaves unmarked widgets, and all widgets once accessibility is active, to
    // Qt's other factories.
    if (!object || !object->isWidgetType() || !object->property(PlainProperty).toBool() || QAccessible::isActive())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

} // namespace

void usePlainAccessible(QWidget* widget)
{
    // A function-local static, so repeated calls install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(plainAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    if (!widget)
        return;
    widget->setProperty(PlainProperty, true);
    if (QAccessible::isActive())
        return;
    // One made while QScintilla's base class was being built goes.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (iface && iface->textInterface()) {
        // Deleting the cached interface lets the next query reach the factory, which now sees the
        // property and builds the plain one.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        QAccessible::queryAccessibleInterface(widget);
    }
}

} // namespace nv
