#include "run/ScriptProcess.h"

#include "process/ChildProcess.h"
#include "platform/EnvModel.h"
#include "run/RequestVariables.h"

namespace nv {

StartOutcome startScriptProcess(int slot, const ScriptStart& request, std::unique_ptr<ChildProcess>& entry)
{
    entry.reset();   // a process that still runs is ended by its destructor

    StartOutcome outcome;
    const RedirectVariant variant =
        request.command == PerlCommand::Debug ? RedirectVariant::Debug : RedirectVariant::RunOrCheck;
    if (!prewriteOutputFiles(slot, &outcome.error)
        || !writeTempScript(slot, variant, request.editorLines, request.encoding, &outcome.error,
                            request.scriptFile)) {
        outcome.status = StartStatus::RunFilesNotWritten;
        return outcome;
    }

    // Every start sets the four request variables of its own request (also with input files), so nothing
    // of an earlier start reaches the script.
    const QByteArray body = request.post ? request.query.toUtf8() : QByteArray();
    const QString scriptName = outFileName(slot);
    outcome.requestVariablesFailed = request.post
        ? !setCgiRequestVars(false, QString(), scriptName, body.size())
        : !setCgiRequestVars(true, request.query, scriptName, 0);

    ChildProcess::Options options;
    options.program = request.interpreter;
    options.arguments =
        perlArguments(request.command, request.warnings, tempScriptPath(slot), request.inputFiles);
    options.workingFolder = childWorkingFolder(request.executionDirectory);
    QProcessEnvironment environment = EnvModel::instance().environment();
    for (const RequestVariable& v : cgiRequestVariables(!request.post, request.post ? QString() : request.query,
                                                        scriptName, body.size())) {
        if (!v.value.contains(QChar(0)))
            environment.insert(v.name, v.value);
        else
            environment.remove(v.name);
    }
    for (const QString& entry : request.extraEnvironment) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq > 0)
            environment.insert(entry.left(eq), entry.mid(eq + 1));
    }
    options.environment = environment.toStringList();
    options.stdinPipe = true;
    options.stderrPath = errFilePath(slot);
    // Opened anew: what perl says before the first line runs is all the file holds (no blank line of the
    // pre-written text before it), and so is the reason when the interpreter cannot be run at all.
    options.stderrMode = ChildProcess::Output::Truncate;
    options.terminalFd = request.terminalFd;
    options.controllingTerminalFd = request.controllingTerminalFd;
    // Stop, closing the window and leaving end every process the script started, also those it left
    // running; the run lasts as long as any of them.
    options.superviseDescendants = true;

    entry = std::make_unique<ChildProcess>();
    if (!entry->start(options)) {
        outcome.error = entry->errorString();
        outcome.status = StartStatus::ProcessNotStarted;
        return outcome;
    }
    // Queued ahead of anything typed later; written as the script reads, never blocking the caller.
    if (!body.isEmpty() && request.terminalFd < 0)
        entry->write(body);
    outcome.status = StartStatus::Started;
    return outcome;
}

int pollExitCode(ChildProcess* process)
{
    if (!process || !process->isStarted())
        return 0;
    if (process->isAlive())
        return ScriptProcess::StillActive;
    return process->exitCode();
}

ScriptProcess::ScriptProcess(int slot, QObject* parent)
    : QObject(parent)
    , slot_(slot)
{
}

ScriptProcess::~ScriptProcess()
{
    closeRunHandles();
}

StartOutcome ScriptProcess::start(const ScriptStart& request)
{
    closeRunHandles();
    handlesOpen_ = true;
    return startScriptProcess(slot_, request, child_);
}

bool ScriptProcess::isAlive()
{
    return child_ && child_->isAlive();
}

int ScriptProcess::pollExitCode()
{
    return nv::pollExitCode(child_.get());
}

pid_t ScriptProcess::pid() const
{
    return child_ ? child_->pid() : 0;
}

bool ScriptProcess::writeInput(const QByteArray& data)
{
    if (!child_ || !child_->isAlive())
        return false;
    return child_->write(data);
}

qint64 ScriptProcess::pendingInput() const
{
    return child_ ? child_->pendingInput() : 0;
}

bool ScriptProcess::terminate()
{
    if (!child_ || !child_->isAlive())
        return true;
    child_->terminate();
    return !child_->isAlive();
}

bool ScriptProcess::killIfRunning()
{
    return terminate();
}

void ScriptProcess::closeRunHandles()
{
    child_.reset();   // closes the input pipe; a process that still runs is ended first
    handlesOpen_ = false;
}

} // namespace nv
