#include "platform/ProgramStyle.h"
#include "platform/DeferredIcon.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace nv {

namespace {

class ProgramStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (which) {
        case SP_ToolBarHorizontalExtensionButton:
        case SP_ToolBarVerticalExtensionButton: {
            // The arrows depend on the direction only; it is taken now, the pictures when first shown.
            const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
            QPointer<QStyle> base(baseStyle());
            return deferredIcon([base, which, direction] {
                if (!base)
                    return QIcon();
                QStyleOption made;
                made.direction = direction;
                return base->standardIcon(which, &made, nullptr);
            });
        }
        default:
            return QProxyStyle::standardIcon(which, option, widget);
        }
    }
};

} // namespace

void installProgramStyle()
{
    static QPointer<QStyle> installed;
    if (installed || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The platform's style, as the application would choose it (also one named by -style or
    // QT_STYLE_OVERRIDE).
    QStyle* platform = QStyleFactory::create(QApplication::style()->name());
    auto* style = new ProgramStyle(platform);
    installed = style;
    QApplication::setStyle(style);
}

} // namespace nv
