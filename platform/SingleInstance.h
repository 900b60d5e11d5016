#pragma once
// Single instance: the first process holds a lock (flock) in a private per-user runtime folder
// ($XDG_RUNTIME_DIR/norvane, else /tmp/norvane-<uid>, see below) and listens on a Unix-domain socket there (plain
// sockets watched by the event loop: no network library is loaded for it). A later process
// hands a path over with sendPath(): one length-prefixed message per path; the receiver checks the peer is
// the same user, emits pathReceived and answers once the handlers have run, and the sender waits for that
// answer. Paths are bytes and arrive unchanged.
// The receiver holds at most MaxConnections senders at once (a new one makes the oldest give way), and
// each for at most the idle time (a few seconds) in which its message must arrive whole: senders that
// send nothing cannot pile up, use up the program's descriptors or keep a real sender out. When accept
// fails for want of descriptors or memory, the socket is looked at again a little later, not at once.
// Without a runtime folder the folder is /tmp/norvane-<uid>, or where something not this user's own
// stands there, a private fallback kept from one start to the next (see sharedUserFolder).
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <map>

class QSocketNotifier;
class QTimer;

namespace nv {

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxMessage = 64 * 1024;
    // Senders held at once, and how long one may take to send its message whole.
    static constexpr int MaxConnections = 16;
    static constexpr int DefaultIdleMs = 3000;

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
    // How long a sender may take (DefaultIdleMs unless changed, e.g. by a test).
    void setIdleTimeout(int ms) { idleMs_ = ms; }
    // The senders held now.
    int connectionCount() const { return int(connections_.size()); }
    // False while accept waits for descriptors to be free again.
    bool accepting() const;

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
    // One accepted sender: its socket, the notifier that watches it, what arrived of its message and
    // when it is let go (on the clock_).
    struct Connection {
        int fd = -1;
        QSocketNotifier* notifier = nullptr;
        QByteArray buffer;
        qint64 deadline = 0;
    };

    void onNewConnection();
    void onReadyRead(quint64 id);
    void drop(quint64 id);
    void dropExpired();
    void scheduleExpiry();
    void pauseAccepting();

    int lockFd_ = -1;
    int serverFd_ = -1;
    QSocketNotifier* serverNotifier_ = nullptr;
    QByteArray listeningPath_;
    std::map<quint64, Connection> connections_;
    quint64 nextConnection_ = 1;
    int idleMs_ = DefaultIdleMs;
    QElapsedTimer clock_;
    QTimer* expiry_ = nullptr;        // fires at the oldest connection's deadline
    QTimer* acceptAgain_ = nullptr;   // after accept ran out of descriptors
    QString error_;
};

} // namespace nv
