/*
 * Out-of-line special members, where ChildProcess is complete for the owning handles.
 */
#include "app/ProcessTable.h"

#include "process/ChildProcess.h"

namespace nv {

ProcessTable::ProcessTable() = default;

ProcessTable::~ProcessTable() = default;

} // namespace nv
