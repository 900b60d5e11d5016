/*
 * Wraps a callback in a QIconEngine so the real QIcon is built the first time it is painted,
 * measured or asked for a pixmap, sizes or its name. Each engine forwards those queries to the
 * icon held in a shared Made record. Clones share that record, so `make` runs at most once for all
 * copies. Adding a pixmap or file first gives the engine its own record, so other copies stay
 * unchanged.
 */
#include "platform/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <memory>

namespace nv {

namespace {

const QString DeferredKey = QStringLiteral("nv-deferred");

// The made icon is shared by the engine's copies (a QIcon detaches by cloning its engine), so it is made
// once however often the icon is copied and changed.
struct Made {
    std::function<QIcon()> make;
    QIcon icon;
    bool done = false;

    // The first call sets `done` before calling `make`, so a call made from inside `make` returns
    // the still-empty icon instead of recursing. `make` is then dropped, which frees whatever it
    // captured.
    const QIcon& get()
    {
        if (!done) {
            done = true;
            icon = make();
            make = nullptr;
        }
        return icon;
    }
};

class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : made_(std::make_shared<Made>())
    {
        made_->make = std::move(make);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // `size` is in device pixels here; the made icon is asked in its own terms.
        if (scale <= 0)
            scale = 1.0;
        // A 64x64 device-pixel request at scale 2 becomes a 32x32 logical size asked at scale 2. A
        // scale of zero or below counts as 1.
        const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
        return icon().pixmap(logical, scale, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        own().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        own().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Reports false until the icon is made, so asking whether it is null never triggers `make`.
    bool isNull() override { return made_->done && made_->icon.isNull(); }
    QString key() const override { return DeferredKey; }
    // The private copy constructor shares `made_`, so the clone sees the same icon and the same
    // pending `make`.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    DeferredIconEngine(const DeferredIconEngine& other) : QIconEngine(other), made_(other.made_) {}

    const QIcon& icon() { return made_->get(); }
    // Changing a copy changes that copy only.
    QIcon& own()
    {
        // When another copy shares the record, this engine takes a new record holding the made
        // icon, marked done and with no `make`.
        if (made_.use_count() > 1) {
            auto copy = std::make_shared<Made>();
            copy->icon = made_->get();
            copy->done = true;
            made_ = std::move(copy);
        }
        // Makes the icon before it is changed, so a later first use cannot replace the added
        // pictures with a freshly made icon.
        made_->get();
        return made_->icon;
    }

    std::shared_ptr<Made> made_;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make)
{
    return QIcon(new DeferredIconEngine(std::move(make)));
}

} // namespace nv
