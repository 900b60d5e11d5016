#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace nv {

namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString executableFolder()
{
    QString f = overrideFolder().isEmpty() ? QCoreApplication::applicationDirPath() : overrideFolder();
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

void setExecutableFolderOverride(const QString& folder)
{
    overrideFolder() = folder;
}

bool hasSyntaxFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return QFileInfo(f + QLatin1String("Syntax")).isDir();
}

} // namespace nv
