// The MySQL server commands of the Database menu. The IDE knows nothing of MySQL: it runs the user's
// two command lines as processes of their own and remembers that it started them; the main window's
// shutdown stops a server the IDE started.
#include "tools/MySqlServer.h"

#include "platform/ErrorBox.h"
#include "app/MainWindow.h"
#include "forms/MySqlProperties.h"
#include "platform/ChildProcess.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "tools/SampleScripts.h"

#include <QLineEdit>
#include <QProcess>
#include <memory>

namespace nv {

namespace {

constexpr int MySQLServerEntry = 10;
constexpr int MySQLStopEntry = 11;

// Starts a command line in a process entry: the line is split into a program and its arguments the way
// a shell would split words, but no shell ever sees it. The server entry is only reused once its
// process has ended.
bool startEntry(int entry, const QString& commandLine)
{
    if (!MF_Start)
        return false;
    const QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return false;
    auto process = std::make_unique<ChildProcess>();
    ChildProcess::Options options;
    options.program = words.first();
    options.arguments = words.mid(1);
    if (!process->start(options))
        return false;
    std::unique_ptr<ChildProcess>& slot = MF_Start->ChildProcessTable[size_t(entry)];
    // An earlier stop command that still runs is left to finish; it goes with the main window.
    if (slot && slot->isAlive())
        slot.release()->setParent(MF_Start);
    slot = std::move(process);
    return true;
}

} // namespace

void StartMySQLServer1Click()
{
    if (!MF_Start)
        return;
    if (MF_Start->MySQLServerStarted) {
        ChildProcess* server = MF_Start->ChildProcessTable[MySQLServerEntry].get();
        if (server && server->isAlive()) {
            prompts().message(QStringLiteral("Process is active."), Prompts::Icon::Error, Prompts::Ok);
            return;
        }
    }
    if (startEntry(MySQLServerEntry, MF_Start->Settings.MySQLStartCommand))
        MF_Start->MySQLServerStarted = true;
    else
        ShowErrorCode(1298);
}

void StopMySQLServer1Click()
{
    if (!MF_Start)
        return;
    if (startEntry(MySQLStopEntry, MF_Start->Settings.MySQLStopCommand))
        MF_Start->MySQLStopStarted = true;
    else
        ShowErrorCode(1299);
}

void MySQLProperties1Click()
{
    if (!MF_Start)
        return;
    TMF_MySQLPr dialog(MF_Start);
    dialog.Edit1->setText(MF_Start->Settings.MySQLStartCommand);
    dialog.Edit2->setText(MF_Start->Settings.MySQLStopCommand);
    if (prompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    // The lines are kept as typed; a store that cannot be written leaves them for this run.
    MF_Start->Settings.MySQLStartCommand = dialog.Edit1->text();
    MF_Start->Settings.MySQLStopCommand = dialog.Edit2->text();
    try {
        SettingsStore& store = settings();
        if (store.openKey(QStringLiteral("\\Database"))) {
            store.write(QStringLiteral("\\Database"), QStringLiteral("Start"), MF_Start->Settings.MySQLStartCommand);
            store.write(QStringLiteral("\\Database"), QStringLiteral("Stop"), MF_Start->Settings.MySQLStopCommand);
        }
    } catch (const SettingsError&) {
    }
}

void installDatabaseCommands(TMF_Start& mainWindow)
{
    CommandTable* menus = mainWindow.Menus;
    if (!menus)
        return;
    menus->bindHandler(QStringLiteral("StartMySQLServer1Click"), [](Command*) { StartMySQLServer1Click(); });
    menus->bindHandler(QStringLiteral("StopMySQLServer1Click"), [](Command*) { StopMySQLServer1Click(); });
    menus->bindHandler(QStringLiteral("MySQLProperties1Click"), [](Command*) { MySQLProperties1Click(); });
    menus->bindHandler(QStringLiteral("MySQLScript1Click"), [](Command*) { MySQLScript1Click(); });
    menus->bindHandler(QStringLiteral("MSAccessScript1Click"), [](Command*) { MSAccessScript1Click(); });
}

} // namespace nv
