#include "process/ChildProcess.h"

#include "platform/EnvModel.h"
#include "platform/NativePath.h"
#include "platform/TextCodec.h"
#include "process/KeeperProtocol.h"
#include "process/RunSupervisor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <spawn.h>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace nv {

namespace {

using namespace keeper;
using ChildError = keeper::Report;

QByteArray folderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : file.left(slash);
}

// The keeper program in the program's library folder (lib/norvane/norvane-keeper): beside this code's
// library when it is one, else beside the browser module, <program's folder>/../lib/norvane. "" when it
// is not there: children are then forked from the IDE itself.
const QByteArray& keeperPath()
{
    static const QByteArray path = [] {
        QByteArrayList candidates;
        Dl_info info {};
        if (::dladdr(reinterpret_cast<void*>(&keeperPath), &info) != 0 && info.dli_fname)
            candidates << folderOf(info.dli_fname) + "/norvane-keeper";
        char program[4096];
        const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program);
        if (length > 0 && length < ssize_t(sizeof program))
            candidates << folderOf(QByteArray(program, length)) + "/../lib/norvane/norvane-keeper";
        for (const QByteArray& candidate : candidates)
            if (::access(candidate.constData(), X_OK) == 0)
                return candidate;
        return QByteArray();
    }();
    return path;
}

// Starts the keeper with posix_spawn: the IDE's address space is never copied, however large it is.
// Returns the keeper's process id, or -1 with errno set.
pid_t spawnKeeper(bool supervise, const QByteArray& folder, const QByteArray& exePath, const std::vector<char*>& argv,
                  const std::vector<char*>& envp, int inFd, int outFd, int errFd, int reportFd, int termFd)
{
    QByteArrayList store { keeperPath(), supervise ? SuperviseMode : ExecMode, QByteArray::number(::getpid()), folder,
                           exePath };
    std::vector<char*> args;
    for (QByteArray& a : store)
        args.push_back(a.data());
    for (char* a : argv)
        args.push_back(a);   // ends with the null pointer

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attr);
    // Every descriptor given is above 2 and differs from the targets, so the copies never clash.
    ::posix_spawn_file_actions_adddup2(&actions, inFd, 0);
    ::posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    ::posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    ::posix_spawn_file_actions_adddup2(&actions, reportFd, ReportFd);
    if (termFd >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, termFd, TerminalFd);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, termFd >= 0 ? TerminalFd + 1 : TerminalFd);
    sigset_t all, mask;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    ::posix_spawnattr_setsigdefault(&attr, &all);
    if (supervise)
        sigfillset(&mask);
    else
        sigemptyset(&mask);
    ::posix_spawnattr_setsigmask(&attr, &mask);
    // A terminal needs a session to control; any other start gets a process group of its own (the keeper
    // then lets go of the IDE's terminal). A new session would also be a new scheduling group on kernels
    // that group by session, and there a run beside other sessions' busy processes got no processor.
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (termFd >= 0) {
        flags |= POSIX_SPAWN_SETSID;
    } else {
        flags |= POSIX_SPAWN_SETPGROUP;
        ::posix_spawnattr_setpgroup(&attr, 0);
    }
    ::posix_spawnattr_setflags(&attr, flags);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, keeperPath().constData(), &actions, &attr, args.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    return pid;
}

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

// Keeps descriptors we hand to the child out of 0..4 (the standard ones and the keeper's report and
// terminal descriptors), so every copy onto those numbers is made from a descriptor no earlier copy changed.
constexpr int FirstFreeFd = keeper::TerminalFd + 1;
int highFd(int fd)
{
    if (fd < 0 || fd >= FirstFreeFd)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, FirstFreeFd);
    ::close(fd);
    return moved;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The parent process id of `pid` from /proc/PID/stat (the field after the state, after the last ')'); 0
