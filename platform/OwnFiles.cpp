#include "platform/OwnFiles.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString reasonOf(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

// Why the open file is not one to take ("" when it is a plain file of this user).
QString refusal(const QString& path, const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 is not a plain file").arg(path);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user").arg(path);
    return {};
}

} // namespace

int openOwnFile(const QString& path, int flags, mode_t mode, QString* error)
{
    const bool truncate = flags & O_TRUNC;
    // Non-blocking while it is opened: a named pipe put under the name never holds the program up.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (flags & ~O_TRUNC) | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    if (fd < 0) {
        const int e = errno;
        setError(error, e == ELOOP ? QStringLiteral("%1 is a link").arg(path)
                                   : QStringLiteral("%1: %2").arg(path, reasonOf(e)));
        errno = e;
        return -1;
    }
    struct stat st {};
    QString why = ::fstat(fd, &st) != 0 ? QStringLiteral("%1: %2").arg(path, reasonOf(errno)) : refusal(path, st);
    if (why.isEmpty() && truncate && ::ftruncate(fd, 0) != 0)
        why = QStringLiteral("Cannot empty %1: %2").arg(path, reasonOf(errno));
    if (!why.isEmpty()) {
        ::close(fd);
        setError(error, why);
        errno = EPERM;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool readOwnFile(const QString& path, QByteArray* bytes, QString* error, qint64 maxBytes, bool* missing)
{
    if (missing)
        *missing = false;
    bytes->clear();
    const int fd = openOwnFile(path, O_RDONLY, 0, error);
    if (fd < 0) {
        if (errno == ENOENT && missing) {
            *missing = true;
            setError(error, {});
        }
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && (maxBytes < 0 || st.st_size <= maxBytes))
        bytes->reserve(qsizetype(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            setError(error, QStringLiteral("Cannot read %1: %2").arg(path, reasonOf(e)));
            bytes->clear();
            return false;
        }
        if (n == 0)
            break;
        if (maxBytes >= 0 && bytes->size() + n > maxBytes) {
            ::close(fd);
            setError(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
            bytes->clear();
            return false;
        }
        bytes->append(buffer, n);
    }
    ::close(fd);
    return true;
}

bool isOwnPlainFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace nv
