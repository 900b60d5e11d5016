#include "platform/TempFolder.h"

#include "platform/AtomicWrite.h"
#include "platform/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QThreadPool>
#include <atomic>
#include <mutex>
#include <dirent.h>
#include <sys/file.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace nv {

namespace {

QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QString withSlash(QString s)
{
    if (!s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

// Emptying or removing a file makes the kernel free its blocks (and drop its cached pages) before the
// call returns: some 25 ms per 256 MB, more on a busy machine. A file at least this large is renamed
// aside at once instead and removed on a worker thread, so the caller (the event loop) does not wait.
constexpr off_t LargeFileBytes = 1024 * 1024;
const char* const AsidePrefix = ".discarded-";
[[maybe_unused]] const bool asideRegistered = registerTempFileNames({QLatin1String(AsidePrefix) + QLatin1Char('*')});

// Moves the regular file `name` of the folder open as `dirFd` aside when it is large, and removes it
// there on a worker thread. False when it is not there, not a plain file, small, or cannot be moved (the
// caller then empties or removes it in place).
bool setLargeFileAside(int dirFd, const QByteArray& name)
{
    struct stat st {};
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
        || st.st_size < LargeFileBytes)
        return false;
    static std::atomic<int> counter {0};
    const QByteArray aside = QByteArray(AsidePrefix) + QByteArray::number(::getpid()) + '-'
                             + QByteArray::number(++counter) + '-' + name;
    const int folderFd = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (folderFd < 0)
        return false;
    if (::renameat(dirFd, name.constData(), dirFd, aside.constData()) != 0) {
        ::close(folderFd);
        return false;
    }
    QThreadPool::globalInstance()->start([folderFd, aside] {
        ::unlinkat(folderFd, aside.constData(), 0);
        ::close(folderFd);
    });
    return true;
}

} // namespace

namespace {

// The shared folder for temporary files when there is no runtime folder ("/tmp"; tests set another).
QString& sharedBase()
{
    static QString base = QStringLiteral("/tmp");
    return base;
}

// Without a runtime folder: the folder chosen for each per-user name in the shared folder, decided once.
struct SharedChoice {
    QString usual;    // "<base>/<stem>-<uid>/"
    QString folder;   // that, or the private fallback
};

QMap<QString, SharedChoice>& sharedChoices()
{
    static QMap<QString, SharedChoice> choices;
    return choices;
}

// The choice is made by the first caller, which may be on any thread.
std::mutex& choiceMutex()
{
    static std::mutex m;
    return m;
}

QString withoutSlash(QString s)
{
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

// Whether something that is not a folder of this user's stands at the path (another user's folder,
// a link, a file): the folder cannot be ours, and no folder is made there.
bool takenByOther(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(withoutSlash(path)).constData(), &st) != 0)
        return false;   // missing: it is made at the start
    return !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid();
}

// Where the name of a private fallback folder is kept from one start to the next.
QString fallbackRecord(const QString& record)
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/norvane/") + record;
}

QString usualName(const QString& stem)
{
    return sharedBase() + QStringLiteral("/%1-%2/").arg(stem).arg(::getuid());
}

