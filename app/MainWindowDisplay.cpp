// The main window's first showing: a strip across the top of the screen with a fixed height, the tool
// bar pictures for the colour depth, the refusal of old systems, the side panel under the strip and
// the file named on the command line.
#include "app/MainWindowDisplay.h"
#include "app/Entry.h"
#include "app/MainWindow.h"
#include "app/TipOfDay.h"
#include "editing/FileService.h"
#include "editing/PathRules.h"
#include "forms/MainMenusSettings.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "sidepanel/SidePanelService.h"
#include <QCoreApplication>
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

QString commandLineFile()
{
    return QCoreApplication::arguments().value(1);
}

void openCommandLineFile(const QString& argument)
{
    if (argument.isEmpty())
        return;
    // A relative name means the folder the program was started in.
    const QString path = cleanAbsolutePath(argument);
    switch (fileKindOf(argument)) {
    case FileKind::Script:
        OpenScriptFile(2, path);
        break;
    case FileKind::Project:
        if (MF_Sub)
            MF_Sub->SelectPanelPage(TMF_Sub::ProjectsPage);
        OpenProject(path, 1271, 1270);
        break;
    case FileKind::Other:
        break;
    }
}

void chooseToolbarPictures(TMF_Start& window, int bitsPerPixel)
{
    if (!window.Menus || (bitsPerPixel != 24 && bitsPerPixel != 32))
        return;
    applyMainImageVariant(*window.Menus, bitsPerPixel);
    Command* office2000 = window.Menus->command(QStringLiteral("TBXItem28"));
    if (MF_Sub && !(office2000 && office2000->isChecked()))
        MF_Sub->SetHighColourImages(true);
}

void placeMainWindowStrip(TMF_Start& w, int titleBarHeight)
{
    QScreen* screen = w.screen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    w.CaptionMetric = nv::captionMetricOf(titleBarHeight);
    w.MenuBarHeight = nv::menuBarHeightOf(w.menuBar() ? w.menuBar()->sizeHint().height() : 0);
    auto* toolBar = w.findChild<QToolBar*>(QStringLiteral("TBXToolbar1"));
    const nv::MainWindowGeometry g =
        nv::mainWindowGeometry(w.CaptionMetric, w.MenuBarHeight, toolBar ? toolBar->sizeHint().height() : 0);
    w.MainWindowHeight = g.height;
    const int clientHeight = w.MainWindowHeight - w.CaptionMetric;
    const int frameWidth = std::max(0, w.frameGeometry().width() - w.geometry().width());
    w.setMinimumSize(nv::MainWindowMinimumWidth, clientHeight);
    w.setMaximumHeight(clientHeight);
    w.move(screenRect.x() + 1, screenRect.y() + 1);
    w.resize(std::max(nv::MainWindowMinimumWidth, screenRect.width() - 2 - frameWidth), clientHeight);

    w.ScriptTopBase = g.scriptTopBase;
    if (MF_Sub) {
        MF_Sub->move(MF_Sub->x(), screenRect.y() + g.sidePanelTop);
        MF_Sub->ScriptTopBase = g.scriptTopBase;
    }
}

namespace {

// A window manager frames the strip only after it is first shown: once the real title bar height is
// known, the strip and the side panel are laid out again for it, so the panel never covers the strip.
class FrameWatch final : public QObject {
public:
    explicit FrameWatch(TMF_Start* w) : QObject(w), w_(w) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::Move && t != QEvent::Resize && t != QEvent::Expose && t != QEvent::WindowActivate)
            return false;
        const int top = w_->windowHandle() ? w_->windowHandle()->frameMargins().top() : 0;
        if (top >= 8) {
            if (top != w_->CaptionMetric)
                placeMainWindowStrip(*w_, top);
            deleteLater();
        } else if (++events_ > 50) {
            deleteLater();   // no frame of its own (no window manager): the first layout stands
        }
        return false;
    }

private:
    TMF_Start* w_;
    int events_ = 0;
};

} // namespace

} // namespace nv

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

    // A strip at the top of the screen, as wide as the screen but one pixel each side; its height
    // never changes (the width may grow freely and shrink to 480). The side panel goes under it and
    // the script windows are placed from ScriptTopBase.
    nv::placeMainWindowStrip(*this, geometry().y() - frameGeometry().y());
    new nv::FrameWatch(this);

    // The tool bar pictures for the screen's colour depth.
    nv::chooseToolbarPictures(*this, screen ? screen->depth() : 0);

    // Old systems are told what the program needs, and it ends.
    const bool refused = nv::systemRefused(OsCode);
    if (refused) {
        nv::prompts().message(QString::fromLatin1(nv::RequirementsMessage), nv::Prompts::Icon::Error, nv::Prompts::Ok);
        QTimer::singleShot(0, this, [this] { close(); });
    }

    // The side panel starts on its directory window.
    if (MF_Sub)
        MF_Sub->SelectPanelPage(TMF_Sub::DirectoryPage);

    // The side panel (shown here only, and never hidden) and the tip of the day; then the file the
    // command line names, once the windows are up.
    if (refused)
        return;
    if (MF_Sub) {
        MF_Sub->show();
        // Once the panel has its frame, its frame's top is the one that goes under the strip.
        MF_Sub->move(MF_Sub->x(), (screen ? screen->geometry().y() : 0) + MainWindowHeight + 4);
    }
    if (!Settings.TipsOff)
        nv::StartTipTimer(this);
    if (const QString file = nv::commandLineFile(); !file.isEmpty())
        QTimer::singleShot(0, this, [file] { nv::openCommandLineFile(file); });
}
