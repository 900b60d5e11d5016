#include "platform/AtomicWrite.h"

#include "platform/NativePath.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

qint64 g_failAfterBytes = -1;
qint64 g_killAfterBytes = -1;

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
        if (g_killAfterBytes >= 0) {
            if (written >= g_killAfterBytes)
                ::kill(::getpid(), SIGKILL);
            chunk = std::min(chunk, g_killAfterBytes - written);
        }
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

bool isTemporaryLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

qint64 mtimeNs(const struct stat& st)
{
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Removes the temporaries that killed writes of folder/baseName left: plain files of ours, not newer than
// the file just written. Links, other users' files and anything newer stay.
void removeStaleTemporaries(const QByteArray& folder, const QByteArray& baseName, const QByteArray& target)
{
    struct stat written {};
    if (::stat(target.constData(), &written) != 0)
        return;
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isAtomicWriteTemporaryName(name, baseName))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && mtimeNs(st) <= mtimeNs(written))
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

bool isAtomicWriteTemporaryName(const QByteArray& name, const QByteArray& fileName)
{
    const qsizetype prefix = fileName.size() + 2;
    if (fileName.isEmpty() || name.size() != prefix + 6 || !name.startsWith('.')
        || name.mid(1, fileName.size()) != fileName || name.at(prefix - 1) != '.')
        return false;
    for (qsizetype i = prefix; i < name.size(); ++i)
        if (!isTemporaryLetter(name.at(i)))
            return false;
    return true;
}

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
    removeStaleTemporaries(folder, baseName, targetName);
    return {};
}

QString writePrivateFileAtomically(const QByteArray& path, const QByteArray& bytes)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0 || slash + 1 >= path.size())
        return systemReason(EINVAL);
    const QByteArray folder = slash == 0 ? QByteArray("/") : path.left(slash);
    QByteArray temp = folder + (folder.endsWith('/') ? "" : "/") + "." + path.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);   // 0600
    if (fd < 0)
        return systemReason(errno);
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        return systemReason(error);
    };
    if (int error = writeAll(fd, bytes))
        return fail(error);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return systemReason(error);
    }
    if (::rename(temp.constData(), path.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return systemReason(error);
    }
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

void setKillAfterBytesForTest(qint64 bytes)
{
    g_killAfterBytes = bytes;
}

} // namespace nv