// The fallback's own form: "<base>/<stem>-<uid>-" and six letters or digits, nothing else.
bool fallbackName(const QString& stem, const QString& path)
{
    const QString prefix = sharedBase() + QStringLiteral("/%1-%2-").arg(stem).arg(::getuid());
    if (path.size() != prefix.size() + 6 || !path.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

// A private folder of this user's in the shared base, used when another user's folder (or a link or
// a file) stands at the usual name: the one of an earlier start when it is still this user's private
// folder (so what a killed start left there is found and removed at this one, and a later start finds
// the running one's), else a new one made by mkdtemp (0700), whose name is kept for the next start.
// Starts that choose at the same moment take turns (a lock beside the record), so they agree on one
// folder. "" when none can be had.
QString privateFallback(const QString& stem, const QString& recordName)
{
    const QString record = fallbackRecord(recordName);
    QDir().mkpath(QFileInfo(record).absolutePath());
    // The record and its lock are the user's own cache files: a link of the user's is followed, one
    // another user could have put there is not (platform/OwnFiles.h).
    const int turn = openUserFile(record + QStringLiteral(".lock"), O_RDWR | O_CREAT, 0600);
    if (turn >= 0) {
        while (::flock(turn, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    const auto endTurn = [turn] {
        if (turn >= 0)
            ::close(turn);   // lets go of the lock as well
    };
    QByteArray recorded;
    if (readUserFile(record, &recorded, nullptr, 4096)) {
        const QString earlier = QFile::decodeName(recorded.trimmed());
        if (fallbackName(stem, earlier) && ensurePrivateFolder(earlier)) {
            endTurn();
            return withSlash(earlier);
        }
    }
    QByteArray pattern = QFile::encodeName(sharedBase() + QStringLiteral("/%1-%2-XXXXXX").arg(stem).arg(::getuid()));
    if (!::mkdtemp(pattern.data())) {
        endTurn();
        return {};
    }
    const QString made = QFile::decodeName(pattern);
    AtomicWriteOptions options;
    options.fixedMode = 0600;
    options.onlyUsersLinks = true;
    (void)writeFileAtomically(record, pattern + '\n', options);   // without it the next start makes another
    endTurn();
    return withSlash(made);
}

} // namespace

QString sharedUserFolder(const QString& stem, const QString& record)
{
    const QString usual = usualName(stem);
    const std::lock_guard<std::mutex> lock(choiceMutex());
    SharedChoice& choice = sharedChoices()[stem];
    if (choice.usual != usual) {
        choice.usual = usual;
        choice.folder = usual;
        if (takenByOther(usual)) {
            const QString fallback = privateFallback(stem, record);
            if (!fallback.isEmpty())
                choice.folder = fallback;   // else the usual one stays, refused by its checks
        }
    }
    return choice.folder;
}

bool ensureSharedUserFolder(const QString& stem, const QString& record, QString* error)
{
    if (ensurePrivateFolder(sharedUserFolder(stem, record), error))
        return true;
    // Another user took the usual name since it was looked at: the private fallback, once.
    const QString usual = usualName(stem);
    if (sharedUserFolder(stem, record) != usual || !takenByOther(usual))
        return false;
    const QString fallback = privateFallback(stem, record);
    if (fallback.isEmpty())
        return false;
    {
        const std::lock_guard<std::mutex> lock(choiceMutex());
        sharedChoices()[stem].folder = fallback;
    }
    return ensurePrivateFolder(fallback, error);
}

namespace {
const char* const RunFolderStem = "norvn";
const char* const RunFolderRecord = "run-folder";

// The run folder in the runtime folder, chosen once for each value of $XDG_RUNTIME_DIR: "" when there is
// none, or when the runtime folder is not this user's own folder or something not this user's own
// folder stands at its "norvn" (another user's folder, a link, a file); the shared folder's is used then.
struct RuntimeChoice {
    bool made = false;
    QByteArray runtime;
    QString folder;
};

RuntimeChoice& runtimeChoice()
{
    static RuntimeChoice choice;
    return choice;
}

QString runtimeRunFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const std::lock_guard<std::mutex> lock(choiceMutex());
    RuntimeChoice& choice = runtimeChoice();
    if (choice.made && choice.runtime == runtime)
        return choice.folder;
    choice = RuntimeChoice{true, runtime, QString()};
    if (runtime.isEmpty() || !runtime.startsWith('/'))
        return {};
    struct stat st {};
    if (::stat(runtime.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    const QString folder = withSlash(QFile::decodeName(runtime)) + QLatin1String(RunFolderStem) + QLatin1Char('/');
    if (!takenByOther(folder))
        choice.folder = folder;
    return choice.folder;
}

// The runtime folder's run folder cannot be made or used after all: the shared folder's from now on.
void giveUpRuntimeRunFolder()
{
    const std::lock_guard<std::mutex> lock(choiceMutex());
    runtimeChoice().folder.clear();
}

} // namespace

QString tempFolder()
{
    if (!overrideFolder().isEmpty())
        return withSlash(overrideFolder());
    const QString runtime = runtimeRunFolder();
    if (!runtime.isEmpty())
        return runtime;
    return sharedUserFolder(QLatin1String(RunFolderStem), QLatin1String(RunFolderRecord));
}

void setTempFolderOverride(const QString& folder)
{
    overrideFolder() = folder;
}

void setSharedTempBaseForTest(const QString& base)
{
    const std::lock_guard<std::mutex> lock(choiceMutex());
    sharedBase() = base.isEmpty() ? QStringLiteral("/tmp") : withoutSlash(base);
    sharedChoices().clear();
    runtimeChoice() = RuntimeChoice{};
}

bool ensurePrivateFolder(const QString& path, QString* error)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const QByteArray native = QFile::encodeName(p);
    if (native.isEmpty()) {
        setError(error, QStringLiteral("No folder name"));
        return false;
    }
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, QStringLiteral("Cannot create %1: %2").arg(p, errnoText(errno)));
        return false;
    }
    // Open without following a link, then check what was opened.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP || e == ENOTDIR)
            setError(error, QStringLiteral("%1 is not a folder (or is a link)").arg(p));
        else
            setError(error, QStringLiteral("Cannot open %1: %2").arg(p, errnoText(e)));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        setError(error, QStringLiteral("Cannot check %1: %2").arg(p, errnoText(errno)));
    else if (!S_ISDIR(st.st_mode)) {
        setError(error, QStringLiteral("%1 is not a folder").arg(p));
        ok = false;
    } else if (st.st_uid != ::geteuid()) {
        setError(error, QStringLiteral("%1 belongs to another user").arg(p));
        ok = false;
    } else if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        setError(error, QStringLiteral("Cannot make %1 private: %2").arg(p, errnoText(errno)));
        ok = false;
    }
    ::close(fd);
    return ok;
}

bool ensureTempFolder(QString* error)
{
    if (!overrideFolder().isEmpty())
        return ensurePrivateFolder(tempFolder(), error);
    const QString runtime = runtimeRunFolder();
    if (!runtime.isEmpty()) {
        if (ensurePrivateFolder(runtime))
            return true;
        // Another user's folder (or a link) came there since it was chosen, or the runtime folder takes
        // no folder of ours: the shared folder's run folder, as when there is no runtime folder.
        giveUpRuntimeRunFolder();
    }
    return ensureSharedUserFolder(QLatin1String(RunFolderStem), QLatin1String(RunFolderRecord), error);
}

int openTempFile(const QString& name, bool truncate, QString* error)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String("..")) {
        setError(error, QStringLiteral("Not a plain file name: %1").arg(name));
        return -1;
    }
    const QString path = tempFolder() + name;
    // The folder itself is opened without following a link and checked, then the file is made inside it.
    QString folder = tempFolder();
    folder.chop(1);
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat dirSt {};
    if (dirFd < 0 || ::fstat(dirFd, &dirSt) != 0 || dirSt.st_uid != ::geteuid() || (dirSt.st_mode & 077) != 0) {
        const int e = errno;
        if (dirFd >= 0)
            ::close(dirFd);
        setError(error, dirFd < 0 ? QStringLiteral("Cannot use %1: %2").arg(folder, errnoText(e))
                                  : QStringLiteral("%1 is not a private folder").arg(folder));
        return -1;
    }
    // A large file is not emptied in place: it goes aside and the file is made anew (a writer that still
    // holds the old one writes there, not into the new file).
    if (truncate)
        setLargeFileAside(dirFd, QFile::encodeName(name));
    const int fd = ::openat(dirFd, QFile::encodeName(name).constData(),
                            O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    const int openErrno = errno;
    ::close(dirFd);
    if (fd < 0) {
        const int e = openErrno;
        setError(error, e == ELOOP ? QStringLiteral("%1 is a link").arg(path)
                                   : QStringLiteral("Cannot create %1: %2").arg(path, errnoText(e)));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;   // its own reason, not a guess at the file's kind
        ::close(fd);
        setError(error, QStringLiteral("%1: %2").arg(path, errnoText(e)));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(error, QStringLiteral("%1 is not a plain file").arg(path));
        return -1;
    }
    // Blocking writes from here on (O_NONBLOCK only kept a planted FIFO from hanging the open).
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (truncate && ::ftruncate(fd, 0) != 0) {
        const int e = errno;
        ::close(fd);
        setError(error, QStringLiteral("Cannot empty %1: %2").arg(path, errnoText(e)));
        return -1;
    }
    return fd;
}

