// Norvane side by side with Geany (when installed) and with the floor (bench/floor/floor_editor: a bare
// Qt 6 + QScintilla window that opens the same file), in one run, on one Xvfb display of its own. Each
// program has its own home, written by an untimed first start (warm). Every round starts the programs in
// turn (alternating), and for each reports:
//   start:        processor time (all threads) from the process start until it is idle after its
//                 first window was mapped, and its resident memory two seconds after the start;
//   50,000 lines: the same with a 50,000-line Perl file named on the command line;
//   further:      in a running program that shows one 2,000-line file already, the processor time and
//                 resident memory a second one costs when it is handed over by a second start (Norvane:
//                 a further script window; Geany: a further tab; the floor: one more top-level editor
//                 window of the size of Norvane's script window, asked for on its standard input, which
//                 is what the platform's own window, with its window buffer, costs);
//   ten:          the resident memory with ten such files open.
// The medians over the rounds follow, with the ratios to the floor and to Geany and the targets.
//
//   bench_sidebyside [rounds]        (default 7)
//
// Its Xvfb server takes the display NORVANE_BENCH_DISPLAY names (":77"), else the first free one of :60 .. :99.
//
// With NORVANE_BENCH_BASELINE set to another build's norvane, that build runs in the same rounds as
// "baseline" (before and after a change, side by side under the same load).
#include "PerlSample.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

#include "XvfbDisplay.h"

namespace {

using namespace bench;

struct Program {
    QString name;
    QString path;
    QStringList args;          // before the file
    bool handsOver = true;     // a second start hands its file to the running one
    bool byInput = false;      // a further file is asked for on standard input (the floor)
    bool norvane = false;
    QTemporaryDir home;
    std::map<QString, std::vector<double>> figures;
};

// The size of Norvane's further script window as last mapped: the floor's further windows take it.
QSize g_furtherWindowSize(800, 600);

QProcessEnvironment environmentFor(const Program& p, const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString h = p.home.path();
    for (const char* sub : {"home", "config", "data", "cache", "runtime"})
        QDir().mkpath(h + "/" + sub);
    QFile::setPermissions(h + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("HOME"), h + "/home");
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), h + "/config");
    env.insert(QStringLiteral("XDG_DATA_HOME"), h + "/data");
    env.insert(QStringLiteral("XDG_CACHE_HOME"), h + "/cache");
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), h + "/runtime");
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("NORVANE_NO_DESKTOP_TOOLS"), QStringLiteral("1"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("SESSION_MANAGER"));
    return env;
}

// Waits until the process has used less than 1 ms of processor time over 200 ms; its processor time
// then (-1 when it ended or never settled within the bound).
double cpuWhenIdle(qint64 pid, int boundMs = 30000)
{
    QElapsedTimer t;
    t.start();
    std::vector<std::pair<qint64, double>> samples;
    while (t.elapsed() < boundMs) {
        const double cpu = processCpuMs(pid);
        if (cpu < 0)
            return -1;
        samples.emplace_back(t.elapsed(), cpu);
        for (auto it = samples.rbegin(); it != samples.rend(); ++it)
            if (samples.back().first - it->first >= 200) {
                if (samples.back().second - it->second < 1.0)
                    return it->second;
                break;
            }
        QThread::msleep(10);
    }
    return -1;
}

class Running {
public:
    Running(Program& p, XvfbDisplay& display, const QStringList& files) : p_(p), display_(display)
    {
        child_.setProcessEnvironment(environmentFor(p, display.name()));
        child_.setStandardOutputFile(QProcess::nullDevice());
        child_.setStandardErrorFile(QProcess::nullDevice());
        child_.start(p.path, p.args + files);
        ok_ = child_.waitForStarted(5000) && display.waitForWindow(child_.processId(), 30000);
    }
    ~Running()
    {
        ::kill(pid_t(child_.processId()), SIGTERM);
        if (!child_.waitForFinished(5000)) {
            child_.kill();
            child_.waitForFinished(2000);
        }
    }
    bool ok() const { return ok_; }
    qint64 pid() const { return child_.processId(); }

