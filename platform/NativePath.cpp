/*
 * Converts file names between raw bytes and QString without losing any byte. Valid UTF-8 is
 * decoded, and every other byte is held as U+DC00 plus that byte. nativePath reverses this
 * exactly, while shownPath swaps held bytes for Windows-1252 characters for display only. The URL
 * functions and the stat-based checks all go through nativePath, so they act on the very bytes a
 * path names.
 */
#include "platform/NativePath.h"

#include "platform/PathRules.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

constexpr char16_t HeldByteBase = 0xDC00;   // a byte b >= 0x80 that is not UTF-8 is held as U+DC00 + b

bool isHeldByte(QChar c)
{
    // Only bytes 0x80..0xFF are ever held, because every byte below 0x80 is valid ASCII; 0xE9
    // becomes U+DCE9.
    return c.unicode() >= HeldByteBase + 0x80 && c.unicode() <= HeldByteBase + 0xFF;
}

// The length of the valid UTF-8 sequence starting at p (with n bytes left), or 0 when it is not one:
// no overlong forms, no surrogates, nothing above U+10FFFF, nothing truncated.
int validSequenceLength(const unsigned char* p, qsizetype n, char32_t* code)
{
    const unsigned char b = p[0];
    int len = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (b < 0x80) {
        *code = b;
        return 1;
    }
    // 0xC0 and 0xC1 can only start overlong two-byte forms, and lead bytes from 0xF5 up would
    // exceed U+10FFFF, so they all fall to the rejecting branch.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        c = b & 0x1F;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        c = b & 0x0F;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        c = b & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer is rejected rather than read past the end.
    if (n < len)
        return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, so it is an overlong form and rejected; ED A0 80 decodes
    // to 0xD800, a surrogate, and is also rejected.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *code = c;
    return len;
}

} // namespace

QString pathFromNativeBytes(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        char32_t code = 0;
        const int len = validSequenceLength(p + i, n - i, &code);
        // In "caf\xE9", the byte 0xE9 opens a three-byte sequence but has nothing after it, so the
        // length is 0 and it is held as U+DCE9.
        if (len == 0) {
            out.append(QChar(char16_t(HeldByteBase + p[i])));
            ++i;
            continue;
        }
        // Code points above the BMP need a surrogate pair, which fromUcs4 builds.
        if (code >= 0x10000) {
            const char32_t ucs4[1] = {code};
            out.append(QString::fromUcs4(ucs4, 1));
        } else {
            out.append(QChar(char16_t(code)));
        }
        i += len;
    }
    return out;
}

QString pathFromWindowsWrittenBytes(const QByteArray& bytes)
{
    const QString path = pathFromNativeBytes(bytes);
    // The Windows-1252 reading is tried only when the bytes are not UTF-8 and nothing stands at
    // their own name; if that reading names nothing either, the byte path is kept.
    if (!holdsNonUtf8Bytes(path) || nativeExists(path))
        return path;
    const QString windows = TextCodec::fromWindows1252(bytes);
    return nativeExists(windows) ? windows : path;
}

QByteArray nativePath(const QString& path)
{
    if (!holdsNonUtf8Bytes(path))
        return path.toUtf8();
    QByteArray out;
    out.reserve(path.size() * 2);
    qsizetype run = 0;   // start of the characters not yet written
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isHeldByte(path.at(i)))
            continue;
        // Ordinary characters between held bytes are written as UTF-8 in runs, so multi-unit
        // characters are never split.
        out.append(QStringView(path).mid(run, i - run).toUtf8());
        // U+DCE9 minus the base gives back the byte 0xE9.
        out.append(char(path.at(i).unicode() - HeldByteBase));
        run = i + 1;
    }
    out.append(QStringView(path).mid(run).toUtf8());
    return out;
}

QString shownPath(const QString& path)
{
    if (!holdsNonUtf8Bytes(path))
        return path;
    QString out = path;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (isHeldByte(out.at(i)))
            out[i] = TextCodec::fromWindows1252(QByteArray(1, char(out.at(i).unicode() - HeldByteBase))).at(0);
    }
    return out;
}

bool holdsNonUtf8Bytes(const QString& path)
{
    for (const QChar c : path) {
        if (isHeldByte(c))
            return true;
    }
    return false;
}

QUrl fileUrl(const QString& path)
{
    // Empty and UTF-8 paths are left to Qt's own conversion.
    if (path.isEmpty() || !holdsNonUtf8Bytes(path))
        return QUrl::fromLocalFile(path);
    const QByteArray bytes = nativePath(path);
    return QUrl::fromEncoded(QByteArray(bytes.startsWith('/') ? "file://" : "file:") + bytes.toPercentEncoding("/"),
                             QUrl::StrictMode);
}

QString pathOfFileUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // FullyEncoded keeps the percent escapes, so decoding them gives the exact name bytes back.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!url.host().isEmpty() || TextCodec::isValidUtf8(bytes))
        return url.toLocalFile();
    return pathFromNativeBytes(bytes);   // a name that is not UTF-8, by its bytes
}

bool isNativeFile(const QString& path)
{
    struct stat st {};
    // stat follows links, so a link to a plain file counts. nativeExists uses lstat, so a dangling
    // link counts there.
    return !path.isEmpty() && ::stat(nativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isNativeFolder(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(nativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool nativeExists(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(nativePath(path).constData(), &st) == 0;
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
    // errno comes from stat, for example ENOENT or ELOOP.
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
        // On ERANGE the buffer is doubled from 4096 until it passes 1 MiB, after which the
        // relative name is returned unchanged.
        while (::getcwd(cwd.data(), size_t(cwd.size())) == nullptr) {
            if (errno != ERANGE || cwd.size() > (1 << 20))
                return bytes;   // no current folder: the name as given
            cwd.resize(cwd.size() * 2);
        }
        // getcwd ends the name with a NUL, so the bytes after it are cut off.
        cwd.truncate(qsizetype(qstrlen(cwd.constData())));
        full = cwd + '/' + full;
    }
    // Latin-1 maps every byte to one character and back, so the lexical clean sees "/", "." and ".."
    // and leaves every other byte as it was.
    return cleanAbsolutePath(QString::fromLatin1(full)).toLatin1();
}

} // namespace nv
