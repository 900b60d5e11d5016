#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nv {

namespace {

int g_pipe[2] = {-1, -1};

// Async-signal-safe: one write of one byte, errno kept for the code the signal interrupted.
extern "C" void onTerminationSignal(int sig)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    if (g_pipe[1] >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    }
    errno = saved;
}

constexpr int Watched[] = {SIGTERM, SIGHUP, SIGINT};

// Descriptors kept from the start for the orderly end: whatever has used up the others by then (the
// ending writes the recovery copies and the settings, lists and removes the run files), these are
// given back first. Each is /dev/null, opened once and duplicated.
constexpr int ReservedDescriptors = 16;
int g_reserved[ReservedDescriptors];
int g_reservedCount = 0;

void reserveDescriptors()
{
    const int first = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (first < 0)
        return;
    g_reserved[g_reservedCount++] = first;
    while (g_reservedCount < ReservedDescriptors) {
        const int fd = ::fcntl(first, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            break;
        g_reserved[g_reservedCount++] = fd;
    }
}

void releaseReservedDescriptors()
{
    while (g_reservedCount > 0)
        ::close(g_reserved[--g_reservedCount]);
}

} // namespace

TerminationSignals* TerminationSignals::instance()
{
    static TerminationSignals* watcher = new TerminationSignals;
    return watcher;
}

TerminationSignals::TerminationSignals()
    : QObject(QCoreApplication::instance())
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    reserveDescriptors();
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : Watched)
        ::sigaction(sig, &action, nullptr);
}

void TerminationSignals::readPipe()
{
    unsigned char bytes[16];
    const ssize_t n = ::read(g_pipe[0], bytes, sizeof bytes);
    if (n > 0)
        releaseReservedDescriptors();   // the end that follows may open files whatever else holds
    for (ssize_t i = 0; i < n; ++i)
        emit received(int(bytes[i]));
}

void TerminationSignals::endBySignal(int sig)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);   // a signal whose default is not to end (none of ours) still ends the program
}

} // namespace nv