// when it cannot be read.
pid_t parentOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.read(4096);
    const qsizetype close = text.lastIndexOf(')');
    const QList<QByteArray> fields = close < 0 ? QList<QByteArray>() : text.mid(close + 2).split(' ');
    return fields.size() > 1 ? pid_t(fields.at(1).toInt()) : 0;
}

void sleepMs(int ms)
{
    struct timespec ts { 0, long(ms) * 1000000L };
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Children whose reap did not come within the bound; reaped later without blocking.
std::vector<pid_t>& unreaped()
{
    static std::vector<pid_t> pids;
    return pids;
}

void reapLeftovers()
{
    auto& pids = unreaped();
    for (auto it = pids.begin(); it != pids.end();) {
        const pid_t r = ::waitpid(*it, nullptr, WNOHANG);
        if (r == *it || (r < 0 && errno == ECHILD))
            it = pids.erase(it);
        else
            ++it;
    }
}

// Writes without letting a closed reading end raise SIGPIPE in the IDE.
ssize_t writeNoSigpipe(int fd, const char* data, size_t size)
{
    sigset_t pipeSet, old, pending;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    ssize_t r;
    do {
        r = ::write(fd, data, size);
    } while (r < 0 && errno == EINTR);
    const int e = errno;
    if (r < 0 && e == EPIPE && !wasPending) {
        struct timespec zero { 0, 0 };
        while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = e;
    return r;
}

QString findInPath(const QString& program, const QStringList& env)
{
    QString path = QStringLiteral("/usr/local/bin:/usr/bin:/bin");
    for (const QString& e : env)
        if (e.startsWith(QLatin1String("PATH="))) {
            path = e.mid(5);
            break;
        }
    for (const QString& dir : path.split(QLatin1Char(':'))) {
        const QString candidate = (dir.isEmpty() ? QStringLiteral(".") : dir) + QLatin1Char('/') + program;
        const QByteArray native = nativePath(candidate);
        struct stat st {};
        if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.constData(), X_OK) == 0)
            return candidate;
    }
    return {};
}

int openOutput(const QString& path, ChildProcess::Output mode, QString* error)
{
    if (path.isEmpty() || mode == ChildProcess::Output::Null)
        return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW
        | (mode == ChildProcess::Output::Append ? O_APPEND : O_TRUNC);
    const int fd = ::open(nativePath(path).constData(), flags, 0600);
    if (fd < 0)
        *error = QStringLiteral("Cannot open %1: %2").arg(path, errnoText(errno));
    return fd;
}

