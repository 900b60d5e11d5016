/*
 * Builds FileStamp values from stat results, with both times in nanoseconds and the digest left
 * empty, and tells whether a file's last change is old enough to trust.
 */
#include "platform/FileStamp.h"

#include "platform/NativePath.h"

#include <algorithm>
#include <ctime>

namespace nv {

namespace {

qint64 nanoseconds(const struct timespec& t)
{
    // Seconds times 10^9 plus the nanosecond part: 3 s and 5 ns give 3000000005.
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Two seconds.
constexpr qint64 SettledNs = 2000000000LL;

} // namespace

FileStamp FileStamp::of(const struct stat& st)
{
    FileStamp s;
    s.valid = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.mtimeNs = nanoseconds(st.st_mtim);
    s.ctimeNs = nanoseconds(st.st_ctim);
    return s;
}

std::optional<FileStamp> FileStamp::ofPlainFile(const QString& path)
{
    struct stat st {};
    // Anything but a regular file, and an empty path or failed stat, gives no stamp.
    if (path.isEmpty() || ::stat(nativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return of(st);
}

bool FileStamp::settled() const
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // With mtime 10.0 s, ctime 11.5 s and now 13.4 s, only 1.9 s has passed since the later time,
    // so the stamp is not settled.
    return nanoseconds(now) - std::max(mtimeNs, ctimeNs) >= SettledNs;
}

FileStamp fileStamp(const QString& path)
{
    struct stat st {};
    // Any kind of file gives a stamp here; an empty path or failed stat gives an invalid one.
    if (path.isEmpty() || ::stat(nativePath(path).constData(), &st) != 0)
        return {};
    return FileStamp::of(st);
}

} // namespace nv
