#pragma once
// What a start of a slot's interpreter reads from, and asks of, the windows: the script window's text,
// saved file and request, the settings the start takes, the window brought up and its output views
// emptied. The run subsystem is given one at construction (the composition root makes it with
// makeRunWindows); the start procedure (run/RunStart.h) reaches the windows only through it, once at the
// start's beginning and then, after the process was started or failed, to show the outcome, so the walk
// from Run/Continue to the child process goes down from run/ to process/ and never back up. Each call
// takes the slot (app/ScriptSlot.h) it concerns, as the slot table handed it out.
#include "run/ScriptProcess.h"

#include <memory>

class ScriptSlot;

namespace nv {

struct RunWindowParts;

class RunWindows {
public:
    virtual ~RunWindows() = default;

    // The active script's slot (the head of the Run/Continue list); nullptr when no script is open.
    virtual ScriptSlot* activeSlot() = 0;
    // The slot's script window brought up (restored when minimised) for a command that acts on it.
    virtual void restore(ScriptSlot& slot) = 0;
    // The slot's editor holds a breakpoint.
    virtual bool hasBreakpoints(ScriptSlot& slot) = 0;
    // The first line of the slot's editor ("" when it has none).
    virtual QString firstLine(ScriptSlot& slot) = 0;
    // What a start takes of the settings and the slot's window, into `start`: the interpreter and the
    // warnings switch, the editor's lines, the saved file ($0; left empty for an untitled script), and
    // the request (method, query or body, input files) as the Std. Input page gives it. The script's
    // lines go to perl as a save would write them (its encoding and byte order mark); where its encoding
    // cannot hold the text, the user is asked first (confirmRunEncoding): false when the answer is No
    // (nothing may be started).
    virtual bool readStart(ScriptSlot& slot, ScriptStart& start) = 0;
    // The Std. Error grid's rows emptied and scrolled to the top; the output pane " ".
    virtual void clearOutputViews(ScriptSlot& slot) = 0;
    // A start that did not run: the window shows its Std. Output page with the Std. Error tab in front.
    virtual void showStdError(ScriptSlot& slot) = 0;
    // The page a plain run shows once started: the Std. Input page while a multi-step form is answered
    // from the browser (not edited), else the Std. Output page.
    virtual int startedRunPage(ScriptSlot& slot) = 0;
    // A plain run started in the slot: edits made during an earlier debug session no longer count.
    virtual void plainRunStarted(ScriptSlot& slot) = 0;
};

// The windows of a main window (its slot table's script windows and its settings), from its parts.
std::unique_ptr<RunWindows> makeRunWindows(const RunWindowParts& window);

} // namespace nv
