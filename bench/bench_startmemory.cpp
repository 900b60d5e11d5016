// Start-up side by side with a lightweight editor: starts Norvane (build/bin/norvane) and, where it is
// installed, Geany, in turn, several times each, on one Xvfb display of its own, each with its own home
// that an untimed first start has already written (warm). For every start it reports the time from the
// process start to its first window being mapped and the resident memory (and proportional set size) two
// seconds later, then the medians and their ratios. Last, Norvane's own code shows a browser page in a
// process of its own and reports the memory before and after that first page.
//
//   bench_startmemory [runs]        (default 5)
//
// Its Xvfb server takes the display NORVANE_BENCH_DISPLAY names (":77"), else the first free one of :60 .. :99.
#include "app/Application.h"
#include "app/ProgramSubsystems.h"
#include "app/Workbench.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "help/HtmlView.h"
#include "platform/ProgramFolder.h"
#include "scriptwin/ScriptWindow.h"
#include "sidepanel/SidePanelService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <unistd.h>
#include <cstdio>
#include <vector>

#include "XvfbDisplay.h"

namespace {

using namespace bench;

constexpr char BrowserChild[] = "--browser-child";

// The browser child: the program's own start, then one browser page.
int runBrowserChild(int argc, char** argv)
{
    nv::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Norvane"));
    nv::setExecutableFolderOverride(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath());
    // The tip of the day (and any other dialog at start) is closed as a user would.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(100);
    nv::Workbench& main = *nv::createWorkbench();
    // The side panel, made right after the main window and serving it, as the program's entry does.
    new TMF_Sub(nv::ProgramSubsystems::of(main.mainWindow())->sidePanel.get());
    main.mainWindow()->show();
    main.commands()->command(QStringLiteral("TBXItem1"))->click();
    TMF_Cod* w = TMF_Cod::of(main.slotAt(0));
    if (!w) return 2;
    w->show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const auto before = memoryOf(QCoreApplication::applicationPid());
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    QFile f(page);
    f.open(QIODevice::WriteOnly);
    f.write("<html><body><h1>Hello</h1><form><input name=a><input type=submit></form></body></html>\n");
    f.close();
    w->setPage(TMF_Cod::PageStdOutput);
    w->outputViews()->setCurrentIndex(TMF_Cod::OutputInBrowser);
    QElapsedTimer shown;
    shown.start();
    bool loaded = false;
    nv::HtmlView* view = w->outputBrowser();
    QObject::connect(view, &nv::HtmlView::loadFinished, [&](bool) { loaded = true; });
    view->setUrl(QUrl::fromLocalFile(page));
    while (!loaded && shown.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const double pageMs = double(shown.nsecsElapsed()) / 1e6;
    settle.restart();
    while (settle.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const auto after = memoryOf(QCoreApplication::applicationPid());
    std::printf("browser page: %s in %.0f ms; resident %.1f MB before, %.1f MB after (PSS %.1f -> %.1f MB)%s\n",
                loaded ? "shown" : "NOT shown", pageMs, before.first, after.first, before.second, after.second,
                view->available() ? "" : " (browser module missing)");
    std::fflush(stdout);
    return loaded ? 0 : 1;
}

struct Program {
    QString name;
    QString path;
    QStringList args;
    QTemporaryDir home;
    std::vector<double> ms, rss, pss;
};

QProcessEnvironment environmentFor(const Program& p, const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString h = p.home.path();
    for (const char* sub : {"home", "config", "data", "cache", "runtime"}) QDir().mkpath(h + "/" + sub);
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
    if (::geteuid() == 0)   // the web engine's sandbox refuses root
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

// One start: time to the first window, memory two seconds later.
bool startOnce(Program& p, XvfbDisplay& display, bool record)
{
    QProcess child;
    child.setProcessEnvironment(environmentFor(p, display.name()));
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    child.start(p.path, p.args);
    if (!child.waitForStarted(5000)) return false;
    const bool shown = display.waitForWindow(child.processId(), 20000);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QThread::msleep(2000);
    const auto [rss, pss] = memoryOf(child.processId());
    ::kill(pid_t(child.processId()), SIGTERM);
    if (!child.waitForFinished(5000)) {
        child.kill();
        child.waitForFinished(2000);
    }
    if (shown && record) {
        p.ms.push_back(ms);
        p.rss.push_back(rss);
        p.pss.push_back(pss);
        std::printf("  %-8s first window %7.1f ms   resident %6.1f MB   PSS %6.1f MB\n", qPrintable(p.name), ms, rss, pss);
    }
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], BrowserChild) == 0)
        return runBrowserChild(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    XvfbDisplay display(benchDisplay());
    if (!display.ok()) {
        std::fprintf(stderr, "no Xvfb display could be started (NORVANE_BENCH_DISPLAY chooses its number)\n");
        return 1;
    }
    std::vector<std::unique_ptr<Program>> programs;
    auto norvane = std::make_unique<Program>();
    norvane->name = QStringLiteral("Norvane");
    norvane->path = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/norvane"));
    programs.push_back(std::move(norvane));
    const QString geanyPath = QStandardPaths::findExecutable(QStringLiteral("geany"));
    if (!geanyPath.isEmpty()) {
        auto geany = std::make_unique<Program>();
        geany->name = QStringLiteral("Geany");
        geany->path = geanyPath;
        geany->args = {QStringLiteral("--new-instance"), QStringLiteral("--no-session")};
        programs.push_back(std::move(geany));
    } else {
        std::printf("Geany is not installed: Norvane alone (apt-get install geany to compare)\n");
    }

    std::printf("display %s, %d warm starts each, in turn\n", qPrintable(display.name()), runs);
    for (auto& p : programs)
        if (!startOnce(*p, display, false)) {   // writes the configuration: the later starts are warm
            std::fprintf(stderr, "%s showed no window\n", qPrintable(p->name));
            return 1;
        }
    for (int i = 0; i < runs; ++i)
        for (auto& p : programs)
            startOnce(*p, display, true);

    std::printf("medians:\n");
    for (auto& p : programs)
        std::printf("  %-8s first window %7.1f ms   resident %6.1f MB   PSS %6.1f MB\n", qPrintable(p->name),
                    median(p->ms), median(p->rss), median(p->pss));
    if (programs.size() == 2) {
        const Program& n = *programs[0];
        const Program& g = *programs[1];
        std::printf("ratios Norvane/Geany: first window %.2f (target <= 1.00), resident %.2f (target <= 1.50)\n",
                    median(n.ms) / median(g.ms), median(n.rss) / median(g.rss));
    }

    QProcess child;
    child.setProcessEnvironment(environmentFor(*programs[0], display.name()));
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(BrowserChild)});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit) {
        std::printf("browser page: the browser child failed (%s)\n", qPrintable(child.errorString()));
        child.kill();
        child.waitForFinished(5000);
        return 1;
    }
    return child.exitCode();
}
