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
QString writeFileAtomically(const QString& path, const QByteArray& bytes);

// Test hook: when set (>= 0), writeFileAtomically fails with "Input/output error" after writing that many
// bytes of the temporary file, as a full disk would. -1 switches it off.
void setWriteFailureAfterBytesForTest(qint64 bytes);

} // namespace nv
