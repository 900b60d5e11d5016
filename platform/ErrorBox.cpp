/*
 * Formats error texts and shows them through prompts() as an error message with a single OK button
 * and the title "Error".
 */
#include "platform/ErrorBox.h"
#include "platform/Prompts.h"

namespace nv {

QString errorCodeText(int number)
{
    // For the number 42 this gives "\r\n   Error: 42     ".
    return QStringLiteral("\r\n   Error: ") + QString::number(number) + QStringLiteral("     ");
}

void ShowErrorCode(int number)
{
    prompts().message(errorCodeText(number), Prompts::Icon::Error, Prompts::Ok, QStringLiteral("Error"));
}

void ShowErrorCode(int number, const QString& detail)
{
    // The detail follows the number on a line of its own.
    prompts().message(errorCodeText(number) + QStringLiteral("\r\n") + detail, Prompts::Icon::Error, Prompts::Ok,
                      QStringLiteral("Error"));
}

QString cannotSaveText(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot save file\r\n") + path + QStringLiteral(".\r\n") + reason;
}

QString cannotOpenText(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(".\r\n") + reason;
}

} // namespace nv
