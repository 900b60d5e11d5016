// Output floods: scripts that print without end for a while (30 s by default; the first argument sets the
// seconds) in one slot and then in ten slots at once, and one script that prints a steady 1.4 MB/s, with
// the run monitor on its own timer as in the IDE. Reports the IDE's peak resident memory (budget: under
// 400 MB) and the longest time the event loop was blocked (budget: 50 ms), and how long Stop took. To keep the disk from filling, each script
// empties its output and error files after every 256 MB (the monitor then reads them from the start).
#include "BenchSupport.h"

#include "run/RunMonitor.h"
#include "run/RunService.h"
#include "run/RunStart.h"

#include <QApplication>
#include <Qsci/qsciscintilla.h>

namespace {

const QStringList FloodScript{
    "",
    "my $n = 0; my $written = 0;",
    "while (1) {",
    "    my $line = \"line $n of a script that prints without end, some more text to fill it\\n\";",
    "    print $line; $written += length $line; $n++;",
    "    print STDERR \"warning $n at line 4.\\n\" if $n % 10 == 0;",
    "    if ($written > 256 * 1024 * 1024) { truncate(STDOUT, 0); seek(STDOUT, 0, 0);",
    "        truncate(STDERR, 0); seek(STDERR, 0, 0); $written = 0; }",
    "}",
};

// About 1.4 MB/s: 14,000 bytes of lines every 10 ms.
const QStringList SteadyScript{
    "",
    "$| = 1; my $n = 0;",
    "my $block = join '', map { \"steady line $_ of a script that prints at a constant rate, some text\\n\" } 1 .. 175;",
    "while (1) { print $block; select(undef, undef, undef, 0.01); }",
};

struct Figures {
    double peakMb = 0, longestBlockMs = 0, blockCpuMs = 0, longestCpuMs = 0, stopMs = 0;
    int paneLines = 0;
};

Figures flood(int slotCount, int seconds, const QStringList& script = FloodScript)
{
    QList<TMF_Cod*> windows;
    for (int k = 0; k < slotCount; ++k)
        windows.append(bench::openScript(k, script));
    bench::resetPeak();
    for (int k = 0; k < slotCount; ++k)
        nv::StartPlainRun(k);
    bench::BlockMeter meter;
    meter.start();
    bench::spin(seconds * 1000);
    meter.stop();
    Figures f;
    f.longestBlockMs = meter.longestMs();
    f.blockCpuMs = meter.longestBlockCpuMs();
    f.longestCpuMs = meter.longestCpuMs();
    QElapsedTimer stop;
    stop.start();
    for (int k = 0; k < slotCount; ++k)
        nv::TerminateScript(k);
    f.stopMs = double(stop.nsecsElapsed()) / 1e6;
    bench::spin(500);
    f.peakMb = bench::residentMb("VmHWM:");
    f.paneLines = windows.first()->outputPane()->lines();
    for (int k = 0; k < slotCount; ++k) {
        windows[k]->ScriptModified = false;
        windows[k]->close();
    }
    bench::spin(200);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    bench::privateFolders(home);
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    bench::createIde(home);
    std::printf("resident before the runs: %.0f MB\n", bench::residentMb("VmRSS:"));
    bool met = true;
    auto report = [&](const char* what, const Figures& f) {
        std::printf("%s, %d s: peak resident %.0f MB, longest event-loop block %.1f ms "
                    "(%.1f ms of it on the processor; most processor time between two turns %.1f ms), "
                    "Stop of all %.0f ms, pane of slot 0 %d lines\n",
                    what, seconds, f.peakMb, f.longestBlockMs, f.blockCpuMs, f.longestCpuMs, f.stopMs, f.paneLines);
        met = met && f.peakMb < 400 && f.longestBlockMs < 50;
    };
    report(" 1 slot flooding", flood(1, seconds));
    report("10 slots flooding", flood(10, seconds));
    report(" 1 slot at a steady 1.4 MB/s", flood(1, seconds, SteadyScript));
    std::printf("budget: peak under 400 MB and no block over 50 ms: %s\n", met ? "met" : "NOT met");
    return 0;
}
