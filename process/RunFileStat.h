#pragma once
// Small helpers of the run file readers: a descriptor closed on every path out of a read, and a file
// time in nanoseconds.
#include <QtGlobal>
#include <ctime>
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

} // namespace nv
