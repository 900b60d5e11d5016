/*
 * Runs one worker thread that takes posted jobs from a queue in order and does all the file work
 * of recovery copies. keep, discard, adopt and finish each post a closure, and only that thread
 * reads or changes the maps of files, keys, locks and the last told situation. A copy goes to the
 * first folder of the list that can be made private, locked under this owner's lock file and
 * written atomically, and the reporter hears only when that place changes. adopt and finish wait
 * on a promise that their own job sets, so by then every job posted earlier has run.
 */
#include "editing/RecoveryWriter.h"

#include "editing/RecoveryCopy.h"
#include "platform/AtomicWrite.h"
#include "platform/OwnFiles.h"
#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Creates the folders above a recovery folder that are missing (private, as the folder itself will be).
// False with the reason of the first step that failed (a read-only state folder says so, not that the
// folder below it is missing).
bool makeParents(const QString& folder, QString* error)
{
    // The walk stops at a path of one character ("/" or "."), so it never tries to create the
    // root. prepend orders the list outermost first: for /a/b/c with only /a present, missing is
    // [/a/b].
    QString p = QDir::cleanPath(folder);
    QStringList missing;
    for (QString up = QFileInfo(p).path(); up.size() > 1 && !QFileInfo::exists(up); up = QFileInfo(up).path())
        missing.prepend(up);
    for (const QString& f : missing) {
        // EEXIST is not a failure, so a folder that appears between the exists check and mkdir
        // counts as made.
        if (::mkdir(QFile::encodeName(f).constData(), 0700) != 0 && errno != EEXIST) {
            // errno is saved before reason() and the string building run, since they could change
            // it.
            const int e = errno;
            *error = QStringLiteral("Cannot create %1: %2").arg(f, reason(e));
            return false;
        }
    }
    return true;
}

QString folderOf(const QString& file)
{
    return QFileInfo(file).path() + QLatin1Char('/');
}

// These statics are shared by every writer in the process, and seamMutex guards both hooks.
std::mutex& seamMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::function<void()>& jobGate()
{
    static std::function<void()> gate;
    return gate;
}
std::function<void(std::size_t)>& jobPosted()
{
    static std::function<void(std::size_t)> posted;
    return posted;
}

} // namespace

void RecoveryWriter::setJobGateForTest(std::function<void()> gate)
{
    const std::lock_guard lock(seamMutex());
    jobGate() = std::move(gate);
}

void RecoveryWriter::setJobPostedForTest(std::function<void(std::size_t)> posted)
{
    const std::lock_guard lock(seamMutex());
    jobPosted() = std::move(posted);
}

RecoveryWriter::RecoveryWriter(QString owner, QStringList folders, Reporter reporter)
    : owner_(std::move(owner)), reporter_(std::move(reporter)), folders_(std::move(folders))
{
    // The thread starts in the body, after every member is initialised, because run reads mutex_,
    // jobs_ and stopping_ at once.
    thread_ = std::thread([this] { run(); });
}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // join has returned, so this thread alone touches locks_ now. The name pattern only narrows
    // the search: recoveryCopyOwner decides whether a file is this owner's copy, and only then
    // does the lock file stay.
    for (const auto& [folder, fd] : locks_) {
        const QDir dir(folder);
        const QString prefix = owner_ + QLatin1Char('-');
        bool copyLeft = false;
        for (const QString& name : dir.entryList({prefix + QStringLiteral("*.copy")}, QDir::Files))
            copyLeft = copyLeft || recoveryCopyOwner(name) == owner_;
        if (!copyLeft)
            ::unlink(QFile::encodeName(folder + owner_ + QStringLiteral(".lock")).constData());
        ::close(fd);
    }
}

void RecoveryWriter::post(Job job)
{
    std::size_t waiting = 0;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        waiting = jobs_.size();
    }
    wake_.notify_one();
    std::function<void(std::size_t)> posted;
    {
        // The hook is copied under seamMutex and called after both locks are released, so a hook
        // that blocks or posts again holds neither lock.
        const std::lock_guard lock(seamMutex());
        posted = jobPosted();
    }
    if (posted)
        posted(waiting);
}

