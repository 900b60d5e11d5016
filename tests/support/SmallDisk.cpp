/*
 * Mounts a tmpfs of the requested size over the QTemporaryDir's folder in the constructor and
 * records strerror in reason_ when the mount fails. The destructor detaches the mount before the
 * temporary folder itself is removed. fill and fillUp write into the mounted folder.
 */
#include "support/SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace nv::test {

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!dir_.isValid()) {
        reason_ = QStringLiteral("no temporary folder");
        return;
    }
    // The default of 64 * 1024 gives "size=65536,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        != 0) {
        reason_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk()
{
    // A lazy detach does not fail when a file in the mount is still open.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool SmallDisk::fill(const QString& name, const QByteArray& bytes)
{
    QFile f(dir_.path() + QLatin1Char('/') + name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

void SmallDisk::fillUp(const QString& name)
{
    const int fd = ::open(QFile::encodeName(dir_.path() + QLatin1Char('/') + name).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'f');
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
        // Blocks are written until a write returns 0 or fails with anything but an interrupted
        // call. The last block may be written in part, which leaves no byte free.
        if (n <= 0 && errno != EINTR)
            break;
    }
    ::close(fd);
}

} // namespace nv::test
