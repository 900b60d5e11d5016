#include "help/HelpSystem.h"
#include "help/HelpWindow.h"
#include "help/LocalPages.h"
#include "platform/DialogParts.h"
#include "platform/ProgramFolder.h"
#include "platform/ShortcutDispatcher.h"
#include "platform/WindowFrame.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nv::help {

namespace {

QString& folderOverride()
{
    static QString f;
    return f;
}

std::function<QString()>& configuredFolderSource()
{
    static std::function<QString()> source;
    return source;
}

QPointer<THelpWindow>& theWindow()
{
    static QPointer<THelpWindow> w;
    return w;
}

bool holdsPages(const QString& dir)
{
    return !dir.isEmpty() && QFileInfo(dir + QLatin1String("/contents.txt")).isFile();
}

// Topic ids are file names of our own making: letters, digits, '-' and '_'. Anything else (a path, "..")
// is never looked up.
bool plainId(const QString& id)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,40}$"));
    return re.match(id).hasMatch();
}

THelpWindow* ensureWindow()
{
    if (!theWindow())
        theWindow() = new THelpWindow(folder());
    return theWindow();
}

// The parts of `area` beside `obstacle`: left of it, right of it, above and below it (each as tall or
// as wide as the area); the area itself when the obstacle lies outside it.
std::vector<QRect> besides(const QRect& area, const QRect& obstacle)
{
    if (!area.intersects(obstacle))
        return {area};
    std::vector<QRect> parts;
    const auto add = [&parts](const QRect& r) {
        if (r.width() > 0 && r.height() > 0)
            parts.push_back(r);
    };
    add(QRect(area.left(), obstacle.bottom() + 1, area.width(), area.bottom() - obstacle.bottom()));   // below
    add(QRect(obstacle.right() + 1, area.top(), area.right() - obstacle.right(), area.height()));      // right
    add(QRect(area.left(), area.top(), obstacle.left() - area.left(), area.height()));                 // left
    add(QRect(area.left(), area.top(), area.width(), obstacle.top() - area.top()));                    // above
    return parts;
}

// The part where most of a window of the size `wanted` fits: the first that holds it whole, else the
// one that shows most of it.
QRect roomiest(const std::vector<QRect>& parts, QSize wanted)
{
    QRect best;
    qint64 bestShown = -1;
    for (const QRect& r : parts) {
        if (r.width() >= wanted.width() && r.height() >= wanted.height())
            return r;
        const qint64 shown = qint64(std::min(r.width(), wanted.width())) * std::min(r.height(), wanted.height());
        if (shown > bestShown) {
            bestShown = shown;
            best = r;
        }
    }
    return best;
}

// The part to take beside an obstacle: among the parts that hold the window at a size still good to
// read, the roomiest; failing that, among those that hold its smallest size; else among all.
QRect partToTake(const std::vector<QRect>& parts, QSize wanted, QSize readable, QSize smallest)
{
    for (const QSize least : {readable.expandedTo(smallest), smallest}) {
        std::vector<QRect> holding;
        for (const QRect& r : parts) {
            if (r.width() >= least.width() && r.height() >= least.height())
                holding.push_back(r);
        }
        if (!holding.empty())
            return roomiest(holding, wanted);
    }
    return roomiest(parts, wanted);
}

// Keeps a freshly placed help window inside the work area once the window manager has framed it and
// given it its size: a frame reported late or otherwise than guessed (half a unit on a scaled display)
// may leave its edge beyond the screen. While the window is still being placed the check is made again
// a little later (its placement may end without another event). Only for a while after the placement,
// and a few moves at most: later the window is the user's to move.
class InsideOnceFramed final : public QObject {
public:
    InsideOnceFramed(QWidget* w, const QRect& area) : QObject(w), window_(w), area_(area)
    {
        w->installEventFilter(this);
        watch_ = new nv::FrameWatch(w, [this](const QMargins&) { later(0); });
        QTimer::singleShot(BoundMs, this, [this] { deleteLater(); });
        later(RetryMs);
    }
    ~InsideOnceFramed() override { delete watch_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            later(0);
        return false;
    }

private:
    static constexpr int BoundMs = 60000;
    static constexpr int RetryMs = 200;
    static constexpr int MaxMoves = 3;

    void later(int ms)
    {
        if (!pending_) {
            pending_ = true;
            QTimer::singleShot(ms, this, [this] {
                pending_ = false;
                check();
            });
        }
    }

    void check()
    {
        if (moves_ >= MaxMoves || window_->windowState() != Qt::WindowNoState)
            return;
        if (!window_->isVisible() || nv::frameMargins(*window_).isNull() || window_->property("nvSizePending").toBool()) {
            later(RetryMs);
            return;
        }
        const QRect outer = nv::outerGeometry(*window_);
        if (area_.contains(outer))
            return;
        QRect r(outer.topLeft(), outer.size().boundedTo(area_.size()));
        r.moveLeft(std::clamp(r.left(), area_.left(), area_.right() - r.width() + 1));
        r.moveTop(std::clamp(r.top(), area_.top(), area_.bottom() - r.height() + 1));
        ++moves_;
        nv::setOuterGeometry(*window_, r);
        later(RetryMs);
    }

