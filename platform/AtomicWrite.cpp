#include "platform/AtomicWrite.h"

#include "platform/NativePath.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"

#include <QDateTime>
#include <QList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace nv {

namespace {

qint64 g_failAfterBytes = -1;
qint64 g_killAfterBytes = -1;
qint64 g_inPlaceFailAfterBytes = -1;
bool g_folderRefusesNewFiles = false;
bool g_reserveSpace = true;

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

// Makes a new file, open for reading and writing, at a name of the form "<prefix>XXXXXX" (the X replaced
// by letters and digits) without following a link. mode is given to the kernel, which applies the umask
// (or the folder's default access list) exactly as to any new file; the process's umask is never
// switched. The descriptor, or -1 with errno.
int createUniqueFile(int folder, QByteArray& name, mode_t mode)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const qsizetype start = name.size() - TemporaryLetters;
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (qsizetype i = start; i < name.size(); ++i)
            name[i] = Letters[QRandomGenerator::system()->bounded(int(sizeof Letters - 1))];
        const int fd = ::openat(folder, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// True when the open file carries an access list beyond its mode bits (other users or groups named in
// it): a new file would not have it.
bool hasAccessList(int fd)
{
    return ::fgetxattr(fd, "system.posix_acl_access", nullptr, 0) > 0;
}

// The note beside a kept copy: the file the copy belongs to.
QByteArray keptCopyNote(const QByteArray& copy)
{
    return copy + ".path";
}

// Removes the copies an earlier failed write into target kept: the file now holds newer text.
void removeKeptCopiesOf(const QByteArray& target)
{
    for (const KeptCopy& kept : keptCopies()) {
        if (nativePath(kept.target) == target)
            discardKeptCopy(kept);
    }
}

// Removes the temporaries that killed writes of folder/baseName left: plain files of ours that carry our
// mark for this name and are not newer than the file just written. Anything else stays.
void removeStaleTemporaries(int folder, const QByteArray& baseName)
{
    struct stat written {};
    if (::fstatat(folder, baseName.constData(), &written, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    const int dirFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    // The folder is opened on the way there without following a link the rule refuses; from here on
    // every step names the file by that folder and its own name, and follows no link.
    WriteTarget where;
    if (!resolveWriteTarget(nativePath(path), options_.onlyUsersLinks ? LinkRule::UsersFoldersOnly : LinkRule::OwnersFilesOnly,
                            &where, &error_)) {
        if (error_.isEmpty())
            fail(errno);
        return;
    }
    dirFd_ = where.folder;
    folder_ = where.folderPath;
    baseName_ = where.name;
    target_ = folder_ + (folder_.endsWith('/') ? "" : "/") + baseName_;

    // What stood at the name when it was looked at on the way: the file written is that one.
    struct stat old = where.lookedAt;
    replacing_ = where.found;
    if (options_.createOnly && (replacing_ || where.linked)) {
        fail(EEXIST);
        return;
    }
    if (replacing_ && S_ISDIR(old.st_mode)) {
        fail(EISDIR);
        return;
    }
    // Another user's link followed to the name leads only to a file of its owner's, which is written
    // into itself: checked on the very file opened here, which the write goes into.
    const bool throughOthersLink = !where.conditions.isEmpty();
    if (throughOthersLink && (!replacing_ || !S_ISREG(old.st_mode))) {
        error_ = linkConditionRefusal(where, replacing_ ? &old : nullptr, LinkUse::Write);
        if (error_.isEmpty())
            error_ = QFile::decodeName(target_) + QStringLiteral(" is not a plain file. Nothing was written.");
        return;
    }
    if (replacing_ && S_ISREG(old.st_mode)) {
        // A file the user may not write is not replaced behind its back (the rename would allow it). The
        // file opened here is the one checked from now on, and the one a write into itself writes.
        targetFd_ = ::openat(dirFd_, baseName_.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (targetFd_ < 0) {
            fail(errno);   // a link put at the name since it was looked at (ELOOP) is never written through
            return;
        }
        if (::fstat(targetFd_, &old) != 0) {
            fail(errno);
            return;
        }
        if (!isLookedAt(where, old)) {
            error_ = QFile::decodeName(target_)
                + QStringLiteral(" was moved or replaced by another file while it was saved.\r\nThe file is unchanged.");
            return;
        }
        if (const QString refused = linkConditionRefusal(where, &old, LinkUse::Write); !refused.isEmpty()) {
            error_ = refused;
            return;
        }
    }
    oldMode_ = old.st_mode;
    oldDevice_ = old.st_dev;
    oldInode_ = old.st_ino;
    oldUid_ = old.st_uid;
    oldGid_ = old.st_gid;

    // A user's file that a renamed file cannot stand for is written into itself (see inPlaceCopyFolder):
    // one with other names (hard links), which would part from it, or with an access list a new file
    // would not carry.
    mayWriteInPlace_ = options_.fixedMode == 0 && replacing_ && S_ISREG(old.st_mode);
    if (mayWriteInPlace_ && (old.st_nlink > 1 || hasAccessList(targetFd_) || throughOthersLink)) {
        openInPlaceCopy();
        return;
    }
    tempFolder_ = dirFd_;
    temp_ = "." + baseName_ + TemporaryInfix + QByteArray(TemporaryLetters, 'X');
    // A replacement is private while it is written (it gets the file's own mode at the commit); a new
    // file is made with the mode any new file of the user's gets.
    const mode_t createMode = replacing_ || options_.fixedMode != 0 ? 0600 : 0666;
    fd_ = g_folderRefusesNewFiles ? (errno = EACCES, -1) : createUniqueFile(dirFd_, temp_, createMode);
    if (fd_ < 0) {
        const int e = errno;
        temp_.clear();
        // A folder that refuses a new file (one the user may not write).
        if (mayWriteInPlace_ && (e == EACCES || e == EPERM)) {
            openInPlaceCopy();
            return;
        }
        fail(e);
        return;
    }
    // An owner or a group the saver cannot give a new file (another user's file, as in a shared or a
    // sticky folder, or a group he is not in): asked of the system itself before a byte is written.
    if (mayWriteInPlace_ && ::fchown(fd_, oldUid_, oldGid_) != 0) {
        discard();
        openInPlaceCopy();
        return;
    }
    // The mark that lets a later write tell this file, should it be left behind, from a user's file.
    // A file system without extended attributes keeps none: such a leftover is then never removed.
    (void)::fsetxattr(fd_, AtomicWriteMarker, baseName_.constData(), size_t(baseName_.size()), 0);
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
    if (targetFd_ >= 0)
        ::close(targetFd_);
    if (dirFd_ >= 0)
        ::close(dirFd_);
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
    tempFolder_ = AT_FDCWD;   // named by its whole path
    temp_ = QFile::encodeName(folder) + baseName_ + "-" + stamp.toLatin1() + "-" + QByteArray(TemporaryLetters, 'X');
    fd_ = createUniqueFile(AT_FDCWD, temp_, 0600);   // a private copy
    if (fd_ < 0) {
        const int e = errno;
        temp_.clear();
        error_ = QStringLiteral("No copy of the new text can be kept first in ") + folder + QStringLiteral(": ")
            + systemReason(e);
        return false;
    }
    // Which file the copy is for, so that a copy kept after a failed write can be offered again. Without
    // the note the copy is still named in the message.
    (void)writePrivateFileAtomically(keptCopyNote(temp_), target_);
    return true;
}

bool AtomicFileWriter::moveIntoInPlaceCopy()
{
    const int from = fd_;
    const int fromFolder = tempFolder_;
    const QByteArray fromName = temp_;
    fd_ = -1;
    temp_.clear();
    const auto dropTemporary = [&] {
        ::close(from);
        ::unlinkat(fromFolder, fromName.constData(), 0);
    };
    if (!openInPlaceCopy()) {
        dropTemporary();
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 offset = 0;
    while (offset < written_) {
        const ssize_t n = ::pread(from, buffer.data(), size_t(std::min<qint64>(buffer.size(), written_ - offset)), offset);
        if (n < 0 && errno == EINTR)
            continue;
        const int e = n < 0 ? errno : n == 0 ? EIO : writeAll(fd_, buffer.left(n));
        if (e != 0) {
            dropTemporary();
            fail(e);
            return false;
        }
        offset += n;
    }
    dropTemporary();
    return true;
}

QString AtomicFileWriter::commitInPlace()
{
    // The new bytes are complete in the copy before the file is touched.
    if (::fsync(fd_) != 0) {
        fail(errno);
        return error_;
    }
    // The file opened and checked when the write began, written by that descriptor, and only while it
    // still stands at its name: one put in its place meanwhile is not the file the user saves.
    int out = targetFd_;
    targetFd_ = -1;
    const auto closeOut = [&] {
        const int result = out >= 0 ? ::close(out) : 0;
        out = -1;
        return result;
    };
    struct stat st {};
    if (out < 0 || ::fstat(out, &st) != 0) {
        const int e = out < 0 ? EBADF : errno;
        closeOut();
        fail(e);
        return error_;
    }
    struct stat atName {};
    if (::fstatat(dirFd_, baseName_.constData(), &atName, AT_SYMLINK_NOFOLLOW) != 0 || atName.st_dev != st.st_dev
        || atName.st_ino != st.st_ino || st.st_dev != oldDevice_ || st.st_ino != oldInode_) {
        closeOut();
        error_ = QFile::decodeName(target_)
            + QStringLiteral(" was moved or replaced by another file while it was saved.\r\nThe file is unchanged.");
        discard();   // nothing was written: the editor keeps the text
        return error_;
    }
    // Room for the new bytes first, where the file system can tell: a full disk then refuses the write
    // before a byte of the file has changed.
    if (g_reserveSpace && written_ > st.st_size && ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, written_) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        // Nothing of the file has changed: the size it reports is its own.
        const int e = errno;
        closeOut();
        error_ = systemReason(e) + QStringLiteral(".\r\nThe file is unchanged.");
        discard();
        return error_;
    }
    qint64 putInFile = 0;   // bytes written into the file so far (what the test hook counts)
    // Copies the new bytes [from, to) from the copy into the file at the same offsets; 0 or the error.
    const auto copyRange = [&](qint64 from, qint64 to) -> int {
        QByteArray buffer(int(std::min<qint64>(1 << 20, std::max<qint64>(1, to - from))), Qt::Uninitialized);
        qint64 offset = from;
        while (offset < to) {
            const ssize_t n = ::pread(fd_, buffer.data(), size_t(std::min<qint64>(buffer.size(), to - offset)), offset);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n == 0 ? EIO : errno;
            qint64 done = 0;
            while (done < n) {
                qint64 chunk = n - done;
                if (g_inPlaceFailAfterBytes >= 0) {
                    if (putInFile >= g_inPlaceFailAfterBytes)
                        return ENOSPC;
                    chunk = std::min(chunk, g_inPlaceFailAfterBytes - putInFile);
                }
                const ssize_t w = ::pwrite(out, buffer.constData() + done, size_t(chunk), offset + done);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return w == 0 ? EIO : errno;
                done += w;
                putInFile += w;
            }
            offset += n;
        }
        return 0;
    };

    // First what goes beyond the old end, where a full disk shows (nothing of the old bytes is touched
    // yet): a failure there cuts the file back to its old size and time, so it is as it was.
    if (written_ > st.st_size) {
        int e = copyRange(st.st_size, written_);
        if (e == 0 && ::fsync(out) != 0)
            e = errno;
        if (e != 0) {
            fileLeft_ = FileLeft::OldBytes;
            const bool restored = ::ftruncate(out, st.st_size) == 0;
            if (restored) {
                // Its old time too, where the saver may set it (its owner); else only the time moved.
                const struct timespec times[2] = {st.st_atim, st.st_mtim};
                (void)::futimens(out, times);
                (void)::fsync(out);
            }
            closeOut();
            if (restored) {
                error_ = systemReason(e) + QStringLiteral(".\r\nThe file is unchanged.");
                discard();   // nothing of the new text is lost: the copy goes
                return error_;
            }
            fileLeft_ = FileLeft::PartlyNew;
            return keepCopy(e);
        }
    }
    // Then over the old bytes, cut to the new size and synced. A failure from here leaves the file partly
    // new: the copy is kept and named.
    int e = copyRange(0, std::min<qint64>(written_, st.st_size));
    if (e == 0 && (::ftruncate(out, written_) != 0 || ::fsync(out) != 0))
        e = errno;
    if (e == 0 && closeOut() != 0)
        e = errno;
    if (e != 0) {
        closeOut();
        fileLeft_ = FileLeft::PartlyNew;
        return keepCopy(e);
    }
    discard();   // the file holds the new bytes: the copy goes, with those of earlier failed writes
    removeKeptCopiesOf(target_);
    return {};
}

QString AtomicFileWriter::keepCopy(int error)
{
    keptCopy_ = QFile::decodeName(temp_);
    error_ = systemReason(error)
        + QStringLiteral(".\r\nThe file now holds part of the new text and part of the old one. The whole new text is kept in ")
        + keptCopy_;
    ::close(fd_);
    fd_ = -1;
    temp_.clear();   // kept, with its note
    return error_;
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
    if (!temp_.isEmpty()) {
        ::unlinkat(tempFolder_, temp_.constData(), 0);
        if (inPlace_)
            ::unlink(keptCopyNote(temp_).constData());
    }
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
        // The owner and group were given when the file was made (a file whose owner cannot be kept is
        // written into itself instead); what is no plain file keeps what the system allows.
        if (!mayWriteInPlace_)
            (void)::fchown(fd_, oldUid_, oldGid_);
        if (::fchmod(fd_, oldMode_ & 07777) != 0) {
            fail(errno);
            return error_;
        }
    }
    if (::fsync(fd_) != 0) {
        fail(errno);
        return error_;
    }
    if (options_.createOnly) {
        if (::linkat(dirFd_, temp_.constData(), dirFd_, baseName_.constData(), 0) != 0) {
            fail(errno);
            return error_;
        }
        ::unlinkat(dirFd_, temp_.constData(), 0);
    } else if (::renameat(dirFd_, temp_.constData(), dirFd_, baseName_.constData()) != 0) {
        // A folder that lets a file be made but not put in another's place: written into the file.
        const int e = errno;
        if (mayWriteInPlace_ && (e == EACCES || e == EPERM) && moveIntoInPlaceCopy())
            return commitInPlace();
        fail(e);
        return error_;
    }
    // The finished file carries no mark: it is the user's file from now on. (Taken off only after the
    // rename, so a temporary left by a kill before it always carries one.)
    (void)::fremovexattr(fd_, AtomicWriteMarker);
    ::close(fd_);   // synced above: nothing is left for the close to report
    fd_ = -1;
    temp_.clear();
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::openat(dirFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    removeStaleTemporaries(dirFd_, baseName_);
    if (replacing_ && options_.fixedMode == 0)
        removeKeptCopiesOf(target_);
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

void setSpaceReservationForTest(bool reserve)
{
    g_reserveSpace = reserve;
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

QList<KeptCopy> keptCopies()
{
    QList<KeptCopy> result;
    const QString folder = inPlaceCopyFolder();
    const QDir dir(folder);
    const QStringList notes = dir.entryList({QStringLiteral("*.path")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Time | QDir::Reversed);
    for (const QString& note : notes) {
        KeptCopy kept;
        kept.copy = folder + note.chopped(5);
        QByteArray target;
        if (!readOwnFile(folder + note, &target, nullptr, 64 * 1024) || target.isEmpty() || !isOwnPlainFile(kept.copy))
            continue;
        kept.target = pathFromNativeBytes(target);
        kept.kept = QFileInfo(kept.copy).lastModified();
        result.append(kept);
    }
    return result;
}

void discardKeptCopy(const KeptCopy& kept)
{
    const QByteArray copy = nativePath(kept.copy);
    ::unlink(copy.constData());
    ::unlink(keptCopyNote(copy).constData());
}

void setInPlaceCopyFolderForTest(const QString& folder)
{
    copyFolderOverride() = folder;
}

void setKillAfterBytesForTest(qint64 bytes)
{
    g_killAfterBytes = bytes;
}

} // namespace nv
