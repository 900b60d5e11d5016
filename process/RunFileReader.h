#pragma once
// The run monitor's incremental reader of one growing run file (output or error file). Each read returns
// only the bytes appended since the last one, at most a given number, so one monitor tick stays short
// however much a script writes. A file that shrank, was replaced by another file, or was rewritten in
// place (the bytes just before the read position no longer match) is read again from its start. When more
// is unread than the caller keeps anyway, the reader jumps ahead and reports the bytes it skipped.
// Files are opened without following links and closed after every read.
#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace nv {

class RunFileReader {
public:
    enum class Result { Unchanged, Appended, Replaced, Failed };

    struct Chunk {
        QByteArray bytes;      // the bytes read (from the start of the file for Replaced)
        qint64 skipped = 0;    // bytes jumped over before `bytes` (never shown)
        bool midLine = false;  // the skipped bytes did not end with a line end
        bool more = false;     // the file holds more unread bytes after this chunk
    };

    // Reads at most `maxBytes` new bytes of `path`. When more than `keepBytes` are unread, everything but
    // the last `keepBytes` is skipped (keepBytes <= 0: never skip).
    Result read(const QString& path, Chunk* chunk, qint64 maxBytes, qint64 keepBytes = 0);
    // Forgets the file: the next read starts at its beginning and reports Replaced.
    void forget();
    // Bytes of the file consumed so far (read or skipped).
    qint64 offset() const { return offset_; }
    // Why the last read failed (the system's reason, or what stands under the name); "" after a success.
    QString error() const { return error_; }

private:
    bool known_ = false;
    QString path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    qint64 offset_ = 0;
    qint64 size_ = -1;
    qint64 mtimeNs_ = 0;
    QByteArray lastBytes_;   // up to 64 bytes just before offset_, to notice a rewrite in place
    QString error_;
};

} // namespace nv