namespace {

// Writes the data whole to the descriptor of the file `name` and closes it.
bool writeAllAndClose(int fd, const QString& name, const QByteArray& data, QString* error)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            setError(error, QStringLiteral("Cannot write %1: %2").arg(tempFolder() + name, errnoText(e)));
            return false;
        }
        p += n;
        left -= n;
    }
    if (::close(fd) != 0) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(tempFolder() + name, errnoText(errno)));
        return false;
    }
    return true;
}

} // namespace

void removeFileSoon(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    const QByteArray folder = QFile::encodeName(slash == 0 ? QStringLiteral("/") : path.left(slash));
    const QByteArray name = QFile::encodeName(path.mid(slash + 1));
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        ::unlink(QFile::encodeName(path).constData());
        return;
    }
    if (!name.isEmpty() && !setLargeFileAside(dirFd, name))
        ::unlinkat(dirFd, name.constData(), 0);
    ::close(dirFd);
}

bool writeTempFile(const QString& name, const QByteArray& data, QString* error)
{
    const int fd = openTempFile(name, true, error);
    return fd >= 0 && writeAllAndClose(fd, name, data, error);
}

bool makeTempFilePrivate(const QString& name, QString* error)
{
    const int fd = openTempFile(name, false, error);
    if (fd < 0)
        return false;
    const bool done = ::fchmod(fd, 0600) == 0;
    const int e = errno;
    ::close(fd);
    if (!done)
        setError(error, QStringLiteral("Cannot make %1 private: %2").arg(tempFolder() + name, errnoText(e)));
    return done;
}

