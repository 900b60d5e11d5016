// Times the start-up to the main window shown: a fresh process runs what the program runs at start
// (application object, single-instance lock, main window creation with the settings load, side panel,
// first showing) and reports when the main window has been exposed and painted. The parent starts it
// several times and measures each from the process start to that report, so loading the program and
// its libraries counts. The first run is cold; the rest are warm.
//
//   bench_startup [runs]        (default 10; offscreen unless QT_QPA_PLATFORM says otherwise)
#include "app/Application.h"
#include "app/ProgramSubsystems.h"
#include "app/Workbench.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "sidepanel/SidePanelService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char ChildFlag[] = "--startup-child";

class PaintWatch : public QObject {
public:
    bool painted = false;
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

int runChild(int argc, char** argv, const QElapsedTimer& sinceMain)
{
    nv::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Norvane"));
    // The shipped data lies beside the program in the build's bin folder.
    nv::setExecutableFolderOverride(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath());
    nv::SingleInstance instance;
    if (!instance.tryBecomeFirst()) {
        std::fprintf(stderr, "another instance holds the lock\n");
        return 2;
    }
    const double appReady = double(sinceMain.nsecsElapsed()) / 1e6;
    nv::Workbench& main = *nv::createWorkbench();
    const double created = double(sinceMain.nsecsElapsed()) / 1e6;
    // The side panel, made right after the main window and serving it, as the program's entry does.
    new TMF_Sub(nv::ProgramSubsystems::of(main.mainWindow())->sidePanel.get());
    const double panel = double(sinceMain.nsecsElapsed()) / 1e6;
    PaintWatch watch;
    main.mainWindow()->installEventFilter(&watch);
    main.mainWindow()->show();
    QElapsedTimer guard;
    guard.start();
    while (!(main.mainWindow()->windowHandle() && main.mainWindow()->windowHandle()->isExposed() && watch.painted) && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double shown = double(sinceMain.nsecsElapsed()) / 1e6;
    std::printf("SHOWN %.1f application %.1f, main window created %.1f, side panel %.1f, shown %.1f\n", shown,
                appReady, created - appReady, panel - created, shown - panel);
    std::fflush(stdout);
    std::_Exit(0);   // the shutdown is not part of the start-up
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc > 1 && std::strcmp(argv[1], ChildFlag) == 0)
        return runChild(argc, argv, sinceMain);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QCoreApplication app(argc, argv);
    QTemporaryDir home;   // private settings and runtime folders, so the user's are never touched
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.path() + QLatin1Char('/') + QLatin1String(var);
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QLatin1String(var), dir);
    }
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The tip of the day would pop up 500 ms later; it is no part of the start-up.
    QDir().mkpath(home.path() + QStringLiteral("/XDG_CONFIG_HOME/norvane"));

    std::vector<double> wall, inside;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        t.start();
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildFlag)});
        QByteArray out;
        while (!out.contains('\n') && child.waitForReadyRead(15000))
            out += child.readAllStandardOutput();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        child.waitForFinished(5000);
        if (!out.startsWith("SHOWN ")) {
            std::fprintf(stderr, "run %d: no report (%s)\n", i + 1, out.constData());
            return 1;
        }
        wall.push_back(ms);
        const QList<QByteArray> fields = out.mid(6).trimmed().split(' ');
        inside.push_back(fields.value(0).toDouble());
        std::printf("run %2d: %7.1f ms from process start (%6.1f ms from main; %s)\n", i + 1, ms, inside.back(),
                    out.mid(6 + fields.value(0).size()).trimmed().constData());
    }
    std::vector<double> warm(wall.begin() + (runs > 1 ? 1 : 0), wall.end());
    std::printf("start-up to the main window shown: cold %.1f ms, warm median %.1f ms, warm best %.1f ms (budget 300 ms)\n",
                wall.front(), median(warm), *std::min_element(warm.begin(), warm.end()));
    return 0;
}
