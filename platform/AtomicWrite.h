#pragma once
// Replacing a file's contents so that a reader never sees it half written and a failed write leaves
// the old file whole.
#include <QByteArray>
#include <QString>

namespace nv {

// Writes bytes in place of the file at path: a temporary file in the same folder receives them, is
// flushed to disk, takes the permissions of the file it replaces (a new file gets the usual mode for
// new files) and is renamed over it. A symbolic link at path stays a link; its target is replaced.
// A file that may not be written is refused, as a direct write would refuse it.
// Returns "" on success, else the system's reason; the old file is then unchanged and no temporary
// file is left behind.
// The temporary file is named "." + the file's name + "." + six letters or digits. After a successful
// write, such files that an earlier write left behind when its process was killed are removed: only
// plain files of this user not newer than the new file (another write still under way is newer).
QString writeFileAtomically(const QString& path, const QByteArray& bytes);

// The same for a private file of the program's own (mode 0600) named by its bytes, in a folder of
// its own: safe to call from any thread (nothing process-wide is read or changed). No link is followed
// and no leftover of other writes is looked for.
QString writePrivateFileAtomically(const QByteArray& path, const QByteArray& bytes);

// True when name is a temporary name that writeFileAtomically uses for a file named fileName.
bool isAtomicWriteTemporaryName(const QByteArray& name, const QByteArray& fileName);

// Test hook: when set (>= 0), writeFileAtomically fails with "Input/output error" after writing that many
// bytes of the temporary file, as a full disk would. -1 switches it off.
void setWriteFailureAfterBytesForTest(qint64 bytes);
// Test hook: when set (>= 0), the process kills itself (SIGKILL) after writing that many bytes of the
// temporary file, as a write ended by the system would. -1 switches it off.
void setKillAfterBytesForTest(qint64 bytes);

} // namespace nv
