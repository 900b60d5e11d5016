#pragma once
// Opening a document or address with the desktop's default application (xdg-open).
#include <QString>
#include <QUrl>
#include <functional>

namespace nv::Shell {

// Opens an address ("http://...", "mailto:...", "file:...") or a local path. False when nothing opened it.
bool open(const QString& urlOrPath);
// The address open() passes on: one with a scheme as it is; anything else a local file.
QUrl toUrl(const QString& urlOrPath);
// Test hook: calls go to the hook instead of the desktop (an empty function restores).
void setOpenHook(std::function<bool(const QUrl&)> hook);

} // namespace nv::Shell
