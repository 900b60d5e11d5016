#pragma once
// What the run monitor has read of one slot's run files: the incremental readers and the bounded tails
// of the output and error files, and the whole-file reader of the pager file. Owned by the slot's run
// entry (SlotRun::runFiles(), run/RunTable.h); forgotten at every start of the slot and when its window
// closes.
#include "process/RunFileCache.h"
#include "process/RunFileReader.h"
#include "process/RunOutputTail.h"

namespace nv {

struct SlotRunFiles {
    RunFileReader outReader;
    RunFileReader errReader;
    RunOutputTail out;
    RunOutputTail err;
    RunFileCache pager;

    // The next reads start at the files' beginnings with empty tails.
    void forget()
    {
        outReader.forget();
        errReader.forget();
        out = RunOutputTail();
        err = RunOutputTail();
        pager.forget();
    }
};

} // namespace nv
