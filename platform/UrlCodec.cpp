/*
 * Form-style URL encoding. encode turns the text into UTF-8 and writes each byte that is not a
 * letter or digit as %XX, except a space, which becomes '+'. decode reverses this and reads the
 * bytes through TextCodec::decode, so bytes that are not valid UTF-8 come out as Windows-1252.
 */
#include "platform/UrlCodec.h"

#include "platform/TextCodec.h"

#include <QByteArray>

namespace nv::UrlCodec {

namespace {

bool keptAsIs(unsigned char b)
{
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

QString encode(const QString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (keptAsIs(b)) {
            out += QChar(b);
        } else if (b == ' ') {
            out += u'+';
        } else {
            // For example "é" is the UTF-8 bytes C3 A9 and becomes "%C3%A9".
            out += u'%';
            out += QChar(kHex[b >> 4]);
            out += QChar(kHex[b & 0xF]);
        }
    }
    return out;
}

QString decode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'+') {
            bytes += ' ';
        } else if (c == u'%' && i + 2 < n && hexValue(text[i + 1].unicode()) >= 0
                   && hexValue(text[i + 2].unicode()) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a '+'.
            bytes += char(hexValue(text[i + 1].unicode()) * 16 + hexValue(text[i + 2].unicode()));
            i += 2;
        } else if (c < 0x80) {
            bytes += char(c);
        } else {
            // A character that was never encoded: keep it, as its UTF-8 bytes.
            qsizetype len = 1;
            if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
                len = 2;
            bytes += text.mid(i, len).toUtf8();
            i += len - 1;
        }
    }
    return TextCodec::decode(bytes).text;
}

} // namespace nv::UrlCodec
