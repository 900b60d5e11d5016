/*
 * Reads a script file into UTF-8 text with "\n" line ends, keeping its encoding, byte order mark
 * and a stamp of the file as read, and turns editor text back into bytes with the requested line
 * ends. readScriptFile takes the stamp's digest from the raw bytes before any conversion, so
 * fileChangedSince can later compare them with what is on disk. The digest is two xxh64 passes
 * with different seeds, and digestMatches also accepts a 32-byte SHA-256 digest. Stamps live on
 * the editor as a dynamic property, packed by setScriptStamp and unpacked by scriptStamp as a
 * six-element list in one fixed order.
 */
#include "editing/ScriptFileIO.h"

#include "platform/NativePath.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVariant>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

const char* const StampProperty = "nvScriptStamp";


} // namespace

QString ScriptFileText::text() const
{
    // ConvertInitialBom strips a leading byte order mark, so it never shows up as a character of
    // the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

ScriptFileText readScriptFile(const QString& path)
{
    ScriptFileText result;
    UserFileBytes file = readUserFileBytes(path);
    if (!file.ok) {
        result.error = file.error;
        return result;
    }
    // The stamp of the very file that was read.
    result.stamp = FileStamp::of(file.info);
    QByteArray bytes = std::move(file.bytes);
    // The digest covers the bytes exactly as on disk, before the mark is removed and line ends are
    // converted, so it matches a later re-read of the same file.
    result.stamp.digest = contentDigest(bytes);
    result.ok = true;
    // Valid UTF-8 is kept as its own bytes, moved and not decoded. Any other bytes go through
    // TextCodec::decode, which chooses the encoding.
    if (TextCodec::isValidUtf8(bytes)) {
        result.encoding = Encoding::Utf8;
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            result.byteOrderMark = true;
            bytes.remove(0, 3);
        }
        result.utf8 = std::move(bytes);
        // "\r\n" is replaced before a lone '\r', so "a\r\nb\rc" becomes "a\nb\nc" and not
        // "a\n\nb\nc". Text without '\r' is not rewritten at all.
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

namespace {

// Every line of the text followed by the format's line end, the last one too.
QString withLineEnds(const QString& text, LineEndFormat format)
{
    // Line ends are normalised first so mixed ends do not double. For example, "a\r\nb" becomes
    // "a\nb", then "a\nb\n", then "a\r\nb\r\n" when the format's line end is "\r\n".
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Empty text stays empty, with no line end added.
    if (!lines.isEmpty()) {
        if (!lines.endsWith(QLatin1Char('\n')))
            lines += QLatin1Char('\n');
        if (format != LineEndFormat::Unix)
            lines.replace(QLatin1Char('\n'), lineEndString(format));
    }
    return lines;
}

} // namespace

QByteArray scriptBytes(const QString& text, Encoding encoding, LineEndFormat format, Encoding* used)
{
    return TextCodec::encode(withLineEnds(text, format), encoding, used);
}

QByteArray scriptBytes(const QString& text, const TextFileFormat& fileFormat, LineEndFormat format)
{
    // The encoder of every user's text file, which the run copies of the script use too.
    return encodeUserText(withLineEnds(text, format), fileFormat);
}


namespace {

// A 64-bit XXH64 of the bytes: a fast non-cryptographic hash (several GB/s, where SHA-256 took tens of
// milliseconds for a large script at every open and save). The digest only tells a rewrite of the content
// from a change of owner or permissions; it guards nothing against a program that may write the file.
constexpr quint64 P1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 P2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 P3 = 0x165667B19E3779F9ULL;
constexpr quint64 P4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 P5 = 0x27D4EB2F165667C5ULL;

// The shift counts used are all constants between 1 and 63, which keeps both shifts defined.
inline quint64 rotl(quint64 x, int r) { return (x << r) | (x >> (64 - r)); }
// memcpy allows unaligned reads, and the little-endian load gives the same hash on any host byte
// order.
inline quint64 read64(const uchar* p) { quint64 v; std::memcpy(&v, p, 8); return qFromLittleEndian(v); }
inline quint32 read32(const uchar* p) { quint32 v; std::memcpy(&v, p, 4); return qFromLittleEndian(v); }
inline quint64 round64(quint64 acc, quint64 input) { return rotl(acc + input * P2, 31) * P1; }
inline quint64 merge64(quint64 acc, quint64 v) { return (acc ^ round64(0, v)) * P1 + P4; }

// Inputs of 32 bytes or more feed four accumulators in 32-byte stripes, which are then merged. The
// rest is consumed 8, then 4, then 1 byte at a time, followed by shift-and-multiply mixing. An
// empty input skips every loop and only mixes seed + P5.
quint64 xxh64(const uchar* p, size_t len, quint64 seed)
{
    const uchar* const end = p + len;
    quint64 h;
    if (len >= 32) {
        quint64 v1 = seed + P1 + P2, v2 = seed + P2, v3 = seed, v4 = seed - P1;
        // end - 32 is formed only when len >= 32, so the pointer stays in range. Fewer than 32
        // leftover bytes fall through to the tail loops.
        for (const uchar* limit = end - 32; p <= limit; p += 32) {
            v1 = round64(v1, read64(p));
            v2 = round64(v2, read64(p + 8));
            v3 = round64(v3, read64(p + 16));
            v4 = round64(v4, read64(p + 24));
        }
        h = rotl(v1, 1) + rotl(v2, 7) + rotl(v3, 12) + rotl(v4, 18);
        h = merge64(merge64(merge64(merge64(h, v1), v2), v3), v4);
    } else {
        h = seed + P5;
    }
    h += quint64(len);
    for (; p + 8 <= end; p += 8)
        h = rotl(h ^ round64(0, read64(p)), 27) * P1 + P4;
    if (p + 4 <= end) {
        h = rotl(h ^ (quint64(read32(p)) * P1), 23) * P2 + P3;
        p += 4;
    }
    for (; p < end; ++p)
        h = rotl(h ^ (quint64(*p) * P5), 11) * P1;
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    h ^= h >> 32;
    return h;
}

// Stamps written by earlier versions (recovery copies) hold a SHA-256 digest: 32 bytes.
constexpr qsizetype Sha256Size = 32;

} // namespace

QByteArray contentDigest(const QByteArray& bytes)
{
    // Two seeds: 128 bits, so two contents practically never share a digest.
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    QByteArray digest(16, Qt::Uninitialized);
    // Storing both halves big-endian fixes the digest's byte layout on every platform.
    const quint64 a = qToBigEndian(xxh64(data, size, 0));
    const quint64 b = qToBigEndian(xxh64(data, size, P3));
    std::memcpy(digest.data(), &a, 8);
    std::memcpy(digest.data() + 8, &b, 8);
    return digest;
}

bool digestMatches(const QByteArray& bytes, const QByteArray& digest)
{
    // The digest's length picks the algorithm: 32 bytes means SHA-256, anything else is compared
    // with contentDigest's 16 bytes.
    if (digest.size() == Sha256Size)
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) == digest;
    return contentDigest(bytes) == digest;
}

bool fileChangedSince(FileStamp& known, const QString& path)
{
    const FileStamp now = fileStamp(path);
    // A missing file or an unknown stamp reports "not changed" rather than changed.
    if (!known.valid || !now.valid)
        return false;
    if (known.device != now.device || known.inode != now.inode || known.size != now.size
        || known.mtimeNs != now.mtimeNs)
        return true;
    // When identity, size and modification time agree and the change time is the same, the file is
    // taken as unchanged without being read.
    if (known.ctimeNs == now.ctimeNs)
        return false;
    // With no digest to compare, a new change time alone counts as a change.
    if (known.digest.isEmpty())
        return true;
    QFile file;
    // O_NONBLOCK keeps the open from waiting on a special file. Once QFile accepts the descriptor,
    // AutoCloseHandle makes it close it; only a refused descriptor is closed here.
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return true;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || !digestMatches(bytes, known.digest))
        return true;
    // Storing the new change time means the next call decides without reading the content again.
    known.ctimeNs = now.ctimeNs;   // only its owner or permissions changed, or it was written unchanged
    return false;
}

FileStamp scriptStamp(const ScriptEditor* editor)
{
    if (!editor)
        return {};
    const QVariantList v = editor->property(StampProperty).toList();
    // Six entries is the layout setScriptStamp writes; any other value yields an invalid stamp.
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
        // Clearing the property makes scriptStamp return an invalid stamp for this editor.
        editor->setProperty(StampProperty, QVariant());
        return;
    }
    editor->setProperty(StampProperty, QVariantList{QVariant::fromValue(stamp.device), QVariant::fromValue(stamp.inode),
                                                    QVariant::fromValue(stamp.size), QVariant::fromValue(stamp.mtimeNs),
                                                    QVariant::fromValue(stamp.ctimeNs), stamp.digest});
}

} // namespace nv
