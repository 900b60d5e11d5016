#include "platform/SingleInstance.h"

#include "platform/TempFolder.h"
#include "platform/Waits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace nv {

namespace {

const char Answer = 'K';

// Senders taken from the socket's queue in one go; the rest come at the next turn of the event loop.
constexpr int AcceptsPerTurn = 64;
// How soon to look at the socket again after accept ran out of descriptors or memory.
constexpr int AcceptAgainMs = 250;
// How long a sender waits between two attempts to reach a socket that is not up yet.
constexpr int RetryPauseMs = 50;

// Without a runtime folder: the folder's name in /tmp and the name of the record of its fallback.
const char* const SharedStem = "norvane";
const char* const FallbackRecord = "instance-folder";

bool useRuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && runtime.startsWith('/');
}

QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QString folderPath()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (useRuntimeFolder())
        return QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")) + QLatin1String("/norvane");
    QString folder = sharedUserFolder(QLatin1String(SharedStem), QLatin1String(FallbackRecord));
    folder.chop(1);   // its trailing '/'
    return folder;
}

bool peerIsSameUser(int fd)
{
    struct ucred cred {};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

void setSendTimeout(int fd, qint64 ms)
{
    const struct timeval limit { time_t(ms / 1000), suseconds_t((ms % 1000) * 1000) };
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

QByteArray header(quint32 size)
{
    QByteArray h(4, '\0');
    h[0] = char((size >> 24) & 0xff);
    h[1] = char((size >> 16) & 0xff);
    h[2] = char((size >> 8) & 0xff);
    h[3] = char(size & 0xff);
    return h;
}

quint32 readHeader(const QByteArray& b)
{
    return (quint32(uchar(b[0])) << 24) | (quint32(uchar(b[1])) << 16) | (quint32(uchar(b[2])) << 8)
        | quint32(uchar(b[3]));
}

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
    , expiry_(new QTimer(this))
    , acceptAgain_(new QTimer(this))
{
    clock_.start();
    expiry_->setSingleShot(true);
    connect(expiry_, &QTimer::timeout, this, &SingleInstance::dropExpired);
    acceptAgain_->setSingleShot(true);
    connect(acceptAgain_, &QTimer::timeout, this, [this] {
        if (serverNotifier_)
            serverNotifier_->setEnabled(true);
    });
}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::runtimeFolder(QString* error)
{
    if (overrideFolder().isEmpty() && !useRuntimeFolder()) {
        if (!ensureSharedUserFolder(QLatin1String(SharedStem), QLatin1String(FallbackRecord), error))
            return {};
        return folderPath();
    }
    const QString folder = folderPath();
    if (!ensurePrivateFolder(folder, error))
        return {};
    return folder;
}

void SingleInstance::setRuntimeFolderOverride(const QString& folder)
{
    overrideFolder() = folder;
}

QString SingleInstance::socketPath()
{
    return folderPath() + QLatin1String("/instance.sock");
}

SingleInstance::Lock SingleInstance::tryLock()
{
    if (lockFd_ >= 0)
        return Lock::Taken;
    const QString folder = runtimeFolder(&error_);
    if (folder.isEmpty())
        return Lock::Unusable;
    const QString lockPath = folder + QLatin1String("/instance.lock");
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = QStringLiteral("Cannot open %1: %2").arg(lockPath, QString::fromLocal8Bit(std::strerror(errno)));
        return Lock::Unusable;
    }
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            error_ = QStringLiteral("Another instance is running");
            return Lock::HeldByAnother;
        }
        error_ = QStringLiteral("Cannot lock %1: %2").arg(lockPath, QString::fromLocal8Bit(std::strerror(e)));
        return Lock::Unusable;
    }
    lockFd_ = fd;
    return Lock::Taken;
}

