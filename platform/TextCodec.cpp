/*
 * Chooses between strict UTF-8 and Windows-1252 for a file's bytes and converts both ways. decode
 * tries isValidUtf8 first and falls back to fromWindows1252, so any byte sequence decodes. encode
 * tries toWindows1252 only when asked and falls back to UTF-8 when any character lacks a byte.
 * byteFor is the one reverse mapping, shared by toWindows1252, fitsWindows1252 and
 * firstOutsideWindows1252; it inverts the kHigh lookup in fromWindows1252.
 */
#include "platform/TextCodec.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstring>

namespace nv::TextCodec {

namespace {

// Windows-1252 0x80..0x9F. The undefined bytes keep their own number as a control character.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// The byte for one UTF-16 unit, or -1 when Windows-1252 has none.
int byteFor(char16_t c)
{
    // Codes below 0x80 and from 0xA0 to 0xFF are the byte itself, so only 0x80..0x9F needs the
    // table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // A linear search over the 32 entries; an undefined byte is found too, because its entry holds
    // its own number (U+0081 gives 0x80 + 1).
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII (most of a script) eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // Any byte with its high bit set ends the fast path, and the byte loop below takes
            // that byte.
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int len;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // 0xC0 and 0xC1 (overlong two-byte leads), stray continuation bytes 0x80..0xBF and leads
        // from 0xF5 up all fall to the final else and fail.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;  // overlong
            else if (c == 0xED)
                hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;  // overlong
            else if (c == 0xF4)
                hi = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end of the data is invalid.
        if (end - p < len)
            return false;
        // Only the second byte has a narrowed range: E0 80 80 fails because 0x80 is below 0xA0.
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += len;
    }
    return true;
}

QString fromWindows1252(const QByteArray& bytes)
{
    // Every byte maps to exactly one UTF-16 unit, so the text has exactly as many units as the
    // data has bytes.
    QString out(bytes.size(), Qt::Uninitialized);
    auto* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

QByteArray toWindows1252(const QString& text, bool* ok)
{
    // One byte per UTF-16 unit, so a surrogate pair becomes two '?' bytes.
    QByteArray out(text.size(), Qt::Uninitialized);
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteFor(text[i].unicode());
        if (b < 0)
            all = false;
        out[i] = char(b < 0 ? '?' : b);
    }
    if (ok)
        *ok = all;
    return out;
}

bool fitsWindows1252(const QString& text)
{
    for (QChar c : text) {
        if (byteFor(c.unicode()) < 0)
            return false;
    }
    return true;
}

QString firstOutsideWindows1252(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byteFor(text[i].unicode()) >= 0)
            continue;
        // A lone surrogate, or one at the end, is returned by itself.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return {};
}

DecodedText decode(const QByteArray& bytes)
{
    if (isValidUtf8(bytes)) {
        // A byte order mark stays in the text as U+FEFF, so that it is written back.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return {utf8.decode(bytes), Encoding::Utf8};
    }
    return {fromWindows1252(bytes), Encoding::Windows1252};
}

QByteArray encode(const QString& text, Encoding encoding, Encoding* used)
{
    // With ok false the '?'-filled bytes are dropped and the UTF-8 path below runs.
    if (encoding == Encoding::Windows1252) {
        bool ok = false;
        QByteArray bytes = toWindows1252(text, &ok);
        if (ok) {
            if (used)
                *used = Encoding::Windows1252;
            return bytes;
        }
    }
    if (used)
        *used = Encoding::Utf8;
    return text.toUtf8();
}

} // namespace nv::TextCodec
