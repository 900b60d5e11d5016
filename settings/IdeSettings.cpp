/*
 * Converts the menu settings' enums to and from their short stored texts, each reader taking the
 * default for any unknown text, and gives theme names and the execution-directory caption.
 */
#include "settings/IdeSettings.h"

namespace nv {

// Only an exact "U" or "M" matches, so "u", "" or "W" all read as Windows and are written back as
// "W".
MenuSettings::SavingFormat MenuSettings::savingFormatFromText(const QString& out)
{
    if (out == QLatin1String("U"))
        return SavingFormat::Unix;
    if (out == QLatin1String("M"))
        return SavingFormat::Mac;
    return SavingFormat::Windows;
}

QString MenuSettings::savingFormatText(SavingFormat format)
{
    switch (format) {
    case SavingFormat::Unix: return QStringLiteral("U");
    case SavingFormat::Mac: return QStringLiteral("M");
    case SavingFormat::Windows: break;
    }
    return QStringLiteral("W");
}

MenuSettings::Theme MenuSettings::themeFromText(const QString& st)
{
    if (st == QLatin1String("t"))
        return Theme::OfficeXP;
    if (st == QLatin1String("st"))
        return Theme::Stripes;
    return Theme::Default;
}

// Default is written as "f", which themeFromText reads back as Default because it is neither "t"
// nor "st".
QString MenuSettings::themeText(Theme theme)
{
    switch (theme) {
    case Theme::OfficeXP: return QStringLiteral("t");
    case Theme::Stripes: return QStringLiteral("st");
    case Theme::Default: break;
    }
    return QStringLiteral("f");
}

QString MenuSettings::themeName(Theme theme)
{
    switch (theme) {
    case Theme::OfficeXP: return QStringLiteral("OfficeXP");
    case Theme::Stripes: return QStringLiteral("Stripes");
    case Theme::Default: break;
    }
    return QStringLiteral("Default");
}

QString MenuSettings::executionDirectoryCaption() const
{
    // A stored "-" stands for no directory and shows as an empty caption.
    return executionDirectory == QLatin1String("-") ? QString() : executionDirectory;
}

} // namespace nv
