#pragma once
// Text files are read as UTF-8 when their bytes are valid UTF-8, else as Windows-1252, and written
// back in the encoding they came in, so every byte of a file survives a load and save unchanged.
#include <QByteArray>
#include <QString>

namespace nv {

enum class Encoding { Utf8, Windows1252 };

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

namespace TextCodec {

// Strict check: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated sequence.
bool isValidUtf8(const QByteArray& bytes);

// UTF-8 when valid, else Windows-1252. A UTF-8 byte order mark stays in the text as U+FEFF.
DecodedText decode(const QByteArray& bytes);

// Encodes in the given encoding. Text that Windows-1252 cannot hold is written as UTF-8 instead, so
// nothing is lost; *used tells which encoding was written. A caller that writes a user's file asks the
// user before that happens (firstOutsideWindows1252), as the other bytes of the file change with it.
QByteArray encode(const QString& text, Encoding encoding, Encoding* used = nullptr);

// Windows-1252 both ways. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control characters of the same number, so they too round-trip.
QString fromWindows1252(const QByteArray& bytes);
// *ok is false (and the character written as '?') when a character has no Windows-1252 byte.
QByteArray toWindows1252(const QString& text, bool* ok = nullptr);
bool fitsWindows1252(const QString& text);
// The first character of the text that Windows-1252 has no byte for (both halves of a surrogate pair
// together), or "" when every character fits.
QString firstOutsideWindows1252(const QString& text);

} // namespace TextCodec
} // namespace nv
