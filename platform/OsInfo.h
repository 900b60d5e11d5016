#pragma once
// The system version code of the settings and menus. 0 ("other") on Linux; tests inject others.
namespace nv {

int osCode();
void setOsCode(int code);  // test hook

} // namespace nv
