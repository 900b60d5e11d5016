#pragma once
// The files in the program's own folders and the user's (the recovery folder, the run folder, the cache,
// the settings folder, the desktop registration, the data folder): taken only when they are plain files
// of this user. A named pipe, a device, a folder or another user's file standing under one of their names
// is refused with the reason, never read, written or given to another program.
//
// Links, one rule. A symbolic link standing in a folder that only this user (or the administrator) can
// write was put there by the user, as a dotfile manager links a settings file: it is followed (read
// through, written to its target, the link kept). A link standing in a folder another user can write (a
// shared or world-writable folder such as /tmp) could have been put there by someone else: it is refused
// (a user's document: followed only into what the link's owner owns, LinkRule::OwnersFilesOnly).
// A file the program makes anew (a run file, a lock, a temporary file) is made without following any link.
#include <QByteArray>
#include <QList>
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
// are followed by LinkRule::UsersFoldersOnly (resolveWriteTarget below: each name on the way looked at
// once, links in folders on the way too); what they lead to is opened in its folder without following a
// further link and taken only when it is a plain file of this user. A refused link fails with errno
// EPERM and names itself and where it leads.
int openUserFile(const QString& path, int flags, mode_t mode = 0600, QString* error = nullptr);
bool readUserFile(const QString& path, QByteArray* bytes, QString* error = nullptr, qint64 maxBytes = -1,
                  bool* missing = nullptr);
bool isUserPlainFile(const QString& path);

// How a write or a read takes a link met on the way to the file.
enum class LinkRule {
    // A file of the program's in the user's folders: a link is followed only in a folder only the user
    // can write, as followUsersLinks says.
    UsersFoldersOnly,
    // A user's document: in a folder only the user can write a link is followed as there, and so is the
    // user's own link anywhere. In a folder others can write (a shared, sticky or world-writable one, or
    // another user's) a link of another user's is followed only into what its owner owns: the file it
    // leads to, or the folder for a link on the way, must belong to him, as the object opened shows (not
    // the folder's owner: in a colleague's group folder that is just another user). Otherwise the link is
    // refused, named with where it leads, and nothing is written or read.
    OwnersFilesOnly,
};

// What the file is looked for: the refusals end with what was not done.
enum class LinkUse { Write, Read };

// A link of another user's followed on the way: what it leads to must be his.
struct LinkCondition {
    uid_t owner = 0;
    QByteArray link;      // the link's path
    QByteArray folder;    // the folder holding it
    QByteArray leadsTo;   // where it leads, as shown
};

// Where a file is to be written or read: the folder holding it, opened (O_PATH), and its name there.
struct WriteTarget {
    int folder = -1;         // the caller closes it
    QByteArray folderPath;   // the folder's path, no link in it ("/" for the root)
    QByteArray name;         // the file's name in the folder (no link stood there when it was looked at)
    bool linked = false;     // a link at the file's own name was followed to reach it
    bool found = false;      // something stood at the name when it was looked at
    struct stat lookedAt {}; // what stood there (when found): the file then opened must be this one
    // Links of other users followed to reach the name: the file taken there must be their owners'.
    QList<LinkCondition> conditions;
};
// Finds the file path names, step by step from the root (or the current folder): every name on the way
// is opened once without following a link (O_PATH), and what that one object is (a folder, a link and
// whose, a file) decides the step; a link is read from the same object and followed only as the rule
// allows, by going on from where it stands, so that no link is followed by the system around the rule
// and no second lookup by name comes between the decision and the step. A missing file's name is found
// (a new file is made there). False with the reason: a link the rule refuses ("<link> is a link in
// <folder>, a folder other users can write; it leads to <target>. Nothing was written."; errno EPERM),
// or the system's reason (errno set).
bool resolveWriteTarget(const QByteArray& path, LinkRule rule, WriteTarget* target, QString* error,
                        LinkUse use = LinkUse::Write);
// "" when the file opened at the target (its fstat; nullptr when there is none, or none that can be
// taken) meets the target's conditions; else the refusal naming the first link it fails and where that
// leads ("<link> is another user's link in <folder>, a folder other users can write; it leads to
// <target>, which the link's owner does not own. Nothing was written.").
QString linkConditionRefusal(const WriteTarget& target, const struct stat* opened, LinkUse use);
// True when st is the very file the target looked at.
bool isLookedAt(const WriteTarget& target, const struct stat& st);

} // namespace nv