bool SingleInstance::listen()
{
    if (lockFd_ < 0) {
        error_ = QStringLiteral("Not the first instance");
        return false;
    }
    if (serverFd_ >= 0)
        return true;
    const QByteArray path = QFile::encodeName(socketPath());
    struct sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof addr.sun_path) {
        error_ = QStringLiteral("The socket path is too long: %1").arg(QFile::decodeName(path));
        return false;
    }
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    // We hold the lock, so a socket file left there belongs to an instance that has ended.
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 50) != 0) {
        error_ = QStringLiteral("Cannot listen on %1: %2")
                     .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    serverFd_ = fd;
    listeningPath_ = path;
    serverNotifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(serverNotifier_, &QSocketNotifier::activated, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::stopListening()
{
    // A sender whose path has not arrived whole gets no answer: it looks for the lock again.
    while (!connections_.empty())
        drop(connections_.begin()->first);
    expiry_->stop();
    acceptAgain_->stop();
    if (serverFd_ >= 0) {
        serverNotifier_->setEnabled(false);
        serverNotifier_->deleteLater();
        serverNotifier_ = nullptr;
        ::close(serverFd_);
        serverFd_ = -1;
        ::unlink(listeningPath_.constData());
        listeningPath_.clear();
    }
}

void SingleInstance::release()
{
    stopListening();
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

void SingleInstance::drop(quint64 id)
{
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    // The notifier may be the one whose signal is being handled: it goes once that has returned.
    it->second.notifier->setEnabled(false);
    it->second.notifier->deleteLater();
    ::close(it->second.fd);
    connections_.erase(it);
}

void SingleInstance::onNewConnection()
{
    for (int taken = 0; serverFd_ >= 0 && taken < AcceptsPerTurn;) {
        const int fd = ::accept4(serverFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // Out of descriptors or memory: the sender stays queued and the socket stays readable, so
            // it is looked at again a little later rather than at every turn of the event loop.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                pauseAccepting();
            break;   // nothing more waiting (or the sender gave up before it was taken)
        }
        ++taken;
        if (!peerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        // At the bound the oldest sender gives way: a real one sends its message as it connects and is
        // answered as soon as it is taken, so the oldest is one that sends nothing (a real one cut off
        // before its message came gets no answer and asks again).
        while (connections_.size() >= size_t(MaxConnections))
            drop(connections_.begin()->first);
        const quint64 id = nextConnection_++;
        Connection& c = connections_[id];
        c.fd = fd;
        c.deadline = clock_.elapsed() + idleMs_;
        c.notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(c.notifier, &QSocketNotifier::activated, this, [this, id] { onReadyRead(id); });
        onReadyRead(id);
    }
    scheduleExpiry();
    // More senders still queued are taken at the next turn (the socket is still readable then).
}

bool SingleInstance::accepting() const
{
    return serverNotifier_ && serverNotifier_->isEnabled();
}

void SingleInstance::pauseAccepting()
{
    if (!serverNotifier_)
        return;
    serverNotifier_->setEnabled(false);
    acceptAgain_->start(AcceptAgainMs);
}

void SingleInstance::dropExpired()
{
    const qint64 now = clock_.elapsed();
    for (auto it = connections_.begin(); it != connections_.end();) {
        const quint64 id = it->first;
        ++it;
        if (connections_.at(id).deadline <= now)
            drop(id);
    }
    scheduleExpiry();
}

void SingleInstance::scheduleExpiry()
{
    if (connections_.empty()) {
        expiry_->stop();
        return;
    }
    qint64 first = connections_.begin()->second.deadline;
    for (const auto& [id, c] : connections_)
        first = std::min(first, c.deadline);
    expiry_->start(int(std::max<qint64>(0, first - clock_.elapsed())));
}

void SingleInstance::onReadyRead(quint64 id)
{
    auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    const int fd = it->second.fd;
    bool ended = false;
    for (;;) {
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            it->second.buffer.append(chunk, qsizetype(n));
            if (it->second.buffer.size() > 4 + MaxMessage)
                break;   // the header check below cuts it off
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // The whole messages that arrived are handed on, also from a sender that has gone since.
    for (;;) {
        it = connections_.find(id);
        if (it == connections_.end())
            return;   // stopListening ran in a handler
        QByteArray& buffer = it->second.buffer;
        if (buffer.size() < 4)
            break;
        const quint32 size = readHeader(buffer);
        if (size == 0 || size > quint32(MaxMessage)) {
            drop(id);
            return;
        }
        if (buffer.size() < qsizetype(4 + size))
            break;
        const QByteArray path = buffer.mid(4, size);
        buffer.remove(0, 4 + size);
        emit pathReceived(path);
        // The handlers have run: let the sender go.
        it = connections_.find(id);
        if (it != connections_.end() && !ended)
            ::send(it->second.fd, &Answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    if (ended)
        drop(id);
}

bool SingleInstance::sendPath(const QByteArray& path, int retryMs, int answerMs)
{
    if (path.isEmpty() || path.size() > MaxMessage)
        return false;
    if (runtimeFolder().isEmpty())
        return false;
    const QByteArray sockPath = QFile::encodeName(socketPath());
    struct sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    if (size_t(sockPath.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, sockPath.constData(), size_t(sockPath.size()));

    QElapsedTimer t;
    t.start();
    int fd = -1;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        // A full queue of callers (a running instance that takes none) makes connect wait: no longer
        // than the time left for retrying.
        setSendTimeout(fd, std::max<qint64>(retryMs - t.elapsed(), 100));
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            break;
        ::close(fd);
        fd = -1;
        if (t.elapsed() >= retryMs)
            return false;
        // Not up yet: a moment before the next attempt (through the seam of waits, which a test watches).
        waits().pause(RetryPauseMs);
    }
    bool ok = peerIsSameUser(fd);
    if (ok) {
        setSendTimeout(fd, answerMs);
        const QByteArray message = header(quint32(path.size())) + path;
        ok = sendAll(fd, message.constData(), size_t(message.size()));
    }
    if (ok) {
        ok = false;
        QElapsedTimer wait;
        wait.start();
        for (;;) {
            const qint64 left = answerMs - wait.elapsed();
            if (left <= 0)
                break;
            struct pollfd p { fd, POLLIN, 0 };
            const int r = ::poll(&p, 1, int(left));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            char c = 0;
            const ssize_t n = ::recv(fd, &c, 1, 0);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n == 1 && c == Answer;
            break;
        }
    }
    ::close(fd);
    return ok;
}

} // namespace nv