void RecoveryWriter::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The wait ends when a job is queued or on stop. On stop the loop keeps taking jobs
            // until the queue is empty, which is how the destructor drains it.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;   // stopping, and every job is done
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::function<void()> gate;
        {
            const std::lock_guard lock(seamMutex());
            gate = jobGate();
        }
        if (gate)
            gate();
        // Nothing a job meets (no memory for a large copy, a failing library call) may leave this
        // thread as an exception: that would end the whole program at once (std::terminate, SIGABRT),
        // also while it is ending by a signal and waits here for the copies. The job counts as failed;
        // the next ones run.
        try {
            job();
        } catch (const std::exception& e) {
            qWarning("norvane: a recovery copy was not written: %s", e.what());
        } catch (...) {
            qWarning("norvane: a recovery copy was not written");
        }
    }
}

void RecoveryWriter::keep(quint64 window, const QStringList& folders, const QByteArray& scriptKey, const QByteArray& head,
                          const QByteArray& text, std::function<void(bool)> done)
{
    // The lambda is mutable so that text can be emptied inside it. done is called with false
    // before the rethrow, so a caller counting results hears of the failure, and run still logs
    // the exception.
    post([this, window, folders, scriptKey, head, text = QByteArray(text), done = std::move(done)]() mutable {
        try {
            QByteArray bytes;
            bytes.reserve(head.size() + text.size());
            bytes += head;
            bytes += text;
            text = QByteArray();   // the copy made: the caller's text is let go of here, not on its thread
            doKeep(window, folders, scriptKey, std::move(bytes), done);
        } catch (...) {
            if (done)
                done(false);
            throw;
        }
    });
}

void RecoveryWriter::discard(quint64 window)
{
    post([this, window] { doDiscard(window); });
}

QString RecoveryWriter::adopt(quint64 window, const QString& file, int timeoutMs)
{
    // The promise sits behind a shared_ptr because std::function needs a copyable closure and
    // std::promise is move-only. On timeout the job stays queued and may still run; its result
    // then goes unheard.
    auto result = std::make_shared<std::promise<QString>>();
    std::future<QString> taken = result->get_future();
    post([this, window, file, result] {
        QString taken;
        try {
            taken = doAdopt(window, file);
        } catch (...) {
            result->set_value({});   // the waiting caller hears "not taken", never a broken promise
            throw;
        }
        result->set_value(taken);
    });
    if (taken.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        return {};
    return taken.get();
}

bool RecoveryWriter::finish(int timeoutMs)
{
    auto result = std::make_shared<std::promise<void>>();
    std::future<void> done = result->get_future();
    // Jobs run strictly in order, so once this marker job is reached every job posted before it is
    // done.
    post([result] { result->set_value(); });
    return done.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

void RecoveryWriter::doKeep(quint64 window, const QStringList& folders, const QByteArray& scriptKey, QByteArray bytes,
                            const std::function<void(bool)>& done)
{
    // Each folder that fails adds one reason and the loop tries the next. For example, with
    // folders [R, F] where R cannot be created, reasons holds R's error and the copy lands in F,
    // reported as KeptElsewhere with that one reason.
    const QString name = recoveryCopyName(owner_, window);
    QStringList reasons;
    for (const QString& folder : folders) {
        QString error;
        if (!makeParents(folder, &error) || !ensurePrivateFolder(folder, &error)) {
            reasons << error;
            continue;
        }
        if (!holdLock(folder, &error)) {
            reasons << folder + QStringLiteral(": ") + error;
            continue;
        }
        const QString target = folder + name;
        error = writePrivateFileAtomically(QFile::encodeName(target), bytes);
        if (!error.isEmpty()) {
            reasons << target + QStringLiteral(": ") + error;
            continue;
        }
        // Kept: the copy of an earlier place goes, and a first copy of this script replaces the
        // copies of it that programs which ended left behind.
        folders_ = folders;
        const auto old = files_.find(window);
        // The name depends only on owner and window, so an old file differs from target only when
        // the copy moved to another folder.
        if (old != files_.end() && old->second != target)
            retireRecoveryCopy(old->second, folders_);
        files_[window] = target;
        const auto known = keys_.find(window);
        // The sweep runs only when the window has no key yet or now holds another script, not on
        // every later copy of the same one. An empty key (no file) never sweeps.
        if (known == keys_.end() || known->second != scriptKey) {
            keys_[window] = scriptKey;
            if (!scriptKey.isEmpty())
                sweep(folders, scriptKey, target);
        }
        // Kept is only for the first folder of the list. tell drops the report when the situation
        // is unchanged.
        tell({folder == folders.value(0) ? Report::Kind::Kept : Report::Kind::KeptElsewhere, folder, reasons});
        if (done)
            done(true);
        return;
    }
    tell({Report::Kind::NotKept, {}, reasons});
    if (done)
        done(false);
}

void RecoveryWriter::doDiscard(quint64 window)
{
    const auto it = files_.find(window);
    if (it != files_.end()) {
        retireRecoveryCopy(it->second, folders_);
        files_.erase(it);
    }
    keys_.erase(window);
}

QString RecoveryWriter::doAdopt(quint64 window, const QString& file)
{
    // The folder's lock is taken before the rename, so the renamed file sits under a lock this
    // owner holds.
    const QString folder = folderOf(file);
    QString error;
    if (!holdLock(folder, &error))
        return {};
    const QString target = folder + recoveryCopyName(owner_, window);
    if (!isUserPlainFile(file))
        return {};   // a link another user could have put there, or no plain file: never taken as a copy
    // Owner and key are read from the file before the rename, because after it the name carries
    // this owner.
    const QString formerOwner = recoveryCopyOwner(file);
    const QByteArray key = recoveryCopyScriptKey(file);
    // The rename stays inside one folder. When it fails (for example another program took the file
    // first), nothing is recorded.
    if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) != 0)
        return {};
    const auto old = files_.find(window);
    if (old != files_.end() && old->second != target)
        retireRecoveryCopy(old->second, folders_);
    files_[window] = target;
    keys_[window] = key;
    removeDeadOwnerLeftovers(folder, formerOwner);
    return target;
}

