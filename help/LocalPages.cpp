#include "help/LocalPages.h"

#include "platform/NativePath.h"
#include "platform/OwnFiles.h"
#include "platform/TempFolder.h"

#include <QTextDocument>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

// True when path names a file in the private run folder, where the program makes its pages itself.
bool inRunFolder(const QString& path)
{
    const QString folder = tempFolder();
    return !folder.isEmpty() && path.startsWith(folder);
}

// Opens the file a page path stands for; -1 with the reason. A page the program made in its run folder
// is its own file: a link standing there is never followed.
int openPage(const QString& path, QString* error)
{
    QString why;
    // A name that is not UTF-8 by its bytes; no link is followed in the run folder.
    const QByteArray native = nativePath(path);
    const QByteArray followed = inRunFolder(path) ? native : followUsersLinks(native, &why);
    if (followed.isEmpty()) {
        if (error)
            *error = why;
        return -1;
    }
    const int fd = ::open(followed.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (error)
            *error = e == ELOOP ? QStringLiteral("%1 is a link").arg(shownPath(pathFromNativeBytes(followed)))
                                : QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(e)));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxLocalPageBytes) {
        if (error)
            *error = S_ISREG(st.st_mode) ? QStringLiteral("%1 is too large for a page").arg(path)
                                         : QStringLiteral("%1 is not a plain file").arg(path);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool isLocalPageFile(const QString& path, QString* error)
{
    const int fd = openPage(path, error);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool readLocalPage(const QString& path, QByteArray* bytes, QString* error)
{
    const int fd = openPage(path, error);
    if (fd < 0)
        return false;
    QByteArray out;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        if (out.size() + n > MaxLocalPageBytes) {
            if (error)
                *error = QStringLiteral("%1 is too large for a page").arg(path);
            ::close(fd);
            return false;
        }
        out.append(buffer, qsizetype(n));
    }
    ::close(fd);
    *bytes = out;
    return true;
}

LocalPageBrowser::LocalPageBrowser(QWidget* parent) : PageTextBrowser(parent) {}

QVariant LocalPageBrowser::loadResource(int type, const QUrl& name)
{
    // A relative name resolves against the page it is named in, as the browser itself resolves it.
    QUrl url = name;
    if (url.isRelative()) {
        const QUrl base = document()->baseUrl().isEmpty() ? source() : document()->baseUrl();
        url = base.resolved(name);
    }
    if (!url.isLocalFile())
        return url.isRelative() ? QVariant() : PageTextBrowser::loadResource(type, name);
    QByteArray bytes;
    if (!readLocalPage(url.toLocalFile(), &bytes))
        return QVariant();
    // A page is decoded by its own charset, as a file the browser reads itself.
    return QVariant(type == QTextDocument::HtmlResource ? withEmptyTagsForTextBrowser(bytes) : bytes);
}

} // namespace nv
