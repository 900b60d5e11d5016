#include "platform/AtomicWrite.h"

#include "platform/NativePath.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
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
qint64 g_inPlaceFailAfterBytes = -1;
bool g_folderRefusesNewFiles = false;

QString& copyFolderOverride()
{
    static QString folder;
    return folder;
}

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
    if (options_.onlyUsersLinks) {
        // The user's own links are followed to the file they stand for; one another user could have
        // put there is refused.
        target_ = followUsersLinks(nativePath(path), &error_);
        if (target_.isEmpty()) {
            if (error_.isEmpty())
                fail(ENOENT);
            return;
        }
    } else {
        if (info.isSymLink()) {
            // Replace what the link points to and keep the link itself.
            const QString canonical = info.canonicalFilePath();
            target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
        }
        target_ = nativePath(target);
    }
    const qsizetype slash = target_.lastIndexOf('/');
    folder_ = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target_.left(slash);
    baseName_ = target_.mid(slash + 1);
    if (baseName_.isEmpty()) {
        fail(EISDIR);
        return;
    }

    struct stat old {};
    replacing_ = ::stat(target_.constData(), &old) == 0;
    if (options_.onlyUsersLinks && replacing_ && ::lstat(target_.constData(), &old) == 0 && S_ISLNK(old.st_mode)) {
        fail(ELOOP);   // a link put at the followed name since: never written through
        return;
    }
    if (options_.createOnly && (replacing_ || info.isSymLink())) {
        fail(EEXIST);
        return;
    }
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

    // A user's file that a renamed file cannot stand for: one with other names (hard links), which
    // would part from it, or one in a folder that refuses a new file. It is written into itself.
    const bool mayWriteInPlace = options_.fixedMode == 0 && replacing_ && S_ISREG(old.st_mode);
    if (mayWriteInPlace && old.st_nlink > 1) {
        openInPlaceCopy();
        return;
    }
    temp_ = folder_ + (folder_.endsWith('/') ? "" : "/") + "." + baseName_ + TemporaryInfix
        + QByteArray(TemporaryLetters, 'X');
    fd_ = g_folderRefusesNewFiles ? (errno = EACCES, -1) : ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int e = errno;
        temp_.clear();
        if (mayWriteInPlace && (e == EACCES || e == EPERM)) {
            openInPlaceCopy();
            return;
        }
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

bool AtomicFileWriter::openInPlaceCopy()
{
    inPlace_ = true;
    const QString folder = inPlaceCopyFolder();
    QString why;
    QDir().mkpath(QFileInfo(folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder).absolutePath());
    if (!ensurePrivateFolder(folder, &why)) {
        error_ = QStringLiteral("No copy of the new text can be kept first: ") + why;
        return false;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    temp_ = QFile::encodeName(folder) + baseName_ + "-" + stamp.toLatin1() + "-" + QByteArray(TemporaryLetters, 'X');
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);   // 0600: a private copy
    if (fd_ < 0) {
        const int e = errno;
        temp_.clear();
        error_ = QStringLiteral("No copy of the new text can be kept first in ") + folder + QStringLiteral(": ")
            + systemReason(e);
        return false;
    }
    return true;
}

QString AtomicFileWriter::commitInPlace()
{
    // The new bytes are complete in the copy before the file is touched.
    if (::fsync(fd_) != 0) {
        fail(errno);
        return error_;
    }
    const int out = ::open(target_.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (out < 0) {
        fail(errno);
        return error_;
    }
    struct stat st {};
    if (::fstat(out, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(out);
        fail(e);
        return error_;
    }
    // Room for the new bytes first, where the file system can tell: a full disk then refuses the write
    // before a byte of the file has changed.
    if (written_ > st.st_size && ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, written_) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS && errno != EINVAL) {
        const int e = errno;
        ::close(out);
        fail(e);
        return error_;
    }
    // From here the file may hold part of the new bytes: a failure keeps the copy and says where.
    const auto keep = [&](int error) {
        ::close(out);
        keptCopy_ = QFile::decodeName(temp_);
        error_ = systemReason(error) + QStringLiteral(".\r\nA copy of the new text is kept in ") + keptCopy_;
        ::close(fd_);
        fd_ = -1;
        temp_.clear();   // kept
        return error_;
    };
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 offset = 0;
    while (offset < written_) {
        const ssize_t n = ::pread(fd_, buffer.data(), size_t(std::min<qint64>(buffer.size(), written_ - offset)), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return keep(n == 0 ? EIO : errno);
        qint64 done = 0;
        while (done < n) {
            qint64 chunk = n - done;
            if (g_inPlaceFailAfterBytes >= 0) {
                if (offset + done >= g_inPlaceFailAfterBytes)
                    return keep(ENOSPC);
                chunk = std::min(chunk, g_inPlaceFailAfterBytes - offset - done);
            }
            const ssize_t w = ::pwrite(out, buffer.constData() + done, size_t(chunk), offset + done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return keep(w == 0 ? EIO : errno);
            done += w;
        }
        offset += n;
    }
    if (::ftruncate(out, written_) != 0 || ::fsync(out) != 0)
        return keep(errno);
    if (::close(out) != 0)
        return keep(errno);
    discard();   // the file holds the new bytes: the copy goes
    return {};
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
    if (inPlace_)
        return commitInPlace();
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
    if (options_.createOnly) {
        if (::link(temp_.constData(), target_.constData()) != 0) {
            fail(errno);
            return error_;
        }
        ::unlink(temp_.constData());
    } else if (::rename(temp_.constData(), target_.constData()) != 0) {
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

void setInPlaceFailureAfterBytesForTest(qint64 bytes)
{
    g_inPlaceFailAfterBytes = bytes;
}

void setFolderRefusesNewFilesForTest(bool refuses)
{
    g_folderRefusesNewFiles = refuses;
}

QString inPlaceCopyFolder()
{
    if (!copyFolderOverride().isEmpty())
        return copyFolderOverride().endsWith(QLatin1Char('/')) ? copyFolderOverride() : copyFolderOverride() + QLatin1Char('/');
    return programFolder() + QStringLiteral("Unsaved/");
}

void setInPlaceCopyFolderForTest(const QString& folder)
{
    copyFolderOverride() = folder;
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
