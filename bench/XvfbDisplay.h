#pragma once
// What the benchmarks that start programs side by side share: a private Xvfb display that reports when a
// process maps a window, its display number (given, or a free one), a process's memory and processor
// time, the median.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QSize>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace bench {

// Resident and proportional set sizes of a process in MB.
inline std::pair<double, double> memoryOf(qint64 pid)
{
    double rss = 0, pss = 0;
    QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2 && parts[0] == "Rss:") rss = parts[1].toDouble() / 1024;
            if (parts.size() >= 2 && parts[0] == "Pss:") pss = parts[1].toDouble() / 1024;
        }
    }
    return {rss, pss};
}

// The processor time of all the threads of a process so far, in milliseconds (scheduler statistics, so
// in nanoseconds rather than clock ticks); -1 when the process is gone.
inline double processCpuMs(qint64 pid)
{
    QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    if (!tasks.exists())
        return -1;
    double ns = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (f.open(QIODevice::ReadOnly))
            ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A window may go before its property is read: such errors are expected, not fatal.
inline int ignoreXErrors(::Display*, XErrorEvent*)
{
    return 0;
}

class XvfbDisplay {
public:
    // Starts Xvfb on display `number`; a negative number starts nothing (ok() is false).
    explicit XvfbDisplay(int number) : name_(QStringLiteral(":%1").arg(number))
    {
        if (number < 0)
            return;
        server_.start(QStringLiteral("Xvfb"), {name_, QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp")});
        QElapsedTimer t;
        t.start();
        while (!dpy_ && t.elapsed() < 10000) {
            QThread::msleep(50);
            dpy_ = XOpenDisplay(name_.toLatin1().constData());
        }
        XSetErrorHandler(ignoreXErrors);
        if (dpy_) XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    }
    ~XvfbDisplay()
    {
        if (dpy_) XCloseDisplay(dpy_);
        server_.terminate();
        server_.waitForFinished(5000);
    }
    bool ok() const { return dpy_ != nullptr; }
    QString name() const { return name_; }

    // Waits until a window of the process is mapped; false after the timeout.
    bool waitForWindow(qint64 pid, int timeoutMs)
    {
        const Atom pidAtom = XInternAtom(dpy_, "_NET_WM_PID", False);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            while (XPending(dpy_)) {
                XEvent e;
                XNextEvent(dpy_, &e);
                if (e.type == MapNotify && windowPid(e.xmap.window, pidAtom) == pid)
                    return true;
            }
            QThread::usleep(500);
        }
        return false;
    }

    // The size of the last top-level window of the process mapped since the last look (menus, tips and
    // other override-redirect windows not counted); waits up to timeoutMs for one. Empty when none.
    QSize newestWindowSize(qint64 pid, int timeoutMs)
    {
        const Atom pidAtom = XInternAtom(dpy_, "_NET_WM_PID", False);
        QSize size;
        QElapsedTimer t;
        t.start();
        do {
            while (XPending(dpy_)) {
                XEvent e;
                XNextEvent(dpy_, &e);
                XWindowAttributes a;
                if (e.type == MapNotify && !e.xmap.override_redirect && windowPid(e.xmap.window, pidAtom) == pid
                    && XGetWindowAttributes(dpy_, e.xmap.window, &a))
                    size = QSize(a.width, a.height);
            }
            if (size.isEmpty())
                QThread::usleep(500);
        } while (size.isEmpty() && t.elapsed() < timeoutMs);
        return size;
    }

private:
    qint64 windowPid(Window w, Atom pidAtom)
    {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        qint64 pid = -1;
        if (XGetWindowProperty(dpy_, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
            && data && count == 1)
            pid = qint64(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return pid;
    }

    QString name_;
    QProcess server_;
    ::Display* dpy_ = nullptr;
};

// The first display number of :60 .. :99 that neither a socket nor a lock file says is taken; -1 when none.
inline int freeDisplay()
{
    for (int n = 60; n < 100; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return n;
    return -1;
}

// The display number the benchmark's own Xvfb server takes: NORVANE_BENCH_DISPLAY (":77" or "77") when
// set, so that benchmarks run side by side with other servers on a shared machine each get the number
// given them; else freeDisplay(). -1 for a value that is no display number or a display in use (reported
// on stderr).
inline int benchDisplay()
{
    const QString given = qEnvironmentVariable("NORVANE_BENCH_DISPLAY").trimmed();
    if (given.isEmpty())
        return freeDisplay();
    bool ok = false;
    const int number = (given.startsWith(QLatin1Char(':')) ? given.mid(1) : given).toInt(&ok);
    if (!ok || number < 0) {
        std::fprintf(stderr, "NORVANE_BENCH_DISPLAY=%s is no display number (\":77\" or \"77\")\n", qPrintable(given));
        return -1;
    }
    if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
        std::fprintf(stderr, "display :%d (NORVANE_BENCH_DISPLAY) is in use\n", number);
        return -1;
    }
    return number;
}

} // namespace bench
