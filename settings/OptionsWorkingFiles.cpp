#include "settings/OptionsWorkingFiles.h"

#include "platform/ErrorBox.h"
#include "settings/OptionsForm.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "settings/SchemeFile.h"


namespace nv::options {

namespace {
// The working files are the user's; the factory files ("Default") are read from the shipped data.
QString syntaxPath(const TMF_Options& dialog, const char* fileName)
{
    return SyntaxFiles::path(SyntaxFiles::isFactory(fileName) ? sharedDataFolder() : dialog.ProgramFolder, fileName);
}
} // namespace

// A working file that did not load: its number with what failed and why (the loader names the file).
// A damaged scheme has said so in its own message already.
template <class T>
void reportLoadFailure(const LoadResult<T>& r, int errorCode, bool damagedShown)
{
    if (r.error.isEmpty() || (damagedShown && r.status == LoadStatus::Damaged))
        ShowErrorCode(errorCode);
    else
        ShowErrorCode(errorCode, r.error);
}

bool loadWorkingScheme(TMF_Options& dialog, const char* fileName, int errorCode)
{
    const LoadResult<SyntaxScheme> r = loadScheme(syntaxPath(dialog, fileName));
    if (!r.ok()) {
        if (r.status == LoadStatus::Damaged)
            prompts().message(QStringLiteral("Error reading the syntax scheme:\r\n") + r.error, Prompts::Icon::Error,
                              Prompts::Ok);
        reportLoadFailure(r, errorCode, true);
        return false;
    }
    dialog.WorkingScheme = r.value;
    return true;
}

bool loadWorkingTextStyles(TMF_Options& dialog, const char* fileName, int errorCode)
{
    const LoadResult<TextStyleList> r = loadTextStyles(syntaxPath(dialog, fileName));
    if (!r.ok()) {
        reportLoadFailure(r, errorCode, false);
        return false;
    }
    dialog.WorkingTextStyles = r.value;
    return true;
}

bool loadWorkingTemplates(TMF_Options& dialog, const char* fileName, int errorCode)
{
    const LoadResult<CodeTemplateList> r = loadCodeTemplates(syntaxPath(dialog, fileName));
    if (!r.ok()) {
        reportLoadFailure(r, errorCode, false);
        return false;
    }
    dialog.WorkingTemplates = r.value;
    return true;
}

} // namespace nv::options
