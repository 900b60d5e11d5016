#include "editing/ScriptFileIO.h"

#include "platform/NativePath.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVariant>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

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
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString ScriptFileText::text() const
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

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
    result.stamp.digest = contentDigest(bytes);
    result.ok = true;
    if (TextCodec::isValidUtf8(bytes)) {
        result.encoding = Encoding::Utf8;
        result.utf8 = bytes;
        if (result.utf8.contains('\r')) {
            result.utf8.replace("\r\n", "\n");
            result.utf8.replace('\r', '\n');
        }
    } else {
        const DecodedText decoded = TextCodec::decode(bytes);
        result.encoding = decoded.encoding;
        QString text = decoded.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        result.utf8 = text.toUtf8();
    }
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

QByteArray contentDigest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool fileChangedSince(FileStamp& known, const QString& path)
{
    const FileStamp now = fileStamp(path);
    if (!known.valid || !now.valid)
        return false;
    if (known.device != now.device || known.inode != now.inode || known.size != now.size
        || known.mtimeNs != now.mtimeNs)
        return true;
    if (known.ctimeNs == now.ctimeNs)
        return false;
    if (known.digest.isEmpty())
        return true;
    QFile file;
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return true;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || contentDigest(bytes) != known.digest)
        return true;
    known.ctimeNs = now.ctimeNs;   // only its owner or permissions changed, or it was written unchanged
    return false;
}

FileStamp scriptStamp(const ScriptEditor* editor)
{
    if (!editor)
        return {};
    const QVariantList v = editor->property(StampProperty).toList();
    if (v.size() != 6)
        return {};
    FileStamp s;
    s.valid = true;
    s.device = v[0].toULongLong();
    s.inode = v[1].toULongLong();
    s.size = v[2].toLongLong();
    s.mtimeNs = v[3].toLongLong();
    s.ctimeNs = v[4].toLongLong();
    s.digest = v[5].toByteArray();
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
                                                    QVariant::fromValue(stamp.size), QVariant::fromValue(stamp.mtimeNs),
                                                    QVariant::fromValue(stamp.ctimeNs), stamp.digest});
}

} // namespace nv
