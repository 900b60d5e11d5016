/*
 * Copies the shipped "Syntax" and "Code Library" folders from the data folder into the program
 * folder, each only when the program folder lacks it, and gathers the failures that
 * copyFolderMissing reports.
 */
#include "app/UserFiles.h"

#include "platform/ProgramFolder.h"
#include "settings/SchemeFile.h"

#include <QDir>
#include <QFileInfo>

namespace nv {

QStringList prepareProgramFolder(const QString& programFolder, const QString& dataFolder)
{
    const QString program = QDir::cleanPath(programFolder);
    const QString data = QDir::cleanPath(dataFolder);
    // Both paths are compared after cleanPath, so "a/b/" and "a/./b" count as one folder and
    // nothing is copied.
    if (program == data)
        return {};
    if (!QDir().mkpath(program))
        return {program + QStringLiteral(": the folder cannot be made")};
    QStringList failed;
    const QString syntax = program + QStringLiteral("/Syntax");
    if (!QFileInfo::exists(syntax))
        failed += copyFolderMissing(data + QStringLiteral("/Syntax"), syntax,
                                    {QString::fromLatin1(SyntaxFiles::Scheme), QString::fromLatin1(SyntaxFiles::TextStyles),
                                     QString::fromLatin1(SyntaxFiles::CodeTemplates)});
    const QString library = program + QStringLiteral("/Code Library");
    // The library may be absent from the data: then nothing is copied and nothing is reported.
    if (!QFileInfo::exists(library) && QFileInfo(data + QStringLiteral("/Code Library")).isDir())
        failed += copyFolderMissing(data + QStringLiteral("/Code Library"), library);
    return failed;
}

} // namespace nv
