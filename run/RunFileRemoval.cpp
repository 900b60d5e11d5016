#include "run/RunFileRemoval.h"

#include "run/RunFiles.h"

#include <QFile>
#include <unistd.h>

namespace nv {
namespace {

void removeFile(const QString& path)
{
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace

void removeRunFiles(int slot)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    for (const QString& path : {tempScriptPath(slot), outFilePath(slot), errFilePath(slot), pagerFilePath(slot),
                                pageFilePath(slot)})
        removeFile(path);
}

void removeAllRunFiles()
{
    for (int k = 0; k < SlotCount; ++k)
        removeRunFiles(k);
}

} // namespace nv
