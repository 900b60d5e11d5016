#include "tools/ToolsService.h"

namespace nv {

void StopMySQLServer1Click() {}
void MySQLScript1Click() {}
void MSAccessScript1Click() {}

} // namespace nv
