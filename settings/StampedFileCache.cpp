/*
 * Reads a file's identity (device, inode), size and times through stat, so a cached read can tell
 * a changed file from an unchanged one, and judges whether the file's last change is old enough to
 * trust.
 */
#include "settings/StampedFileCache.h"

#include <QFile>
#include <ctime>
#include <sys/stat.h>

namespace nv {

namespace {

qint64 nanoseconds(const struct timespec& t)
{
    // For example, 3 s and 5 ns give 3000000005.
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

constexpr qint64 SettledNs = 2000000000LL;

} // namespace

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    struct stat st {};
    // A failing stat, or anything but a regular file, such as a directory, gives no stamp.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), nanoseconds(st.st_mtim),
                     nanoseconds(st.st_ctim)};
}

bool FileStamp::settled() const
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The later of the modification and status-change times, so a change to either one restarts
    // the two-second wait.
    const qint64 latest = std::max(modifiedNs, changedNs);
    return nanoseconds(now) - latest >= SettledNs;
}

} // namespace nv
