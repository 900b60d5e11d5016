#pragma once
// The parts of its main window the run engine uses (app/WorkbenchParts.h), given to the run subsystem and
// the windows a start reads (run/RunWindows.h) by the composition root: the window that parents the run
// engine's dialogs, the settings and execution directories, the script slots, the enabling of the
// commands that follows a script's page, and the flag that keeps the program's own edits out of the
// change handling. They are the parts every subsystem working on the script windows uses.
#include "app/WorkbenchParts.h"

namespace nv {

struct RunWindowParts : ScriptWorkParts {};

} // namespace nv
