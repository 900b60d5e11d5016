#include "app/RunAccess.h"

namespace nv {

RunAccess& runAccess()
{
    static RunAccess access;
    return access;
}

namespace runs {

bool killIfRunning(int slot)
{
    const auto& f = runAccess().killIfRunning;
    return f ? f(slot) : true;
}

void showExecutionDirectory(int slot)
{
    if (const auto& f = runAccess().showExecutionDirectory)
        f(slot);
}

QStringList outputPageLines(const QStringList& lines)
{
    const auto& f = runAccess().outputPageLines;
    return f ? f(lines) : lines;
}

QByteArray outputPageBytes(const QStringList& lines, const QHash<QString, QByteArray>* raw)
{
    if (const auto& f = runAccess().outputPageBytes)
        return f(lines, raw);
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QHash<QString, QByteArray> outputRawLines(int slot)
{
    const auto& f = runAccess().outputRawLines;
    return f ? f(slot) : QHash<QString, QByteArray>{};
}

OutputSource outputSource(int slot)
{
    const auto& f = runAccess().outputSource;
    return f ? f(slot) : OutputSource{};
}

QString pageFileName(int slot)
{
    const auto& f = runAccess().pageFileName;
    return f ? f(slot) : QString();
}

QString pageFilePath(int slot)
{
    const auto& f = runAccess().pageFilePath;
    return f ? f(slot) : QString();
}

} // namespace runs
} // namespace nv
