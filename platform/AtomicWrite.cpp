#include "platform/AtomicWrite.h"

#include "platform/NativePath.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

qint64 g_failAfterBytes = -1;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

mode_t modeForNewFile()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes everything, retrying interrupted and short writes. Returns 0 or the errno of the failure.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    qint64 written = 0;
    while (left > 0) {
        qint64 chunk = left;
        if (g_failAfterBytes >= 0) {
            if (written >= g_failAfterBytes)
                return EIO;
            chunk = std::min(chunk, g_failAfterBytes - written);
        }
        const ssize_t n = ::write(fd, data + written, size_t(chunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        written += n;
        left -= n;
    }
    return 0;
}

} // namespace

QString writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // Replace what the link points to and keep the link itself.
        const QString canonical = info.canonicalFilePath();
        target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    const QByteArray targetName = nativePath(target);
    const qsizetype slash = targetName.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : targetName.left(slash);
    const QByteArray baseName = targetName.mid(slash + 1);

    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return systemReason(EISDIR);
    if (replacing && S_ISREG(old.st_mode)) {
        // A file the user may not write is not replaced behind its back (the rename would allow it).
        const int probe = ::open(targetName.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (probe < 0)
            return systemReason(errno);
        ::close(probe);
    }

    QByteArray temp = folder + (folder.endsWith('/') ? "" : "/") + "." + baseName + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);

    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        return systemReason(error);
    };

    if (int error = writeAll(fd, bytes))
        return fail(error);
    if (replacing) {
        // Best effort for the owner (only a privileged process may give a file away).
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return fail(errno);
    } else if (::fchmod(fd, modeForNewFile()) != 0) {
        return fail(errno);
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return systemReason(error);
    }
    if (::rename(temp.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return systemReason(error);
    }
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

void setWriteFailureAfterBytesForTest(qint64 bytes)
{
    g_failAfterBytes = bytes;
}

} // namespace nv
