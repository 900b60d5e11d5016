#include "platform/ImageList.h"

#include "platform/DeferredIcon.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace nv {

namespace {
constexpr int kVariants = 3;
const QSize kSizes[] = {QSize(16, 16), QSize(22, 22), QSize(32, 32)};
}

ImageList::ImageList(std::vector<ImageSpec> specs)
    : specs_(std::move(specs))
{
    for (auto& c : cache_)
        c.resize(specs_.size());
}

QString ImageList::iconsFolder()
{
    static const QString folder = [] {
        const QString beside = sharedDataFolder() + QLatin1String("Icons");
        if (QFileInfo(beside).isDir())
            return beside;
        return QStringLiteral(NORVANE_SOURCE_DIR "/data/Icons");
    }();
    return folder;
}

void ImageList::ensureIconTheme()
{
    // The program's pictures come from one theme on every desktop, so they always match each other.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Platforms without a desktop theme (offscreen, bare xcb) search only the resources: add the
    // freedesktop icon folders.
    QStringList paths = QIcon::themeSearchPaths();
    QStringList dataDirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.isEmpty())
        dataDirs.prepend(dataHome);
    for (const QString& d : dataDirs) {
        const QString p = d + QLatin1String("/icons");
        if (!paths.contains(p) && QFileInfo(p).isDir())
            paths.append(p);
    }
    QIcon::setThemeSearchPaths(paths);
    for (const QString& p : paths) {
        if (QFileInfo(p + QLatin1String("/breeze/index.theme")).isFile()) {
            QIcon::setThemeName(QStringLiteral("breeze"));
            return;
        }
    }
}

QIcon ImageList::plain(int index) const
{
    const QString file = iconsFolder() + QLatin1Char('/') + QLatin1String(specs_[size_t(index)].fileName);
    if (QFileInfo(file).isFile())
        return deferredIcon([file] { return QIcon(file); });   // read and parsed when first shown
    return themed(index);
}

QIcon ImageList::themed(int index) const
{
    ensureIconTheme();
    const QString name = QLatin1String(specs_[size_t(index)].themeName);
    const QString file = iconsFolder() + QLatin1Char('/') + QLatin1String(specs_[size_t(index)].fileName);
    const bool ours = QFileInfo(file).isFile();
    if (!ours)
        return !name.isEmpty() && QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
    // Looking the name up in the theme's folders is left until the picture is first shown as well.
    return deferredIcon([name, file] {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
        return QIcon(file);
    });
}

QIcon ImageList::icon(int index, Variant variant) const
{
    if (index < 0 || index >= count())
        return {};
    const int v = int(variant);
    Q_ASSERT(v >= 0 && v < kVariants);
    QIcon& slot = cache_[v][size_t(index)];
    if (!slot.isNull())
        return slot;
    switch (variant) {
    case Variant::Plain:
        slot = plain(index);
        break;
    case Variant::Disabled: {
        const QIcon source = themed(index);
        if (source.isNull())
            break;
        // Drawn when first shown: three renderings of the picture.
        slot = deferredIcon([source] {
            QIcon drawn;
            for (const QSize& s : kSizes)
                drawn.addPixmap(source.pixmap(s, QIcon::Disabled), QIcon::Normal);
            return drawn;
        });
        break;
    }
    case Variant::HighColour:
        // The theme's picture; Qt derives its disabled look the same way the Disabled variant does.
        slot = themed(index);
        break;
    }
    return slot;
}

} // namespace nv
