/*
 * The open folder is index 0 and the save folder index 1; both live in MF_Start's dialog folders,
 * or in a two-entry static array before it exists.
 */
#include "app/LastFolders.h"
#include "app/MainWindow.h"

namespace nv {

namespace {

QString& fallback(int k)
{
    static QString folders[2];
    return folders[k];
}

QString folder(int k)
{
    return MF_Start ? MF_Start->dialogFolder(k) : fallback(k);
}

void setFolder(int k, const QString& folder)
{
    // A folder set before MF_Start exists stays in the static array and is no longer read once
    // MF_Start exists.
    if (MF_Start)
        MF_Start->setDialogFolder(k, folder);
    else
        fallback(k) = folder;
}

} // namespace

QString LastOpenFolder()
{
    return folder(0);
}

QString LastSaveFolder()
{
    return folder(1);
}

void setLastOpenFolder(const QString& folder)
{
    setFolder(0, folder);
}

void setLastSaveFolder(const QString& folder)
{
    setFolder(1, folder);
}

} // namespace nv
