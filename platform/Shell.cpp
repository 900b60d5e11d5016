#include "platform/Shell.h"

#include "platform/NativePath.h"

#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>

namespace nv::Shell {

namespace {
std::function<bool(const QUrl&)>& hook()
{
    static std::function<bool(const QUrl&)> h;
    return h;
}
} // namespace

QUrl toUrl(const QString& urlOrPath)
{
    // A scheme of two or more letters followed by ':' is an address; anything else names a file.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(urlOrPath).hasMatch())
        return QUrl(urlOrPath, QUrl::TolerantMode);
    return fileUrl(QDir::cleanPath(QDir::current().absoluteFilePath(urlOrPath)));
}

bool open(const QString& urlOrPath)
{
    if (urlOrPath.isEmpty())
        return false;
    const QUrl url = toUrl(urlOrPath);
    if (!url.isValid())
        return false;
    if (hook())
        return hook()(url);
    return QDesktopServices::openUrl(url);
}

void setOpenHook(std::function<bool(const QUrl&)> h)
{
    hook() = std::move(h);
}

} // namespace nv::Shell