    // Hands `file` to the running program through a second start; the processor time and resident
    // memory that cost the running one.
    std::pair<double, double> handOver(const QString& file)
    {
        const double cpuBefore = cpuWhenIdle(pid());
        const double rssBefore = memoryOf(pid()).first;
        if (p_.byInput) {
            child_.write(QStringLiteral("%1x%2 %3\n")
                             .arg(g_furtherWindowSize.width())
                             .arg(g_furtherWindowSize.height())
                             .arg(file)
                             .toLocal8Bit());
            child_.waitForBytesWritten(5000);
            display_.newestWindowSize(pid(), 10000);
            const double cpuAfter = cpuWhenIdle(pid());
            return {cpuAfter - cpuBefore, memoryOf(pid()).first - rssBefore};
        }
        QProcess second;
        second.setProcessEnvironment(environmentFor(p_, display_.name()));
        second.setStandardOutputFile(QProcess::nullDevice());
        second.setStandardErrorFile(QProcess::nullDevice());
        second.start(p_.path, {file});   // no options: it finds the running one and hands over
        second.waitForFinished(20000);
        QThread::msleep(50);
        const double cpuAfter = cpuWhenIdle(pid());
        if (p_.norvane)
            if (const QSize size = display_.newestWindowSize(pid(), 1000); !size.isEmpty())
                g_furtherWindowSize = size;
        return {cpuAfter - cpuBefore, memoryOf(pid()).first - rssBefore};
    }

private:
    Program& p_;
    XvfbDisplay& display_;
    QProcess child_;
    bool ok_ = false;
};

void record(Program& p, const QString& what, double value, bool keep)
{
    if (keep && value >= 0)
        p.figures[what].push_back(value);
}

