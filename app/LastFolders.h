#pragma once
// The main window's dialog folders of this run (never stored): the folder of the last file chosen in
// File > Open (also used by the side panel) and of the last accepted Save As. The execution directory's
// change sets both. Without a main window they are a scratch string.
#include <QString>

namespace nv {

QString LastOpenFolder();
QString LastSaveFolder();
void setLastOpenFolder(const QString& folder);
void setLastSaveFolder(const QString& folder);

} // namespace nv
