// Reading and writing the ".ppr" project records.
#include "sidepanel/ProjectFile.h"

#include "platform/AtomicWrite.h"
#include "platform/NativePath.h"
#include "platform/TextCodec.h"

#include <QFile>

namespace nv::project {

QString pathOfRecord(const QByteArray& record)
{
    QByteArray bytes = record.left(MaxPathLength);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return pathFromNativeBytes(bytes);   // a name that is not UTF-8 is opened by its bytes
}

bool fitsRecord(const QString& path)
{
    return path.size() <= MaxPathLength && path.toUtf8().size() <= MaxPathLength;
}

QByteArray recordFor(const QString& path)
{
    if (!fitsRecord(path))
        return {};
    QByteArray record(RecordSize, '\0');
    const QByteArray bytes = path.toUtf8();
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return record;
}

std::optional<QList<QByteArray>> readRecords(const QString& projectPath)
{
    QFile file(projectPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return std::nullopt;
    const qint64 count = file.size() / RecordSize;
    QList<QByteArray> records;
    records.reserve(count);
    for (qint64 k = 0; k < count; ++k) {
        QByteArray record = file.read(RecordSize);
        if (record.size() != RecordSize)
            return std::nullopt;
        records << record;
    }
    return records;
}

std::optional<QStringList> readPaths(const QString& projectPath)
{
    const auto records = readRecords(projectPath);
    if (!records)
        return std::nullopt;
    QStringList paths;
    for (const QByteArray& r : *records)
        paths << pathOfRecord(r);
    return paths;
}

bool appendPath(const QString& projectPath, const QString& path, QString* reason)
{
    const QByteArray record = recordFor(path);
    if (record.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("The path is longer than %1 bytes").arg(MaxPathLength);
        return false;
    }
    QFile file(projectPath);
    const auto failed = [&] {
        if (reason)
            *reason = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return failed();
    const qint64 end = (file.size() / RecordSize) * RecordSize;
    if (end != file.size() && !file.resize(end))
        return failed();
    if (!file.seek(end) || file.write(record) != record.size() || !file.flush()) {
        // No half record stays behind (a full disk takes part of one).
        const QString why = file.errorString();
        file.resize(end);
        if (reason)
            *reason = why;
        return false;
    }
    return file.error() == QFileDevice::NoError || failed();
}

bool writeRecords(const QString& projectPath, const QList<QByteArray>& records, QString* reason)
{
    AtomicFileWriter file(projectPath);
    for (const QByteArray& r : records)
        if (!file.write(r))
            break;
    const QString error = file.commit();
    if (reason)
        *reason = error;
    return error.isEmpty();
}

bool createEmpty(const QString& projectPath, QString* reason)
{
    QFile file(projectPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

} // namespace nv::project
