#pragma once
// The main window's helper processes, indexed as the process table always was: entry 10 the MySQL
// server, 11 its stop command and 12 the POD renderer, which the table owns. Entries 0 .. 9, the script
// slots' own processes, belong to the run engine's table (run/RunTable.h), not to this one.
#include <QtGlobal>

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

    ProcessTable();
    ~ProcessTable();
    ProcessTable(const ProcessTable&) = delete;
    ProcessTable& operator=(const ProcessTable&) = delete;

    // The owning handle of helper entry `entry` (SlotEntries .. Size - 1).
    std::unique_ptr<ChildProcess>& operator[](std::size_t entry)
    {
        Q_ASSERT(entry >= SlotEntries && entry < Size);
        return helpers_[entry - SlotEntries];
    }
    // The process of helper entry `entry`; nullptr when it has none.
    ChildProcess* at(std::size_t entry) const
    {
        Q_ASSERT(entry >= SlotEntries && entry < Size);
        return helpers_[entry - SlotEntries].get();
    }
    static constexpr std::size_t size() { return Size; }

private:
    std::array<std::unique_ptr<ChildProcess>, HelperCount> helpers_;
};

} // namespace nv
