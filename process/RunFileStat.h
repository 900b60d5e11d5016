#pragma once
// Small helpers of the run file readers: a descriptor closed on every path out of a read, and a file
// time in nanoseconds.
#include <QString>
#include <QtGlobal>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

inline qint64 nanoseconds(const timespec& t)
{
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Why a run file could not be read: the system's reason for `error` (an errno value; a link under the
// name, which the readers never follow, is said as such), or why the file found there is not a plain file.
QString runFileReason(int error);
QString runFileReason(const struct stat& st);

} // namespace nv
