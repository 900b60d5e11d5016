// The main window's first showing: a strip across the top of the screen with a fixed height, the tool
// bar pictures for the colour depth, the refusal of old systems, the side panel under the strip and
// the file named on the command line.
#include "app/MainWindowDisplay.h"
#include "app/Entry.h"
#include "app/MainWindow.h"
#include "app/TipOfDay.h"
#include "app/FileAccess.h"
#include "platform/NativePath.h"
#include "platform/PathRules.h"
#include "forms/MainItems.h"
#include "settings/MainMenusSettings.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/DialogParts.h"
#include "platform/WindowFrame.h"
#include "app/SidePanelView.h"
#include <QCoreApplication>
#include <functional>
#include <optional>
#include <vector>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace nv {

namespace {
constexpr int ToolBarRow = 26;
} // namespace

int captionMetricOf(int systemValue)
{
    return systemValue < 8 ? 28 : systemValue;
}

int menuBarHeightOf(int barHeight)
{
    return barHeight < 8 ? 23 : barHeight;
}

MainWindowGeometry mainWindowGeometry(int captionMetric, int menuBarHeight, int toolBarHeight)
{
    MainWindowGeometry g;
    g.height = captionMetric + menuBarHeight + std::max(ToolBarRow, toolBarHeight);
    g.sidePanelTop = g.height + 4;
    g.scriptTopBase = g.height - 74;
    return g;
}

bool systemRefused(int osCode)
{
    return osCode == 1 || osCode == 2 || osCode == 5;
}

namespace {
std::optional<QByteArray>& commandLineArgument()
{
    static std::optional<QByteArray> bytes;
    return bytes;
}
} // namespace

void setCommandLineArgument(const QByteArray& bytes)
{
    commandLineArgument() = bytes;
}

QString commandLineFile()
{
    if (!commandLineArgument())
        return QCoreApplication::arguments().value(1);
    return pathFromNativeBytes(absoluteNativePath(*commandLineArgument()));
}

void openCommandLineFile(const QString& argument)
{
    if (argument.isEmpty())
        return;
    // A relative name means the folder the program was started in.
    const QString path = cleanAbsolutePath(argument);
    switch (fileKindOf(argument)) {
    case FileKind::Script:
        files::openScript(path);
        break;
    case FileKind::Project:
        if (!MF_Start)
            break;
        if (SidePanelView* sidePanel = MF_Start->sidePanel())
            sidePanel->SelectPanelPage(SidePanelView::ProjectsPage);
        MF_Start->OpenProjectInSidePanel(path, 1271, 1270);
        break;
    case FileKind::Other:
        break;
    }
}

void chooseToolbarPictures(TMF_Start& window, int bitsPerPixel)
{
    if (!window.commands() || (bitsPerPixel != 24 && bitsPerPixel != 32))
        return;
    applyMainImageVariant(*window.commands(), bitsPerPixel);
    Command* office2000 = window.commands()->command(QLatin1String(nv::mainitem::ThemeOffice2000));
    SidePanelView* sidePanel = window.sidePanel();
    if (sidePanel && !(office2000 && office2000->isChecked()))
        sidePanel->SetHighColourImages(true);
}

void placeMainWindowStrip(TMF_Start& w, const QMargins& frame)
{
    const QRect screenRect = screenRectOf(&w);
    // The title bar's height is what the window manager's frame adds above and below the client.
    const int captionMetric = nv::captionMetricOf(frame.top() + frame.bottom());
    const int menuBarHeight = nv::menuBarHeightOf(w.menuBar() ? w.menuBar()->sizeHint().height() : 0);
    auto* toolBar = w.findChild<QToolBar*>(QLatin1String(nv::mainitem::MainToolBar));
    const nv::MainWindowGeometry g =
        nv::mainWindowGeometry(captionMetric, menuBarHeight, toolBar ? toolBar->sizeHint().height() : 0);
    w.setLayoutFigures(captionMetric, menuBarHeight, g);
    const int clientHeight = g.height - captionMetric;
    w.setMinimumSize(nv::MainWindowMinimumWidth, clientHeight);
    w.setMaximumHeight(clientHeight);
    // The frame's top-left corner goes to (1, 1): the title bar stays on the screen.
    const int outerWidth = std::max(nv::MainWindowMinimumWidth + frame.left() + frame.right(), screenRect.width() - 2);
    const QRect outer(screenRect.x() + 1, screenRect.y() + 1, outerWidth, clientHeight + frame.top() + frame.bottom());
    setOuterGeometry(w, outer, frame);

    if (MF_Tips && MF_Tips->isVisible())
        MF_Tips->PlaceBelowStrip(g.height);
    if (SidePanelView* sidePanel = w.sidePanel()) {
        sidePanel->PlaceBelowStrip(g.sidePanelTop);
        sidePanel->ScriptTopBase = g.scriptTopBase;
    }
    reserveStripBand(w, outer);   // the window manager moves the strip in its own time
}