bool appendTempFile(const QString& name, const QByteArray& data, QString* error)
{
    const int fd = openTempFile(name, false, error);
    if (fd < 0)
        return false;
    // Appending: what another writer of the file (a program that opened it for appending) writes
    // meanwhile is neither overwritten nor split.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_APPEND);
    return writeAllAndClose(fd, name, data, error);
}

namespace {

QStringList& registeredNames()
{
    static QStringList names;
    return names;
}

struct FolderLock {
    QString folder;
    int fd = -1;
};

FolderLock& folderLock()
{
    static FolderLock lock;
    return lock;
}

// Removes the entries of ours in the folder open as dirFd whose names match one of the patterns.
void removeMatching(int dirFd, const QStringList& patterns)
{
    if (patterns.isEmpty())
        return;
    const int scanFd = ::dup(dirFd);
    DIR* dir = scanFd >= 0 ? ::fdopendir(scanFd) : nullptr;
    if (!dir) {
        if (scanFd >= 0)
            ::close(scanFd);
        return;
    }
    // The names are plain wildcards ("temp?.cgi", "POD_HTML.*"): matched as the shell matches them,
    // without building a regular expression for each at every start.
    QList<QByteArray> wanted;
    for (const QString& pattern : patterns)
        wanted << QFile::encodeName(pattern);
    QList<QByteArray> doomed;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        for (const QByteArray& pattern : wanted) {
            if (::fnmatch(pattern.constData(), name.constData(), FNM_NOESCAPE) == 0) {
                doomed << name;
                break;
            }
        }
    }
    ::closedir(dir);
    for (const QByteArray& name : doomed) {
        struct stat st {};
        if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != ::geteuid())
            continue;
        if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
            ::unlinkat(dirFd, name.constData(), 0);
    }
}

void removeOwnFilesIn(const QString& folder)
{
    QString path = folder;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const int dirFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return;
    struct stat dirSt {};
    if (::fstat(dirFd, &dirSt) != 0 || dirSt.st_uid != ::geteuid()) {
        ::close(dirFd);
        return;
    }
    // Files in the folder itself, then those one folder down ("perlfunc/*.htm").
    QStringList here;
    QMap<QString, QStringList> below;
    for (const QString& pattern : registeredNames()) {
        const qsizetype slash = pattern.indexOf(QLatin1Char('/'));
        if (slash < 0)
            here << pattern;
        else
            below[pattern.left(slash)] << pattern.mid(slash + 1);
    }
    removeMatching(dirFd, here);
    for (auto it = below.cbegin(); it != below.cend(); ++it) {
        const QByteArray sub = QFile::encodeName(it.key());
        const int subFd = ::openat(dirFd, sub.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (subFd < 0)
            continue;
        struct stat subSt {};
        if (::fstat(subFd, &subSt) == 0 && subSt.st_uid == ::geteuid()) {
            removeMatching(subFd, it.value());
            ::unlinkat(dirFd, sub.constData(), AT_REMOVEDIR);   // only when it is empty now
        }
        ::close(subFd);
    }
    ::close(dirFd);
}

} // namespace

bool registerTempFileNames(const QStringList& patterns)
{
    for (const QString& p : patterns)
        if (!registeredNames().contains(p))
            registeredNames() << p;
    return true;
}

void removeOwnTempFiles()
{
    removeOwnFilesIn(tempFolder());
}

bool claimTempFolder()
{
    FolderLock& lock = folderLock();
    const QString folder = tempFolder();
    if (lock.fd >= 0 && lock.folder != folder) {
        ::close(lock.fd);
        lock.fd = -1;
    }
    if (lock.fd < 0) {
        if (!ensureTempFolder())
            return false;
        lock.fd = openTempFile(QStringLiteral(".lock"), false);
        if (lock.fd < 0)
            return false;
        lock.folder = folder;
    }
    // Alone: the files of an instance that ended without removing them go. Then shared, so a later
    // instance sees this one.
    if (::flock(lock.fd, LOCK_EX | LOCK_NB) == 0) {
        removeOwnFilesIn(folder);
        ::flock(lock.fd, LOCK_SH);
        return true;
    }
    ::flock(lock.fd, LOCK_SH);
    return false;
}

bool tempFolderFull()
{
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(tempFolder()).constData(), &fs) != 0 || fs.f_blocks == 0)
        return false;
    return (::geteuid() == 0 ? fs.f_bfree : fs.f_bavail) == 0;
}

bool tempFolderIsOurs()
{
    FolderLock& lock = folderLock();
    if (lock.fd < 0 || lock.folder != tempFolder())
        return false;
    // Converting to exclusive succeeds only when no other process holds the lock; then back to shared.
    // (A failed conversion may have dropped the shared lock: it is taken again.)
    const bool alone = ::flock(lock.fd, LOCK_EX | LOCK_NB) == 0;
    ::flock(lock.fd, LOCK_SH);
    return alone;
}

} // namespace nv
