#include "app/Theme.h"
#include "platform/ProgramStyle.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QToolBar>

namespace nv::theme {

namespace {

QString& currentName()
{
    static QString name;
    return name;
}

int& depthOverride()
{
    static int depth = -1;
    return depth;
}

// Office 2000: the grey bars of the classic desktop, menus with a dark blue selection.
const char* const DefaultSheet = R"(
QMenuBar { background: #d4d0c8; color: black; border-bottom: 1px solid #a0a0a0; }
QMenuBar::item { background: transparent; padding: 2px 8px 1px 8px; border: 1px solid transparent; }
QMenuBar::item:selected { background: #d4d0c8; border: 1px solid; border-color: white #808080 #808080 white; }
QMenuBar::item:pressed { background: #d4d0c8; border: 1px solid; border-color: #808080 white white #808080; }
QMenuBar::item:disabled { color: #808080; }
QMenu { background: #d4d0c8; color: black; border: 2px outset #d4d0c8; }
QMenu::item { padding: 3px 24px 3px 24px; }
QMenu::item:selected { background: #0a246a; color: white; }
QMenu::item:disabled { color: #808080; }
QMenu::separator { height: 2px; margin: 3px 2px; border-top: 1px solid #808080; border-bottom: 1px solid white; }
QToolBar { background: #d4d0c8; border: 1px solid; border-color: white #808080 #808080 white; spacing: 1px; padding: 2px; }
QToolBar::separator { width: 2px; margin: 3px 3px; border-left: 1px solid #808080; border-right: 1px solid white; }
QToolBar QToolButton { border: 1px solid transparent; padding: 2px; background: transparent; }
QToolBar QToolButton:hover { border-color: white #808080 #808080 white; }
QToolBar QToolButton:pressed, QToolBar QToolButton:checked { border-color: #808080 white white #808080; background: #e8e6e1; }
QToolBar QToolButton[popupMode="1"] { padding-right: 13px; }
QToolBar QToolButton::menu-button { border: none; background: transparent; width: 12px; }
)";

// OfficeXP: light bars, white menus with a grey picture column, a pale blue selection framed in blue.
const char* const OfficeXPSheet = R"(
QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f6f2, stop:1 #e6e3da); color: black; border-bottom: 1px solid #c5c2b8; }
QMenuBar::item { background: transparent; padding: 2px 8px 1px 8px; border: 1px solid transparent; }
QMenuBar::item:selected { background: #c1d2ee; border: 1px solid #316ac5; }
QMenuBar::item:pressed { background: #f5f4f1; border: 1px solid #8a867a; }
QMenuBar::item:disabled { color: #a7a69c; }
QMenu { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #e8e5d4, stop:0.11 #e8e5d4, stop:0.111 #fcfcf9, stop:1 #fcfcf9); color: black; border: 1px solid #8a867a; }
QMenu::item { padding: 3px 24px 3px 28px; border: 1px solid transparent; background: transparent; }
QMenu::item:selected { background: #c1d2ee; border: 1px solid #316ac5; color: black; }
QMenu::item:disabled { color: #a7a69c; }
QMenu::icon { padding-left: 4px; }
QMenu::separator { height: 1px; margin: 3px 4px 3px 30px; background: #c5c2b8; }
QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfaf7, stop:1 #e3e0d6); border: 1px solid #d2cfc4; border-radius: 3px; spacing: 1px; padding: 2px; }
QToolBar::separator { width: 1px; margin: 4px 3px; background: #c5c2b8; }
QToolBar QToolButton { border: 1px solid transparent; padding: 2px; background: transparent; }
QToolBar QToolButton:hover { background: #c1d2ee; border: 1px solid #316ac5; }
QToolBar QToolButton:pressed, QToolBar QToolButton:checked { background: #98b5e2; border: 1px solid #316ac5; }
QToolBar QToolButton[popupMode="1"] { padding-right: 13px; }
QToolBar QToolButton::menu-button { border: none; background: transparent; width: 12px; }
)";

// Stripes: bars and menus with fine horizontal stripes, a soft orange selection.
const char* const StripesSheet = R"(
QMenuBar { background: qlineargradient(spread:repeat, x1:0, y1:0, x2:0, y2:0.16, stop:0 #eef0f4, stop:0.5 #eef0f4, stop:0.501 #e0e4ec, stop:1 #e0e4ec); color: black; border-bottom: 1px solid #b4bccb; }
QMenuBar::item { background: transparent; padding: 2px 8px 1px 8px; border: 1px solid transparent; }
QMenuBar::item:selected { background: #ffe3b3; border: 1px solid #e2a23a; }
QMenuBar::item:pressed { background: #ffd28a; border: 1px solid #c58318; }
QMenuBar::item:disabled { color: #9aa0ab; }
QMenu { background: qlineargradient(spread:repeat, x1:0, y1:0, x2:0, y2:0.035, stop:0 #f6f7fa, stop:0.5 #f6f7fa, stop:0.501 #eaedf3, stop:1 #eaedf3); color: black; border: 1px solid #8e98ab; }
QMenu::item { padding: 3px 24px 3px 28px; border: 1px solid transparent; background: transparent; }
QMenu::item:selected { background: #ffe3b3; border: 1px solid #e2a23a; color: black; }
QMenu::item:disabled { color: #9aa0ab; }
QMenu::separator { height: 1px; margin: 3px 4px 3px 28px; background: #b4bccb; }
QToolBar { background: qlineargradient(spread:repeat, x1:0, y1:0, x2:0, y2:0.16, stop:0 #eef0f4, stop:0.5 #eef0f4, stop:0.501 #e0e4ec, stop:1 #e0e4ec); border: 1px solid #b4bccb; spacing: 1px; padding: 2px; }
QToolBar::separator { width: 1px; margin: 4px 3px; background: #9aa4b6; }
QToolBar QToolButton { border: 1px solid transparent; padding: 2px; background: transparent; }
QToolBar QToolButton:hover { background: #ffe3b3; border: 1px solid #e2a23a; }
QToolBar QToolButton:pressed, QToolBar QToolButton:checked { background: #ffc870; border: 1px solid #c58318; }
QToolBar QToolButton[popupMode="1"] { padding-right: 13px; }
QToolBar QToolButton::menu-button { border: none; background: transparent; width: 12px; }
)";

// The sheet in effect ("" before the first selection).
QString& currentSheet()
{
    static QString sheet;
    return sheet;
}

// What the sheets style: menu bars, popup menus and toolbars (with their buttons).
bool styledKind(const QObject* object)
{
    return qobject_cast<const QMenuBar*>(object) || qobject_cast<const QMenu*>(object) || qobject_cast<const QToolBar*>(object);
}

// A bar or menu that is not inside another one: it carries the sheet, and what it holds (submenus,
// toolbar buttons) takes it from there.
bool carriesSheet(const QWidget* widget)
{
    if (!styledKind(widget))
        return false;
    for (const QObject* up = widget->parent(); up; up = up->parent())
        if (styledKind(up))
            return false;
    return true;
}

// The rules of `sheet` a carrier of this kind uses: those of its own kind and the popup menus' (its
// submenus and its buttons' menus take them from it). Each carrier's sheet is parsed and kept apart.
QString rulesFor(const QString& sheet, const QWidget* carrier)
{
    const QLatin1String own = qobject_cast<const QMenuBar*>(carrier) ? QLatin1String("QMenuBar")
                              : qobject_cast<const QToolBar*>(carrier) ? QLatin1String("QToolBar")
                                                                        : QLatin1String("QMenu");
    QString rules;
    for (const QStringView line : QStringView(sheet).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        qsizetype end = 0;
        while (end < line.size() && line[end].isLetterOrNumber())
            ++end;
        const QStringView kind = line.left(end);
        if (kind == own || kind == QLatin1String("QMenu"))
            rules += line.toString() + QLatin1Char('\n');
    }
    return rules;
}

// Gives a bar or menu the sheet in effect; a sheet of its own other than a theme's is kept.
void styleWidget(QWidget* widget, const QString& previous)
{
    const QString own = widget->styleSheet();
    const QString wanted = rulesFor(currentSheet(), widget);
    if (own == wanted || (!own.isEmpty() && own != rulesFor(previous, widget)))
        return;
    widget->setStyleSheet(wanted);
}

// The sheet goes only to the bars and menus, each as it is first polished (before it is first shown):
// an application-wide sheet would lay the style-sheet style over every widget of the program (each
// editor, pane, grid and dialog), at a cost in memory and start-up time for widgets it does not style.
class SheetCarrier final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType() && !currentSheet().isEmpty()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (carriesSheet(widget))
                styleWidget(widget, QString());
        }
        return false;
    }
};

MenuSettings::Theme fromName(const QString& name)
{
    if (name == QLatin1String("OfficeXP"))
        return MenuSettings::Theme::OfficeXP;
    if (name == QLatin1String("Stripes"))
        return MenuSettings::Theme::Stripes;
    return MenuSettings::Theme::Default;
}

} // namespace

QString styleSheet(MenuSettings::Theme theme)
{
    switch (theme) {
    case MenuSettings::Theme::OfficeXP: return QString::fromLatin1(OfficeXPSheet);
    case MenuSettings::Theme::Stripes: return QString::fromLatin1(StripesSheet);
    case MenuSettings::Theme::Default: break;
    }
    return QString::fromLatin1(DefaultSheet);
}

void select(MenuSettings::Theme theme)
{
    const QString name = MenuSettings::themeName(theme);
    if (name == currentName())
        return;
    currentName() = name;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        installProgramStyle();   // the style the sheet is laid over
        static QPointer<SheetCarrier> carrier;
        if (!carrier) {
            carrier = new SheetCarrier(app);
            app->installEventFilter(carrier);
        }
        const QString previous = currentSheet();
        currentSheet() = styleSheet(theme);
        for (QWidget* widget : QApplication::allWidgets())
            if (carriesSheet(widget))
                styleWidget(widget, previous);
    }
}

void select(const QString& name)
{
    select(fromName(name));
}

QString current()
{
    return currentName();
}

QString currentStyleSheet()
{
    return currentSheet();
}

int screenDepth()
{
    if (depthOverride() >= 0)
        return depthOverride();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

void setScreenDepthOverride(int bitsPerPixel)
{
    depthOverride() = bitsPerPixel;
}

} // namespace nv::theme
