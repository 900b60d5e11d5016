// The side panel's window events: the status line, resizing, the first showing, and the main window's
// View > Additional Window items.
#include "sidepanel/SidePanelService.h"
#include "platform/ActivationRequest.h"

#include "app/WorkbenchParts.h"
#include "forms/SidePanelCommands.h"
#include "platform/CommandTable.h"
#include "platform/WindowFrame.h"
#include "sidepanel/SidePanelSubsystem.h"
#include "ui_SidePanel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

// ---- Status line ----------------------------------------------------------------------------------

QString TMF_Sub::StatusText() const
{
    return StatusBar1->currentMessage();
}

void TMF_Sub::SetStatusText(const QString& text)
{
    if (text.isEmpty())
        StatusBar1->clearMessage();
    else
        StatusBar1->showMessage(text);
}

void TMF_Sub::ButtonHot(nv::Command* item)
{
    // A button writes its own text when it becomes hot and again when it stops being hot.
    SetStatusText(nv::sidePanelStatusText(item->name(), item->hint()));
}

void TMF_Sub::StatusBar1MouseMove()
{
    const bool directoryShown = PageButton(DirectoryPage)->isChecked();
    // The table of characters is made once its button was checked.
    const bool charactersShown = PageButton(CharactersPage)->isChecked();
    const QString choice = charactersShown ? ComboBox2()->currentText() : QString();
    if (directoryShown && !CurrentFolderPath.startsWith(QLatin1String("::"))) {
        // A file-system folder: its whole path, also as the tooltip.
        SetStatusText(CurrentFolderPath);
        StatusBar1->setToolTip(CurrentFolderPath);
        statusHintEnabled_ = true;
    } else if ((charactersShown
                && (choice == QLatin1String("HTML Symbols") || choice == QLatin1String("Escape Sequences")))
               || PageButton(ProjectsPage)->isChecked()) {
        // A description or path cut off by the narrow window can be read in full.
        StatusBar1->setToolTip(StatusText());
        statusHintEnabled_ = true;
    } else {
        SetStatusText(QString());
        StatusBar1->setToolTip(QString());
        statusHintEnabled_ = false;
    }
}

bool TMF_Sub::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        if (auto* button = qobject_cast<QToolButton*>(watched)) {
            if (nv::Command* item = Commands->command(button->objectName()))
                ButtonHot(item);
        }
        break;
    case QEvent::MouseMove:
        if (watched == StatusBar1) {
            StatusBar1MouseMove();
        } else if (watched->isWidgetType() && !qobject_cast<QToolButton*>(watched)) {
            // Over a dock or pane itself, not over one of the dock's buttons (those keep their text).
            const auto* w = static_cast<QWidget*>(watched);
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (qobject_cast<QToolButton*>(w->childAt(pos)))
                break;
            // Over the directory window's dock: the listed folder, none for a virtual one.
            const bool directoryDock = (directoryDock_ && watched == directoryDock_) || watched == static_cast<QObject*>(Toolbars[1]);
            SetStatusText(directoryDock && !CurrentFolderPath.startsWith(QLatin1String("::")) ? CurrentFolderPath
                                                                                               : QString());
        }
        break;
    case QEvent::ToolTip:
        // The status bar's tooltip shows only while it is enabled.
        if (watched == StatusBar1 && !statusHintEnabled_)
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TMF_Sub::changeEvent(QEvent* event)
{
    // FormDeactivate: the panel stops being the active window.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        SetStatusText(QString());
    QWidget::changeEvent(event);
}

