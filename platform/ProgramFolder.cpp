/*
 * Works out the program's three folders from two process-wide override strings and the platform's
 * locations, and copies shipped files into a user folder without replacing any that are already
 * there. executableFolder, sharedDataFolder and programFolder all read the same override strings,
 * so setting the executable override turns all three into one folder, while the shared-data
 * override changes only sharedDataFolder. copyFolderMissing walks the source recursively through
 * copyMissing and collects one error line for each file or folder it could not copy, rather than
 * stopping at the first failure.
 */
#include "platform/ProgramFolder.h"

#include "platform/AtomicWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

namespace nv {

namespace {
// Function-local statics: each override is empty until a test hook sets it, and needs no set-up
// before its first use.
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

// Adds '/' only when it is missing, so "/a/b" and "/a/b/" both give "/a/b/"; an empty string gives
// "/".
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
    // The order is: the data override, then the executable's folder when it is overridden or holds
    // Syntax, then the share folder beside bin, and the executable's folder again when that holds
    // no Syntax either.
    const QString exe = executableFolder();
    if (!overrideFolder().isEmpty() || hasSyntaxFolder(exe))
        return exe;
    // cleanPath folds the "..", so an executable folder /p/bin/ gives a candidate under /p/share/.
    const QString installed = withSlash(QDir::cleanPath(exe + QStringLiteral("../share/norvane")));
    return hasSyntaxFolder(installed) ? installed : exe;
}

QString programFolder()
{
    // The executable override also stands in for the user's folder, so while it is set nothing
    // goes to the standard data location.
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

namespace {

// shownAs prefixes every reported path, and each sub-folder passes its own prefix down, so a
// failure deep in the tree reads as top/sub/file: reason.
QStringList copyMissing(const QString& from, const QString& to, const QString& shownAs, const QStringList& only)
{
    const QDir source(from);
    // A missing source counts as one failure, worded as the system's no-such-file message, and
    // nothing is made at `to`.
    if (!source.exists())
        return {shownAs + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOENT))};
    if (!QDir().mkpath(to))
        return {shownAs + QStringLiteral(": the folder cannot be made")};
    // Adds FolderPermissions to whatever the target folder already has, so the copied tree can be
    // entered and written by its owner whatever the source's permissions.
    QFile::setPermissions(to, QFile::permissions(to) | FolderPermissions);
    QStringList failed;
    const auto filters = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QFileInfo& entry : source.entryInfoList(filters)) {
        // Links are skipped, whether they point at files or folders, so the copy never follows one
        // out of the source.
        if (entry.isSymLink())
            continue;
        const QString target = to + QLatin1Char('/') + entry.fileName();
        const QString shown = shownAs.isEmpty() ? entry.fileName() : shownAs + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            // With a list of names, sub-folders are left out entirely; without one, each
            // sub-folder is copied with an empty list so that all of its content goes across.
            if (only.isEmpty())
                failed += copyMissing(entry.filePath(), target, shown, {});
            continue;
        }
        if (!only.isEmpty() && !only.contains(entry.fileName()))
            continue;
        // An existing target of any kind is kept; this is what makes the copy fill in only what is
        // missing.
        if (QFileInfo::exists(target))
            continue;
        QFile in(entry.filePath());
        if (!in.open(QIODevice::ReadOnly)) {
            failed << shown + QStringLiteral(": ") + in.errorString();
            continue;
        }
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            failed << shown + QStringLiteral(": ") + in.errorString();
            continue;
        }
        AtomicWriteOptions options;
        options.fixedMode = 0644;
        options.onlyUsersLinks = true;   // the user's data folder: a link of the user's own is written through
        if (const QString error = writeFileAtomically(target, bytes, options); !error.isEmpty())
            failed << shown + QStringLiteral(": ") + error;
    }
    return failed;
}

} // namespace

QStringList copyFolderMissing(const QString& from, const QString& to, const QStringList& only)
{
    // The target folder's last name prefixes each reported path: copying into /home/u/Syntax
    // reports "Syntax/x.txt: reason".
    return copyMissing(from, to, QDir(to).dirName(), only);
}

} // namespace nv