// The interpreter a "#!" program names, as the kernel reads it: the first line's text after "#!" and
// any blanks, up to the next blank or the line end; "" when the program is no such script.
QByteArray scriptInterpreter(const QByteArray& exePath)
{
    const int fd = ::open(exePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    char head[256];
    ssize_t n;
    do {
        n = ::read(fd, head, sizeof head);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n < 2 || head[0] != '#' || head[1] != '!')
        return {};
    ssize_t i = 2;
    while (i < n && (head[i] == ' ' || head[i] == '\t'))
        ++i;
    const ssize_t from = i;
    while (i < n && head[i] != ' ' && head[i] != '\t' && head[i] != '\n' && head[i] != '\0')
        ++i;
    return QByteArray(head + from, qsizetype(i - from));
}

// Why the program cannot be executed (errno `err` of its execution): a "#!" program whose interpreter is
// missing or not executable says so, as the kernel gives only ENOENT or EACCES for it.
QString cannotRunText(const QString& program, const QByteArray& exePath, int err)
{
    if (err == ENOENT || err == EACCES || err == ENOEXEC) {
        // A relative interpreter is looked up from the child's folder: only an absolute one is told.
        const QByteArray interpreter = scriptInterpreter(exePath);
        if (interpreter.startsWith('/')) {
            struct stat st {};
            int why = 0;
            if (::stat(interpreter.constData(), &st) != 0)
                why = errno;
            else if (!S_ISREG(st.st_mode) || ::access(interpreter.constData(), X_OK) != 0)
                why = EACCES;
            if (why != 0)
                return QStringLiteral("Cannot run %1: its interpreter %2 (on its \"#!\" line) cannot be executed: %3")
                    .arg(program, TextCodec::decode(interpreter).text, errnoText(why));
        }
    }
    return QStringLiteral("Cannot run %1: %2").arg(program, errnoText(err));
}

// The line a start that cannot run leaves on the child's standard error, as a shell says it.
QByteArray notRunLine(const QString& reason)
{
    return (reason + QStringLiteral(" (exit code 127)\n")).toLocal8Bit();
}

void writeWhole(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace

ChildProcess::ChildProcess(QObject* parent)
    : QObject(parent)
{
}

ChildProcess::~ChildProcess()
{
    releaseTraced();
    stopEndWatch();
    if (isAlive())
        terminate();
    closeStdinNow();
    closeFd(reportFd_);
}

void ChildProcess::reapWhenEnded()
{
    if (waited_ <= 0 || endWatch_)
        return;
    if (reaped_) {
        QTimer::singleShot(0, this, [this] { emit ended(); });
        return;
    }
    endFd_ = int(::syscall(SYS_pidfd_open, waited_, 0));
    if (endFd_ >= 0) {
        ::fcntl(endFd_, F_SETFD, FD_CLOEXEC);
        auto* notifier = new QSocketNotifier(endFd_, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &ChildProcess::endWatchFired);
        endWatch_ = notifier;
        return;
    }
    // A kernel without process descriptors: look now and then.
    auto* timer = new QTimer(this);
    timer->setInterval(200);
    connect(timer, &QTimer::timeout, this, [this] {
        if (!isAlive())
            endWatchFired();
    });
    timer->start();
    endWatch_ = timer;
}

void ChildProcess::endWatchFired()
{
    stopEndWatch();
    reap(false);
    emit ended();
}

void ChildProcess::stopEndWatch()
{
    if (endWatch_) {
        if (auto* notifier = qobject_cast<QSocketNotifier*>(endWatch_))
            notifier->setEnabled(false);
        endWatch_->deleteLater();
        endWatch_ = nullptr;
    }
    if (endFd_ >= 0) {
        ::close(endFd_);
        endFd_ = -1;
    }
}

bool ChildProcess::start(const Options& o)
{
    reapLeftovers();
    if (waited_ > 0 && !reaped_) {
        error_ = QStringLiteral("The process is still running");
        return false;
    }
    // The child's standard error file hears why it did not run, now or (found only by the keeper) later.
    stderrNote_ = o.terminalFd < 0 && o.stderrMode != Output::Null ? o.stderrPath : QString();
    if (launch(o))
        return true;
    if (!stderrNote_.isEmpty()) {
        QString ignored;
        const int fd = openOutput(stderrNote_, o.stderrMode, &ignored);
        if (fd >= 0) {
            writeWhole(fd, notRunLine(error_));
            ::close(fd);
        }
        stderrNote_.clear();
    }
    return false;
}

namespace {

QString failureText(const ChildError& ce, const QString& program, const QByteArray& exePath, const QString& folder)
{
    switch (ce.stage) {
    case StageChdir:
        return QStringLiteral("Cannot change to folder %1: %2").arg(folder, errnoText(ce.err));
    case StageTerminal:
        return QStringLiteral("Cannot attach the terminal: %1").arg(errnoText(ce.err));
    default:
        return cannotRunText(program, exePath, ce.err);
    }
}

// What the keeper would find only after the start, found here at once: the program is a file we may
// execute, the interpreter its "#!" line names exists, the working folder can be entered.
bool checkRunnable(const ChildProcess::Options& o, const QString& exe, QString* error)
{
    struct stat st {};
    const QByteArray native = nativePath(exe);
    if (::stat(native.constData(), &st) != 0 || ::access(native.constData(), X_OK) != 0
        || (!S_ISREG(st.st_mode) && (errno = EACCES))) {
        *error = QStringLiteral("Cannot run %1: %2").arg(o.program, errnoText(errno));
        return false;
    }
    // A "#!" program whose interpreter is missing: the kernel would refuse it only in the keeper.
    if (const QByteArray interpreter = scriptInterpreter(native); interpreter.startsWith('/')) {
        if (::access(interpreter.constData(), X_OK) != 0 || ::stat(interpreter.constData(), &st) != 0
            || !S_ISREG(st.st_mode)) {
            *error = cannotRunText(o.program, native, ENOENT);
            return false;
        }
    }
    const QByteArray dir = nativePath(o.workingFolder);
    if (!dir.isEmpty() && (::stat(dir.constData(), &st) != 0 || (!S_ISDIR(st.st_mode) && (errno = ENOTDIR))
                           || ::access(dir.constData(), X_OK) != 0)) {
        *error = QStringLiteral("Cannot change to folder %1: %2").arg(o.workingFolder, errnoText(errno));
        return false;
    }
    return true;
}

// Everything execve needs, prepared before the fork: after it only async-signal-safe calls are made.
struct ExecImage {
    ExecImage(const ChildProcess::Options& o, const QString& exe, const QStringList& env)
        : exePath(nativePath(exe))
        , folder(nativePath(o.workingFolder))
    {
        argStore.reserve(o.arguments.size() + 1);
        // A name that is not UTF-8 (a script, a folder, an input file) reaches the program as its bytes.
        argStore.append(nativePath(o.program));
        for (const QString& a : o.arguments)
            argStore.append(nativePath(a));
        envStore.reserve(env.size());
        for (const QString& e : env)
            envStore.append(nativePath(e));
        for (QByteArray& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (QByteArray& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        struct rlimit rl {};
        maxFd = (::getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < 65536)
            ? int(rl.rlim_cur) : 65536;
    }
    ExecImage(const ExecImage&) = delete;
    ExecImage& operator=(const ExecImage&) = delete;

    QByteArray exePath;
    QByteArray folder;
    QByteArrayList argStore, envStore;   // the strings argv and envp point into
    std::vector<char*> argv, envp;
    int maxFd = 65536;                   // the descriptors to close where close_range is missing
};

// The descriptors a start opens for the child, kept above the standard numbers; whatever is still
// open when this goes is closed.
struct ChildFds {
    int inChild = -1, inParent = -1, outFd = -1, errFd = -1, termFd = -1;
    int report[2] = { -1, -1 };
    bool terminalIsStdio = false;   // termFd stands for stdin, stdout and stderr

    ChildFds() = default;
    ChildFds(const ChildFds&) = delete;
    ChildFds& operator=(const ChildFds&) = delete;
    ~ChildFds() { closeAll(); }

    void closeAll()
    {
        closeChildEnds();
        closeFd(inParent);
        closeFd(report[0]);
    }
    // What only the child uses, closed in the parent once the child has its copies.
    void closeChildEnds()
    {
        closeFd(inChild);
        closeFd(outFd);
        closeFd(errFd);
        closeFd(termFd);
        closeFd(report[1]);
    }
};

// Opens the child's standard input, output and error (or its terminal), and the pipe it reports through.
bool openChildFds(const ChildProcess::Options& o, ChildFds& fds, QString* error)
{
    if (o.terminalFd >= 0) {
        fds.termFd = ::fcntl(o.terminalFd, F_DUPFD_CLOEXEC, FirstFreeFd);
        if (fds.termFd < 0) {
            *error = QStringLiteral("Bad terminal: %1").arg(errnoText(errno));
            return false;
        }
    } else {
        if (o.stdinPipe) {
            int p[2];
            if (::pipe2(p, O_CLOEXEC) != 0) {
                *error = QStringLiteral("Cannot make a pipe: %1").arg(errnoText(errno));
                return false;
            }
            fds.inChild = highFd(p[0]);
            fds.inParent = highFd(p[1]);
            ::fcntl(fds.inParent, F_SETFL, ::fcntl(fds.inParent, F_GETFL) | O_NONBLOCK);
        } else {
            fds.inChild = highFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        }
        fds.outFd = highFd(openOutput(o.stdoutPath, o.stdoutMode, error));
        if (fds.outFd >= 0)
            fds.errFd = highFd(openOutput(o.stderrPath, o.stderrMode, error));
        if (fds.inChild < 0 || fds.outFd < 0 || fds.errFd < 0) {
            if (error->isEmpty())
                *error = QStringLiteral("Cannot open /dev/null: %1").arg(errnoText(errno));
            return false;
        }
    }
    fds.terminalIsStdio = fds.termFd >= 0;
    if (::pipe2(fds.report, O_CLOEXEC) != 0) {
        *error = QStringLiteral("Cannot make a pipe: %1").arg(errnoText(errno));
        return false;
    }
    fds.report[0] = highFd(fds.report[0]);
    fds.report[1] = highFd(fds.report[1]);
    return true;
}

// The forked child (no keeper program): with a terminal a new session with the terminal attached, else a
// process group of its own without the IDE's terminal (see spawnKeeper); for a supervised start
// the keeper's loop around the forked script, then the program executed. Only async-signal-safe calls;
// a failure is reported on the report pipe and ends the child with 127.
[[noreturn]] void execInChild(bool supervise, const ExecImage& image, int inFd, int outFd, int errFd, int termFd,
                              bool terminalIsStdio, int reportFd)
{
    auto fail = [&](int stage) {
        const ChildError ce { stage, errno };
        [[maybe_unused]] ssize_t n = ::write(reportFd, &ce, sizeof ce);
        ::_exit(127);
    };
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s)
        if (s != SIGKILL && s != SIGSTOP)
            ::sigaction(s, &dfl, nullptr);
    sigset_t mask;
    if (supervise) {
        // The keeper: every signal blocked (it waits for the ones it wants), the parent's end noticed.
        sigfillset(&mask);
        ::sigprocmask(SIG_SETMASK, &mask, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    } else {
        sigemptyset(&mask);
        ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    }
    if (termFd < 0) {
        if (::setpgid(0, 0) != 0)
            fail(StageSession);
        keeper::leaveControllingTerminal();
    } else if (::setsid() < 0) {
        fail(StageSession);
    }
    if (termFd >= 0) {
        if (::ioctl(termFd, TIOCSCTTY, 0) != 0)
            fail(StageTerminal);
        if (terminalIsStdio)
            inFd = outFd = errFd = termFd;
    }
    if (supervise) {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        const pid_t script = ::fork();
        if (script < 0)
            fail(StageFork);
        if (script > 0) {
            ::setpgid(script, script);
            const ChildError started { StagePid, int(script) };
            [[maybe_unused]] ssize_t n = ::write(reportFd, &started, sizeof started);
            ::close_range(0, ~0U, 0);
            superviseRun(script);
        }
        // The script: a process group of its own, the terminal's foreground group when it has one.
        ::prctl(PR_SET_PDEATHSIG, 0);
        ::setpgid(0, 0);
        if (termFd >= 0)
            ::tcsetpgrp(termFd, ::getpid());
        sigemptyset(&mask);
        ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    }
    if (!image.folder.isEmpty() && ::chdir(image.folder.constData()) != 0)
        fail(StageChdir);
    if (::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0)
        fail(StageDup);
    if (::close_range(3, unsigned(reportFd - 1), 0) != 0 || ::close_range(unsigned(reportFd + 1), ~0U, 0) != 0) {
        for (int fd = 3; fd < image.maxFd; ++fd)
            if (fd != reportFd)
                ::close(fd);
    }
    ::execve(image.exePath.constData(), image.argv.data(), image.envp.data());
    fail(StageExec);
    ::_exit(127);   // not reached: fail() ends the child
}

// Reads the forked child's report pipe until it ends. A supervised start first reports the script's
// process id; then (for every start) the pipe ends without a word when the program was executed, or
// says why it was not. True with `script` set when it was executed; false with `why` set otherwise.
bool awaitExec(int reportFd, pid_t forked, bool supervise, pid_t* script, ChildError* why)
{
    *script = supervise ? 0 : forked;
    ChildError ce {};
    for (;;) {
        ssize_t n;
        do {
            n = ::read(reportFd, &ce, sizeof ce);
        } while (n < 0 && errno == EINTR);
        if (n != ssize_t(sizeof ce))
            break;
        if (ce.stage == StagePid) {
            *script = pid_t(ce.err);
            continue;
        }
        *why = ce;
        return false;
    }
    if (*script <= 0) {
        *why = ChildError { StageFork, EAGAIN };   // the keeper ended before it could start the script
        return false;
    }
    return true;
}

} // namespace

void ChildProcess::resetForStart()
{
    releaseTraced();
    stopEndWatch();
    closeStdinNow();
    closeFd(reportFd_);
    pid_ = 0;
    waited_ = 0;
    supervised_ = false;
    exitCode_ = -1;
    exitSignal_ = 0;
    reaped_ = false;
    ending_ = false;
    pending_.clear();
    pendingOffset_ = 0;
    closeAfterFlush_ = false;
    error_.clear();
}

bool ChildProcess::launch(const Options& o)
{
    resetForStart();
    if (o.program.isEmpty()) {
        error_ = QStringLiteral("No program to run");
        return false;
    }
    const QStringList env = o.environment ? *o.environment : EnvModel::instance().entries();
    const QString exe = o.program.contains(QLatin1Char('/')) ? o.program : findInPath(o.program, env);
    if (exe.isEmpty()) {
        error_ = QStringLiteral("Cannot run %1: %2").arg(o.program, errnoText(ENOENT));
        return false;
    }
    const bool spawned = !keeperPath().isEmpty();
    if (spawned && !checkRunnable(o, exe, &error_))
        return false;

    const ExecImage image(o, exe, env);
    ChildFds fds;
    if (!openChildFds(o, fds, &error_))
        return false;
    const bool stdio = fds.terminalIsStdio;
    const pid_t pid = spawned
        ? spawnKeeper(o.superviseDescendants, image.folder, image.exePath, image.argv, image.envp,
                      stdio ? fds.termFd : fds.inChild, stdio ? fds.termFd : fds.outFd,
                      stdio ? fds.termFd : fds.errFd, fds.report[1], fds.termFd)
        : ::fork();
    if (pid < 0) {
        error_ = QStringLiteral("Cannot start %1: %2").arg(o.program, errnoText(errno));
        return false;
    }
    if (pid == 0)
        execInChild(o.superviseDescendants, image, fds.inChild, fds.outFd, fds.errFd, fds.termFd, stdio,
                    fds.report[1]);

    fds.closeChildEnds();
    program_ = o.program;
    exePath_ = image.exePath;
    folder_ = o.workingFolder;
    if (spawned) {
        // The keeper's report is read later (pid(), isAlive()): the caller goes on at once.
        reportFd_ = std::exchange(fds.report[0], -1);
        adoptStarted(o.superviseDescendants ? 0 : pid, pid, std::exchange(fds.inParent, -1), o.superviseDescendants);
        return true;
    }
    pid_t script = 0;
    ChildError why {};
    const bool executed = awaitExec(fds.report[0], pid, o.superviseDescendants, &script, &why);
    closeFd(fds.report[0]);
    if (!executed) {
        ::waitpid(pid, nullptr, 0);   // it has called _exit already (a keeper: it ends with the script)
        closeFd(fds.inParent);
        error_ = failureText(why, o.program, image.exePath, o.workingFolder);
        return false;
    }
    adoptStarted(script, pid, std::exchange(fds.inParent, -1), o.superviseDescendants);
    return true;
}

void ChildProcess::adoptStarted(pid_t program, pid_t waited, int stdinFd, bool supervised)
{
    pid_ = program;
    waited_ = waited;
    supervised_ = supervised;
    stdinFd_ = stdinFd;
    if (stdinFd_ >= 0) {
        writeNotifier_ = new QSocketNotifier(stdinFd_, QSocketNotifier::Write, this);
        writeNotifier_->setEnabled(false);
        connect(writeNotifier_, &QSocketNotifier::activated, this, &ChildProcess::flushInput);
    }
}

void ChildProcess::readReports(bool block) const
{
    while (reportFd_ >= 0) {
        if (!block) {
            struct pollfd pf { reportFd_, POLLIN, 0 };
            if (::poll(&pf, 1, 0) <= 0)
                return;
        }
        ChildError ce {};
        ssize_t n;
        do {
            n = ::read(reportFd_, &ce, sizeof ce);
        } while (n < 0 && errno == EINTR);
        if (n == ssize_t(sizeof ce) && ce.stage == StagePid) {
            pid_ = pid_t(ce.err);
            continue;
        }
        if (n == ssize_t(sizeof ce)) {
            error_ = failureText(ce, program_, exePath_, folder_);
            // The program never ran: its standard error file says why, after what is there already.
            if (!stderrNote_.isEmpty()) {
                QString ignored;
                const int fd = openOutput(stderrNote_, Output::Append, &ignored);
                if (fd >= 0) {
                    writeWhole(fd, notRunLine(error_));
                    ::close(fd);
                }
            }
        }
        ::close(reportFd_);
        reportFd_ = -1;
    }
}

pid_t ChildProcess::pid() const
{
    if (pid_ <= 0 && reportFd_ >= 0)
        readReports(true);
    return pid_;
}

bool ChildProcess::reap(bool block)
{
    if (waited_ <= 0 || reaped_)
        return reaped_;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(waited_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == waited_) {
        reaped_ = true;
        if (WIFEXITED(status)) {
            exitCode_ = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            exitSignal_ = WTERMSIG(status);
            exitCode_ = 128 + exitSignal_;
        }
    } else if (r < 0 && errno == ECHILD) {
        reaped_ = true;   // reaped elsewhere; the status is lost
    }
    return reaped_;
}

bool ChildProcess::isAlive()
{
    if (waited_ <= 0)
        return false;
    readReports(false);
    const bool alive = !reap(false);
    if (!alive)
        readReports(true);   // the keeper is gone: its report pipe has ended
    return alive;
}

bool ChildProcess::waitForExit(int timeoutMs)
{
    if (waited_ <= 0)
        return false;
    QElapsedTimer t;
    t.start();
    while (!reap(false)) {
        if (t.elapsed() >= timeoutMs)
            return false;
        sleepMs(2);
    }
    return true;
}

SignalBetweenCalls& ChildProcess::betweenCalls()
{
    if (!betweenCalls_)
        betweenCalls_ = new SignalBetweenCalls(this);
    return *betweenCalls_;
}

SignalBetweenCalls::Outcome ChildProcess::signalBetweenCalls(int sig)
{
    if (waited_ <= 0 || reaped_ || reap(false))
        return SignalBetweenCalls::Outcome::Ended;
    if (!supervised_)
        return SignalBetweenCalls::Outcome::Refused;
    // The program's number is its own while its parent is the keeper: once the keeper reaped it, it may be
    // another process's.
    const pid_t program = pid();
    if (program <= 0 || parentOf(program) != waited_)
        return SignalBetweenCalls::Outcome::Ended;
    return betweenCalls().deliver(program, sig);
}

void ChildProcess::releaseTraced()
{
    if (betweenCalls_)
        betweenCalls_->release();
}

void ChildProcess::terminate(int graceMs)
{
    releaseTraced();
    if (waited_ <= 0 || reaped_)
        return;
    if (supervised_) {
        // The keeper ends every process of the run and then itself; it is killed only when it does not.
        ::kill(waited_, SIGTERM);
        if (!waitForExit(graceMs + 2000)) {
            ::kill(waited_, SIGKILL);
            if (!waitForExit(1000))
                unreaped().push_back(waited_), reaped_ = true;
        }
        closeStdinNow();
        return;
    }
    // The leader is only looked at (WNOWAIT) until the group has been killed: while it is unreaped its
    // number cannot be given to another process, so the group signals reach only our processes.
    auto leaderEnded = [this] {
        siginfo_t info {};
        return ::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
    };
    ::kill(-pid_, SIGTERM);
    ::kill(-pid_, SIGCONT);
    QElapsedTimer t;
    t.start();
    while (!leaderEnded() && t.elapsed() < graceMs)
        sleepMs(2);
    ::kill(-pid_, SIGKILL);
    if (!waitForExit(1000))
        unreaped().push_back(pid_), reaped_ = true;
    closeStdinNow();
}

void ChildProcess::beginTermination(int graceMs)
{
    releaseTraced();
    if (waited_ <= 0 || reap(false)) {
        closeStdinNow();
        return;
    }
    if (!supervised_) {
        terminate(graceMs);
        return;
    }
    if (ending_)
        return;
    ending_ = true;
    ::kill(waited_, SIGTERM);
    closeStdinNow();
    reapWhenEnded();
    // The keeper is killed only when it does not end by itself; one that cannot be reaped at all is
    // left to the leftover reaping, as terminate() leaves it.
    const pid_t ending = waited_;
    QTimer::singleShot(graceMs + 2000, this, [this, ending] {
        if (waited_ != ending || reap(false))
            return;
        ::kill(waited_, SIGKILL);
        QTimer::singleShot(1000, this, [this, ending] {
            if (waited_ != ending || reap(false))
                return;
            stopEndWatch();
            unreaped().push_back(waited_);
            reaped_ = true;
        });
    });
}

bool ChildProcess::write(const QByteArray& data)
{
    if (stdinFd_ < 0 || closeAfterFlush_)
        return false;
    if (data.isEmpty())
        return true;
    pending_.append(data);
    flushInput();
    return stdinFd_ >= 0;
}

void ChildProcess::flushInput()
{
    if (stdinFd_ < 0)
        return;
    while (pendingOffset_ < pending_.size()) {
        const ssize_t n = writeNoSigpipe(stdinFd_, pending_.constData() + pendingOffset_,
                                         size_t(pending_.size() - pendingOffset_));
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            // The child closed its end (or ended): what is left cannot be delivered.
            closeStdinNow();
            return;
        }
        pendingOffset_ += n;
    }
    if (pendingOffset_ >= pending_.size()) {
        pending_.clear();
        pendingOffset_ = 0;
        if (writeNotifier_)
            writeNotifier_->setEnabled(false);
        if (closeAfterFlush_)
            closeStdinNow();
        emit inputWritten();
    } else {
        // Free what was written once it is a large part of the buffer.
        if (pendingOffset_ > 1024 * 1024 && pendingOffset_ > pending_.size() / 2) {
            pending_.remove(0, pendingOffset_);
            pendingOffset_ = 0;
        }
        if (writeNotifier_)
            writeNotifier_->setEnabled(true);
    }
}

void ChildProcess::closeStdin()
{
    if (stdinFd_ < 0)
        return;
    if (pendingInput() > 0)
        closeAfterFlush_ = true;
    else
        closeStdinNow();
}

void ChildProcess::closeStdinNow()
{
    if (writeNotifier_) {
        writeNotifier_->setEnabled(false);
        writeNotifier_->deleteLater();   // may be running its own activated() right now
        writeNotifier_ = nullptr;
    }
    closeFd(stdinFd_);
    pending_.clear();
    pendingOffset_ = 0;
    closeAfterFlush_ = false;
}

} // namespace nv
