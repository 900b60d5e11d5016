#pragma once
// Writes the recovery copies of one running program on a thread of its own, one job after the other in
// the order they were given, so that typing never waits for the disk and a copy discarded after a save
// is never written back by a job given earlier.
//
// Each script window has one copy, "<owner>-<window>.copy", kept in the first folder of the list given
// that can take it (recovery folder first, then the fallbacks, editing/RecoveryCopy.h); a copy written
// elsewhere than before leaves the old place. The first copy of a script that has a file replaces every
// copy of the same file that no running program holds (a newer text replaces the older). The writer
// holds its owner's lock in each folder it writes to until it is destroyed.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace nv {

class RecoveryWriter {
public:
    // Where the copies go now, told when it changes (on the writer's thread): in the recovery folder,
    // in a fallback folder (folder; reasons: why each folder before it could not take the copy), or
    // nowhere (reasons for every folder).
    struct Report {
        enum class Kind { Kept, KeptElsewhere, NotKept };
        Kind kind = Kind::Kept;
        QString folder;
        QStringList reasons;
    };
    using Reporter = std::function<void(const Report&)>;

    // folders: where copies go (recovery folder first) until a copy is given others.
    RecoveryWriter(QString owner, QStringList folders, Reporter reporter);
    // Finishes the jobs given, then lets go of the locks (and the lock files of folders where no copy
    // of this owner is left).
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    const QString& owner() const { return owner_; }

    // Writes the copy of a window: the file holds head, then text, joined on the writer's thread (so the
    // caller hands over a large text as it has it, without a copy of its own). scriptKey: the bytes of
    // the script's path, "" for a script without a file. done, when given, is called on the writer's
    // thread with whether the copy was written.
    void keep(quint64 window, const QStringList& folders, const QByteArray& scriptKey, const QByteArray& head,
              const QByteArray& text, std::function<void(bool)> done = {});
    // Removes the copy of a window (a save, a close, a reload).
    void discard(quint64 window);
    // Makes a copy that a program which has ended left behind the copy of a window of this one (renamed
    // to this owner's name in its folder). Returns its new file, "" when it is gone or cannot be taken.
    // Waits for the jobs before it, at most timeoutMs.
    QString adopt(quint64 window, const QString& file, int timeoutMs);
    // Waits until every job given so far is done, at most timeoutMs. False when the time ran out.
    bool finish(int timeoutMs);

    // Test seams: gate runs on the writer's thread before each job (a test holds a job there); posted
    // runs on the giving thread after each job is queued, with the number of jobs waiting then.
    static void setJobGateForTest(std::function<void()> gate);
    static void setJobPostedForTest(std::function<void(std::size_t waiting)> posted);

private:
    using Job = std::function<void()>;
    void post(Job job);
    void run();
    // Work done on the writer's thread.
    void doKeep(quint64 window, const QStringList& folders, const QByteArray& scriptKey, QByteArray bytes,
                const std::function<void(bool)>& done);
    void doDiscard(quint64 window);
    QString doAdopt(quint64 window, const QString& file);
    bool holdLock(const QString& folder, QString* error);
    void sweep(const QStringList& folders, const QByteArray& scriptKey, const QString& keep);
    void tell(const Report& report);

    const QString owner_;
    const Reporter reporter_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;

    // The writer's thread alone touches these.
    std::map<quint64, QString> files_;        // window -> its copy's file
    std::map<quint64, QByteArray> keys_;      // window -> the script its copy was last written for
    std::map<QString, int> locks_;            // folder -> the descriptor holding this owner's lock there
    QString situation_;                       // what was last told: "" (recovery folder), a folder, "-"
    QStringList folders_;                     // the folders of the last copy written
};

} // namespace nv
