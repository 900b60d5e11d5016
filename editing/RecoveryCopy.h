#pragma once
// The recovery copies on disk: their format, the folders that hold them and who holds each one.
//
// A copy is the unsaved text of one script with what is needed to open it again: the bytes of the
// script's path, its caption, encoding, line-end format, the stamp of its file and when the text was
// kept. The copies live in the recovery folder ($XDG_DATA_HOME/norvane/Recovery/); when that cannot be
// written, in the first of the fallback folders that can (the user's state and cache folders, a private
// folder in /var/tmp, the program's runtime folder). Every folder is private (0700, owned by the user,
// not a link).
//
// A copy's file is named "<owner>-<n>.copy": <owner> is the running program that keeps it and <n> its
// script window. That program holds the lock of "<owner>.lock" in the same folder for as long as it
// runs, so another program (a second one with a runtime folder of its own, or the next start) can tell
// a copy that is held from one that was left behind.
#include "editing/ScriptFileIO.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nv {

struct RecoveryCopy {
    QString file;          // the copy's own file
    QString path;          // the script's file as shown (or its "Untitled" name when it has none)
    QByteArray pathBytes;  // the bytes of that file's path ("" while not known: path's own bytes)
    QString caption;       // its window's caption
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;   // its file starts with a UTF-8 byte order mark
    LineEndFormat format = LineEndFormat::Unix;
    FileStamp stamp;       // its file as last read or saved (invalid: no file)
    qint64 savedMs = 0;    // when the text was kept (ms since the epoch; 0: not written in the copy)
    QByteArray dataFolder; // the data folder of the program that kept it ("" when written before it was)
    QString text;          // the unsaved text ("\n" between lines)
    QByteArray textBytes;  // or that text as UTF-8, as a copy is made of an editor's bytes (then text is unused)

    // The bytes that name the script's file ("" for a script that never had one).
    QByteArray scriptKey() const;
};

// The recovery folder (with a trailing '/').
QString recoveryFolder();
// Every folder a copy may be kept in, the recovery folder first, each with a trailing '/'.
QStringList recoveryFolders();
// Test hook: the fallback folders to use instead of the user's ones (an empty list restores them).
void setRecoveryFallbackFoldersForTest(const QStringList& folders);

// The bytes of a copy's file (with the data folder of this program when the copy names none), and the
// copy read back from them (false when damaged). Reading a path
// whose bytes are not UTF-8 remembers them for the name shown (platform/NativePath.h).
QByteArray recoveryCopyBytes(const RecoveryCopy& copy);
// Only the header of those bytes (up to and with the empty line before the text): cheap, while the text
// itself is appended where the copy is written.
QByteArray recoveryCopyHeader(const RecoveryCopy& copy);
bool parseRecoveryCopy(const QByteArray& bytes, RecoveryCopy* copy);
// Only the bytes of the script's path a copy's file names, without reading the text ("" when the copy
// is damaged, names no file or belongs to another data folder).
QByteArray recoveryCopyScriptKey(const QString& file);

// Every readable copy of this data folder, oldest first: those in the recovery folder and those in a
// fallback folder that a program of this data folder kept (a fallback folder such as the one in /var/tmp
// is shared by every HOME of the user). Damaged files, and other data folders' copies, are left where
// they are. A copy's file that cannot be read (a link that leads through a folder other users can write,
// a pipe, another user's file) is left where it is too, its name and reason added to unreadable.
QList<RecoveryCopy> readRecoveryCopies(QStringList* unreadable = nullptr);

// The name of a copy's file for an owner and a window, and the owner a copy's file name gives.
QString recoveryCopyName(const QString& owner, quint64 window);
QString recoveryCopyOwner(const QString& file);
// True while a running program holds the owner's lock in that folder.
bool recoveryOwnerIsLive(const QString& folder, const QString& owner);
// Removes the lock file of an owner that no longer runs and keeps no copy in the folder (and what
// writes it had under way when it ended left behind).
void removeDeadOwnerLeftovers(const QString& folder, const QString& owner);

// Removes a copy that a newer text of its script (or the user's No) replaces, with the leftovers of
// its owner when that was its last copy. A copy that cannot be removed (its folder has become
// read-only) is written down as replaced in the first folder that can take the note, so that it is
// never offered again (folders: where the note may go, recoveryFolders() when empty). Safe to call
// from any thread of the program when the folders are given.
void retireRecoveryCopy(const QString& file, const QStringList& folders = {});
// Tries again to remove the copies written down as replaced, and forgets those that are gone.
void tidyRetiredRecoveryCopies();

// True when path is a folder of this user (not a link) that nobody else may write; nothing is created.
bool isPrivateFolder(const QString& path);

} // namespace nv
