#pragma once
// Small rules about text that several windows share.
#include <QString>

namespace nv {

// The text without the blanks and control characters (code U+0020 and below) at both ends. Other
// white space (a no-break space, a line separator) stays: it is part of what the user typed.
QString trimControls(const QString& text);

} // namespace nv
