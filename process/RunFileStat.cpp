/*
 * Turns an errno value, or the stat of a file that is not plain, into the reason text the run file
 * readers report.
 */
#include "process/RunFileStat.h"

#include "platform/NativePath.h"

#include <cerrno>
#include <cstring>

namespace nv {

QString runFileReason(int error)
{
    // Opening with O_NOFOLLOW fails with ELOOP when the name is a symbolic link.
    if (error == ELOOP)
        return QStringLiteral("Is a link");
    return QString::fromLocal8Bit(std::strerror(error));
}

QString runFileReason(const struct stat& st)
{
    return notPlainFileReason(st);
}

} // namespace nv
