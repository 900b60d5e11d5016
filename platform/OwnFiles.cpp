#include "platform/OwnFiles.h"
#include "platform/TextCodec.h"

#include <QFile>

#include <algorithm>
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
    return ::stat(folder.constData(), &st) == 0 && folderIsUsersOwn(st);
}

bool folderIsUsersOwn(const struct stat& st)
{
    if (!S_ISDIR(st.st_mode))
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

namespace {

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// True when the rule follows the link (lstat in link) standing in the open folder.
bool linkIsFollowed(int folder, const struct stat& link, LinkRule rule)
{
    struct stat st {};
    if (::fstat(folder, &st) != 0)
        return false;
    if (folderIsUsersOwn(st))
        return true;
    return rule == LinkRule::AsKernel && (link.st_uid == ::geteuid() || link.st_uid == st.st_uid);
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    return (folder.isEmpty() || folder == "/" ? QByteArray("/") : folder + '/') + name;
}

bool failed(QString* error, int e)
{
    setError(error, reasonOf(e));
    errno = e;
    return false;
}

} // namespace

bool resolveWriteTarget(const QByteArray& path, LinkRule rule, WriteTarget* target, QString* error)
{
    if (path.isEmpty())
        return failed(error, ENOENT);
    Descriptor folder;
    QByteArray where;   // the open folder's path, "" for the root
    const auto startAt = [&](bool absolute) {
        if (absolute) {
            folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            where.clear();
            return folder.get() >= 0;
        }
        folder.reset(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        QByteArray current(PATH_MAX, '\0');
        if (folder.get() < 0 || !::getcwd(current.data(), size_t(current.size())))
            return false;
        current.truncate(qsizetype(std::strlen(current.constData())));
        where = current == "/" ? QByteArray() : current;
        return true;
    };
    // The names still to go, the next first.
    QList<QByteArray> names;
    const auto prepend = [&](const QByteArray& part) {
        QList<QByteArray> parts;
        for (const QByteArray& name : part.split('/'))
            if (!name.isEmpty() && name != ".")
                parts.append(name);
        // A path ending in a slash or "." names a folder: kept as a last "." that no file can be.
        if (part.endsWith('/') || part.endsWith("/.") || part == ".")
            parts.append(".");
        names = parts + names;
    };
    if (!startAt(path.startsWith('/')))
        return failed(error, errno);
    prepend(path);
    int links = 0;
    bool linkedName = false;
    QByteArray fileName;
    while (!names.isEmpty()) {
        const QByteArray name = names.takeFirst();
        const bool last = names.isEmpty();
        if (name == "." || (name == ".." && last))
            return failed(error, EISDIR);
        if (name == "..") {
            const int up = ::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (up < 0)
                return failed(error, errno);
            folder.reset(up);
            where.truncate(std::max<qsizetype>(0, where.lastIndexOf('/')));
            continue;
        }
        if (!last) {
            // A folder on the way, never reached through a link here.
            const int next = ::openat(folder.get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next >= 0) {
                folder.reset(next);
                where += '/' + name;
                continue;
            }
            if (errno != ENOTDIR)
                return failed(error, errno);
        }
        struct stat st {};
        if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (last && errno == ENOENT) {
                fileName = name;   // a new file, made here
                break;
            }
            return failed(error, errno);
        }
        if (!S_ISLNK(st.st_mode)) {
            if (last) {
                fileName = name;
                break;
            }
            return failed(error, ENOTDIR);
        }
        if (++links > MaxLinks)
            return failed(error, ELOOP);
        QByteArray leadsTo(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(folder.get(), name.constData(), leadsTo.data(), size_t(leadsTo.size()));
        if (n <= 0 || n >= leadsTo.size())
            return failed(error, n < 0 ? errno : ENAMETOOLONG);
        leadsTo.truncate(n);
        if (!linkIsFollowed(folder.get(), st, rule)) {
            const QByteArray folderPath = where.isEmpty() ? QByteArray("/") : where;
            const QByteArray link = joined(where, name);
            const QByteArray shown = leadsTo.startsWith('/') ? leadsTo : joined(where, leadsTo);
            const QString whose = rule == LinkRule::AsKernel ? QStringLiteral("another user's link") : QStringLiteral("a link");
            setError(error, QStringLiteral("%1 is %2 in %3, a folder other users can write; it leads to %4. Nothing was written.")
                                .arg(TextCodec::decode(link).text, whose, TextCodec::decode(folderPath).text,
                                     TextCodec::decode(shown).text));
            errno = EPERM;
            return false;
        }
        linkedName = last;
        if (leadsTo.startsWith('/') && !startAt(true))
            return failed(error, errno);
        prepend(leadsTo);
        if (names.isEmpty())
            return failed(error, ENOENT);
    }
    if (fileName.isEmpty())
        return failed(error, EISDIR);
    target->folder = folder.release();
    target->folderPath = where.isEmpty() ? QByteArray("/") : where;
    target->name = fileName;
    target->linked = linkedName;
    return true;
}

} // namespace nv
