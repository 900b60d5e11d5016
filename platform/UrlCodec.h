#pragma once
// URL form encoding of query strings and of the Edit menu's URL commands: a blank becomes "+",
// ASCII letters and digits stay, every other byte of the UTF-8 text becomes "%XX" (upper case).
#include <QString>

namespace nv::UrlCodec {

QString encode(const QString& text);
// The reverse: "+" is a blank, "%XX" a byte; the bytes are read as UTF-8, or as Windows-1252 when
// they are not valid UTF-8. A "%" not followed by two hexadecimal digits stays as it is.
QString decode(const QString& text);

} // namespace nv::UrlCodec
