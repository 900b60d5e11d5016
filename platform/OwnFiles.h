#pragma once
// The files in the program's own folders (the recovery folder, the run folder, the cache and the
// settings folder): opened without following a link, and taken only when they are plain files of this
// user. A link, a named pipe, a device, a folder or another user's file standing under one of their
// names is refused with the reason, never read, written or given to another program.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace nv {

// Opens the file at path (flags: O_RDONLY, O_WRONLY, O_RDWR, with O_CREAT and O_APPEND as needed;
// O_TRUNC empties it only once it is known to be a plain file of this user) without following a link.
// Returns the descriptor (close-on-exec, blocking) or -1 with the reason ("<path> is a link", "<path>
// is not a plain file", "<path> belongs to another user", or the system's reason).
int openOwnFile(const QString& path, int flags, mode_t mode = 0600, QString* error = nullptr);
// Reads the whole file that way (at most maxBytes, more is an error; -1: no limit). False with the
// reason; missing is told apart by *missing when given (then the reason is empty).
bool readOwnFile(const QString& path, QByteArray* bytes, QString* error = nullptr, qint64 maxBytes = -1,
                 bool* missing = nullptr);
// True when path names a plain file of this user (a link is not followed).
bool isOwnPlainFile(const QString& path);

} // namespace nv
