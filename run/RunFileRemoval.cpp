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

void removeRunFiles(const RunFileSet& files)
{
    for (const QString* path : {&files.tempScript, &files.out, &files.err, &files.pager, &files.page})
        removeFile(*path);
}

void removeAllRunFiles()
{
    for (int k = 0; k < SlotCount; ++k)
        removeRunFiles(RunFileSet(k));
}

} // namespace nv
