// Project files (".ppr"): any bytes are a project file on disk; the reader lists its paths (or refuses a
// damaged file, shorter than one record, with a reason), and a project rewritten from its records reads
// back the same.
#include "fuzz/FuzzCheck.h"
#include "sidepanel/ProjectFile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nv::project;
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("fuzz.ppr"));
    QFile::remove(path);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }

    QString reason;
    const auto records = readRecords(path, &reason);
    const auto paths = readPaths(path);
    // A file that holds something, but not one whole record, is damaged: the reader refuses it with a
    // reason, and every other file is read.
    const bool damaged = size > 0 && qint64(size) < RecordSize;
    FUZZ_CHECK(records.has_value() == !damaged && paths.has_value() == !damaged);
    if (damaged) {
        FUZZ_CHECK(!reason.isEmpty());
        return 0;
    }
    // Only whole records count; an incomplete tail is ignored.
    FUZZ_CHECK(records->size() == qsizetype(qint64(size) / RecordSize));
    FUZZ_CHECK(paths->size() == records->size());
    for (qsizetype i = 0; i < records->size(); ++i) {
        FUZZ_CHECK(records->at(i).size() == RecordSize);
        FUZZ_CHECK(pathOfRecord(records->at(i)) == paths->at(i));
    }

    // Records are copied byte for byte when the project is rewritten.
    FUZZ_CHECK(writeRecords(path, *records));
    const auto again = readRecords(path);
    FUZZ_CHECK(again.has_value() && *again == *records);

    // A path that fits a record is stored so that it reads back unchanged.
    for (const QString& p : *paths) {
        if (!fitsRecord(p) || p.contains(QChar(0)))
            continue;
        const QByteArray record = recordFor(p);
        FUZZ_CHECK(record.size() == RecordSize);
        FUZZ_CHECK(pathOfRecord(record) == p);
    }
    return 0;
}
