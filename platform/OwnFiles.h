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

#include <sys/stat.h>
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
// The same for a folder already looked at (st of the folder itself).
bool folderIsUsersOwn(const struct stat& folder);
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

// How a write takes a link met on the way to the file it writes.
enum class LinkRule {
    // A file of the program's in the user's folders: a link is followed only in a folder only the user
    // can write, as followUsersLinks says.
    UsersFoldersOnly,
    // A user's document: in a folder only the user can write a link is followed as there; in a folder
    // others can write (a shared, sticky or world-writable one, or another user's) only where the
    // kernel's fs.protected_symlinks would follow it: the link is the user's own, or its owner owns the
    // folder holding it. A link another user put there is refused, whatever it leads to.
    AsKernel,
};

// Where a file is to be written: the folder holding it, opened (O_PATH), and its name there.
struct WriteTarget {
    int folder = -1;         // the caller closes it
    QByteArray folderPath;   // the folder's path, no link in it ("/" for the root)
    QByteArray name;         // the file's name in the folder (no link stood there when it was looked at)
    bool linked = false;     // a link at the file's own name was followed to reach it
};
// Finds the file path names for a write, step by step from the root (or the current folder): every
// folder on the way is opened without following a link, and every link met (in a folder on the way or
// at the file's own name) is followed only as the rule allows, by reading it and going on from where it
// stands, so that no link is followed by the system around the rule. A missing file's name is found
// (a new file is made there). False with the reason: a link the rule refuses ("<link> is a link in
// <folder>, a folder other users can write; it leads to <target>. Nothing was written."; errno
// EPERM), or the system's reason (errno set).
bool resolveWriteTarget(const QByteArray& path, LinkRule rule, WriteTarget* target, QString* error);

} // namespace nv