    QWidget* window_;
    QRect area_;
    QPointer<nv::FrameWatch> watch_;
    bool pending_ = false;
    int moves_ = 0;
};

// A place for the help window clear of the main window's bar (its menus stay in reach) and of the
// dialog it is opened from (its fields and buttons stay in sight): the work area less the bar, then
// the roomiest part beside the dialog. The window keeps its size where the part holds it and is
// made smaller where it does not, as far as a size still good to read: a part that holds that size
// is taken before a roomier one that holds only less. Where no part beside the dialog holds that size
// (a small or scaled screen), the bar's band is taken too, and where even that is too small the dialog
// moves to an edge of the screen to leave the help window room: the help never covers the dialog.
constexpr int ReadableWidth = 420;
constexpr int ReadableHeight = 300;

// The work area for a window, less a unit at its right and bottom edges on a display scaled by a
// fraction: the window's place and its size are each rounded to device pixels, and together they may
// reach a pixel further than the units say.
QRect workAreaFor(const QWidget* w)
{
    QRect area = nv::workAreaOf(w);
    const qreal f = w->devicePixelRatioF();
    if (f != std::floor(f))
        area.adjust(0, 0, -1, -1);
    return area;
}

bool holds(const QRect& r, QSize s)
{
    return r.width() >= s.width() && r.height() >= s.height();
}

constexpr int Gap = 4;

// Room beside a dialog that leaves the help window none at a size good to read: the dialog goes to an
// edge of the work area (of the four, the one it needs to move least to that leaves the most room on
// the other side), and the help window takes the other side. The dialog keeps every control in sight
// and the help stays readable. Returns that other side.
QRect makeRoom(QWidget* dialog, const QRect& area, QSize least, QSize wanted)
{
    const QRect d = nv::outerGeometry(*dialog);
    const auto clampX = [&](int x) { return std::clamp(x, area.left(), std::max(area.left(), area.right() - d.width() + 1)); };
    const auto clampY = [&](int y) { return std::clamp(y, area.top(), std::max(area.top(), area.bottom() - d.height() + 1)); };
    struct Way {
        QPoint corner;   // the dialog's frame's new top-left corner
        QRect room;      // what it leaves for the help window
    };
    const Way ways[] = {
        {{area.left(), clampY(d.top())},
         QRect(area.left() + d.width() + Gap, area.top(), area.width() - d.width() - Gap, area.height())},
        {{area.right() - d.width() + 1, clampY(d.top())},
         QRect(area.left(), area.top(), area.width() - d.width() - Gap, area.height())},
        {{clampX(d.left()), area.top()},
         QRect(area.left(), area.top() + d.height() + Gap, area.width(), area.height() - d.height() - Gap)},
        {{clampX(d.left()), area.bottom() - d.height() + 1},
         QRect(area.left(), area.top(), area.width(), area.height() - d.height() - Gap)},
    };
    const Way* best = nullptr;
    int bestMove = 0;
    qint64 bestShown = -1;
    for (const Way& way : ways) {
        if (way.room.width() <= 0 || way.room.height() <= 0)
            continue;
        const int move = (way.corner - d.topLeft()).manhattanLength();
        const qint64 shown = qint64(std::min(way.room.width(), wanted.width())) * std::min(way.room.height(), wanted.height());
        const bool readable = holds(way.room, least);
        const bool bestReadable = best && holds(best->room, least);
        // A way that leaves readable room comes first, the shortest move among those; else the most room.
        if (!best || (readable && !bestReadable) || (readable && bestReadable && move < bestMove)
            || (!readable && !bestReadable && shown > bestShown)) {
            best = &way;
            bestMove = move;
            bestShown = shown;
        }
    }
    if (!best)
        return area;
    if (best->corner != d.topLeft())
        nv::moveOuter(*dialog, best->corner);
    return best->room;
}

