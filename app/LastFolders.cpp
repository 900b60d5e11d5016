#include "app/LastFolders.h"
#include "app/MainWindow.h"

namespace nv {

QString& LastOpenFolder()
{
    static QString fallback;
    return MF_Start ? MF_Start->DialogFolders[0] : fallback;
}

QString& LastSaveFolder()
{
    static QString fallback;
    return MF_Start ? MF_Start->DialogFolders[1] : fallback;
}

} // namespace nv
