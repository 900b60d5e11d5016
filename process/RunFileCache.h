#pragma once
// The run monitor's reader of one run file (output, error or pager file). A file is read again only when
// its size, modification time or identity changed since the last read, so an idle tick costs one stat()
// per file. Every read opens the file without following links, reads it whole (a file larger than
// MaxBytes: its last MaxBytes) and always closes it. NUL bytes (the holes of a file written with gaps)
// are left out.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace nv {

class RunFileCache {
public:
    enum class Result { Unchanged, Changed, Failed };
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

    // Reads `path` when it changed since the last read (or when nothing was read yet); `lines` then
    // holds its lines, split as a string list splits text (LF or CR LF, no empty line after a final line
    // end), each decoded on its own as UTF-8 when valid, else Windows-1252. Unchanged leaves `lines` alone.
    Result read(const QString& path, QStringList* lines);
    // Reads the file whatever its state (the end-of-run reload); Failed or Changed.
    Result readAlways(const QString& path, QStringList* lines);
    // Forgets what was read, so the next read() reads the file (every start of the slot).
    void forget() { known_ = false; }
    // Why the last read failed (the system's reason, or what stands under the name); "" after a success.
    QString error() const { return error_; }

    static QStringList splitLines(const QByteArray& bytes);

private:
    Result readFile(const QString& path, QStringList* lines, bool force);

    bool known_ = false;
    QString path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    qint64 size_ = -1;
    qint64 mtimeNs_ = 0;
    qint64 ctimeNs_ = 0;
    QString error_;
};

} // namespace nv
