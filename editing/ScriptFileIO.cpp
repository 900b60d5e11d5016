#include "editing/ScriptFileIO.h"

#include "platform/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

qint64 g_failAfterBytes = -1;

const char* const EncodingProperty = "nvScriptEncoding";
const char* const StampProperty = "nvScriptStamp";

FileStamp stampOf(const struct stat& st)
{
    FileStamp s;
    s.valid = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

mode_t modeForNewFile()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes everything, retrying interrupted and short writes. Returns 0 or the errno of the failure.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    qint64 written = 0;
    while (left > 0) {
        qint64 chunk = left;
        if (g_failAfterBytes >= 0) {
            if (written >= g_failAfterBytes)
                return EIO;
            chunk = std::min(chunk, g_failAfterBytes - written);
        }
        const ssize_t n = ::write(fd, data + written, size_t(chunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        written += n;
        left -= n;
    }
    return 0;
}

} // namespace

ScriptFileText readScriptFile(const QString& path)
{
    ScriptFileText result;
    // Opened by the bytes of its name (a name that is not UTF-8 included).
    const QByteArray native = nativePath(path);
    struct stat info {};
    if (::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
        result.error = systemReason(EISDIR);
        return result;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.error = systemReason(errno);
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.error = file.errorString();
        return result;
    }
    // The stamp of the very file that is read (taken before its bytes: a write during the read shows
    // as a change later, never the other way round).
    struct stat st {};
    if (::fstat(file.handle(), &st) == 0)
        result.stamp = stampOf(st);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    const DecodedText decoded = TextCodec::decode(bytes);
    result.ok = true;
    result.text = decoded.text;
    result.encoding = decoded.encoding;
    return result;
}

QByteArray scriptBytes(const QString& text, Encoding encoding, LineEndFormat format, Encoding* used)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!lines.isEmpty()) {
        if (!lines.endsWith(QLatin1Char('\n')))
            lines += QLatin1Char('\n');
        if (format != LineEndFormat::Unix)
            lines.replace(QLatin1Char('\n'), lineEndString(format));
    }
    return TextCodec::encode(lines, encoding, used);
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // Replace what the link points to and keep the link itself.
        const QString canonical = info.canonicalFilePath();
        target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    const QByteArray targetName = nativePath(target);
    const qsizetype slash = targetName.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : targetName.left(slash);
    const QByteArray baseName = targetName.mid(slash + 1);

    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return systemReason(EISDIR);
    if (replacing && S_ISREG(old.st_mode)) {
        // A file the user may not write is not replaced behind its back (the rename would allow it).
        const int probe = ::open(targetName.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (probe < 0)
            return systemReason(errno);
        ::close(probe);
    }

    QByteArray temp = folder + (folder.endsWith('/') ? "" : "/") + "." + baseName + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);

    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        return systemReason(error);
    };

    if (int error = writeAll(fd, bytes))
        return fail(error);
    if (replacing) {
        // Best effort for the owner (only a privileged process may give a file away).
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return fail(errno);
    } else if (::fchmod(fd, modeForNewFile()) != 0) {
        return fail(errno);
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return systemReason(error);
    }
    if (::rename(temp.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return systemReason(error);
    }
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

Encoding scriptEncoding(const ScriptEditor* editor)
{
    if (!editor)
        return Encoding::Utf8;
    const QVariant v = editor->property(EncodingProperty);
    return v.isValid() && v.toInt() == int(Encoding::Windows1252) ? Encoding::Windows1252 : Encoding::Utf8;
}

void setScriptEncoding(ScriptEditor* editor, Encoding encoding)
{
    if (editor)
        editor->setProperty(EncodingProperty, int(encoding));
}

FileStamp fileStamp(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(nativePath(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

FileStamp scriptStamp(const ScriptEditor* editor)
{
    if (!editor)
        return {};
    const QVariantList v = editor->property(StampProperty).toList();
    if (v.size() != 4)
        return {};
    FileStamp s;
    s.valid = true;
    s.device = v[0].toULongLong();
    s.inode = v[1].toULongLong();
    s.size = v[2].toLongLong();
    s.mtimeNs = v[3].toLongLong();
    return s;
}

void setScriptStamp(ScriptEditor* editor, const FileStamp& stamp)
{
    if (!editor)
        return;
    if (!stamp.valid) {
        editor->setProperty(StampProperty, QVariant());
        return;
    }
    editor->setProperty(StampProperty, QVariantList{QVariant::fromValue(stamp.device), QVariant::fromValue(stamp.inode),
                                                    QVariant::fromValue(stamp.size), QVariant::fromValue(stamp.mtimeNs)});
}

void setWriteFailureAfterBytesForTest(qint64 bytes)
{
    g_failAfterBytes = bytes;
}

} // namespace nv