void place(THelpWindow* w, QWidget* dialog)
{
    const QMargins guess = [&] {
        const QMargins own = nv::frameMargins(*w);
        if (!own.isNull())
            return own;
        return dialog ? nv::frameMargins(*dialog) : QMargins();
    }();
    const QRect screenArea = workAreaFor(dialog ? dialog : w);
    QRect area = screenArea;
    if (QWidget* main = nv::ShortcutDispatcher::instance().mainWindow();
        main && main->isVisible() && !main->isMinimized()) {
        const std::vector<QRect> parts = besides(area, nv::outerGeometry(*main));
        if (!parts.empty())
            area = roomiest(parts, area.size());
    }
    // The size it had before it was ever made smaller to fit.
    const QVariant full = w->property("nvFullSize");
    const QSize size = full.isValid() ? full.toSize() : w->size();
    w->setProperty("nvFullSize", size);
    const QSize wanted = size.grownBy(guess);
    const QSize smallest = w->minimumSize().expandedTo(w->minimumSizeHint()).grownBy(guess);
    // A size still good to read: a page of some fifty characters a line beside a narrow contents
    // list, a dozen lines.
    const QSize readable = QSize(ReadableWidth, ReadableHeight).grownBy(guess).boundedTo(wanted);
    const QSize least = readable.expandedTo(smallest);
    QRect room = area;
    if (dialog && dialog->isVisible()) {
        // Beside the dialog below the bar; failing that beside it over the bar too (while a modal
        // dialog is up the bar's menus do not answer anyway); failing that, the dialog makes room.
        room = QRect();
        for (const QRect& within : {area, screenArea}) {
            const std::vector<QRect> parts =
                besides(within, nv::outerGeometry(*dialog).adjusted(-Gap, -Gap, Gap, Gap));
            if (std::any_of(parts.begin(), parts.end(), [&](const QRect& r) { return holds(r, least); })) {
                room = partToTake(parts, wanted, readable, smallest);
                area = within;
                break;
            }
        }
        if (!room.isValid()) {
            area = screenArea;
            room = makeRoom(dialog, screenArea, least, wanted);
        }
    }
    QRect r(room.topLeft(), wanted.boundedTo(room.size()));
    // Centred across the part it takes, at its top.
    r.moveLeft(room.left() + (room.width() - r.width()) / 2);
    // A part smaller than the window can be made (a screen too small for both) leaves it at its
    // smallest size: it then moves back into the work area rather than off the screen.
    r.setSize(r.size().expandedTo(smallest));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    nv::setOuterGeometry(*w, r, guess);
    static QPointer<QObject> keeper;
    delete keeper.data();
    keeper = new InsideOnceFramed(w, workAreaFor(dialog ? dialog : w));
}

// Shows the window in front. Opened from a modal dialog (a Help button), the window belongs to that
// dialog as a window of its own: the dialog's modality then spares it, so its contents, links and
// close box answer while the dialog stays open. Opened otherwise it belongs to no window, and a
// dialog opened later keeps it out of reach like every other window.
void present(THelpWindow* w)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == w)
        modal = nullptr;
    QWindow* owner = modal ? modal->window()->windowHandle() : nullptr;
    w->winId();   // its native window, to hang it under the dialog's
    if (QWindow* handle = w->windowHandle(); handle && handle->transientParent() != owner)
        handle->setTransientParent(owner);
    // The window it is opened from: active again when the help window closes, with the keyboard on
    // the field the user left for the Help button.
    QWidget* from = modal ? modal->window() : QApplication::activeWindow();
    if (from == w)
        from = nullptr;
    w->setReturnTo(from);
    if (from)
        nv::focusLastField(from);
    QWidget* dialog = modal ? modal->window() : nullptr;
    if (!w->isVisible() || w->isMinimized()
        || (dialog && nv::outerGeometry(*w).intersects(nv::outerGeometry(*dialog))))
        place(w, dialog);
    w->bringToFront();
}

} // namespace

QString folder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    if (const auto& source = configuredFolderSource()) {
        const QString configured = source();
        if (holdsPages(configured))
            return configured;
    }
    const QString beside = sharedDataFolder() + QLatin1String("help");
    if (holdsPages(beside))
        return beside;
    return QStringLiteral(NORVANE_SOURCE_DIR "/data/help");
}

void setConfiguredFolderSource(std::function<QString()> source)
{
    configuredFolderSource() = std::move(source);
}

void setFolderOverride(const QString& f)
{
    folderOverride() = f;
}

QString topicFile(const QString& topicId)
{
    if (!plainId(topicId))
        return {};
    const QString file = folder() + QLatin1Char('/') + topicId + QLatin1String(".html");
    return isLocalPageFile(file) ? file : QString();
}

QStringList topicIds()
{
    QStringList ids;
    const QFileInfoList pages = QDir(folder()).entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QFileInfo& page : pages)
        ids << page.completeBaseName();
    return ids;
}

QString topicTitle(const QString& topicId)
{
    QByteArray bytes;
    if (!readLocalPage(topicFile(topicId), &bytes))
        return topicId;
    const QString text = QString::fromUtf8(bytes.left(4096));
    static const QRegularExpression re(QStringLiteral("<title>([^<]*)</title>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    const QString title = m.hasMatch() ? m.captured(1).trimmed() : QString();
    return title.isEmpty() ? topicId : title;
}

bool showTopic(const QString& topicId)
{
    THelpWindow* w = ensureWindow();
    const bool found = w->showTopic(topicId);
    present(w);
    return found;
}

void showContents()
{
    THelpWindow* w = ensureWindow();
    w->showContentsPage();
    present(w);
}

THelpWindow* window()
{
    return theWindow();
}

void quit()
{
    if (THelpWindow* w = theWindow())
    {
        w->close();
        w->deleteLater();
    }
    theWindow() = nullptr;
}

} // namespace nv::help

namespace nv {
std::function<void()> showsHelpTopic(const QString& topic)
{
    return [topic] { help::showTopic(topic); };
}
} // namespace nv
