// Where a script window appears and how it keeps clear of the main window's strip: the cascade place
// of its slot when it is shown, the input line's history, and the rule that moves a maximised window
// below the strip.
#include "scriptwin/ScriptWindow.h"

#include "app/WorkbenchParts.h"
#include "app/SidePanelView.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/SettingsStore.h"
#include "platform/WindowFrame.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <cstdlib>

namespace {

const QString OutputKey = QStringLiteral("\\Output");

QRect screenRect()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry();
    return QRect(0, 0, 1024, 768);
}

int scriptTopBase(const nv::MainWindowHost* host)
{
    if (!host)
        return 0;
    if (const nv::SidePanelView* panel = host->sidePanel())
        return panel->ScriptTopBase;
    return host->scriptTopBase();
}

bool menuChecked(nv::CommandEnabling* host, const char* name)
{
    if (!host || !host->commands())
        return false;
    nv::Command* c = host->commands()->command(QString::fromLatin1(name));
    return c && c->isChecked();
}

} // namespace

void TMF_Cod::showEvent(QShowEvent* event)
{
    if (!shownOnce_)
        FormShow();
    QWidget::showEvent(event);
}

void TMF_Cod::FormShow()
{
    if (shownOnce_)
        return;
    shownOnce_ = true;

    // The place is the outer one, frame included. Until the window manager reports this window's own
    // frame, the main window's stands for it (both are ordinary framed windows); once it arrives, the
    // window is fitted to the place again.
    plannedFrame_ = slotPlace();
    placeOuter(plannedFrame_);
    if (!frameWatch_) {
        frameWatch_ = new nv::FrameWatch(this, [this](const QMargins& m) {
            if (!m.isNull() && !frameSettled_) {
                frameSettled_ = true;
                fitFrameToPlace();
            }
        });
    }
    // The strip's figures come from its frame, which a window manager may report (or change) after
    // this window was placed: a window opened at the start (the command line's) would then stand off
    // the places of the side panel and of the windows opened later. It follows the strip instead, as
    // the side panel does, for as long as it stands where it was put. (Once the strip was laid out,
    // after its own watch.)
    if (!stripWatch_ && windowHost()) {
        stripWatch_ = new nv::FrameWatch(windowHost()->mainWindow(), [this](const QMargins& m) {
            if (!m.isNull())
                QTimer::singleShot(0, this, [this] { followStrip(); });
        });
    }

    FormCanResize(plannedFrame_.width());
    loadInputHistory();
}

QRect TMF_Cod::slotPlace() const
{
    const int c = SlotIndex % 5;
    const QRect screen = screenRect();
    const int left = 211 + 21 * c;
    const int top = scriptTopBase(windowHost()) + 78 + 22 * c;
    const int width = screen.width() - (212 + 21 * c);
    int height = 479;
    if (screen.height() < top + 517)
        height = screen.height() - top - 37;
    return QRect(screen.left() + left, screen.top() + top, width, height);
}

void TMF_Cod::followStrip()
{
    if (plannedFrame_.isNull() || isMaximized() || isFullScreen() || isMinimized())
        return;
    const QRect place = slotPlace();
    if (place.top() == plannedFrame_.top() && place.height() == plannedFrame_.height())
        return;
    // Moved or sized since (by the user, Cascade, a maximise and its restore): it stays where it is.
    // The window manager's own rounding on a scaled display is no move.
    const QRect now = nv::outerGeometry(*this);
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    const bool wherePut = near(now.left(), plannedFrame_.left()) && near(now.top(), plannedFrame_.top())
        && near(now.width(), plannedFrame_.width()) && near(now.height(), plannedFrame_.height());
    if (frameSettled_ && !wherePut)
        return;
    plannedFrame_ = QRect(plannedFrame_.left(), place.top(), plannedFrame_.width(), place.height());
    placeOuter(plannedFrame_);
}

void TMF_Cod::placeOuter(const QRect& outer)
{
    const QMargins guess = windowHost() ? nv::frameMargins(*windowHost()->mainWindow()) : QMargins();
    placing_ = true;
    nv::setOuterGeometry(*this, outer, guess);
    placing_ = false;
}

void TMF_Cod::fitFrameToPlace()
{
    if (plannedFrame_.isNull() || isMaximized() || isFullScreen() || isMinimized())
        return;
    if (nv::outerGeometry(*this) != plannedFrame_)
        placeOuter(plannedFrame_);
}

