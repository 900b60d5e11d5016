// The file commands' side of app/FileAccess.h.
#include "app/FileAccess.h"
#include "editing/FileService.h"

namespace nv {

void installFileAccess()
{
    FileAccess& a = fileAccess();
    a.openScript = [](const QString& path) { OpenScriptFile(OpenMode::Path, path); };
    a.enableFileCommands = [](const QString& reason) { EnableFileCommands(reason); };
    a.disableFileCommands = [](const QString& reason) { DisableFileCommands(reason); };
    a.applySavingFormat = [](int slot) { ApplySavingFormat(slot); };
    a.formCloseQuery = [](int slot) { return FormCloseQuery(slot); };
    a.storeCaretInReopenList = [](const QString& path, int line, int topLine, int column) {
        StoreCaretInReopenList(path, line, topLine, column);
    };
    a.storeBookmark = [](const QString& path, int bookmark, int column, int line) {
        StoreBookmark(path, bookmark, column, line);
    };
}

} // namespace nv
