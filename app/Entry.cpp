#include "app/Entry.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/SidePanelView.h"
#include "app/MainWindowDisplay.h"
#include "platform/NativePath.h"
#include "platform/PathRules.h"
#include "platform/Prompts.h"
#include "platform/SingleInstance.h"
#include "platform/Waits.h"
#include "app/HandoffQueue.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <cstring>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace nv {

FileKind fileKindOf(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return FileKind::Other;
    const QString ext = name.mid(dot);
    static const QStringList scripts = {".cgi", ".CGI", ".pl", ".PL", ".pm", ".PM", ".pod", ".POD"};
    if (scripts.contains(ext))
        return FileKind::Script;
    if (ext == QLatin1String(".ppr") || ext == QLatin1String(".PPR"))
        return FileKind::Project;
    return FileKind::Other;
}

SecondInstanceAction secondInstanceAction(const QStringList& arguments)
{
    if (arguments.isEmpty() || fileKindOf(arguments.first()) == FileKind::Other)
        return SecondInstanceAction::ShowOneCopyMessage;
    return SecondInstanceAction::SendPath;
}

QString runtimeFolderMessage(const QString& reason)
{
    return QStringLiteral("The runtime folder for the single-instance check cannot be used:\r\n%1\r\n"
                          "Norvane starts without the check; files given to a later start open in a "
                          "copy of their own.")
        .arg(reason);
}

// ---- A later start while the running instance ends ----------------------------------------------
namespace {

// How long a later start waits for a running instance that neither takes its file nor ends.
constexpr int HandOverWaitMs = 60000;

} // namespace

HandOver handOver(SingleInstance& instance, const QByteArray& path)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QElapsedTimer attempt;
        attempt.start();
        // The path is made absolute by the caller: the running instance has a folder of its own.
        if (SingleInstance::sendPath(path, 500))
            return HandOver::Taken;
        // No answer: the running instance is starting (its socket is not up yet) or ending (its
        // socket is gone, its lock not yet). Once it has ended, this start is the first.
        const SingleInstance::Lock lock = instance.tryLock();
        if (lock != SingleInstance::Lock::HeldByAnother)
            return HandOver::BecameFirst;
        if (waited.elapsed() >= HandOverWaitMs)
            return HandOver::NobodyAnswered;
        // An ending instance that drops the connection at once is not asked again at once.
        if (const qint64 left = 50 - attempt.elapsed(); left > 0)
            waits().pause(int(left));
    }
}

