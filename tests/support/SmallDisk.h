#pragma once
// A small file system of its own (a tmpfs of a few KB) mounted on a temporary folder, for writes that
// meet a full disk. Mounting needs the privilege to mount: where it is missing, available() is false
// (the test skips).
#include <QString>
#include <QTemporaryDir>

namespace nv::test {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes = 64 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return mounted_; }
    // Why it could not be mounted.
    QString reason() const { return reason_; }
    // The mounted folder.
    QString path() const { return dir_.path(); }
    // Writes a file of this many bytes into it (true when all were written).
    bool fill(const QString& name, const QByteArray& bytes);
    // Fills what is left with one file of its own, so the next write of any size fails.
    void fillUp(const QString& name = QStringLiteral("filler"));

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString reason_;
};

} // namespace nv::test

// Skips the test when the small disk could not be mounted.
#define SMALL_DISK_OR_SKIP(disk)                                                                  \
    do {                                                                                          \
        if (!(disk).available())                                                                  \
            QSKIP(qPrintable(QStringLiteral("no small file system to fill: ") + (disk).reason())); \
    } while (false)
