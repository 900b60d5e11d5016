// Reading and writing the ".ppr" project records.
#include "sidepanel/ProjectFile.h"

#include "platform/NativePath.h"
#include "platform/TextCodec.h"
#include "platform/UserTextFile.h"

#include <QFile>

namespace nv::project {

QString pathOfRecord(const QByteArray& record)
{
    QByteArray bytes = record.left(MaxPathLength);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return pathFromWindowsWrittenBytes(bytes);   // a name that is not UTF-8 is opened by its bytes
}

bool fitsRecord(const QString& path)
{
    return path.size() <= MaxPathLength && nativePath(path).size() <= MaxPathLength;
}

QByteArray recordFor(const QString& path)
{
    if (!fitsRecord(path))
        return {};
    QByteArray record(RecordSize, '\0');
    // The name's own bytes, as pathOfRecord reads them back (a name that is not UTF-8 stays so).
    const QByteArray bytes = nativePath(path);
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return record;
}

std::optional<QList<QByteArray>> readRecords(const QString& projectPath, QString* reason)
{
    // The one reader (a project holds paths: a file the size of a large script is no project).
    const UserFileBytes file = readUserFileBytes(projectPath, EditorFileSizeLimit);
    if (!file.ok) {
        if (reason)
            *reason = file.error;
        return std::nullopt;
    }
    const qint64 size = file.bytes.size();
    if (size > 0 && size < RecordSize) {
        // Something is there, but not one whole record: a damaged file, not an empty project.
        if (reason)
            *reason = QStringLiteral("The project file is damaged: it holds %1 bytes, less than one record of %2 bytes.")
                          .arg(size)
                          .arg(RecordSize);
        return std::nullopt;
    }
    const qint64 count = size / RecordSize;
    QList<QByteArray> records;
    records.reserve(count);
    for (qint64 k = 0; k < count; ++k)
        records << file.bytes.mid(qsizetype(k * RecordSize), qsizetype(RecordSize));
    return records;
}

std::optional<QStringList> readPaths(const QString& projectPath, QString* reason)
{
    const auto records = readRecords(projectPath, reason);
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
    // The whole project is written anew with the record after the last whole one: a failed write
    // (a full disk) leaves the old file as it was, never part of a record.
    auto records = readRecords(projectPath, reason);
    if (!records)
        return false;
    records->append(record);
    return writeRecords(projectPath, *records, reason);
}

bool writeRecords(const QString& projectPath, const QList<QByteArray>& records, QString* reason)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size() * RecordSize));
    for (const QByteArray& r : records)
        bytes += r;
    const QString error = writeUserFile(projectPath, bytes);
    if (reason)
        *reason = error;
    return error.isEmpty();
}

bool createEmpty(const QString& projectPath, QString* reason)
{
    const QString error = createUserFile(projectPath, {});   // an existing project is never emptied
    if (reason)
        *reason = error;
    return error.isEmpty();
}

} // namespace nv::project