// One round of one program.
bool round(Program& p, XvfbDisplay& display, const QString& big, const QStringList& small, bool keep)
{
    {
        Running r(p, display, {});
        if (!r.ok())
            return false;
        record(p, "start CPU ms", cpuWhenIdle(r.pid()), keep);
        QThread::msleep(2000);
        record(p, "start RSS MB", memoryOf(r.pid()).first, keep);
        if (p.handsOver) {
            // The first file makes the first window (or tab); the second is the further one measured.
            r.handOver(small[0]);
            const auto [cpu, rss] = r.handOver(small[1]);
            record(p, "further CPU ms", cpu, keep);
            record(p, "further RSS MB", rss, keep);
            for (int i = 2; i < small.size(); ++i)
                r.handOver(small[i]);
            QThread::msleep(500);
            record(p, "ten RSS MB", memoryOf(r.pid()).first, keep);
        }
    }
    {
        Running r(p, display, {big});
        if (!r.ok())
            return false;
        record(p, "50k CPU ms", cpuWhenIdle(r.pid()), keep);
        QThread::msleep(2000);
        record(p, "50k RSS MB", memoryOf(r.pid()).first, keep);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    XvfbDisplay display(benchDisplay());
    if (!display.ok()) {
        std::fprintf(stderr, "no Xvfb display could be started (NORVANE_BENCH_DISPLAY chooses its number)\n");
        return 1;
    }
    QTemporaryDir files;
    const QString big = files.filePath(QStringLiteral("big50000.pl"));
    QStringList small;
    {
        QFile f(big);
        if (!f.open(QIODevice::WriteOnly) || f.write(bench::perlScript(50000).toUtf8()) < 0)
            return 1;
        const QByteArray text = bench::perlScript(2000).toUtf8();
        for (int i = 1; i <= 10; ++i) {
            small << files.filePath(QStringLiteral("small%1.pl").arg(i));
            QFile s(small.last());
            if (!s.open(QIODevice::WriteOnly) || s.write(text) < 0)
                return 1;
        }
    }

    std::vector<std::unique_ptr<Program>> programs;
    const QString benchDir = QCoreApplication::applicationDirPath();
    auto norvane = std::make_unique<Program>();
    norvane->name = QStringLiteral("Norvane");
    norvane->path = QDir::cleanPath(benchDir + QStringLiteral("/../bin/norvane"));
    norvane->norvane = true;
    programs.push_back(std::move(norvane));
    if (const QString baseline = qEnvironmentVariable("NORVANE_BENCH_BASELINE"); !baseline.isEmpty()) {
        auto other = std::make_unique<Program>();
        other->name = QStringLiteral("baseline");
        other->path = baseline;
        other->norvane = true;
        programs.push_back(std::move(other));
    }
    const Program* geanyProgram = nullptr;
    const QString geanyPath = QStandardPaths::findExecutable(QStringLiteral("geany"));
    if (!geanyPath.isEmpty()) {
        auto geany = std::make_unique<Program>();
        geany->name = QStringLiteral("Geany");
        geany->path = geanyPath;
        geany->args = {QStringLiteral("--no-session"), QStringLiteral("--no-plugins")};
        geanyProgram = geany.get();
        programs.push_back(std::move(geany));
    } else {
        std::printf("Geany is not installed: Norvane and the floor only (apt-get install geany to compare)\n");
    }
    auto floor = std::make_unique<Program>();
    floor->name = QStringLiteral("floor");
    floor->path = benchDir + QStringLiteral("/floor_editor");
    floor->byInput = true;
    programs.push_back(std::move(floor));

    std::printf("display %s, %d rounds, the programs in turn; medians at the end\n", qPrintable(display.name()), rounds);
    for (auto& p : programs)   // writes each program's configuration: the timed starts are warm
        if (!round(*p, display, big, small, false)) {
            std::fprintf(stderr, "%s showed no window\n", qPrintable(p->name));
            return 1;
        }
    // Norvane's tip of the day is turned off, as a user who has seen it does: the open tip would hold the
    // hand-over of a file until it is closed, and Geany shows none.
    for (auto& p : programs) {
        if (!p->norvane)
            continue;
        QFile settings(p->home.path() + QStringLiteral("/config/norvane/settings"));
        QByteArray json;
        if (settings.open(QIODevice::ReadOnly))
            json = settings.readAll();
        settings.close();
        const QByteArray before = json;
        QString text = QString::fromUtf8(before);
        text.replace(QRegularExpression(QStringLiteral("(\"DTip\"\\s*:\\s*)\"f\"")), QStringLiteral("\\1\"t\""));
        if (text.toUtf8() == before || !settings.open(QIODevice::WriteOnly) || settings.write(text.toUtf8()) < 0)
            std::printf("(the tip of the day could not be turned off: the hand-over waits for it)\n");
    }
    for (int i = 0; i < rounds; ++i) {
        for (auto& p : programs) {
            round(*p, display, big, small, true);
            std::printf("  round %d %-8s", i + 1, qPrintable(p->name));
            for (const auto& [what, values] : p->figures)
                std::printf("  %s %.1f", qPrintable(what), values.empty() ? 0.0 : values.back());
            std::printf("\n");
            std::fflush(stdout);
        }
    }

    const QStringList rows = {"start CPU ms", "start RSS MB", "50k CPU ms", "50k RSS MB", "further CPU ms",
                              "further RSS MB", "ten RSS MB"};
    std::printf("\nmedians of %d rounds\n%-16s", rounds, "");
    for (auto& p : programs)
        std::printf("%10s", qPrintable(p->name));
    std::vector<const Program*> compared;
    for (auto& p : programs)
        if (p->norvane)
            compared.push_back(p.get());
    for (const Program* n : compared)
        std::printf("  %10s %10s", qPrintable(n == programs.front().get() ? QStringLiteral("N/floor") : n->name.left(1) + QStringLiteral("/floor")),
                    qPrintable(n == programs.front().get() ? QStringLiteral("N/Geany") : n->name.left(1) + QStringLiteral("/Geany")));
    std::printf("\n");
    const Program* g = geanyProgram;
    const Program* f = programs.back().get();
    for (const QString& row : rows) {
        std::printf("%-16s", qPrintable(row));
        for (auto& p : programs) {
            const auto it = p->figures.find(row);
            if (it == p->figures.end() || it->second.empty())
                std::printf("%10s", "-");
            else
                std::printf("%10.1f", median(it->second));
        }
        for (const Program* n : compared) {
            const auto ratio = [&](const Program* other) {
                if (!other || !other->figures.count(row) || !n->figures.count(row) || n->figures.at(row).empty()
                    || other->figures.at(row).empty())
                    return std::string("-");
                const double o = median(other->figures.at(row));
                return o > 0 ? QString::number(median(n->figures.at(row)) / o, 'f', 2).toStdString() : std::string("-");
            };
            std::printf("  %10s %10s", ratio(f).c_str(), ratio(g).c_str());
        }
        std::printf("\n");
    }
    std::printf("the floor's further windows: %d x %d, as Norvane's script window\n", g_furtherWindowSize.width(),
                g_furtherWindowSize.height());
    std::printf("targets: start CPU and 50k CPU <= 1.2 x floor; start RSS and 50k RSS <= Geany's; a further "
                "script window <= 60 ms CPU and <= 2 MB\n");
    return 0;
}
