/*
 * Removes each slot's five run files through removeFileSoon, with each slot's paths built afresh
 * from its number by RunFileSet.
 */
#include "run/RunFileRemoval.h"

#include "platform/TempFolder.h"
#include "run/RunFiles.h"

namespace nv {

void removeRunFiles(const RunFileSet& files)
{
    for (const QString* path : {&files.tempScript, &files.out, &files.err, &files.pager, &files.page})
        removeFileSoon(*path);
}

void removeAllRunFiles()
{
    for (int k = 0; k < SlotCount; ++k)
        removeRunFiles(RunFileSet(k));
}

} // namespace nv
