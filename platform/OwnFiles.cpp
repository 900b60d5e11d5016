#include "platform/OwnFiles.h"
#include "platform/TextCodec.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString reasonOf(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

// Why the open file is not one to take ("" when it is a plain file of this user).
QString refusal(const QString& path, const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 is not a plain file").arg(path);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user").arg(path);
    return {};
}

// The most links followed on the way to one file (as the system's own limit for a path).
constexpr int MaxLinks = 40;

// A group that holds this user alone: named after the user, the user's own group, no other member.
bool isUsersPrivateGroup(gid_t gid)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? size : 16384, '\0');
    struct passwd pw {};
    struct passwd* user = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), size_t(buffer.size()), &user) != 0 || !user
        || user->pw_gid != gid)
        return false;
    const QByteArray name(user->pw_name);
    size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    QByteArray groupBuffer(size > 0 ? size : 16384, '\0');
    struct group gr {};
    struct group* found = nullptr;
    if (::getgrgid_r(gid, &gr, groupBuffer.data(), size_t(groupBuffer.size()), &found) != 0 || !found
        || QByteArray(found->gr_name) != name)
        return false;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (QByteArray(*member) != name)
            return false;
    return true;
}

QByteArray folderPart(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// Opens the file by its bytes without following a link; path is the name the reasons give.
int openNoFollow(const QByteArray& native, const QString& path, int flags, mode_t mode, QString* error)
{
    const bool truncate = flags & O_TRUNC;
    // Non-blocking while it is opened: a named pipe put under the name never holds the program up.
    const int fd = ::open(native.constData(), (flags & ~O_TRUNC) | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    if (fd < 0) {
        const int e = errno;
        setError(error, e == ELOOP ? QStringLiteral("%1 is a link").arg(path)
                                   : QStringLiteral("%1: %2").arg(path, reasonOf(e)));
        errno = e;
        return -1;
    }
    struct stat st {};
    QString why = ::fstat(fd, &st) != 0 ? QStringLiteral("%1: %2").arg(path, reasonOf(errno)) : refusal(path, st);
    if (why.isEmpty() && truncate && ::ftruncate(fd, 0) != 0)
        why = QStringLiteral("Cannot empty %1: %2").arg(path, reasonOf(errno));
    if (!why.isEmpty()) {
        ::close(fd);
        setError(error, why);
        errno = EPERM;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Reads the whole file that way (see readOwnFile).
bool readNoFollow(const QByteArray& native, const QString& path, QByteArray* bytes, QString* error,
                  qint64 maxBytes, bool* missing)
{
    if (missing)
        *missing = false;
    bytes->clear();
    const int fd = openNoFollow(native, path, O_RDONLY, 0, error);
    if (fd < 0) {
        if (errno == ENOENT && missing) {
            *missing = true;
            setError(error, {});
        }
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && (maxBytes < 0 || st.st_size <= maxBytes))
        bytes->reserve(qsizetype(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            setError(error, QStringLiteral("Cannot read %1: %2").arg(path, reasonOf(e)));
            bytes->clear();
            return false;
        }
        if (n == 0)
            break;
        if (maxBytes >= 0 && bytes->size() + n > maxBytes) {
            ::close(fd);
            setError(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
            bytes->clear();
            return false;
        }
        bytes->append(buffer, n);
    }
    ::close(fd);
    return true;
}

bool isPlainFileOfUser(const QByteArray& native)
{
    struct stat st {};
    return ::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

int openOwnFile(const QString& path, int flags, mode_t mode, QString* error)
{
    return openNoFollow(QFile::encodeName(path), path, flags, mode, error);
}

bool readOwnFile(const QString& path, QByteArray* bytes, QString* error, qint64 maxBytes, bool* missing)
{
    return readNoFollow(QFile::encodeName(path), path, bytes, error, maxBytes, missing);
}

bool isOwnPlainFile(const QString& path)
{
    return isPlainFileOfUser(QFile::encodeName(path));
}

bool folderIsUsersOwn(const QByteArray& folder)
{
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return false;
    if (st.st_mode & S_IWOTH)
        return false;
    return !(st.st_mode & S_IWGRP) || isUsersPrivateGroup(st.st_gid);
}

QByteArray followUsersLinks(const QByteArray& path, QString* error)
{
    QByteArray current = path;
    for (int hop = 0; hop <= MaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;   // the file itself, or none yet: made, refused or missed where it is opened
        const QByteArray folder = folderPart(current);
        if (!folderIsUsersOwn(folder)) {
            setError(error, QStringLiteral("%1 is a link in %2, a folder other users can write")
                                .arg(TextCodec::decode(current).text, TextCodec::decode(folder).text));
            errno = EPERM;
            return {};
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size()) {
            const int e = n < 0 ? errno : ENAMETOOLONG;
            setError(error, QStringLiteral("%1: %2").arg(TextCodec::decode(current).text, reasonOf(e)));
            errno = e;
            return {};
        }
        target.truncate(n);
        current = target.startsWith('/') ? target : folder + (folder.endsWith('/') ? "" : "/") + target;
    }
    setError(error, QStringLiteral("%1: %2").arg(TextCodec::decode(path).text, reasonOf(ELOOP)));
    errno = ELOOP;
    return {};
}

QString followUsersLinks(const QString& path, QString* error)
{
    const QByteArray followed = followUsersLinks(QFile::encodeName(path), error);
    return followed.isEmpty() ? QString() : QFile::decodeName(followed);
}

int openUserFile(const QString& path, int flags, mode_t mode, QString* error)
{
    const QByteArray followed = followUsersLinks(QFile::encodeName(path), error);
    if (followed.isEmpty())
        return -1;
    return openNoFollow(followed, TextCodec::decode(followed).text, flags, mode, error);
}

bool readUserFile(const QString& path, QByteArray* bytes, QString* error, qint64 maxBytes, bool* missing)
{
    if (missing)
        *missing = false;
    bytes->clear();
    const QByteArray followed = followUsersLinks(QFile::encodeName(path), error);
    if (followed.isEmpty())
        return false;
    return readNoFollow(followed, TextCodec::decode(followed).text, bytes, error, maxBytes, missing);
}

bool isUserPlainFile(const QString& path)
{
    const QByteArray followed = followUsersLinks(QFile::encodeName(path));
    return !followed.isEmpty() && isPlainFileOfUser(followed);
}

} // namespace nv
