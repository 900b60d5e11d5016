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
int openNoFollow(int folder, const QByteArray& native, const QString& path, int flags, mode_t mode, QString* error)
{
    const bool truncate = flags & O_TRUNC;
    // Non-blocking while it is opened: a named pipe put under the name never holds the program up.
    const int fd = ::openat(folder, native.constData(), (flags & ~O_TRUNC) | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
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
bool readNoFollow(int folder, const QByteArray& native, const QString& path, QByteArray* bytes, QString* error,
                  qint64 maxBytes, bool* missing)
{
    if (missing)
        *missing = false;
    bytes->clear();
    const int fd = openNoFollow(folder, native, path, O_RDONLY, 0, error);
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
    return openNoFollow(AT_FDCWD, QFile::encodeName(path), path, flags, mode, error);
}

bool readOwnFile(const QString& path, QByteArray* bytes, QString* error, qint64 maxBytes, bool* missing)
{
    return readNoFollow(AT_FDCWD, QFile::encodeName(path), path, bytes, error, maxBytes, missing);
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
        // One look at the name: whether it is a link, and what it says, come from the same object.
        const int object = ::open(current.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (object < 0)
            return current;   // none yet: made, refused or missed where it is opened
        struct stat st {};
        QByteArray target(PATH_MAX, '\0');
        ssize_t n = 0;
        const bool link = ::fstat(object, &st) == 0 && S_ISLNK(st.st_mode);
        if (link)
            n = ::readlinkat(object, "", target.data(), size_t(target.size()));
        const int e = errno;
        ::close(object);
        if (!link)
            return current;   // the file itself
        if (n <= 0 || n >= target.size()) {
            const int why = n < 0 ? e : ENAMETOOLONG;
            setError(error, QStringLiteral("%1: %2").arg(TextCodec::decode(current).text, reasonOf(why)));
            errno = why;
            return {};
        }
        target.truncate(n);
        const QByteArray folder = folderPart(current);
        const QByteArray next = target.startsWith('/') ? target : folder + (folder.endsWith('/') ? "" : "/") + target;
        if (!folderIsUsersOwn(folder)) {
            setError(error, QStringLiteral("%1 is a link in %2, a folder other users can write; it leads to %3")
                                .arg(TextCodec::decode(current).text, TextCodec::decode(folder).text,
                                     TextCodec::decode(next).text));
            errno = EPERM;
            return {};
        }
        current = next;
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

namespace {

// The file path stands for by the rule of the program's files (LinkRule::UsersFoldersOnly), each name
// on the way looked at once: its folder opened (the caller closes it), its name there, and the path
// the reasons give. False with the reason (errno set).
bool findUsersFile(const QString& path, LinkUse use, WriteTarget* where, QString* shown, QString* error)
{
    if (!resolveWriteTarget(QFile::encodeName(path), LinkRule::UsersFoldersOnly, where, error, use)) {
        const int e = errno;
        if (error && e != EPERM)   // a refused link names itself
            *error = QStringLiteral("%1: %2").arg(path, *error);
        errno = e;
        return false;
    }
    const QByteArray folder = where->folderPath;
    *shown = TextCodec::decode((folder.endsWith('/') ? folder : folder + '/') + where->name).text;
    return true;
}

} // namespace

int openUserFile(const QString& path, int flags, mode_t mode, QString* error)
{
    WriteTarget where;
    QString shown;
    if (!findUsersFile(path, (flags & O_ACCMODE) == O_RDONLY ? LinkUse::Read : LinkUse::Write, &where, &shown, error))
        return -1;
    const int fd = openNoFollow(where.folder, where.name, shown, flags, mode, error);
    const int e = errno;
    ::close(where.folder);
    errno = e;
    return fd;
}

bool readUserFile(const QString& path, QByteArray* bytes, QString* error, qint64 maxBytes, bool* missing)
{
    if (missing)
        *missing = false;
    bytes->clear();
    WriteTarget where;
    QString shown;
    if (!findUsersFile(path, LinkUse::Read, &where, &shown, error)) {
        if (errno == ENOENT && missing) {
            *missing = true;
            setError(error, {});
        }
        return false;
    }
    const bool read = readNoFollow(where.folder, where.name, shown, bytes, error, maxBytes, missing);
    ::close(where.folder);
    return read;
}

bool isUserPlainFile(const QString& path)
{
    WriteTarget where;
    QString shown;
    if (!findUsersFile(path, LinkUse::Read, &where, &shown, nullptr))
        return false;
    ::close(where.folder);
    return where.found && S_ISREG(where.lookedAt.st_mode) && where.lookedAt.st_uid == ::geteuid();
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

QString notDone(LinkUse use)
{
    return use == LinkUse::Read ? QStringLiteral("Nothing was read.") : QStringLiteral("Nothing was written.");
}

// The refusal of a link whose condition what it leads to (st; nullptr: nothing) does not meet.
QString conditionRefusal(const LinkCondition& condition, const struct stat* st, LinkUse use)
{
    const QString what = st ? QStringLiteral("which the link's owner does not own") : QStringLiteral("which does not exist");
    return QStringLiteral("%1 is another user's link in %2, a folder other users can write; it leads to %3, %4. %5")
        .arg(TextCodec::decode(condition.link).text, TextCodec::decode(condition.folder).text,
             TextCodec::decode(condition.leadsTo).text, what, notDone(use));
}

// One name still to go on the way, with the conditions of the links that led to it (it is the last
// name of their targets).
struct Step {
    QByteArray name;
    QList<LinkCondition> conditions;
};

} // namespace

QString linkConditionRefusal(const WriteTarget& target, const struct stat* opened, LinkUse use)
{
    for (const LinkCondition& condition : target.conditions)
        if (!opened || opened->st_uid != condition.owner)
            return conditionRefusal(condition, opened, use);
    return {};
}

bool isLookedAt(const WriteTarget& target, const struct stat& st)
{
    return target.found && st.st_dev == target.lookedAt.st_dev && st.st_ino == target.lookedAt.st_ino;
}

bool resolveWriteTarget(const QByteArray& path, LinkRule rule, WriteTarget* target, QString* error, LinkUse use)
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
    QList<Step> names;
    // Puts the names of part before those still to go; the conditions go with its last name. Returns
    // them when part has no name (they are then the open folder's).
    const auto prepend = [&](const QByteArray& part, const QList<LinkCondition>& conditions) {
        QList<Step> parts;
        for (const QByteArray& name : part.split('/'))
            if (!name.isEmpty() && name != ".")
                parts.append(Step{name, {}});
        // A path ending in a slash or "." names a folder: kept as a last "." that no file can be.
        if (part.endsWith('/') || part.endsWith("/.") || part == ".")
            parts.append(Step{".", {}});
        if (parts.isEmpty())
            return conditions;
        parts.last().conditions = conditions;
        names = parts + names;
        return QList<LinkCondition>();
    };
    // The open folder reached by a link's last name: what the links that led to it ask of it.
    const auto folderMeets = [&](const QList<LinkCondition>& conditions) {
        if (conditions.isEmpty())
            return true;
        struct stat st {};
        if (::fstat(folder.get(), &st) != 0)
            return failed(error, errno);
        for (const LinkCondition& condition : conditions)
            if (st.st_uid != condition.owner) {
                setError(error, conditionRefusal(condition, &st, use));
                errno = EPERM;
                return false;
            }
        return true;
    };
    if (!startAt(path.startsWith('/')))
        return failed(error, errno);
    prepend(path, {});
    int links = 0;
    bool linkedName = false;
    QByteArray fileName;
    QList<LinkCondition> fileConditions;
    bool found = false;
    struct stat file {};
    while (!names.isEmpty()) {
        const Step step = names.takeFirst();
        const QByteArray& name = step.name;
        const bool last = names.isEmpty();
        if (name == "." || name == "..") {
            if (last)
                return failed(error, EISDIR);
            if (name == "..") {
                const int up = ::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (up < 0)
                    return failed(error, errno);
                folder.reset(up);
                where.truncate(std::max<qsizetype>(0, where.lastIndexOf('/')));
            }
            if (!folderMeets(step.conditions))
                return false;
            continue;
        }
        // The one look at this name: the object opened here is what every decision below is made on.
        Descriptor object(::openat(folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (object.get() < 0) {
            if (last && errno == ENOENT) {
                fileName = name;   // a new file, made here
                fileConditions = step.conditions;
                break;
            }
            return failed(error, errno);
        }
        if (::fstat(object.get(), &st) != 0)
            return failed(error, errno);
        if (S_ISDIR(st.st_mode) && !last) {
            // A folder on the way, never reached through a link here.
            folder.reset(object.release());
            where += '/' + name;
            if (!folderMeets(step.conditions))
                return false;
            continue;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!last)
                return failed(error, ENOTDIR);
            fileName = name;
            fileConditions = step.conditions;
            found = true;
            file = st;
            break;
        }
        if (++links > MaxLinks)
            return failed(error, ELOOP);
        // The link's own text, read from the object looked at, not from whatever stands at the name now.
        QByteArray leadsTo(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(object.get(), "", leadsTo.data(), size_t(leadsTo.size()));
        if (n <= 0 || n >= leadsTo.size())
            return failed(error, n < 0 ? errno : ENAMETOOLONG);
        leadsTo.truncate(n);
        struct stat holder {};
        if (::fstat(folder.get(), &holder) != 0)
            return failed(error, errno);
        const QByteArray folderPath = where.isEmpty() ? QByteArray("/") : where;
        const QByteArray link = joined(where, name);
        const QByteArray shown = leadsTo.startsWith('/') ? leadsTo : joined(where, leadsTo);
        QList<LinkCondition> conditions = step.conditions;
        if (!folderIsUsersOwn(holder)) {
            if (rule == LinkRule::UsersFoldersOnly) {
                setError(error, QStringLiteral("%1 is a link in %2, a folder other users can write; it leads to %3. %4")
                                    .arg(TextCodec::decode(link).text, TextCodec::decode(folderPath).text,
                                         TextCodec::decode(shown).text, notDone(use)));
                errno = EPERM;
                return false;
            }
            // Another user's link: followed only into what he owns himself.
            if (st.st_uid != ::geteuid())
                conditions.append(LinkCondition{st.st_uid, link, folderPath, shown});
        }
        linkedName = last;
        if (leadsTo.startsWith('/') && !startAt(true))
            return failed(error, errno);
        const QList<LinkCondition> ofFolder = prepend(leadsTo, conditions);
        if (names.isEmpty())
            return failed(error, ENOENT);
        if (!folderMeets(ofFolder))
            return false;
    }
    if (fileName.isEmpty())
        return failed(error, EISDIR);
    target->folder = folder.release();
    target->folderPath = where.isEmpty() ? QByteArray("/") : where;
    target->name = fileName;
    target->linked = linkedName;
    target->found = found;
    target->lookedAt = file;
    target->conditions = fileConditions;
    return true;
}

} // namespace nv