// The history is read when the window is first shown; the input line takes it then, or when the
// Std. Output page is made, whichever comes later.
void TMF_Cod::loadInputHistory()
{
    nv::SettingsStore& store = nv::settings();
    inputHistory_.clear();
    try {
        if (!store.openKey(OutputKey))
            return;
        inputHistoryRead_ = true;
        nv::SettingsBatch batch(store);
        for (int n = 1; n <= 50; ++n) {
            const QString name = QStringLiteral("O%1").arg(n);
            QString value = store.read(OutputKey, name);
            if (value.isEmpty()) {
                if (n == 1) {
                    value = QStringLiteral("h");
                    store.write(OutputKey, name, value);
                } else {
                    store.write(OutputKey, name, QStringLiteral("-"));
                    continue;
                }
            }
            if (value == QLatin1String("-"))
                continue;
            inputHistory_ << value;
        }
    } catch (const nv::SettingsError&) {
        // The list keeps what it received so far.
    }
    if (ComboBox1.ifBuilt())
        fillInputLine();
}

void TMF_Cod::fillInputLine()
{
    ComboBox1->clear();
    ComboBox1->addItems(inputHistory_);
    ComboBox1->setEditText(QString());
}

void TMF_Cod::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormCanResize(nv::outerGeometry(*this).width());
    // The strip rule answers the window manager (a user's maximise or resize), never the program's
    // own placing.
    if (event->spontaneous() && !placing_)
        FormResize();
}

void TMF_Cod::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (event->spontaneous() && !placing_ && isMaximized())
        FormResize();
}

void TMF_Cod::FormResize()
{
    nv::MainWindowHost* m = windowHost();
    if (!m || !shownOnce_ || placing_)
        return;
    // Everything in outer (frame) terms, as the window manager reports it.
    const QRect screen = nv::screenRectOf(this);
    const QRect work = nv::workAreaOf(this);
    const QRect w = nv::outerGeometry(*this);
    const QRect main = nv::outerGeometry(*m->mainWindow());
    const int stripBottom = main.top() + main.height();
    const bool maximised = isMaximized()
        || (w.left() <= work.left() && w.width() >= work.width() && w.top() <= work.top());
    const bool stripAtTop = m->mainWindow()->isVisible() && main.top() - screen.top() < screen.height() / 8;
    const bool fullScreen = menuChecked(commandEnabling(), nv::mainitem::FullScreen);
    const bool xp = settingsAndFolders()->osCode() == 4;
    const bool coversStrip = w.top() < stripBottom && w.left() < main.right() && w.right() > main.left();

    // Recording (XP only): the maximised height, once.
    if (xp && !fullScreen && maximised && coversStrip && MaximizedHeight == 0)
        MaximizedHeight = w.height() - 3;
    // Below the strip: a maximised window that covers the strip fills the work area below it instead.
    // A window manager that keeps the band the strip reserves free does this itself (its work area
    // starts below the strip), and the window is left to it.
    // On a scaled display both edges are rounded from device pixels: a work area one unit above the
    // strip's bottom is the band the window manager keeps, not a window manager that keeps none.
    const bool bandKept = work.top() >= stripBottom - (nv::screenOf(this)->devicePixelRatio() > 1.0 ? 1 : 0);
    if (maximised && coversStrip && stripAtTop && !fullScreen && !bandKept) {
        const int top = std::max(stripBottom, work.top());
        const int bottom = work.top() + work.height();
        placing_ = true;
        nv::setOuterGeometry(*this, QRect(w.left(), top, w.width(), std::max(1, bottom - top)));
        placing_ = false;
        return;
    }
    // Full screen (XP only): a maximised window below the top moves up to cover the strip.
    if (xp && fullScreen && maximised && w.top() > screen.top()) {
        placing_ = true;
        nv::setOuterGeometry(*this, QRect(w.left(), screen.top(), w.width(), w.height() + w.top() - screen.top()));
        placing_ = false;
        return;
    }
    // Keep below the strip (XP only), with the recorded height.
    if (xp && !fullScreen && maximised && w.top() > screen.top() && MaximizedHeight > 0) {
        const int top = stripAtTop ? stripBottom : w.top();
        placing_ = true;
        nv::setOuterGeometry(*this, QRect(w.left(), top, w.width(), std::max(1, MaximizedHeight - top)));
        placing_ = false;
    }
}
