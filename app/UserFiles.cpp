#include "app/UserFiles.h"

#include "platform/ProgramFolder.h"
#include "settings/SchemeFile.h"

#include <QDir>
#include <QFileInfo>

namespace nv {

bool prepareProgramFolder(const QString& programFolder, const QString& dataFolder)
{
    const QString program = QDir::cleanPath(programFolder);
    const QString data = QDir::cleanPath(dataFolder);
    if (program == data || !QDir().mkpath(program))
        return program == data;
    bool ok = true;
    const QString syntax = program + QStringLiteral("/Syntax");
    if (!QFileInfo::exists(syntax))
        ok = copyFolderMissing(data + QStringLiteral("/Syntax"), syntax,
                               {QString::fromLatin1(SyntaxFiles::Scheme), QString::fromLatin1(SyntaxFiles::TextStyles),
                                QString::fromLatin1(SyntaxFiles::CodeTemplates)});
    const QString library = program + QStringLiteral("/Code Library");
    if (!QFileInfo::exists(library) && QFileInfo(data + QStringLiteral("/Code Library")).isDir())
        ok = copyFolderMissing(data + QStringLiteral("/Code Library"), library) && ok;
    return ok;
}

} // namespace nv
