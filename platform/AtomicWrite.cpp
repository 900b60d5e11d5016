#include "platform/AtomicWrite.h"

#include "platform/NativePath.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace nv {

namespace {

qint64 g_failAfterBytes = -1;
qint64 g_killAfterBytes = -1;

constexpr char TemporaryInfix[] = ".nvsave-";
constexpr qsizetype TemporaryLetters = 6;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all bytes to fd (the test hooks below apply); 0 or the error.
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

// True when the open file carries our mark for a file named baseName.
bool carriesMark(int fd, const QByteArray& baseName)
{
    QByteArray value(baseName.size() + 1, '\0');
    const ssize_t n = ::fgetxattr(fd, AtomicWriteMarker, value.data(), size_t(value.size()));
    return n == baseName.size() && value.left(n) == baseName;
}

// Removes the temporaries that killed writes of folder/baseName left: plain files of ours that carry our
// mark for this name and are not newer than the file just written. Anything else stays.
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
        // Opened without following a link and without waiting on a FIFO; checked through the descriptor.
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st {};
        const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && mtimeNs(st) <= mtimeNs(written) && carriesMark(fd, baseName);
        ::close(fd);
        struct stat again {};
        // Still the very file that was checked (not swapped for another meanwhile).
        if (ours && ::fstatat(dirFd, entry->d_name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_ino == st.st_ino
            && again.st_dev == st.st_dev)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

bool isAtomicWriteTemporaryName(const QByteArray& name, const QByteArray& fileName)
{
    const QByteArray prefix = "." + fileName + TemporaryInfix;
    if (fileName.isEmpty() || name.size() != prefix.size() + TemporaryLetters || !name.startsWith(prefix))
        return false;
    return std::all_of(name.cbegin() + prefix.size(), name.cend(), isTemporaryLetter);
}

AtomicFileWriter::AtomicFileWriter(const QString& path, const AtomicWriteOptions& options)
    : options_(options)
{
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // Replace what the link points to and keep the link itself.
        const QString canonical = info.canonicalFilePath();
        target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    target_ = nativePath(target);
    const qsizetype slash = target_.lastIndexOf('/');
    folder_ = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target_.left(slash);
    baseName_ = target_.mid(slash + 1);
    if (baseName_.isEmpty()) {
        fail(EISDIR);
        return;
    }

    struct stat old {};
    replacing_ = ::stat(target_.constData(), &old) == 0;
    if (replacing_ && S_ISDIR(old.st_mode)) {
        fail(EISDIR);
        return;
    }
    if (replacing_ && S_ISREG(old.st_mode)) {
        // A file the user may not write is not replaced behind its back (the rename would allow it).
        const int probe = ::open(target_.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (probe < 0) {
            fail(errno);
            return;
        }
        ::close(probe);
    }
    oldMode_ = old.st_mode;
    oldUid_ = old.st_uid;
    oldGid_ = old.st_gid;

    temp_ = folder_ + (folder_.endsWith('/') ? "" : "/") + "." + baseName_ + TemporaryInfix
        + QByteArray(TemporaryLetters, 'X');
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int e = errno;
        temp_.clear();
        fail(e);
        return;
    }
    // The mark that lets a later write tell this file, should it be left behind, from a user's file.
    // A file system without extended attributes keeps none: such a leftover is then never removed.
    (void)::fsetxattr(fd_, AtomicWriteMarker, baseName_.constData(), size_t(baseName_.size()), 0);
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::fail(int error)
{
    if (error_.isEmpty())
        error_ = systemReason(error);
    discard();
}

void AtomicFileWriter::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty())
        ::unlink(temp_.constData());
    temp_.clear();
}

bool AtomicFileWriter::write(const char* data, qint64 size)
{
    if (fd_ < 0 || !error_.isEmpty())
        return false;
    qint64 done = 0;
    while (done < size) {
        qint64 chunk = size - done;
        if (g_killAfterBytes >= 0) {
            if (written_ >= g_killAfterBytes)
                ::kill(::getpid(), SIGKILL);
            chunk = std::min(chunk, g_killAfterBytes - written_);
        }
        if (g_failAfterBytes >= 0) {
            if (written_ >= g_failAfterBytes) {
                fail(EIO);
                return false;
            }
            chunk = std::min(chunk, g_failAfterBytes - written_);
        }
        const ssize_t n = ::write(fd_, data + done, size_t(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n == 0 ? EIO : errno);
            return false;
        }
        done += n;
        written_ += n;
    }
    return true;
}

QString AtomicFileWriter::commit()
{
    if (fd_ < 0 || !error_.isEmpty())
        return error_.isEmpty() ? systemReason(EBADF) : error_;
    if (options_.fixedMode != 0) {
        if (::fchmod(fd_, options_.fixedMode) != 0) {
            fail(errno);
            return error_;
        }
    } else if (replacing_) {
        // Best effort for the owner (only a privileged process may give a file away).
        if (::fchown(fd_, oldUid_, oldGid_) != 0) {
        }
        if (::fchmod(fd_, oldMode_ & 07777) != 0) {
            fail(errno);
            return error_;
        }
    } else if (::fchmod(fd_, modeForNewFile()) != 0) {
        fail(errno);
        return error_;
    }
    if (::fsync(fd_) != 0) {
        fail(errno);
        return error_;
    }
    if (::rename(temp_.constData(), target_.constData()) != 0) {
        fail(errno);
        return error_;
    }
    // The finished file carries no mark: it is the user's file from now on. (Taken off only after the
    // rename, so a temporary left by a kill before it always carries one.)
    (void)::fremovexattr(fd_, AtomicWriteMarker);
    ::close(fd_);   // synced above: nothing is left for the close to report
    fd_ = -1;
    temp_.clear();
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    removeStaleTemporaries(folder_, baseName_, target_);
    return {};
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes, const AtomicWriteOptions& options)
{
    AtomicFileWriter writer(path, options);
    writer.write(bytes);
    return writer.commit();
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

mode_t modeForNewFile()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace nv
