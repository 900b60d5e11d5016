// Where a script window appears and how it keeps clear of the main window's strip: the cascade place
// of its slot when it is shown, the input line's history, and the rule that moves a maximised window
// below the strip.
#include "scriptwin/ScriptWindow.h"

#include "app/MainWindow.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/SettingsStore.h"
#include "sidepanel/SidePanelService.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>

namespace {

const QString OutputKey = QStringLiteral("\\Output");

QRect screenRect()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry();
    return QRect(0, 0, 1024, 768);
}

int scriptTopBase()
{
    if (MF_Sub)
        return MF_Sub->ScriptTopBase;
    return MF_Start ? MF_Start->ScriptTopBase : 0;
}

bool menuChecked(const char* name)
{
    if (!MF_Start || !MF_Start->Menus)
        return false;
    nv::Command* c = MF_Start->Menus->command(QString::fromLatin1(name));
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
    const int c = SlotIndex % 5;
    const QRect screen = screenRect();
    const int left = 211 + 21 * c;
    const int top = scriptTopBase() + 78 + 22 * c;
    const int width = screen.width() - (212 + 21 * c);
    int height = 479;
    if (screen.height() < top + 517)
        height = screen.height() - top - 37;

    // Outer sizes: the frame the window manager adds is taken off the inner size (known once a window
    // of the program has been shown with its frame).
    QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty() && MF_Start && MF_Start->isVisible())
        frame = MF_Start->frameGeometry().size() - MF_Start->size();
    plannedFrame_ = QRect(screen.left() + left, screen.top() + top, width, height);
    move(screen.left() + left, screen.top() + top);
    resize(std::max(minimumWidth(), width - frame.width()), std::max(minimumHeight(), height - frame.height()));

    FormCanResize(width);
    loadInputHistory();
}

void TMF_Cod::fitFrameToPlace()
{
    if (plannedFrame_.isNull() || isMaximized() || isFullScreen())
        return;
    const QSize frame = frameGeometry().size() - size();
    const QSize inner(std::max(minimumWidth(), plannedFrame_.width() - frame.width()),
                      std::max(minimumHeight(), plannedFrame_.height() - frame.height()));
    if (inner != size())
        resize(inner);
    if (frameGeometry().topLeft() != plannedFrame_.topLeft())
        move(plannedFrame_.topLeft());
}

void TMF_Cod::loadInputHistory()
{
    nv::SettingsStore& store = nv::settings();
    try {
        if (!store.openKey(OutputKey))
            return;
        ComboBox1->clear();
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
            ComboBox1->addItem(value);
        }
    } catch (const nv::SettingsError&) {
        // The list keeps what it received so far.
    }
    ComboBox1->setEditText(QString());
}

void TMF_Cod::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormCanResize(frameGeometry().width());
    FormResize();
}

void TMF_Cod::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
}

void TMF_Cod::FormResize()
{
    if (!MF_Start || !shownOnce_)
        return;
    const QRect screen = screenRect();
    const QRect w = frameGeometry();
    const QRect main = MF_Start->frameGeometry();
    const bool looksMaximised = w.left() < 0 && screen.width() < w.width() && screen.width() < w.left() + w.width();
    const bool stripAtTop = main.top() < screen.height() / 8;
    const bool fullScreen = menuChecked("FullScreen1");
    const bool xp = MF_Start->OsCode == 4;
    const int extraH = frameGeometry().height() - height();

    auto setTopAndHeight = [&](int top, int outerHeight) {
        setGeometry(geometry().left(), top + (geometry().top() - w.top()), width(), std::max(minimumHeight(), outerHeight - extraH));
    };

    // 1. Recording (XP only).
    if (xp && !fullScreen && w.top() < 0 && looksMaximised && MaximizedHeight == 0)
        MaximizedHeight = w.height() - 3;
    // 2. Below the strip.
    if (w.top() < 0 && stripAtTop && !fullScreen) {
        const int top = main.top() + main.height();
        int h = w.height();
        if (top < h)
            h = h - top - 3;
        setTopAndHeight(top, h);
        return;
    }
    // 3. Full screen (XP only).
    if (xp && fullScreen && looksMaximised && w.top() > 0) {
        setTopAndHeight(-2, w.height() + w.top());
        return;
    }
    // 4. Keep below the strip (XP only).
    if (xp && !fullScreen && looksMaximised && w.top() > 0 && MaximizedHeight > 0) {
        const int top = stripAtTop ? main.top() + main.height() : w.top();
        setTopAndHeight(top, MaximizedHeight - top);
    }
}
