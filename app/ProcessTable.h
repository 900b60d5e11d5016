#pragma once
// The main window's process table, indexed as it always was: entries 0 .. 9 are the script slots' own
// processes (each owned by its ScriptSlot; the table only forwards to it), 10 the MySQL server, 11 its
// stop command and 12 the POD renderer, which the table owns itself.
#include "app/ScriptSlot.h"

#include <array>
#include <cstddef>
#include <memory>

namespace nv {

class ChildProcess;

class ProcessTable {
public:
    static constexpr std::size_t SlotEntries = 10;
    static constexpr std::size_t HelperCount = 3;
    static constexpr std::size_t Size = SlotEntries + HelperCount;

    explicit ProcessTable(std::array<ScriptSlot, SlotEntries>& scriptSlots);
    ~ProcessTable();
    ProcessTable(const ProcessTable&) = delete;
    ProcessTable& operator=(const ProcessTable&) = delete;

    // The owning handle of entry `entry` (0 .. Size - 1).
    std::unique_ptr<ChildProcess>& operator[](std::size_t entry)
    {
        return entry < SlotEntries ? slots_[entry].processHandle() : helpers_[entry - SlotEntries];
    }
    static constexpr std::size_t size() { return Size; }

private:
    std::array<ScriptSlot, SlotEntries>& slots_;
    std::array<std::unique_ptr<ChildProcess>, HelperCount> helpers_;
};

} // namespace nv
