/*
 * Calls the program-wide hooks kept in one function-local FileAccess: each call uses its hook when
 * it is set; otherwise the opening calls do nothing and the two questions answer true.
 */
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

bool scriptFindsRoom(const QString& path)
{
    const auto& f = fileAccess().scriptFindsRoom;
    return f ? f(path) : true;
}

void openFromSidePanel(int mode, const QString& path)
{
    if (const auto& f = fileAccess().openFromSidePanel)
        f(mode, path);
}

bool formCloseQuery(int slot)
{
    const auto& f = fileAccess().formCloseQuery;
    return f ? f(slot) : true;
}

} // namespace files
} // namespace nv
