#include "app/ProcessTable.h"

#include "process/ChildProcess.h"

namespace nv {

ProcessTable::ProcessTable(std::array<ScriptSlot, SlotEntries>& scriptSlots)
    : slots_(scriptSlots)
{
}

ProcessTable::~ProcessTable() = default;

} // namespace nv
