#include "platform/NativePath.h"

#include "platform/PathRules.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <QHash>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

QHash<QString, QByteArray>& remembered()
{
    static QHash<QString, QByteArray> names;
    return names;
}

bool existsByBytes(const QByteArray& bytes)
{
    struct stat st {};
    return !bytes.isEmpty() && ::lstat(bytes.constData(), &st) == 0;
}

} // namespace

QString pathFromNativeBytes(const QByteArray& bytes)
{
    const DecodedText decoded = TextCodec::decode(bytes);
    if (decoded.encoding == Encoding::Utf8)
        return decoded.text;
    if (existsByBytes(bytes) && !existsByBytes(QFile::encodeName(decoded.text)))
        remembered().insert(decoded.text, bytes);
    return decoded.text;
}

QString pathFromKnownNativeBytes(const QByteArray& bytes)
{
    const DecodedText decoded = TextCodec::decode(bytes);
    if (decoded.encoding == Encoding::Utf8)
        return decoded.text;
    if (!existsByBytes(QFile::encodeName(decoded.text)))
        remembered().insert(decoded.text, bytes);
    return decoded.text;
}

QByteArray nativePath(const QString& path)
{
    const auto it = remembered().constFind(path);
    return it != remembered().constEnd() ? it.value() : QFile::encodeName(path);
}

QUrl fileUrl(const QString& path)
{
    const QByteArray bytes = nativePath(path);
    if (path.isEmpty() || bytes == QFile::encodeName(path) || !bytes.startsWith('/'))
        return QUrl::fromLocalFile(path);
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

QString pathOfFileUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!url.host().isEmpty() || TextCodec::isValidUtf8(bytes))
        return url.toLocalFile();
    return pathFromNativeBytes(bytes);
}

bool isNativeFile(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(nativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString notPlainFileReason(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QString::fromLocal8Bit(std::strerror(EISDIR));
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("Is a named pipe");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("Is a socket");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("Is a device");
    return QStringLiteral("Is not a plain file");
}

QString notAFileReason(const QString& path)
{
    struct stat st {};
    if (path.isEmpty())
        return QString::fromLocal8Bit(std::strerror(ENOENT));
    if (::stat(nativePath(path).constData(), &st) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return notPlainFileReason(st);
}

QByteArray absoluteNativePath(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QByteArray full = bytes;
    if (!full.startsWith('/')) {
        QByteArray cwd(4096, '\0');
        while (::getcwd(cwd.data(), size_t(cwd.size())) == nullptr) {
            if (errno != ERANGE || cwd.size() > (1 << 20))
                return bytes;   // no current folder: the name as given
            cwd.resize(cwd.size() * 2);
        }
        cwd.truncate(qsizetype(qstrlen(cwd.constData())));
        full = cwd + '/' + full;
    }
    // Latin-1 maps every byte to one character and back, so the lexical clean sees "/", "." and ".."
    // and leaves every other byte as it was.
    return cleanAbsolutePath(QString::fromLatin1(full)).toLatin1();
}

void clearNativePaths()
{
    remembered().clear();
}

} // namespace nv
