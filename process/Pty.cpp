/*
 * Wraps the master side of a pseudo-terminal. open() gets a master with posix_openpt, grants and
 * unlocks its slave, names it with ptsname_r and makes the master non-blocking. The slave is
 * opened later by that name, as often as needed, and each slave descriptor belongs to the caller.
 * PtyPair owns only the master: close(), the destructor and a move assignment close it, and a move
 * hands it over.
 */
#include "process/Pty.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace nv {

namespace {
// Reads errno, so every caller calls it before a ::close() that could change errno.
void setError(QString* error, const QString& what)
{
    if (error)
        *error = what + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

bool canOpenPty(QString* error)
{
    // The pair is closed by its destructor on return, so the probe leaves no terminal open.
    PtyPair pty;
    return pty.open(error);
}

PtyPair::~PtyPair()
{
    close();
}

PtyPair::PtyPair(PtyPair&& other) noexcept
    : master_(other.master_), slavePath_(std::move(other.slavePath_))
{
    // The source gives up its master, so its destructor does not close the descriptor now owned
    // here.
    other.master_ = -1;
}

PtyPair& PtyPair::operator=(PtyPair&& other) noexcept
{
    if (this != &other) {
        // The master this object held is closed before it takes the other's.
        close();
        master_ = other.master_;
        slavePath_ = std::move(other.slavePath_);
        other.master_ = -1;
    }
    return *this;
}

bool PtyPair::open(QString* error)
{
    close();
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, QStringLiteral("No pseudo-terminal"));
        return false;
    }
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
        setError(error, QStringLiteral("Cannot unlock the pseudo-terminal"));
        ::close(fd);
        return false;
    }
    char name[128];
    if (::ptsname_r(fd, name, sizeof name) != 0) {
        setError(error, QStringLiteral("Cannot name the pseudo-terminal"));
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    master_ = fd;
    slavePath_ = QFile::decodeName(name);
    return true;
}

int PtyPair::openSlave(QString* error) const
{
    if (master_ < 0) {
        if (error)
            *error = QStringLiteral("No pseudo-terminal is open");
        return -1;
    }
    const int fd = ::open(QFile::encodeName(slavePath_).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        setError(error, QStringLiteral("Cannot open %1").arg(slavePath_));
    return fd;
}

bool PtyPair::setWindowSize(int columns, int rows)
{
    if (master_ < 0)
        return false;
    struct winsize ws {};
    // Both values are cast to unsigned short; open() passes 200 columns and 50 rows.
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    return ::ioctl(master_, TIOCSWINSZ, &ws) == 0;
}

void PtyPair::close()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
    slavePath_.clear();
}

} // namespace nv
