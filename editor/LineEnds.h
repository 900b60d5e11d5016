#pragma once
// The editor's document keeps "\n" line ends: a text given to it with "\r\n" or "\r" is turned into that.
#include <QString>

namespace nv {

inline QString normalisedLineEnds(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace nv
