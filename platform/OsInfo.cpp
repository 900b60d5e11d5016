#include "platform/OsInfo.h"

namespace nv {

namespace {
int g_osCode = 0;  // "other": no Windows version applies on Linux
}

int osCode()
{
    return g_osCode;
}

void setOsCode(int code)
{
    g_osCode = code;
}

} // namespace nv