bool RecoveryWriter::holdLock(const QString& folder, QString* error)
{
    // One descriptor per folder is kept open, and the lock lasts as long as it stays open.
    if (locks_.count(folder))
        return true;
    const QByteArray path = QFile::encodeName(folder + owner_ + QStringLiteral(".lock"));
    // Another program may remove a lock file it finds unlocked between its creation and the lock: the
    // lock counts only on the file that is still there.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = openOwnFile(QFile::decodeName(path), O_RDWR | O_CREAT, 0600, error);
        if (fd < 0)
            return false;
        int r;
        do {
            // LOCK_NB makes a lock held by another process fail at once instead of waiting; only
            // EINTR is retried.
            r = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (r != 0 && errno == EINTR);
        if (r != 0) {
            *error = reason(errno);
            ::close(fd);
            return false;
        }
        struct stat held {}, there {};
        // The descriptor's device and inode must match those of the file now at the path. A
        // mismatch means the locked file was unlinked or replaced, and the attempt starts again,
        // five times at most.
        if (::fstat(fd, &held) == 0 && ::lstat(path.constData(), &there) == 0 && held.st_dev == there.st_dev
            && held.st_ino == there.st_ino) {
            locks_[folder] = fd;
            return true;
        }
        ::close(fd);
    }
    *error = QStringLiteral("the lock file keeps going away");
    return false;
}

void RecoveryWriter::sweep(const QStringList& folders, const QByteArray& scriptKey, const QString& keep)
{
    for (const QString& folderPath : folders) {
        // Folders that are not private are never cleaned.
        if (!isPrivateFolder(folderPath))
            continue;
        const QDir folder(folderPath);
        for (const QString& name : folder.entryList({QStringLiteral("*.copy")}, QDir::Files)) {
            const QString file = folder.filePath(name);
            const QString owner = recoveryCopyOwner(name);
            // Files skipped here are the copy just written, this owner's own copies and copies
            // whose owner is still running.
            if (file == keep || owner == owner_ || recoveryOwnerIsLive(folderPath, owner))
                continue;
            if (recoveryCopyScriptKey(file) == scriptKey)
                retireRecoveryCopy(file, folders);
        }
    }
}

void RecoveryWriter::tell(const Report& report)
{
    // The situation is "" for the recovery folder, the folder for a fallback, and "-" for nowhere.
    // Since situation_ starts as "", a first Kept is not told; a later NotKept gives "-" and is
    // told, and the next Kept is told again.
    const QString situation = report.kind == Report::Kind::Kept ? QString()
        : report.kind == Report::Kind::KeptElsewhere             ? report.folder
                                                                 : QStringLiteral("-");
    if (situation == situation_)
        return;
    situation_ = situation;
    if (reporter_)
        reporter_(report);
}

} // namespace nv
