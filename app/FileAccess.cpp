#include "app/FileAccess.h"

namespace nv {

FileAccess& fileAccess()
{
    static FileAccess access;
    return access;
}

namespace files {

void openScript(const QString& path)
{
    if (const auto& f = fileAccess().openScript)
        f(path);
}

void openFromSidePanel(int mode, const QString& path)
{
    if (const auto& f = fileAccess().openFromSidePanel)
        f(mode, path);
}

void enableFileCommands(const QString& reason)
{
    if (const auto& f = fileAccess().enableFileCommands)
        f(reason);
}

void disableFileCommands(const QString& reason)
{
    if (const auto& f = fileAccess().disableFileCommands)
        f(reason);
}

void applySavingFormat(int slot)
{
    if (const auto& f = fileAccess().applySavingFormat)
        f(slot);
}

bool formCloseQuery(int slot)
{
    const auto& f = fileAccess().formCloseQuery;
    return f ? f(slot) : true;
}

void storeCaretInReopenList(const QString& path, int line, int topLine, int column)
{
    if (const auto& f = fileAccess().storeCaretInReopenList)
        f(path, line, topLine, column);
}

void storeBookmark(const QString& path, int bookmark, int column, int line)
{
    if (const auto& f = fileAccess().storeBookmark)
        f(path, bookmark, column, line);
}

} // namespace files
} // namespace nv
