#pragma once
// Single instance: the first process holds a lock (flock) in a private per-user runtime folder
// ($XDG_RUNTIME_DIR/norvane, else /tmp/norvane-<uid>) and listens on a Unix-domain socket there (plain
// sockets watched by the event loop: no network library is loaded for it). A later process
// hands a path over with sendPath(): one length-prefixed message per path; the receiver checks the peer is
// the same user, emits pathReceived and answers once the handlers have run, and the sender waits for that
// answer. Paths are bytes and arrive unchanged.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>

class QSocketNotifier;

namespace nv {

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxMessage = 64 * 1024;

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;   // releases the lock and removes the socket

    // What taking the lock gave: the lock (first instance), another process holds it, or the runtime
    // folder or the lock file cannot be used (errorString() says which and why).
    enum class Lock { Taken, HeldByAnother, Unusable };
    // Takes the per-user lock without waiting (the lock is then held until this object is destroyed).
    Lock tryLock();
    // True for the first instance; false when another process holds the lock or the folder is unusable.
    bool tryBecomeFirst() { return tryLock() == Lock::Taken; }
    bool isFirst() const { return lockFd_ >= 0; }
    // Starts accepting hand-overs (first instance only). False when the socket cannot be set up.
    bool listen();
    // The program is ending: no more hand-overs are taken (the socket goes, and so do the connections
    // whose path has not arrived whole; their senders wait for the lock, see sendPath).
    void stopListening();
    // stopListening, then lets go of the lock: a later start becomes the first instance.
    void release();
    QString errorString() const { return error_; }

    // Hands a path to the first instance and waits for its answer (up to answerMs). While the socket is not
    // up yet (the first instance is starting, or has stopped listening as it ends) it retries for retryMs;
    // then gives up silently. True when the first instance answered: it has taken the path.
    static bool sendPath(const QByteArray& path, int retryMs = 2000, int answerMs = 30000);

    // The private runtime folder (created 0700 and checked on use); "" and an error when it is unsafe.
    static QString runtimeFolder(QString* error = nullptr);
    // Test hook: use this folder instead of the runtime folder ("" restores).
    static void setRuntimeFolderOverride(const QString& folder);
    static QString socketPath();

signals:
    // One complete handed-over path. Connect directly: the sender's answer is written after the handlers ran.
    void pathReceived(const QByteArray& path);

private:
    // One accepted sender: its socket, the notifier that watches it and what arrived of its message.
    struct Connection {
        int fd = -1;
        QSocketNotifier* notifier = nullptr;
        QByteArray buffer;
    };

    void onNewConnection();
    void onReadyRead(quint64 id);
    void drop(quint64 id);

    int lockFd_ = -1;
    int serverFd_ = -1;
    QSocketNotifier* serverNotifier_ = nullptr;
    QByteArray listeningPath_;
    std::map<quint64, Connection> connections_;
    quint64 nextConnection_ = 1;
    QString error_;
};

} // namespace nv
