/*
 * Converts between colour text, the library's 32-bit colour integer and QColor. Names map through
 * two fixed tables: plain colours by BGR value, and system colours by table index along with the
 * palette group and role that paint them. valueFromName turns text into an integer and
 * colorFromValue turns that into a QColor; fromName joins the two. The reverse path runs through
 * valueFromColor and nameFromValue, joined by toName, which never yields a system name because the
 * palette lookup goes one way only.
 */
#include "editor/VclColors.h"

#include <QGuiApplication>

namespace nv::VclColors {

namespace {

struct Named {
    const char* name;
    qint32 value;
};

// Named colours, in the library's order.
constexpr Named kNamed[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000},
    {"clOlive", 0x008080},      {"clNavy", 0x800000},    {"clPurple", 0x800080},
    {"clTeal", 0x808000},       {"clGray", 0x808080},    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},        {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},      {"clMedGray", 0xA4A0A0},
};

// A system colour's integer is 0xFF000000 plus its index; group and role select the palette entry
// used to paint it.
struct System {
    const char* name;
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// System colours: the index of the system's colour table, and the palette role that plays its part.
constexpr System kSystem[] = {
    {"clScrollBar", 0, QPalette::Active, QPalette::Button},
    {"clBackground", 1, QPalette::Active, QPalette::Dark},
    {"clActiveCaption", 2, QPalette::Active, QPalette::Highlight},
    {"clInactiveCaption", 3, QPalette::Inactive, QPalette::Mid},
    {"clMenu", 4, QPalette::Active, QPalette::Window},
    {"clWindow", 5, QPalette::Active, QPalette::Base},
    {"clWindowFrame", 6, QPalette::Active, QPalette::Shadow},
    {"clMenuText", 7, QPalette::Active, QPalette::WindowText},
    {"clWindowText", 8, QPalette::Active, QPalette::Text},
    {"clCaptionText", 9, QPalette::Active, QPalette::HighlightedText},
    {"clActiveBorder", 10, QPalette::Active, QPalette::Window},
    {"clInactiveBorder", 11, QPalette::Inactive, QPalette::Window},
    {"clAppWorkSpace", 12, QPalette::Active, QPalette::Dark},
    {"clHighlight", 13, QPalette::Active, QPalette::Highlight},
    {"clHighlightText", 14, QPalette::Active, QPalette::HighlightedText},
    {"clBtnFace", 15, QPalette::Active, QPalette::Button},
    {"clBtnShadow", 16, QPalette::Active, QPalette::Dark},
    {"clGrayText", 17, QPalette::Disabled, QPalette::Text},
    {"clBtnText", 18, QPalette::Active, QPalette::ButtonText},
    {"clInactiveCaptionText", 19, QPalette::Inactive, QPalette::WindowText},
    {"clBtnHighlight", 20, QPalette::Active, QPalette::Light},
    {"cl3DDkShadow", 21, QPalette::Active, QPalette::Shadow},
    {"cl3DLight", 22, QPalette::Active, QPalette::Midlight},
    {"clInfoText", 23, QPalette::Active, QPalette::ToolTipText},
    {"clInfoBk", 24, QPalette::Active, QPalette::ToolTipBase},
    {"clHotLight", 26, QPalette::Active, QPalette::Link},
    {"clGradientActiveCaption", 27, QPalette::Active, QPalette::Highlight},
    {"clGradientInactiveCaption", 28, QPalette::Inactive, QPalette::Mid},
    {"clMenuHighlight", 29, QPalette::Active, QPalette::Highlight},
    {"clMenuBar", 30, QPalette::Active, QPalette::Window},
};

// Linear search. Index 25 is not listed, so 0xFF000019 is no colour and has no name.
const System* systemByIndex(int index)
{
    for (const System& s : kSystem) {
        if (s.index == index)
            return &s;
    }
    return nullptr;
}

// Accepts kNone, kDefault, any value with a zero high byte, and 0xFF0000nn only when nn is a
// listed system index. For example, 0x01000000 and 0xFF000100 are rejected.
bool isColorValue(qint32 v)
{
    if (v == kNone || v == kDefault)
        return true;
    const auto u = quint32(v);
    if ((u & 0xFF000000u) == 0)
        return true;
    return (u & 0xFFFFFF00u) == 0xFF000000u && systemByIndex(int(u & 0xFF)) != nullptr;
}

// The library's number syntax: "$" or "0x" hexadecimal, else a signed decimal, within 32 bits.
bool parseNumber(const QString& text, qint32* value)
{
    bool ok = false;
    qint64 n = 0;
    if (text.startsWith(u'$') || text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(text.startsWith(u'$') ? 1 : 2);
        // Signs are refused here because toULongLong would accept them; allowing at most 8 digits
        // keeps the value within 32 bits.
        if (digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'+') || digits.startsWith(u'-'))
            return false;
        n = qint64(digits.toULongLong(&ok, 16));
        if (!ok)
            return false;
        *value = qint32(quint32(n));
        return true;
    }
    n = text.toLongLong(&ok, 10);
    if (!ok || n < INT32_MIN || n > INT32_MAX)
        return false;
    *value = qint32(n);
    return true;
}