void reserveStripBand(TMF_Start& w, QRect outer)
{
    if (!w.isVisible())
        return;
    // Maximised windows fill the work area below the strip, unless "Full Screen" lets them cover it
    // or the strip was moved down from the top of the screen.
    const QRect screen = screenRectOf(&w);
    if (outer.isNull())
        outer = outerGeometry(w);
    const bool atTop = outer.top() - screen.top() < screen.height() / 8;
    Command* fullScreen = w.commands() ? w.commands()->command(QLatin1String(nv::mainitem::FullScreen)) : nullptr;
    const bool reserve = atTop && !(fullScreen && fullScreen->isChecked());
    reserveTopStrip(w, reserve ? outer.top() + outer.height() - screen.top() : 0);
}

namespace {

// A window manager frames the strip only once it has taken it over: when the frame arrives (or
// changes), the strip is laid out again for it, with the side panel under its new bottom edge. A moved
// strip updates the band it reserves. What waits for the strip's real frame (the first script window
// placed from the strip's height) runs once the strip is laid out for it.
class StripFrameWatch final : public QObject {
public:
    explicit StripFrameWatch(TMF_Start* w)
        : QObject(w), w_(w), watch_(new FrameWatch(w, [this](const QMargins& m) { frameChanged(m); }))
    {
        w->installEventFilter(this);
    }

    // Runs `then` once the strip is laid out for the frame the window manager put around it: at once
    // when it already is or no window manager runs, at the latest after a bound (a window manager that
    // never reports its frames).
    void afterFrame(std::function<void()> then)
    {
        if (!frameMargins(*w_).isNull() || !windowManagerRunning()) {
            QTimer::singleShot(0, w_, std::move(then));
            return;
        }
        pending_.push_back(std::move(then));
        QTimer::singleShot(FrameBoundMs, this, [this] { runPending(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && event->spontaneous())
            reserveStripBand(*w_);
        return false;
    }

private:
    static constexpr int FrameBoundMs = 5000;

    void frameChanged(const QMargins& m)
    {
        if (m.isNull())
            return;
        placeMainWindowStrip(*w_, m);
        if (!pending_.empty())
            QTimer::singleShot(0, this, [this] { runPending(); });
    }

    void runPending()
    {
        std::vector<std::function<void()>> due;
        due.swap(pending_);
        for (auto& f : due)
            f();
    }

    TMF_Start* w_;
    FrameWatch* watch_;
    std::vector<std::function<void()>> pending_;
};

} // namespace

} // namespace nv

void TMF_Start::setLayoutFigures(int captionMetric, int menuBarHeight, const nv::MainWindowGeometry& geometry)
{
    CaptionMetric = captionMetric;
    MenuBarHeight = menuBarHeight;
    MainWindowHeight = geometry.height;
    ScriptTopBase = geometry.scriptTopBase;
}

void TMF_Start::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!Shown) {
        Shown = true;
        FormShow();
    }
}

void TMF_Start::FormShow()
{
    Shown = true;
    QScreen* screen = this->screen();
    nv::keepModalDialogsInReach();
    nv::rememberStatesBeforeMinimising();
    nv::rememberFieldFocus();

    // A strip at the top of the screen, as wide as the screen but one pixel each side; its height
    // never changes (the width may grow freely and shrink to 480). The side panel goes under it and
    // the script windows are placed from ScriptTopBase.
    nv::placeMainWindowStrip(*this, nv::frameMargins(*this));
    auto* stripWatch = new nv::StripFrameWatch(this);

    // The tool bar pictures for the screen's colour depth.
    nv::chooseToolbarPictures(*this, screen ? screen->depth() : 0);

    // Old systems are told what the program needs, and it ends.
    const bool refused = nv::systemRefused(OsCode);
    if (refused) {
        nv::prompts().message(QString::fromLatin1(nv::RequirementsMessage), nv::Prompts::Icon::Error, nv::Prompts::Ok);
        QTimer::singleShot(0, this, [this] { close(); });
    }

    // The side panel starts on its directory window.
    nv::SidePanelView* sidePanel = this->sidePanel();
    if (sidePanel)
        sidePanel->SelectPanelPage(nv::SidePanelView::DirectoryPage);

    // The side panel (shown here only, and never hidden) and the tip of the day; then the file the
    // command line names, once the windows are up.
    if (refused)
        return;
    if (sidePanel) {
        sidePanel->panelWidget()->show();
    }
    // The file's window is placed from the strip's height, which the strip's frame decides: it opens
    // once the window manager has framed the strip, and the tip's timer starts after it, as it would
    // have without the wait.
    const QString file = nv::commandLineFile();
    if (file.isEmpty()) {
        if (!Settings.TipsOff)
            nv::StartTipTimer(this);
        return;
    }
    stripWatch->afterFrame([this, file] {
        nv::openCommandLineFile(file);
        if (!Settings.TipsOff)
            nv::StartTipTimer(this);
    });
}
