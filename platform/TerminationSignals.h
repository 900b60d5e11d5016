#pragma once
// The signals that end the program from outside: SIGTERM (shutdown, a session manager, kill), SIGHUP (a
// closed terminal, a logout) and SIGINT (Ctrl+C in the terminal that started it). Their handler only
// writes the signal's number into a pipe, which is all a handler may safely do; the GUI thread reads the
// pipe through a socket notifier and emits received(), so the program ends in order: it keeps what must
// not be lost, tidies up, then ends by the same signal (endBySignal). The pipe and the notifier are made
// at the start, and a few descriptors are held back from then on and given back when a signal arrives,
// so the ending never lacks one however many the program uses by then.
#include <QObject>

class QSocketNotifier;

namespace nv {

class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    // The one watcher; the handlers are installed at its first use (needs the application object).
    static TerminationSignals* instance();

    // Ends the process by sig as if nobody had caught it (the default action, so the parent sees the
    // signal as the cause of the end).
    [[noreturn]] static void endBySignal(int sig);

signals:
    // A termination signal arrived (emitted on the GUI thread; once per signal).
    void received(int sig);

private:
    TerminationSignals();
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace nv
