#pragma once
// The interpreter process of one script slot: a plain run, a syntax check or a debug session.
//
// A start writes the slot's run files (the pre-written output and error files, then the temporary script
// with the command's first line), sets the CGI request variables, and starts the interpreter with the
// argument vector [interpreter, switches..., temporary script, input files...] under a keeper process (a
// process group of its own, a session for a debug run's terminal; the interpreter in a process group of its own, see process/RunSupervisor.h), in the
// execution directory, with the EnvModel environment plus the request variables. Its standard
// input is a pipe (the POST body is queued first and written as the script reads, never blocking the
// caller; later input goes after it), its standard output /dev/null (the first line sends the script's
// output to the output file) and its standard error the error file, opened anew, so what perl says
// before the first line runs (a bad switch, an unreadable script) lands there alone, and so does why
// the interpreter could not be run at all ("Cannot run ...: ... (exit code 127)").
//
// "Alive" means that the interpreter or any process it started still lives (the run is not over while
// a background child it left behind runs). Termination ends all of them, also those that left the
// interpreter's process group or session, and waits, bounded, for the reap.
#include "platform/UserTextFile.h"
#include "run/PerlCommandLine.h"
#include "run/RunFiles.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <sys/types.h>

namespace nv {

class ChildProcess;
class ScriptRun;

// What a start needs, all plain values taken from the script window and the settings by the caller.
struct ScriptStart {
    PerlCommand command = PerlCommand::Run;
    bool warnings = true;                          // the warnings switch
    QString interpreter = QStringLiteral("/usr/bin/perl");
    QStringList editorLines;                       // the editor's current lines, without line ends
    QString scriptFile;                            // the script's saved file, $0 of the run; "": untitled
    TextFileFormat format;                         // as a save writes the script: encoding, byte order mark
    bool post = false;                             // request method: POST when set, else GET
    // Where the request was composed, so that a message about it names the control that changes it.
    enum class RequestFrom { QueryEditor, BrowserForm, InputFiles, Interactive };
    RequestFrom requestFrom = RequestFrom::QueryEditor;
    QString query;                                 // GET: the query string; POST: the request body
    // Input-files mode with a non-empty list: one argument per file. The request (method, query or body)
    // is set as in every other mode.
    QStringList inputFiles;
    QString executionDirectory;                    // the execution directory in effect ("" or "-": none)
    // "NAME=value" entries set for this child only, after the request variables.
    QStringList extraEnvironment;
};

enum class StartStatus {
    Started,
    RunFilesNotWritten,   // the output, error or temporary script file could not be written; nothing started
    ProcessNotStarted,    // the run files are written; the interpreter could not be started
    QueryTooLong,         // a GET query too long for the environment (QUERY_STRING); nothing started
    Declined,             // the user answered No to the start's question; nothing written or started
};

struct StartOutcome {
    StartStatus status = StartStatus::ProcessNotStarted;
    // The request variables could not be set (the start went on): the POST or GET error of the command.
    bool requestVariablesFailed = false;
    QString error;        // why the start failed
    ScriptRun* scriptRun = nullptr;   // the run the start procedure made (run/ScriptRun.h); null when none
    bool started() const { return status == StartStatus::Started; }
};

// ScriptProcess::StillActive while the process is alive; its exit code (128 + signal for a signal) once
// ended; 0 without a started process.
int pollExitCode(ChildProcess* process);

class ScriptProcess final : public QObject {
    Q_OBJECT
public:
    // What pollExitCode() reads while the process runs.
    static constexpr int StillActive = 259;

    explicit ScriptProcess(int slot, QObject* parent = nullptr);
    ~ScriptProcess() override;   // ends a process that still runs
    ScriptProcess(const ScriptProcess&) = delete;
    ScriptProcess& operator=(const ScriptProcess&) = delete;

    int slot() const { return slot_; }

    // The start procedure. Closes the slot's old run handles first (ending a process that still runs),
    // then sets runHandlesOpen(), which stays set after a failed start.
    StartOutcome start(const ScriptStart& request);

    // The slot holds a process (started or failed to start) whose handles closeRunHandles() releases.
    bool runHandlesOpen() const { return handlesOpen_; }
    // Started and not yet reaped; reaps an ended process without blocking.
    bool isAlive();
    // StillActive while alive; the exit code (128 + signal for a signal) once ended; 0 without a process.
    int pollExitCode();
    pid_t pid() const;   // 0 without a started process; also its process group

    // Queues bytes for the script's standard input, after anything queued before (the POST body).
    // False when no process runs or its input is closed.
    bool writeInput(const QByteArray& data);
    qint64 pendingInput() const;

    // Ends every process of the run and waits, bounded, for the reap. True when no process of the slot is alive
    // afterwards (also when none ran); false when it could not be ended.
    bool terminate();
    // Closes the stdin pipe and forgets the process; a process that still runs is ended first, so it never
    // outlives its handles unreaped. Clears runHandlesOpen().
    void closeRunHandles();

private:
    int slot_;
    bool handlesOpen_ = false;
    std::unique_ptr<ChildProcess> child_;
};

} // namespace nv
