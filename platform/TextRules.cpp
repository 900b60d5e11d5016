#include "platform/TextRules.h"

namespace nv {

// Skips codes up to U+0020 from both ends; all-blank or empty text gives "".
QString trimControls(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from).unicode() <= 32)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 32)
        --to;
    return text.mid(from, to - from);
}

} // namespace nv
