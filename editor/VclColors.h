#pragma once
// Colour names as the form class library writes them: named colours ("clMaroon"), system colours
// ("clBtnFace", taken from the application palette), "$00BBGGRR" hexadecimal and decimal numbers
// (both the library's colour integer: blue in the high byte of the low three, red in the low byte).
#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

namespace nv::VclColors {

// The library's colour integer. 0x00BBGGRR for a plain colour, 0xFF0000nn for system colour nn.
constexpr qint32 kNone = 0x1FFFFFFF;     // "clNone": no colour (transparent)
constexpr qint32 kDefault = 0x20000000;  // "clDefault": the control's own default colour
constexpr qint32 systemValue(int index) { return qint32(0xFF000000u | unsigned(index)); }

// Text to colour integer: a name (any letter case), "$" or "0x" followed by up to 8 hexadecimal
// digits, or a decimal integer. False for anything else, and for an integer that is no colour.
bool valueFromName(const QString& text, qint32* value);
// Colour integer to text: its name when it has one, else "$00BBGGRR" (upper-case digits).
QString nameFromValue(qint32 value);
// Colour integer to colour. System colours come from the palette's roles; kNone gives
// Qt::transparent, kDefault an invalid QColor (the caller's default applies).
QColor colorFromValue(qint32 value, const QPalette& palette);
QColor colorFromValue(qint32 value);  // against the application palette
// A plain colour's integer (alpha ignored).
qint32 valueFromColor(const QColor& color);

// Text to colour against the application palette; *ok false (and an invalid colour) for a text
// that is no colour.
QColor fromName(const QString& name, bool* ok = nullptr);
// A colour of fixed value to text: the name of a named colour ("clRed", "clMoneyGreen"), "clNone"
// for a fully transparent colour, "clDefault" for an invalid one, else "$00BBGGRR". System colour
// names are never guessed from a value (many roles share one); keep the integer to keep them.
QString toName(const QColor& color);

// Every name, in the library's order: named colours, system colours, clNone, clDefault.
QStringList names();

} // namespace nv::VclColors
