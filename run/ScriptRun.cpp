#include "run/ScriptRun.h"

#include "platform/EnvModel.h"
#include "process/ChildProcess.h"
#include "run/InterpreterLineSwitches.h"
#include "run/RequestVariables.h"

#include <QLocale>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace nv {
namespace {

// How a request composed where the start took it from is sent as POST instead: the control that
// changes its method (the query editor's toggle is hidden on the other pages of "Std. Input").
QString postAdvice(ScriptStart::RequestFrom from)
{
    switch (from) {
    case ScriptStart::RequestFrom::BrowserForm:
        return QStringLiteral("Send it as POST: choose POST under Request Method on the form page's toolbar and submit "
                              "the form again");
    case ScriptStart::RequestFrom::InputFiles:
        return QStringLiteral("Send it as POST (Toggle Request Method on the Query Editor page of Std. Input)");
    case ScriptStart::RequestFrom::QueryEditor:
    case ScriptStart::RequestFrom::Interactive:
        break;
    }
    return QStringLiteral("Send it as POST (Toggle Request Method)");
}

QString queryTooLongText(qint64 bytes, qint64 limit, ScriptStart::RequestFrom from)
{
    const QString size = QLocale::c().toString(bytes);
    QString text = QStringLiteral("The query (%1 bytes) is too long to be passed to the script in its environment "
                                  "(QUERY_STRING) of a GET request").arg(size);
    if (limit > 0)
        text += QStringLiteral(": the system passes at most %1 bytes in one variable").arg(QLocale::c().toString(limit));
    return text + QStringLiteral(". ") + postAdvice(from) + QStringLiteral(": the script reads it from its standard input.");
}

// A GET query reaches the script as "QUERY_STRING=<query>", one string of the environment, which the
// system takes only up to a size (32 pages, with its terminating NUL).
bool queryFitsEnvironment(const QString& query, ScriptStart::RequestFrom from, QString* error)
{
    const qint64 bytes = query.toUtf8().size();
    const qint64 limit = 32 * qint64(::sysconf(_SC_PAGESIZE)) - qint64(sizeof("QUERY_STRING="));
    if (bytes <= limit)
        return true;
    *error = queryTooLongText(bytes, limit, from);
    return false;
}

} // namespace

ScriptRun::ScriptRun(int slot)
    : slot_(slot)
    , files_(slot)
{
}

StartOutcome ScriptRun::start(const ScriptStart& request, std::unique_ptr<ChildProcess>& entry)
{
    request_ = request;
    entry.reset();   // a process that still runs is ended by its destructor
    process_ = nullptr;

    StartOutcome outcome;
    const RedirectVariant variant =
        request_.command == PerlCommand::Debug ? RedirectVariant::Debug : RedirectVariant::RunOrCheck;
    if (!prewriteOutputFiles(files_, &outcome.error)
        || !writeTempScript(files_, variant, request_.editorLines, request_.format, &outcome.error,
                            request_.scriptFile)) {
        outcome.status = StartStatus::RunFilesNotWritten;
        return outcome;
    }
    // The debugger appends its replies to the pager file, following whatever stands under its name: the
    // session starts only once the pager is a plain file of the run folder made without following a link.
    if (variant == RedirectVariant::Debug && !prewritePagerFile(files_, &outcome.error)) {
        outcome.error = QStringLiteral("The debugger's pager file cannot be used: %1.\r\nThe debug session is not started.")
                            .arg(outcome.error);
        outcome.status = StartStatus::RunFilesNotWritten;
        return outcome;
    }

    // Every start sets the four request variables of its own request (also with input files), so nothing
    // of an earlier start reaches the script.
    const QByteArray body = request_.post ? request_.query.toUtf8() : QByteArray();
    const QString scriptName = files_.outName;
    outcome.requestVariablesFailed = request_.post
        ? !setCgiRequestVars(false, QString(), scriptName, body.size())
        : !setCgiRequestVars(true, request_.query, scriptName, 0);

    if (!request_.post && !queryFitsEnvironment(request_.query, request_.requestFrom, &outcome.error)) {
        outcome.status = StartStatus::QueryTooLong;
        return outcome;
    }

    ChildProcess::Options options;
    options.program = request_.interpreter;
    options.arguments =
        perlArguments(request_.command, request_.warnings, files_.tempScript, request_.inputFiles,
                      interpreterLineSwitches(request_.editorLines).switches);
    options.workingFolder = childWorkingFolder(request_.executionDirectory);
    QProcessEnvironment environment = EnvModel::instance().environment();
    for (const RequestVariable& v : cgiRequestVariables(!request_.post, request_.post ? QString() : request_.query,
                                                        scriptName, body.size())) {
        if (!v.value.contains(QChar(0)))
            environment.insert(v.name, v.value);
        else
            environment.remove(v.name);
    }
    for (const QString& entry : request_.extraEnvironment) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq > 0)
            environment.insert(entry.left(eq), entry.mid(eq + 1));
    }
    options.environment = environment.toStringList();
    options.stdinPipe = true;
    options.stderrPath = files_.err;
    // Opened anew: what perl says before the first line runs is all the file holds (no blank line of the
    // pre-written text before it), and so is the reason when the interpreter cannot be run at all.
    options.stderrMode = ChildProcess::Output::Truncate;
    // Stop, closing the window and leaving end every process the script started, also those it left
    // running; the run lasts as long as any of them.
    options.superviseDescendants = true;

    entry = std::make_unique<ChildProcess>();
    process_ = entry.get();
    if (!entry->start(options)) {
        outcome.error = entry->errorString();
        outcome.status = StartStatus::ProcessNotStarted;
        // The whole environment is too large for the system (a long query among many variables).
        if (!request_.post && !request_.query.isEmpty()
            && outcome.error.endsWith(QString::fromLocal8Bit(std::strerror(E2BIG)))) {
            outcome.error = queryTooLongText(request_.query.toUtf8().size(), -1, request_.requestFrom);
            outcome.status = StartStatus::QueryTooLong;
        }
        return outcome;
    }
    // Queued ahead of anything typed later; written as the script reads, never blocking the caller.
    if (!body.isEmpty())
        entry->write(body);
    outcome.status = StartStatus::Started;
    return outcome;
}

} // namespace nv
