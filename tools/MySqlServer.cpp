// The MySQL server commands of the Database menu. The IDE knows nothing of MySQL: it runs the user's
// two command lines as processes of their own and remembers that it started them; the main window's
// shutdown stops a server the IDE started.
#include "tools/MySqlServer.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "forms/MySqlProperties.h"
#include "process/ChildProcess.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

#include "platform/TempFolder.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace nv {

namespace {

constexpr int MySQLServerEntry = 10;
constexpr int MySQLStopEntry = 11;

// What the server prints while it starts, and what the stop command prints, goes to a file of the
// private temporary folder, which is unlinked as soon as the process holds it: only the IDE's reading
// descriptor and the process keep it.
const char* const ServerOutputName = "MySQL.txt";
const char* const StopOutputName = "MySQLStop.txt";
// The last bytes of that output shown when the server ends at once.
constexpr qint64 ShownOutputBytes = 2000;

// The server's first seconds: when it ends within them, unsuccessfully, the user is told with what it
// printed (a server that cannot start says why on its output and exits). A server that ends with exit
// code 0 (a starter that put the server in the background) or by SIGTERM or SIGKILL (someone stopped it)
// is not reported. The stop command is watched for its whole life by the same rule: a stop that fails
// (no server to stop, a refused login) says so with what it printed. Owned by the process object.
class EndWatch final : public QObject {
public:
    enum class Kind { Server, Stop };

    EndWatch(ChildProcess* process, int outputFd, Kind kind)
        : QObject(process), process_(process), fd_(outputFd), kind_(kind), window_(new QTimer(this))
    {
        connect(process, &ChildProcess::ended, this, [this] { ended(); });
        if (kind_ == Kind::Server) {
            window_->setObjectName(QLatin1String(MySQLServerWatchName));
            window_->setSingleShot(true);
            window_->setInterval(MySQLServerEarlyEndMs);
            connect(window_, &QTimer::timeout, this, [this] { closeOutput(); });
            window_->start();
        }
    }
    ~EndWatch() override { closeOutput(); }

private:
    void ended()
    {
        const bool watched = kind_ == Kind::Stop || window_->isActive();
        window_->stop();
        const int sig = process_->exitSignal();
        const bool failed = process_->exitCode() != 0 && sig != SIGTERM && sig != SIGKILL;
        const QString printed = watched && failed ? output() : QString();
        closeOutput();
        if (!watched || !failed)
            return;
        const QString how = sig ? QStringLiteral("signal %1").arg(sig) : QStringLiteral("exit code %1").arg(process_->exitCode());
        QString text = kind_ == Kind::Server
                           ? QStringLiteral("The MySQL server ended right after it was started (%1).").arg(how)
                           : QStringLiteral("The command to stop the MySQL server failed (%1).").arg(how);
        text += printed.isEmpty() ? QStringLiteral("\r\nIt printed nothing.")
                                  : QStringLiteral("\r\nIt printed:\r\n\r\n") + printed;
        prompts().message(text, Prompts::Icon::Error, Prompts::Ok);
    }

    // The end of what the process printed, its line ends as the box shows them.
    QString output() const
    {
        if (fd_ < 0)
            return {};
        const off_t size = std::max<off_t>(0, ::lseek(fd_, 0, SEEK_END));
        const off_t from = size > ShownOutputBytes ? size - ShownOutputBytes : 0;
        QByteArray bytes(qsizetype(size - from), '\0');
        const ssize_t n = size > 0 ? ::pread(fd_, bytes.data(), size_t(bytes.size()), from) : 0;
        bytes.truncate(n > 0 ? qsizetype(n) : 0);
        QString text = TextCodec::decode(bytes).text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text = text.trimmed();
        if (from > 0)
            text = QStringLiteral("...\n") + text.mid(text.indexOf(QLatin1Char('\n')) + 1);
        return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }

