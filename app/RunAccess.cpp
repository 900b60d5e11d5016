/*
 * Each call forwards to its hook in the given table; a null table or an empty hook gives the
 * fallback answer, so callers need not check either.
 */
#include "app/RunAccess.h"

namespace nv {
namespace runs {

bool killIfRunning(const RunAccess* access, int slot)
{
    // With no hook there is no run to end, so the answer is true.
    return access && access->killIfRunning ? access->killIfRunning(slot) : true;
}

QStringList outputPageLines(const RunAccess* access, const QStringList& lines, QString* header)
{
    if (access && access->outputPageLines)
        return access->outputPageLines(lines, header);
    // Cleared so the caller never keeps an earlier header when no hook removed one.
    if (header)
        header->clear();
    return lines;
}

QByteArray outputPageBytes(const RunAccess* access, const QStringList& lines, const QHash<QString, QByteArray>* raw,
                           const QString& header, const QUrl& scriptUrl)
{
    if (access && access->outputPageBytes)
        return access->outputPageBytes(lines, raw, header, scriptUrl);
    // Fallback: each line as UTF-8 followed by CRLF, so ["a", "b"] gives "a\r\nb\r\n"; raw, header
    // and scriptUrl are not used.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QHash<QString, QByteArray> outputRawLines(const RunAccess* access, int slot)
{
    return access && access->outputRawLines ? access->outputRawLines(slot) : QHash<QString, QByteArray>{};
}

OutputSource outputSource(const RunAccess* access, int slot)
{
    return access && access->outputSource ? access->outputSource(slot) : OutputSource{};
}

QUrl pageScriptUrl(const RunAccess* access, int slot)
{
    return access && access->pageScriptUrl ? access->pageScriptUrl(slot) : QUrl();
}

QString pageFileName(const RunAccess* access, int slot)
{
    return access && access->pageFileName ? access->pageFileName(slot) : QString();
}

QString pageFilePath(const RunAccess* access, int slot)
{
    return access && access->pageFilePath ? access->pageFilePath(slot) : QString();
}

} // namespace runs
} // namespace nv
