#include "app/LastFolders.h"
#include "app/MainWindow.h"

namespace nv {

QString& LastOpenFolder()
{
    static QString fallback;
    return MF_Start ? MF_Start->dialogFolder(0) : fallback;
}

QString& LastSaveFolder()
{
    static QString fallback;
    return MF_Start ? MF_Start->dialogFolder(1) : fallback;
}

} // namespace nv
