// Binds the Window, View and Help menus' handlers to the main window's command table.
#include "app/HelpMenu.h"
#include "app/MainWindow.h"
#include "app/StripMenus.h"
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
    // The filter is parented to the main window, so it lives as long as the window; window_ is the
    // host whose side panel it clears.
    explicit StatusClearer(TMF_Start* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A move without a button held reaches the bars only because mouse tracking is turned on
        // at install; hover moves clear the text too.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove)
            ClearSidePanelStatus(window_);
        // The base filter returns false, so the event is never swallowed: the bars still get every
        // move after the text is cleared.
        return QObject::eventFilter(watched, event);
    }

private:
    TMF_Start* window_;
};

// Each theme item's command-table name paired with the look it selects; both followThemeItems and
// selectTickedTheme walk this table.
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
        // A theme item missing from the table is skipped, so a table without theme items leaves
        // the look as it is.
        if (!c)
            continue;
        // A plain copy for the lambda, since a structured binding cannot be captured by a lambda
        // before C++20.
        const MenuSettings::Theme t = theme;
        // Fires on ticking and unticking alike; only the item that is ticked afterwards selects,
        // so unticking the old item does nothing. The command is the context, so the connection
        // ends with it.
        QObject::connect(c, &Command::stateChanged, c, [c, t] {
            if (c->isChecked())
                theme::select(t);
        });
        // The item already ticked at install gets no stateChanged, so its look is applied here.
        if (c->isChecked())
            theme::select(t);
    }
}

} // namespace

void selectTickedTheme(const CommandTable& menus)
{
    for (const auto& [name, theme] : ThemeItems) {
        // When several items are ticked, each is selected in table order and the last wins: Office
        // XP and Stripes both ticked gives Stripes.
        if (const Command* c = menus.command(QLatin1String(name)); c && c->isChecked())
            theme::select(theme);
    }
}

void ClearSidePanelStatus(const MainWindowHost* host)
{
    SidePanelView* sidePanel = host ? host->sidePanel() : nullptr;
    // Clears only non-empty text, so a stream of mouse moves does not set an empty status again
    // and again.
    if (sidePanel && !sidePanel->StatusText().isEmpty())
        sidePanel->SetStatusText(QString());
}

void installWindowViewHelpMenus(TMF_Start* window)
{
    // Without a window or a command table nothing is bound, themed or filtered.
    if (!window || !window->commands())
        return;
    CommandTable& m = *window->commands();
    // Adapts a no-argument handler to the table's item callback, whose Command* argument it
    // ignores.
    auto bind = [&m](const char* item, std::function<void()> f) {
        m.bindItem(QLatin1String(item), [f = std::move(f)](Command*) { f(); });
    };
    using namespace mainitem;
    // Window
    bind(NextWindow, windowmenu::NextWindow);
    bind(PreviousWindow, windowmenu::PreviousWindow);
    bind(LastVisitedWindow, windowmenu::LastVisited);
    bind(Cascade, windowmenu::Cascade);
    bind(MinimizeAll, windowmenu::MinimizeAll);
    bind(RestoreAll, windowmenu::RestoreAll);
    bind(NextPage, windowmenu::NextPage);
    bind(PreviousPage, windowmenu::PreviousPage);
    // View
    bind(SyntaxHighlighting, [] { viewmenu::ToggleEditorFlag(SyntaxHighlighting, EditorFlag::SyntaxHighlighting); });
    bind(LineNumbers, [] { viewmenu::ToggleEditorFlag(LineNumbers, EditorFlag::LineNumbers); });
    bind(WordWrap, [] { viewmenu::ToggleEditorFlag(WordWrap, EditorFlag::WordWrap); });
    bind(AutoIndent, [] { viewmenu::ToggleEditorFlag(AutoIndent, EditorFlag::AutoIndent); });
    bind(ThemeOffice2000, [] { viewmenu::ThemeItemClick(ThemeOffice2000, MenuSettings::Theme::Default); });
    bind(ThemeOfficeXP, [] { viewmenu::ThemeItemClick(ThemeOfficeXP, MenuSettings::Theme::OfficeXP); });
    bind(ThemeStripes, [] { viewmenu::ThemeItemClick(ThemeStripes, MenuSettings::Theme::Stripes); });
    bind(FullScreen, viewmenu::FullScreenClick);
    // Help
    bind(HelpTopics, helpmenu::HelpTopics1Click);
    bind(KeyboardMap, helpmenu::KeyboardMap1Click);
    bind(Tips, helpmenu::Tips1Click);
    bind(PerlLinks, helpmenu::PerlLinks1Click);
    bind(PerlDocumentationLocal, helpmenu::PerlDocumentationLocal1Click);
    bind(PerlDocumentationOnline, helpmenu::PerlDocumentationOnline1Click);
    bind(TechnicalSupport, helpmenu::Purchase1Click);
    bind(PerlProgramming, helpmenu::PerlProgrammingClick);
    bind(About, helpmenu::Aboutnorvane1Click);

    // Bound after the theme items' click handlers; from here the look follows their ticks.
    followThemeItems(m);
    keepMenusAtTheirTitles(window);

    // One filter serves every bar and belongs to the window.
    auto* clearer = new StatusClearer(window);
    QList<QWidget*> bars;
    if (QMenuBar* bar = window->menuBar())
        bars << bar;
    // Only the tool bars that exist now are watched; one added later gets no filter.
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        bars << bar;
    for (QWidget* bar : bars) {
        // Without mouse tracking a bar gets no MouseMove unless a button is held.
        bar->setMouseTracking(true);
        bar->installEventFilter(clearer);
    }
}

} // namespace nv
