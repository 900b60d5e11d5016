#pragma once
// The executable's folder, which holds "Syntax", "Icons", "Code Library" and the other shipped data.
#include <QString>

namespace nv {

// The executable's folder with a trailing '/' (the override when set).
QString executableFolder();
// Test hook: report this folder instead ("" restores).
void setExecutableFolderOverride(const QString& folder);
// True when folder holds a "Syntax" folder.
bool hasSyntaxFolder(const QString& folder);

} // namespace nv
