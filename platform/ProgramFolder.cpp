#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace nv {

namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QString& sharedDataOverride()
{
    static QString folder;
    return folder;
}

QString withSlash(QString f)
{
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

constexpr QFileDevice::Permissions FilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions FolderPermissions = FilePermissions | QFileDevice::ExeOwner
    | QFileDevice::ExeGroup | QFileDevice::ExeOther;
} // namespace

QString executableFolder()
{
    return withSlash(overrideFolder().isEmpty() ? QCoreApplication::applicationDirPath() : overrideFolder());
}

QString sharedDataFolder()
{
    if (!sharedDataOverride().isEmpty())
        return withSlash(sharedDataOverride());
    const QString exe = executableFolder();
    if (!overrideFolder().isEmpty() || hasSyntaxFolder(exe))
        return exe;
    const QString installed = withSlash(QDir::cleanPath(exe + QStringLiteral("../share/norvane")));
    return hasSyntaxFolder(installed) ? installed : exe;
}

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return withSlash(overrideFolder());
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                     + QStringLiteral("/norvane"));
}

void setExecutableFolderOverride(const QString& folder)
{
    overrideFolder() = folder;
}

void setSharedDataFolderOverride(const QString& folder)
{
    sharedDataOverride() = folder;
}

bool hasSyntaxFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    return QFileInfo(withSlash(folder) + QLatin1String("Syntax")).isDir();
}

bool copyFolderMissing(const QString& from, const QString& to, const QStringList& only)
{
    const QDir source(from);
    if (!source.exists())
        return false;
    if (!QDir().mkpath(to))
        return false;
    QFile::setPermissions(to, QFile::permissions(to) | FolderPermissions);
    bool ok = true;
    const auto filters = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QFileInfo& entry : source.entryInfoList(filters)) {
        if (entry.isSymLink())
            continue;
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (only.isEmpty())
                ok = copyFolderMissing(entry.filePath(), target) && ok;
            continue;
        }
        if (!only.isEmpty() && !only.contains(entry.fileName()))
            continue;
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::copy(entry.filePath(), target) || !QFile::setPermissions(target, FilePermissions))
            ok = false;
    }
    return ok;
}

} // namespace nv