void startAgainWith(const QByteArray& path)
{
    QByteArray program(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", program.data(), size_t(program.size()));
    if (length <= 0 || length >= program.size()) {
        std::fprintf(stderr, "norvane: %s was handed over as the program ended and cannot be opened: "
                             "the program's own file is not known\n", path.constData());
        return;
    }
    program.truncate(length);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);   // it outlives this program
    char* const arguments[] = {program.data(), const_cast<char*>(path.constData()), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.constData(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        std::fprintf(stderr, "norvane: %s was handed over as the program ended and cannot be opened: %s\n",
                     path.constData(), std::strerror(error));
}

// ---- Test hook (NORVANE_TEST_HANDOFF_LOG) -------------------------------------------------------
namespace {

QString handoffLogPath()
{
    static const QString path = qEnvironmentVariable(HandoffLogVariable);
    return path;
}

// Message boxes go to the log and answer at once, or, with NORVANE_TEST_BOX_MS, stay open that long as
// real modal boxes (the user answers late), or until the file NORVANE_TEST_BOX_RELEASE names exists;
// every other prompt is cancelled.
class LoggingPrompts final : public DecliningPrompts {
public:
    int message(const QString& text, Icon, int buttons, const QString&) override
    {
        appendToHandoffLog(QStringLiteral("message: ") + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")));
        int answer = (buttons & Ok) ? Ok : (buttons & Cancel) ? Cancel : No;
        // NORVANE_TEST_ANSWER names the button a question gets when it has it (Yes, No or Cancel).
        const QString wanted = qEnvironmentVariable(AnswerVariable);
        for (const auto& [name, button] : {std::pair{"Yes", int(Yes)}, std::pair{"No", int(No)}, std::pair{"Cancel", int(Cancel)}})
            if (wanted == QLatin1String(name) && (buttons & button))
                answer = button;
        const int openMs = qEnvironmentVariableIntValue(HandoffBoxVariable);
        if (openMs > 0) {
            QMessageBox box;
            box.setText(text);
            QTimer::singleShot(openMs, &box, &QDialog::accept);
            const QString release = qEnvironmentVariable(HandoffBoxReleaseVariable);
            QTimer look;
            if (!release.isEmpty()) {
                QObject::connect(&look, &QTimer::timeout, &box, [&box, release] {
                    if (QFileInfo::exists(release))
                        box.accept();
                });
                look.start(20);
            }
            box.exec();
            appendToHandoffLog(QStringLiteral("closed"));
        }
        return answer;
    }
};

} // namespace

void appendToHandoffLog(const QString& line)
{
    if (handoffLogPath().isEmpty())
        return;
    QFile log(handoffLogPath());
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(line.toUtf8() + '\n');
}
// ---- end of the test hook ----------------------------------------------------------------------

int runNorvane(int argc, char** argv)
{
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Norvane"));
    if (!handoffLogPath().isEmpty())
        installPrompts(std::make_unique<LoggingPrompts>());

    // The first argument as the system gave it (the application took its own options out of argv):
    // a name that is not UTF-8 keeps its bytes, which the decoded arguments would not.
    const QByteArray argument = argc > 1 && argv[1] ? QByteArray(argv[1]) : QByteArray();

    SingleInstance instance;
    const SingleInstance::Lock lock = instance.tryLock();
    if (lock == SingleInstance::Lock::Unusable) {
        // Not a second copy: the check itself cannot be made. Say so, and start without it.
        prompts().message(runtimeFolderMessage(instance.errorString()), Prompts::Icon::Warning, Prompts::Ok);
    } else if (lock == SingleInstance::Lock::HeldByAnother) {
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        if (secondInstanceAction(arguments) == SecondInstanceAction::ShowOneCopyMessage) {
            prompts().message(QString::fromLatin1(OneCopyMessage), Prompts::Icon::Information, Prompts::Ok);
            return 1;
        }
        switch (handOver(instance, absoluteNativePath(argument))) {
        case HandOver::Taken:
            // A path the running instance took is a success for whoever started this one (a launcher
            // such as xdg-open reports any other exit code as a failure to open the file).
            return 0;
        case HandOver::NobodyAnswered:
            // No running instance answering within the time: nothing is sent and nothing is shown.
            return 1;
        case HandOver::BecameFirst:
            break;   // the running instance has ended: this one starts with the file
        }
        if (!instance.isFirst())
            prompts().message(runtimeFolderMessage(instance.errorString()), Prompts::Icon::Warning, Prompts::Ok);
    }

    setCommandLineArgument(argument);
    // The side panel is the program's, not its main window's: it is made right after the main window
    // and destroyed after it (it stores its open project then).
    std::unique_ptr<SidePanelView> sidePanel;
    try {
        CreateMainWindow();
        if (const auto& make = mainWindowAssembly().makeSidePanel; make && MF_Start)
            sidePanel = make(*MF_Start);
    } catch (const std::exception& e) {
        prompts().message(Application::exceptionText(&e), Prompts::Icon::Error, Prompts::Ok, QStringLiteral("Error"));
    }
    if (!MF_Start)
        return 0;
    // The path is queued at once (the sender is answered and may go); it is opened once no box is open.
    QObject::connect(&instance, &SingleInstance::pathReceived, MF_Start,
                     [](const QByteArray& path) { MF_Start->QueueHandoff(path); }, Qt::DirectConnection);
    // Without the socket the program still runs, but a later start cannot hand its file over: the lock
    // goes too, so that a later start does not wait for an answer that never comes but starts by itself.
    if (instance.isFirst() && !instance.listen()) {
        const QString reason = instance.errorString();
        instance.release();
        prompts().message(runtimeFolderMessage(reason), Prompts::Icon::Warning, Prompts::Ok);
    }
    MF_Start->show();
    if (const auto& afterStart = mainWindowAssembly().afterStart)
        QTimer::singleShot(0, MF_Start, afterStart);
    app.exec();
    // Later starts no longer hand their files here; they wait for this program's end. Files handed
    // over while it was ending go to a program started for them once this one has let go of the lock.
    instance.stopListening();
    const QList<QByteArray> handedOver = MF_Start->handoffs() ? MF_Start->handoffs()->takePending() : QList<QByteArray>();
    // The main window goes first, then the side panel (which stores the open project).
    delete MF_Start;
    sidePanel.reset();
    instance.release();
    for (const QByteArray& path : handedOver)
        startAgainWith(path);
    return 0;
}

} // namespace nv
