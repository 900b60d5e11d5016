#pragma once
// Replacing a file's contents so that a reader never sees it half written and a failed write leaves
// the old file whole. Every file the program writes outside its temporary folder goes through here:
// each write's own result is checked, the bytes are synced to the disk before the rename, and a failure
// (a full disk, a quota, a read-only folder) is returned with the system's reason.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <sys/types.h>

namespace nv {

struct AtomicWriteOptions {
    // The permissions of the written file when it is not 0: always these (a private file). Otherwise a
    // replaced file keeps its own and a new file gets the usual mode for new files.
    mode_t fixedMode = 0;
    // Only a new file: the complete file is linked into place, and a name that is taken is refused
    // ("File exists"), never replaced.
    bool createOnly = false;
    // A file of the program's in the user's own folders (settings, desktop registration, records): a
    // link on the way is followed only in a folder only the user can write (LinkRule::UsersFoldersOnly,
    // platform/OwnFiles.h). Otherwise (a user's document) the user's own link is followed anywhere, and
    // another user's link in a folder others can write only into a file (or folder) its owner owns
    // (LinkRule::OwnersFilesOnly); such a file is written into itself. A refused link names itself and
    // where it leads, and nothing is written.
    bool onlyUsersLinks = false;
};

// A file of the user's that a renamed file would not stand for is written into itself instead, so that
// its owner, group, mode, access list, inode and other names stay: one with other hard links, one with an
// access list, one whose owner or group the saver cannot give a new file (another user's file in a shared
// or a sticky folder: the system's own answer to fchown decides), one in a folder that refuses a new file
// or the rename (EACCES, EPERM). The new bytes are then completed first in a private copy in this folder
// (synced), with a note "<copy>.path" naming the file, and only then written into the file: first what
// goes beyond its old end (where a full disk shows; a failure there cuts the file back to its old size and
// time: "The file is unchanged."), then over the old bytes, cut to the new size and synced. A copy whose
// write left the file partly new is kept and named in the reason; otherwise it is removed, and a
// successful write removes the copies earlier failures kept for the same file. Not for files with a fixed
// mode (the program's own, which are always replaced).
QString inPlaceCopyFolder();

// A copy kept after a failed write into a file, and the file it belongs to.
struct KeptCopy {
    QString copy;     // the copy's own file (the whole new text)
    QString target;   // the file that holds only part of it
    QDateTime kept;   // when the copy was made
};
// The copies kept in inPlaceCopyFolder(), oldest first (links and other users' files are skipped).
QList<KeptCopy> keptCopies();
// Removes a kept copy with its note.
void discardKeptCopy(const KeptCopy& kept);
// Test hook: the folder of those copies ("" restores the default, "Unsaved/" in the program's data).
void setInPlaceCopyFolderForTest(const QString& folder);

// What a failed write left of the file: untouched, its old bytes again (written into and put back: its
// time may have moved where the saver may not set it), or part of the new bytes.
enum class FileLeft { Untouched, OldBytes, PartlyNew };

// Writes a file in place of path piece by piece: a temporary file in the same folder receives the
// pieces (made private when it replaces a file, else with the mode any new file gets under the umask),
// and commit() syncs it to disk, gives it the owner and permissions of the file it replaces (or the
// options' mode) and renames it over the file. Where that cannot be (see inPlaceCopyFolder) the pieces
// go to a private copy and commit() writes them into the file itself. A symbolic link at path (or on the
// way to it) stays a link; where the options' rule follows it, its target is replaced (the temporary file
// is made beside the target). The folder is opened on the way and every later step names the file by
// that folder and its name without following a link, so no link is followed around the rule; a write
// into the file itself writes the file opened and checked when the writer was made, and only while it
// still stands at its name. A file that may not be written is refused, as
// a direct write would refuse it. Nothing of a replaced file changes until commit() succeeds (a failed write
// into the file says what it left); a writer destroyed without a successful commit() removes
// its temporary file.
//
// The temporary file is named "." + the file's name + ".nvsave-" + six letters or digits, and carries
// the extended attribute "user.norvane.partial" holding the file's name while it is written. After a
// successful commit, such files that an earlier write left behind when its process was killed are
// removed: only plain files of this user that carry the attribute for this very name and are not newer
// than the new file (another write still under way is newer). A name of the user's (".t.cgi.backup")
// is never touched; where the file system keeps no extended attributes nothing is removed.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path, const AtomicWriteOptions& options = {});
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Adds bytes at the end. False once any write failed (the first failure's reason is kept).
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Puts the file in place. "" on success, else the reason of the first failure; the old file is then
    // unchanged and no temporary file is left behind.
    QString commit();
    // The reason of the first failure so far ("" while none).
    QString error() const { return error_; }
    // True when the file is written into itself (see inPlaceCopyFolder).
    bool inPlace() const { return inPlace_; }
    // The copy of the new bytes kept after a failed write into the file itself ("" when none was kept).
    QString keptCopy() const { return keptCopy_; }
    // What a failed commit() left of the file.
    FileLeft fileLeft() const { return fileLeft_; }

private:
    void fail(int error);
    void discard();
    bool openInPlaceCopy();
    bool moveIntoInPlaceCopy();
    QString commitInPlace();
    QString keepCopy(int error);

    QByteArray target_;
    QByteArray folder_;
    QByteArray baseName_;
    QByteArray temp_;
    AtomicWriteOptions options_;
    int fd_ = -1;
    int dirFd_ = -1;        // the folder holding the file (opened on the way, no link followed around the rule)
    int targetFd_ = -1;     // the file replaced, opened for writing when the write began
    int tempFolder_ = -1;   // what temp_ is named in (dirFd_, or AT_FDCWD for a copy named by its path)
    dev_t oldDevice_ = 0;
    ino_t oldInode_ = 0;
    bool replacing_ = false;
    mode_t oldMode_ = 0;
    uid_t oldUid_ = 0;
    gid_t oldGid_ = 0;
    qint64 written_ = 0;
    bool inPlace_ = false;
    bool mayWriteInPlace_ = false;
    FileLeft fileLeft_ = FileLeft::Untouched;
    QString keptCopy_;
    QString error_;
};

// Writes bytes in place of the file at path (one AtomicFileWriter). Returns "" on success, else the
// system's reason; the old file is then unchanged and no temporary file is left behind.
QString writeFileAtomically(const QString& path, const QByteArray& bytes, const AtomicWriteOptions& options = {});

// The same for a private file of the program's own (mode 0600) named by its bytes, in a folder of
// its own: safe to call from any thread (nothing process-wide is read or changed). No link is followed
// and no leftover of other writes is looked for.
QString writePrivateFileAtomically(const QByteArray& path, const QByteArray& bytes);

// True when name has the form of a temporary name that writeFileAtomically uses for a file named
// fileName (whether such a file is really one of ours is told by its attribute).
bool isAtomicWriteTemporaryName(const QByteArray& name, const QByteArray& fileName);
// The name of the extended attribute that marks a temporary file as ours.
inline constexpr char AtomicWriteMarker[] = "user.norvane.partial";

// Test hook: when set (>= 0), writes fail with "Input/output error" after writing that many bytes of
// the temporary file, as a full disk would. -1 switches it off.
void setWriteFailureAfterBytesForTest(qint64 bytes);
// Test hook: when set (>= 0), a write into the file itself fails with "No space left on device" after
// writing that many bytes of it (the file then holds part of the new bytes). -1 switches it off.
void setInPlaceFailureAfterBytesForTest(qint64 bytes);
// Test hook: false skips the reservation of space before a write into the file itself, as on a file
// system that cannot reserve it (ext2): a full disk then shows only at the write.
void setSpaceReservationForTest(bool reserve);
// Test hook: the temporary file beside the target cannot be made ("Permission denied"), as in a folder
// the user may not write (which a test running as root cannot make otherwise).
void setFolderRefusesNewFilesForTest(bool refuses);
// Test hook: when set (>= 0), the process kills itself (SIGKILL) after writing that many bytes of the
// temporary file, as a write ended by the system would. -1 switches it off.
void setKillAfterBytesForTest(qint64 bytes);

} // namespace nv
