#pragma once
// The one error box of the program: a modal error message that carries nothing but the number of the
// failing site. Every window (main window, script windows, side panel, code-library dialogs) reports
// through it.
#include <QString>

namespace nv {

// "\r\n   Error: " + number + "     "
QString errorCodeText(int number);
// Shows the text above in an error box with one OK button (through the Prompts seam) and returns
// when the user has closed it.
void ShowErrorCode(int number);
// The same box with a line that says what failed and why below the number.
void ShowErrorCode(int number, const QString& detail);
// What every failed write of a user's file says: "Cannot save file\r\n" + path + ".\r\n" + reason.
QString cannotSaveText(const QString& path, const QString& reason);
// What every file that cannot be read says: "Cannot open file\r\n" + path + ".\r\n" + reason.
QString cannotOpenText(const QString& path, const QString& reason);

} // namespace nv