// The low byte is red, the next green, the next blue: 0x00332211 gives red 0x11, green 0x22, blue
// 0x33. Only plain values reach this function.
QColor fromBgr(qint32 v)
{
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

} // namespace

bool valueFromName(const QString& text, qint32* value)
{
    const QString t = text.trimmed();
    qint32 v = 0;
    bool found = false;
    // Only text starting with "cl", in any case, is looked up by name, and such text is never read
    // as a number. Named colours are tried first, then system colours, then clNone and clDefault.
    if (t.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
        for (const Named& n : kNamed) {
            if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
                v = n.value;
                found = true;
                break;
            }
        }
        for (const System& s : kSystem) {
            if (!found && t.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
                v = systemValue(s.index);
                found = true;
            }
        }
        if (!found && t.compare(QLatin1String("clNone"), Qt::CaseInsensitive) == 0) {
            v = kNone;
            found = true;
        } else if (!found && t.compare(QLatin1String("clDefault"), Qt::CaseInsensitive) == 0) {
            v = kDefault;
            found = true;
        }
    } else {
        // A parsed number must also be a colour integer, so "$01000000" parses but is refused.
        found = parseNumber(t, &v) && isColorValue(v);
    }
    if (found && value)
        *value = v;
    return found;
}

// Named colours are checked first, so 0x000080 gives "clMaroon". A value that is neither named,
// system, clNone nor clDefault is written as "$" plus 8 upper-case digits, so 0x123 becomes
// "$00000123".
QString nameFromValue(qint32 value)
{
    for (const Named& n : kNamed) {
        if (n.value == value)
            return QLatin1String(n.name);
    }
    if ((quint32(value) & 0xFFFFFF00u) == 0xFF000000u) {
        if (const System* s = systemByIndex(int(value & 0xFF)))
            return QLatin1String(s->name);
    }
    if (value == kNone)
        return QStringLiteral("clNone");
    if (value == kDefault)
        return QStringLiteral("clDefault");
    return u'$' + QString::number(quint32(value), 16).toUpper().rightJustified(8, u'0');
}

// A value whose high byte is neither 0 nor a listed system index gives an invalid colour, the same
// result as kDefault.
QColor colorFromValue(qint32 value, const QPalette& palette)
{
    if (value == kNone)
        return QColor(Qt::transparent);
    if (value == kDefault)
        return QColor();
    const auto u = quint32(value);
    if ((u & 0xFF000000u) == 0)
        return fromBgr(value);
    if ((u & 0xFFFFFF00u) == 0xFF000000u) {
        if (const System* s = systemByIndex(int(u & 0xFF)))
            return palette.color(s->group, s->role);
    }
    return QColor();
}

QColor colorFromValue(qint32 value)
{
    return colorFromValue(value, QGuiApplication::palette());
}

// Alpha is dropped and the high byte is always 0, so a system colour read from the palette comes
// back as a plain value.
qint32 valueFromColor(const QColor& color)
{
    const QRgb rgb = color.rgb();
    return qint32(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

QColor fromName(const QString& name, bool* ok)
{
    qint32 v = 0;
    const bool found = valueFromName(name, &v);
    if (ok)
        *ok = found;
    return found ? colorFromValue(v) : QColor();
}

// Alpha 0 is checked before the value, so any fully transparent colour becomes clNone whatever its
// RGB.
QString toName(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("clDefault");
    if (color.alpha() == 0)
        return QStringLiteral("clNone");
    return nameFromValue(valueFromColor(color));
}

// Lists the 20 named and 30 system names, then clNone and clDefault: 52 in all.
QStringList names()
{
    QStringList out;
    for (const Named& n : kNamed)
        out << QLatin1String(n.name);
    for (const System& s : kSystem)
        out << QLatin1String(s.name);
    out << QStringLiteral("clNone") << QStringLiteral("clDefault");
    return out;
}

} // namespace nv::VclColors
