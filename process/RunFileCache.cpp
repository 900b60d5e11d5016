/*
 * Reads a file's text as decoded lines, at most its last MaxBytes, and remembers the device,
 * inode, size and change times the file had when read. read() returns Unchanged after a single
 * stat() when the same path still matches them; readAlways() always reads. Any failure sets error_
 * and forgets the remembered state, so the next call reads again.
 */
#include "process/RunFileCache.h"

#include "process/RunFileStat.h"
#include "process/RunOutputTail.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

QStringList RunFileCache::splitLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    // Splits at "\n" and drops one "\r" before it: "a\r\nb\n" gives "a" and "b". A final newline
    // adds no empty line, "a\n\nb" keeps its empty middle line, and no bytes give no lines.
    while (start < n) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = n;
        qsizetype stop = end;
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        lines.append(RunOutputTail::decodeLine(bytes.mid(start, stop - start)));
        start = end + 1;
    }
    return lines;
}

RunFileCache::Result RunFileCache::read(const QString& path, QStringList* lines)
{
    return readFile(path, lines, false);
}

RunFileCache::Result RunFileCache::readAlways(const QString& path, QStringList* lines)
{
    return readFile(path, lines, true);
}

RunFileCache::Result RunFileCache::readFile(const QString& path, QStringList* lines, bool force)
{
    const QByteArray native = QFile::encodeName(path);
    error_.clear();
    // Only a second look at the same path, with a state remembered from a successful read, can be
    // answered without reading.
    if (!force && known_ && path == path_) {
        // The cheap test of an idle tick: one stat() of the path.
        struct stat st {};
        if (::stat(native.constData(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_
            && qint64(st.st_size) == size_ && nanoseconds(st.st_mtim) == mtimeNs_
            && nanoseconds(st.st_ctim) == ctimeNs_)
            return Result::Unchanged;
    }

    // O_NOFOLLOW makes the open fail when the path's last component is a symbolic link.
    FdCloser file{::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        error_ = runFileReason(errno);
        known_ = false;
        return Result::Failed;
    }
    // Only regular files are read; any other kind fails with a reason built from its stat.
    if (!S_ISREG(st.st_mode)) {
        error_ = runFileReason(st);
        known_ = false;
        return Result::Failed;
    }
    // A large file is shown by its end.
    const qint64 skip = qint64(st.st_size) > MaxBytes ? qint64(st.st_size) - MaxBytes : 0;
    // Example: a file 100 bytes over MaxBytes is read from offset 100, so its first shown line can
    // begin mid-line.
    if (skip > 0 && ::lseek(file.fd, off_t(skip), SEEK_SET) < 0) {
        error_ = runFileReason(errno);
        known_ = false;
        return Result::Failed;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(qint64(st.st_size) - skip));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error_ = runFileReason(errno);
            known_ = false;
            return Result::Failed;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    // The state read before the bytes: a write after fstat() shows as a change at the next tick.
    known_ = true;
    path_ = path;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    size_ = qint64(st.st_size);
    mtimeNs_ = nanoseconds(st.st_mtim);
    ctimeNs_ = nanoseconds(st.st_ctim);
    // Example: a stat size of 1000 with 1200 bytes read sets size_ to -1, which no stat() can
    // match, so the next read() reads again.
    if (skip + bytes.size() != size_)
        size_ = -1;   // it grew while read: read again next time
    bytes.removeIf([](char c) { return c == '\0'; });   // the holes of a file written with gaps
    if (lines)
        *lines = splitLines(bytes);
    return Result::Changed;
}

} // namespace nv
