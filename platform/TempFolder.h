#pragma once
// The private temporary folder: $XDG_RUNTIME_DIR/norvn/ (else /tmp/norvn-<uid>/), created 0700, its owner
// and not-a-link checked. Files inside it are created without following links (0600).
#include <QByteArray>
#include <QString>

namespace nv {

// The folder with its trailing '/'.
QString tempFolder();
// Creates the folder when missing and checks it; false (with a reason) when it is unsafe or cannot be made.
bool ensureTempFolder(QString* error = nullptr);
// Test hook: use this folder instead ("" restores the real one).
void setTempFolderOverride(const QString& folder);

// Creates path as a private folder (0700) when missing; then checks it is a real folder (not a link) owned
// by this user and takes group and other permissions off. False with a reason otherwise.
bool ensurePrivateFolder(const QString& path, QString* error = nullptr);

// Opens (creating, 0600) the file `name` inside the temporary folder without following links;
// truncates it when asked. Returns the descriptor (close-on-exec) or -1 with a reason.
// `name` must be a plain file name (no '/').
int openTempFile(const QString& name, bool truncate = true, QString* error = nullptr);
// Writes the whole file `name` in the temporary folder the same way. False with a reason on failure.
bool writeTempFile(const QString& name, const QByteArray& data, QString* error = nullptr);
// Adds the data at the end of the file `name` (created when missing) the same way, each write at the
// file's end whatever other writers add meanwhile. False with a reason on failure.
bool appendTempFile(const QString& name, const QByteArray& data, QString* error = nullptr);

} // namespace nv