void TMF_Sub::closeEvent(QCloseEvent* event)
{
    // Only the program takes the panel away (its end closes every window, the panel after its main
    // window): while it serves one, a close request of the window manager (its close box, Alt+F4)
    // changes nothing; the window manager may offer a close box all the same.
    if (subsystem() && event->spontaneous() && !QCoreApplication::closingDown()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// ---- Showing and resizing -------------------------------------------------------------------------

void TMF_Sub::showEvent(QShowEvent* event)
{
    ensurePage(PageControl1->currentIndex());   // the sheet in sight has its page
    if (!firstShowDone_) {
        firstShowDone_ = true;
        FormShow();
    }
    QWidget::showEvent(event);
}

void TMF_Sub::FormShow()
{
    // The main window set the top; its frame stands for the panel's until the panel has its own.
    const nv::MainWindowHost* main = windowHost();
    const int top = main && main->mainWindowHeight() > 0 ? main->mainWindowHeight() + 4 : y() - nv::screenRectOf(this).y();
    PlaceBelowStrip(top);
    // Its own frame, once the window manager reports it, may differ from the strip's: the panel is
    // fitted to its place again then (once).
    new nv::FrameWatch(this, [this, fitted = false](const QMargins& m) mutable {
        if (m.isNull() || fitted || placedTop_ < 0)
            return;
        fitted = true;
        const QRect screen = nv::screenRectOf(this);
        if (nv::outerGeometry(*this).topLeft() != screen.topLeft() + QPoint(1, placedTop_))
            PlaceBelowStrip(placedTop_);
    });
}

void TMF_Sub::PlaceBelowStrip(int top)
{
    const QRect screen = nv::screenRectOf(this);
    int height = 480;
    if (screen.height() < top + 517)
        height = screen.height() - top - 37;
    placedTop_ = top;
    nv::MainWindowHost* main = windowHost();
    const QMargins guess = main ? nv::frameMargins(*main->mainWindow()) : QMargins();
    nv::setOuterGeometry(*this, QRect(screen.x() + 1, screen.y() + top, 205, height), guess);
}

void TMF_Sub::resizeEvent(QResizeEvent* event)
{
    FormCanResize(event->size());
    QWidget::resizeEvent(event);
}

void TMF_Sub::FormCanResize(const QSize& newSize)
{
    // The pages made so far follow the width; a page made later is fitted to it as it is made.
    panelWidth_ = newSize.width();
    widestPanel_ = std::max(widestPanel_, panelWidth_);
    for (int page : {int(ProjectsPage), int(PerlFunctionsPage), int(CharactersPage)}) {
        if (pageMade(page))
            fitPageToWidth(page, panelWidth_);
    }
}

// ---- The main window's View > Additional Window items ----------------------------------------------

namespace nv {

namespace {

void AdditionalWindowClick(SidePanelSubsystem& side, int page)
{
    TMF_Sub* panel = side.panel();
    if (!panel)
        return;
    // Back in sight whatever became of it: minimised from its frame, or hidden.
    if (panel->isMinimized())
        nv::restoreWindow(*panel);
    else if (!panel->isVisible())
        panel->show();
    nv::requestActivation(*panel);
    panel->setFocus();
    if (Command* button = panel->PageButton(page))
        button->click();   // the page already shown stays as it is
    panel->SetStatusText(QString());
    CommandTable& commands = side.commands();
    for (int p : {int(TMF_Sub::DirectoryPage), int(TMF_Sub::CodeLibraryPage), int(TMF_Sub::ProjectsPage),
                  int(TMF_Sub::PerlFunctionsPage), int(TMF_Sub::CharactersPage)}) {
        if (Command* item = commands.command(AdditionalWindowItem(p)))
            item->setImageIndex(p == page ? 31 : -1);
    }
}

} // namespace

void BindAdditionalWindowItems(SidePanelSubsystem& side)
{
    for (int page : {int(TMF_Sub::DirectoryPage), int(TMF_Sub::CodeLibraryPage), int(TMF_Sub::ProjectsPage),
                     int(TMF_Sub::PerlFunctionsPage), int(TMF_Sub::CharactersPage)}) {
        side.commands().bindItem(AdditionalWindowItem(page), [&side, page](Command*) { AdditionalWindowClick(side, page); });
    }
}

} // namespace nv