    void closeOutput()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    ChildProcess* process_;
    int fd_;
    Kind kind_;
    QTimer* window_;
};

// A fresh output file for a process: the path to give it and a descriptor to read it by (-1 when the
// temporary folder cannot hold it; the process then prints to nowhere).
int newProcessOutput(const char* name, QString* path)
{
    const int created = openTempFile(QLatin1String(name), true);
    if (created < 0)
        return -1;
    ::close(created);
    *path = tempFolder() + QLatin1String(name);
    const int fd = ::open(QFile::encodeName(*path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        ::unlink(QFile::encodeName(*path).constData());
    return fd;
}

// Starts a command line in a process entry: the line is split into a program and its arguments the way
// a shell would split words, but no shell ever sees it. The server entry is only reused once its
// process has ended.
bool startEntry(ServiceProcesses& processes, MainWindowHost& window, int entry, const QString& commandLine)
{
    const QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return false;
    auto process = std::make_unique<ChildProcess>();
    ChildProcess::Options options;
    options.program = words.first();
    options.arguments = words.mid(1);
    // Both output streams into one file, each write appended whole.
    QString path;
    const int outputFd = newProcessOutput(entry == MySQLServerEntry ? ServerOutputName : StopOutputName, &path);
    if (outputFd >= 0) {
        options.stdoutPath = options.stderrPath = path;
        options.stdoutMode = options.stderrMode = ChildProcess::Output::Append;
    }
    const bool started = process->start(options);
    if (!options.stdoutPath.isEmpty())
        ::unlink(QFile::encodeName(options.stdoutPath).constData());
    if (!started) {
        if (outputFd >= 0)
            ::close(outputFd);
        return false;
    }
    new EndWatch(process.get(), outputFd,
                 entry == MySQLServerEntry ? EndWatch::Kind::Server : EndWatch::Kind::Stop);
    // An ended server or stop command is reaped at once.
    process->reapWhenEnded();
    // An earlier stop command that still runs is left to finish; it goes with the main window.
    std::unique_ptr<ChildProcess> earlier = processes.replaceHelperProcess(entry, std::move(process));
    if (earlier && earlier->isAlive())
        earlier.release()->setParent(window.mainWindow());
    return true;
}

} // namespace

void StartMySQLServer1Click(ServiceProcesses& processes, MainWindowHost& window, const SettingsAndFolders& folders)
{
    if (processes.mySqlServerStarted()) {
        ChildProcess* server = processes.helperProcess(MySQLServerEntry);
        if (server && server->isAlive()) {
            prompts().message(QStringLiteral("Process is active."), Prompts::Icon::Error, Prompts::Ok);
            return;
        }
    }
    if (startEntry(processes, window, MySQLServerEntry, folders.settings().MySQLStartCommand))
        processes.setMySqlServerStarted(true);
    else
        ShowErrorCode(1298);
}

void StopMySQLServer1Click(ServiceProcesses& processes, MainWindowHost& window, const SettingsAndFolders& folders)
{
    if (startEntry(processes, window, MySQLStopEntry, folders.settings().MySQLStopCommand))
        processes.setMySqlStopStarted(true);
    else
        ShowErrorCode(1299);
}

void MySQLProperties1Click(MainWindowHost& window, SettingsAndFolders& folders)
{
    const IdeSettings& s = folders.settings();
    TMF_MySQLPr dialog(window.mainWindow());
    dialog.Edit1->setText(s.MySQLStartCommand);
    dialog.Edit2->setText(s.MySQLStopCommand);
    if (prompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    // The lines are kept as typed; a store that cannot be written leaves them for this run.
    folders.setMySqlCommands(dialog.Edit1->text(), dialog.Edit2->text());
    try {
        SettingsStore& store = settings();
        if (store.openKey(QStringLiteral("\\Database"))) {
            store.write(QStringLiteral("\\Database"), QStringLiteral("Start"), s.MySQLStartCommand);
            store.write(QStringLiteral("\\Database"), QStringLiteral("Stop"), s.MySQLStopCommand);
        }
    } catch (const SettingsError&) {
    }
}

} // namespace nv
