// Binds the Window, View and Help menus' handlers to the main window's command table.
#include "app/HelpMenu.h"
#include "app/MainWindow.h"
#include "app/Theme.h"
#include "app/ViewMenu.h"
#include "app/WindowMenu.h"
#include "forms/MainItems.h"
#include "platform/CommandTable.h"
#include "app/SidePanelView.h"

#include <QEvent>
#include <QMenuBar>
#include <QToolBar>

namespace nv {

namespace {

// The main window's bars (TBDock1, TBXToolbar1, TBXToolbar2): the mouse moving over them clears the
// side panel's status text.
class StatusClearer final : public QObject {
public:
    explicit StatusClearer(TMF_Start* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove)
            ClearSidePanelStatus(window_);
        return QObject::eventFilter(watched, event);
    }

private:
    TMF_Start* window_;
};

const std::pair<const char*, MenuSettings::Theme> ThemeItems[] = {
    {mainitem::ThemeOffice2000, MenuSettings::Theme::Default},
    {mainitem::ThemeOfficeXP, MenuSettings::Theme::OfficeXP},
    {mainitem::ThemeStripes, MenuSettings::Theme::Stripes},
};

// The look follows whichever theme item is ticked (at start-up the settings tick one).
void followThemeItems(CommandTable& menus)
{
    for (const auto& [name, theme] : ThemeItems) {
        Command* c = menus.command(QLatin1String(name));
        if (!c)
            continue;
        const MenuSettings::Theme t = theme;
        QObject::connect(c, &Command::stateChanged, c, [c, t] {
            if (c->isChecked())
                theme::select(t);
        });
        if (c->isChecked())
            theme::select(t);
    }
}

} // namespace

void selectTickedTheme(const CommandTable& menus)
{
    for (const auto& [name, theme] : ThemeItems) {
        if (const Command* c = menus.command(QLatin1String(name)); c && c->isChecked())
            theme::select(theme);
    }
}

void ClearSidePanelStatus(const Workbench* host)
{
    SidePanelView* sidePanel = host ? host->sidePanel() : nullptr;
    if (sidePanel && !sidePanel->StatusText().isEmpty())
        sidePanel->SetStatusText(QString());
}

void installWindowViewHelpMenus(TMF_Start* window)
{
    if (!window || !window->commands())
        return;
    CommandTable& m = *window->commands();
    auto bind = [&m](const char* name, std::function<void()> f) {
        m.bindHandler(QLatin1String(name), [f = std::move(f)](Command*) { f(); });
    };
    // Window
    bind("TBXItem31Click", windowmenu::NextWindow);
    bind("TBXItem34Click", windowmenu::PreviousWindow);
    bind("TBXItem37Click", windowmenu::LastVisited);
    bind("Cascade1Click", windowmenu::Cascade);
    bind("MinimizeAll1Click", windowmenu::MinimizeAll);
    bind("RestoreAll1Click", windowmenu::RestoreAll);
    bind("TBXItem32Click", windowmenu::NextPage);
    bind("TBXItem38Click", windowmenu::PreviousPage);
    // View
    bind("Syntaxhighlighting1Click", [] { viewmenu::ToggleEditorFlag(mainitem::SyntaxHighlighting, EditorFlag::SyntaxHighlighting); });
    bind("Linenumber1Click", [] { viewmenu::ToggleEditorFlag(mainitem::LineNumbers, EditorFlag::LineNumbers); });
    bind("Wordwrap1Click", [] { viewmenu::ToggleEditorFlag(mainitem::WordWrap, EditorFlag::WordWrap); });
    bind("AutoIndent1Click", [] { viewmenu::ToggleEditorFlag(mainitem::AutoIndent, EditorFlag::AutoIndent); });
    bind("TBXItem28Click", [] { viewmenu::ThemeItemClick(mainitem::ThemeOffice2000, MenuSettings::Theme::Default); });
    bind("TBXItem29Click", [] { viewmenu::ThemeItemClick(mainitem::ThemeOfficeXP, MenuSettings::Theme::OfficeXP); });
    bind("TBXItem30Click", [] { viewmenu::ThemeItemClick(mainitem::ThemeStripes, MenuSettings::Theme::Stripes); });
    bind("FullScreen1Click", viewmenu::FullScreenClick);
    // Help
    bind("HelpTopics1Click", helpmenu::HelpTopics1Click);
    bind("KeyboardMap1Click", helpmenu::KeyboardMap1Click);
    bind("Tips1Click", helpmenu::Tips1Click);
    bind("PerlLinks1Click", helpmenu::PerlLinks1Click);
    bind("PerlDocumentationLocal1Click", helpmenu::PerlDocumentationLocal1Click);
    bind("PerlDocumentationOnline1Click", helpmenu::PerlDocumentationOnline1Click);
    bind("Purchase1Click", helpmenu::Purchase1Click);
    bind("TBXItem49Click", helpmenu::PerlProgrammingClick);
    bind("Aboutnorvane1Click", helpmenu::Aboutnorvane1Click);

    followThemeItems(m);

    auto* clearer = new StatusClearer(window);
    QList<QWidget*> bars;
    if (QMenuBar* bar = window->menuBar())
        bars << bar;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        bars << bar;
    for (QWidget* bar : bars) {
        bar->setMouseTracking(true);
        bar->installEventFilter(clearer);
    }
}

} // namespace nv
