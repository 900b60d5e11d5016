#include "settings/OptionsWorkingFiles.h"

#include "platform/ErrorBox.h"
#include "settings/OptionsForm.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "settings/SchemeFile.h"

#include <QFileInfo>

namespace nv::options {

namespace {
// The working files are the user's; the factory files ("Default") are read from the shipped data.
QString syntaxPath(const TMF_Options& dialog, const char* fileName)
{
    return SyntaxFiles::path(SyntaxFiles::isFactory(fileName) ? sharedDataFolder() : dialog.ProgramFolder, fileName);
}
} // namespace

bool loadWorkingScheme(TMF_Options& dialog, const char* fileName, int errorCode)
{
    const QString path = syntaxPath(dialog, fileName);
    if (!QFileInfo::exists(path)) {
        ShowErrorCode(errorCode);
        return false;
    }
    const LoadResult<SyntaxScheme> r = loadScheme(path);
    if (!r.ok()) {
        if (r.status == LoadStatus::Damaged)
            prompts().message(QStringLiteral("Error reading the syntax scheme:\r\n") + r.error, Prompts::Icon::Error,
                              Prompts::Ok);
        ShowErrorCode(errorCode);
        return false;
    }
    dialog.WorkingScheme = r.value;
    return true;
}

bool loadWorkingTextStyles(TMF_Options& dialog, const char* fileName, int errorCode)
{
    const QString path = syntaxPath(dialog, fileName);
    const LoadResult<TextStyleList> r = QFileInfo::exists(path) ? loadTextStyles(path) : LoadResult<TextStyleList>{};
    if (!r.ok()) {
        ShowErrorCode(errorCode);
        return false;
    }
    dialog.WorkingTextStyles = r.value;
    return true;
}

bool loadWorkingTemplates(TMF_Options& dialog, const char* fileName, int errorCode)
{
    const QString path = syntaxPath(dialog, fileName);
    const LoadResult<CodeTemplateList> r =
        QFileInfo::exists(path) ? loadCodeTemplates(path) : LoadResult<CodeTemplateList>{};
    if (!r.ok()) {
        ShowErrorCode(errorCode);
        return false;
    }
    dialog.WorkingTemplates = r.value;
    return true;
}

} // namespace nv::options
