#pragma once
// The files in the program's own folders and the user's (the recovery folder, the run folder, the cache,
// the settings folder, the desktop registration, the data folder): taken only when they are plain files
// of this user. A named pipe, a device, a folder or another user's file standing under one of their names
// is refused with the reason, never read, written or given to another program.
//
// Links, one rule. A symbolic link standing in a folder that only this user (or the administrator) can
// write was put there by the user, as a dotfile manager links a settings file: it is followed (read
// through, written to its target, the link kept). A link standing in a folder another user can write (a
// shared or world-writable folder such as /tmp) could have been put there by someone else: it is refused.
// A file the program makes anew (a run file, a lock, a temporary file) is made without following any link.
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

// True when only this user (or the administrator) can add or replace a name in the folder: it belongs to
// this user or to root, and neither other users nor a group can write it (the user's private group,
// which holds no one else, excepted). A link is followed to the folder.
bool folderIsUsersOwn(const QByteArray& folder);
// The rule above, in one place: the path of the file that path stands for once the user's own links are
// followed (path itself when it is no link; the file need not exist, a dangling link of the user's names
// where it is to be made). "" with the reason ("<link> is a link in <folder>, a folder other users can
// write") when a link on the way stands in a folder another user can write.
QByteArray followUsersLinks(const QByteArray& path, QString* error = nullptr);
QString followUsersLinks(const QString& path, QString* error = nullptr);
// openOwnFile, readOwnFile and isOwnPlainFile for a file the user may have linked: the user's own links
// are followed as followUsersLinks says; what they lead to is opened without following a further link
// and taken only when it is a plain file of this user. A refused link fails with errno EPERM.
int openUserFile(const QString& path, int flags, mode_t mode = 0600, QString* error = nullptr);
bool readUserFile(const QString& path, QByteArray* bytes, QString* error = nullptr, qint64 maxBytes = -1,
                  bool* missing = nullptr);
bool isUserPlainFile(const QString& path);

} // namespace nv
