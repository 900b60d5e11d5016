#pragma once
// A child process started from an argument vector (never through a shell), in a process group of its own
// without the IDE's controlling terminal (in a session of its own when it gets a terminal), with its own
// working folder and environment. Standard input is a pipe written without blocking the caller (or
// /dev/null); standard output and standard error go to given files or /dev/null; a terminal
// descriptor (a pseudo-terminal slave) can stand for all three. Every other descriptor is closed in the child.
// "Alive" means started and not yet reaped. Termination kills the whole process group (a supervised child:
// every process it started) and waits, bounded, for the reap; the destructor terminates a child that is
// still running.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include "process/SignalBetweenCalls.h"
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

namespace nv {

class ChildProcess final : public QObject {
    Q_OBJECT
public:
    enum class Output { Null, Truncate, Append };

    struct Options {
        QString program;             // a path, or a name looked up in the child's PATH
        QStringList arguments;       // argv[1..]; argv[0] is the program as given
        QString workingFolder;       // empty: the IDE's current folder
        // "NAME=value" entries; when not set, EnvModel::instance().entries().
        std::optional<QStringList> environment;
        bool stdinPipe = false;      // false: stdin from /dev/null
        QString stdoutPath;          // empty: /dev/null
        Output stdoutMode = Output::Truncate;
        QString stderrPath;          // empty: /dev/null
        Output stderrMode = Output::Truncate;
        // When >= 0, this descriptor (a terminal) is stdin, stdout and stderr of the child and becomes
        // its controlling terminal; the stdin/stdout/stderr settings above are then ignored.
        int terminalFd = -1;
        // Started under a keeper process (see RunSupervisor.h): the child runs in a process group of its
        // own beside the keeper's, and "alive" lasts while any process it started lives; terminate()
        // ends all of them, also those that left its process group or session.
        bool superviseDescendants = false;
    };

    explicit ChildProcess(QObject* parent = nullptr);
    ~ChildProcess() override;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the child. False when it could not be started (the program could not be executed, a file
    // could not be opened, the folder does not exist...); errorString() then says why. The start does
    // not wait for the program to be executed: a failure found only then (rare: the checks before
    // cover a missing or not executable program and folder, and the interpreter a "#!" program names)
    // ends the child with exit code 127 and sets errorString(). Either way, as a shell would, the reason
    // and "(exit code 127)" go on a line of the child's standard-error file when it has one (after what
    // the file holds when it is appended to).
    bool start(const Options& options);
    QString errorString() const { return error_; }

    // The program's process id, also its process group id; 0 before start. For a supervised child it
    // may wait (briefly) for the keeper's word.
    pid_t pid() const;
    // The process the IDE waits for: the keeper of a supervised child, else the child itself.
    pid_t waitedPid() const { return waited_; }
    bool isStarted() const { return waited_ > 0; }
    // Started and not yet reaped; reaps the child (without blocking) when it has ended.
    bool isAlive();
    // Exit status once reaped: the exit code, or 128 + signal number when a signal ended it; -1 before.
    int exitCode() const { return exitCode_; }
    int exitSignal() const { return exitSignal_; }  // 0 unless a signal ended the child

    // Queues bytes for the child's stdin; what does not fit in the pipe now is written as the child reads.
    // False when stdin is not a pipe, was closed, or the child stopped reading (the rest is dropped).
    bool write(const QByteArray& data);
    qint64 pendingInput() const { return pending_.size() - pendingOffset_; }
    // Closes stdin once every queued byte has been written (at once when nothing is queued).
    void closeStdin();
    bool stdinOpen() const { return stdinFd_ >= 0; }

    // Sends `sig` to the program alone (not to the processes it started) between two of its system calls,
    // so that no call of it is cut short (SignalBetweenCalls.h): Sent, Waiting (it waits in a call:
    // betweenCalls().finished() tells the outcome), NotCaught (it does not catch the signal: nothing is
    // sent), Refused (it cannot be traced now, or is no supervised child: the IDE would wait for its stops as
    // its parent) or Ended. The program is released before it is ended.
    SignalBetweenCalls::Outcome signalBetweenCalls(int sig);
    SignalBetweenCalls& betweenCalls();
    // Ends a delivery of signalBetweenCalls() that is going on without the signal (the program is no
    // longer traced; a call it waits in goes on as it would have).
    void releaseTraced();

    // Waits up to timeoutMs for the child to end (without sending anything); true when it was reaped.
    bool waitForExit(int timeoutMs);
    // Kills the process group: SIGTERM, then SIGKILL after graceMs, then waits (bounded) for the reap.
    void terminate(int graceMs = 300);
    // Starts the ending and returns at once (a supervised child: its keeper is told to end every process
    // of the run); the child is reaped from the event loop once it has ended, and killed outright when it
    // has not ended after the same bounds as terminate() waits. A child that is not supervised is ended
    // as terminate() does. isEnding() holds from then until the reap.
    void beginTermination(int graceMs = 300);
    bool isEnding() const { return ending_ && !reaped_; }

    // Watches for the child's end from the event loop: once it has ended it is reaped at once (no zombie
    // waits for the next look at it) and ended() is emitted. Until start() is called again.
    void reapWhenEnded();

signals:
    // The stdin queue was written out completely.
    void inputWritten();
    // The watched child has ended and was reaped (see reapWhenEnded).
    void ended();

private:
    // Forgets the previous child (its watch, stdin queue, report pipe and status) before a start.
    void resetForStart();
    bool launch(const Options& options);
    void flushInput();
    void closeStdinNow();
    bool reap(bool block);
    // Takes over a started child: the program's process id (0 until the keeper reports it), the process
    // this object waits for, the write end of its standard input.
    void adoptStarted(pid_t program, pid_t waited, int stdinFd, bool supervised);
    void stopEndWatch();
    void endWatchFired();
    // Reads what the keeper reported (the program's process id, or why it was not executed); `block`:
    // until its report pipe ends.
    void readReports(bool block) const;

    mutable pid_t pid_ = 0;
    mutable int reportFd_ = -1;
    QString program_, folder_;
    QByteArray exePath_;
    QString stderrNote_;   // the standard-error file that hears why the program did not run
    pid_t waited_ = 0;
    bool supervised_ = false;
    int exitCode_ = -1;
    int exitSignal_ = 0;
    bool reaped_ = false;
    bool ending_ = false;         // beginTermination() was called for the running child
    int stdinFd_ = -1;
    bool closeAfterFlush_ = false;
    QByteArray pending_;
    qsizetype pendingOffset_ = 0;
    QSocketNotifier* writeNotifier_ = nullptr;
    int endFd_ = -1;                          // a descriptor of the watched process (pidfd)
    QObject* endWatch_ = nullptr;             // its notifier, or a polling timer where there is none
    mutable QString error_;
    SignalBetweenCalls* betweenCalls_ = nullptr;
};

} // namespace nv
