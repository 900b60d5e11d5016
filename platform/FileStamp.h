#pragma once
// What a file was when it was read or written: which file (device and inode), its size, its time of
// last modification and its change time (the inode's). Any write of the file (also one that keeps its
// size, replaces the file, or sets the modification time back afterwards) changes it: the change time
// cannot be set back by an ordinary program. A change of the owner or permissions alone changes only the
// change time; a digest of the content (kept by those who read the bytes) tells such a change from a
// rewrite.
#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/stat.h>

namespace nv {

struct FileStamp {
    bool valid = false;  // false: no file was there
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    QByteArray digest;   // of the bytes read or written ("" when not known)
    friend bool operator==(const FileStamp&, const FileStamp&) = default;

    // The stamp of the file st describes (without a digest).
    static FileStamp of(const struct stat& st);
    // The stamp of the plain file at path (links followed); none when there is none or it is no plain file.
    static std::optional<FileStamp> ofPlainFile(const QString& path);
    // Whether a read of the file with this stamp may be kept (its last change is not too recent: a write
    // within the same tick of the file system's clock would not show in the stamp).
    bool settled() const;
};

// The stamp of the file at path now (links followed, any kind of file), without a digest; invalid when
// there is none.
FileStamp fileStamp(const QString& path);

} // namespace nv
