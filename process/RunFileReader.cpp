#include "process/RunFileReader.h"

#include "process/RunFileStat.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {
namespace {

constexpr qint64 CheckBytes = 64;

// Reads exactly `size` bytes at `at` (fewer only at the end of the file); false on an error.
bool readAt(int fd, qint64 at, qint64 size, QByteArray* out)
{
    out->resize(qsizetype(size));
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, out->data() + done, size_t(size - done), off_t(at + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        done += got;
    }
    out->resize(qsizetype(done));
    return true;
}

} // namespace

void RunFileReader::forget()
{
    known_ = false;
    offset_ = 0;
    size_ = -1;
    lastBytes_.clear();
}

RunFileReader::Result RunFileReader::read(const QString& path, Chunk* chunk, qint64 maxBytes, qint64 keepBytes)
{
    *chunk = Chunk{};
    error_.clear();
    const QByteArray native = QFile::encodeName(path);
    if (known_ && path == path_) {
        // An idle tick costs one stat().
        struct stat st {};
        if (::stat(native.constData(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_
            && qint64(st.st_size) == size_ && nanoseconds(st.st_mtim) == mtimeNs_ && offset_ >= size_)
            return Result::Unchanged;
    }

    FdCloser file{::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        const int e = errno;
        forget();
        error_ = runFileReason(e);
        return Result::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        forget();
        error_ = runFileReason(st);
        return Result::Failed;
    }
    const qint64 size = qint64(st.st_size);
    bool restart = !known_ || path != path_ || st.st_dev != device_ || st.st_ino != inode_ || size < offset_;
    if (!restart && !lastBytes_.isEmpty()) {
        // The same file, not shorter: it was only appended to if the bytes before the offset are unchanged.
        QByteArray check;
        if (!readAt(file.fd, offset_ - lastBytes_.size(), lastBytes_.size(), &check)) {
            const int e = errno;
            forget();
            error_ = runFileReason(e);
            return Result::Failed;
        }
        restart = check != lastBytes_;
    }
    if (restart) {
        offset_ = 0;
        lastBytes_.clear();
    }

    qint64 from = offset_;
    if (keepBytes > 0 && size - from > keepBytes) {
        chunk->skipped = size - keepBytes - from;
        from = size - keepBytes;
        // A line end just before the jump (LF, or a CR: then an LF after it belongs to it) begins a line.
        QByteArray around;
        const bool known = readAt(file.fd, from - 1, 2, &around) && !around.isEmpty();
        chunk->midLine = known && around.at(0) != '\n' && around.at(0) != '\r';
        if (known && around == "\r\n") {
            ++chunk->skipped;
            ++from;
        }
    }
    const qint64 want = std::min(maxBytes, size - from);
    if (want > 0 && !readAt(file.fd, from, want, &chunk->bytes)) {
        const int e = errno;
        forget();
        error_ = runFileReason(e);
        return Result::Failed;
    }
    offset_ = from + chunk->bytes.size();
    if (offset_ >= CheckBytes || chunk->bytes.size() > 0 || restart) {
        // Remember the last bytes before the new offset.
        const qint64 n = std::min<qint64>(CheckBytes, offset_);
        if (chunk->bytes.size() >= n)
            lastBytes_ = chunk->bytes.right(n);
        else if (!readAt(file.fd, offset_ - n, n, &lastBytes_))
            lastBytes_.clear();
    }
    known_ = true;
    path_ = path;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    size_ = size;
    mtimeNs_ = nanoseconds(st.st_mtim);
    chunk->more = offset_ < size;
    if (restart)
        return Result::Replaced;
    return chunk->bytes.isEmpty() && chunk->skipped == 0 ? Result::Unchanged : Result::Appended;
}

} // namespace nv
