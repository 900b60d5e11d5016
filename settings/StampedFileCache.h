#pragma once
// What a file read gave, kept while the file stays as it is: the Syntax files every new script window
// applies are read and parsed once, not once a window. A kept result is given again only while the
// file's stamp (device, inode, size, modification and change times) is the one it was read with; a
// save (written aside and renamed), a rewrite or a touch makes the next load read the file again.
// A file changed less than two seconds before it was read is not kept: file systems take their times
// from a coarse clock, and a rewrite of the same size within one of its ticks would keep the stamp.
// Only successful reads are kept. A read that failed is told once: newFailure() says whether the
// file, as it is now (or its absence), failed before, so a damaged or missing file is reported once
// and again only after it changed.
#include "platform/FileStamp.h"
#include "settings/SchemeFile.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <optional>

namespace nv {

template <class T>
class StampedFileCache {
public:
    using Loader = LoadResult<T> (*)(const QString&);

    explicit StampedFileCache(Loader load) : load_(load) {}

    LoadResult<T> load(const QString& path)
    {
        const std::optional<FileStamp> before = FileStamp::ofPlainFile(path);
        if (before) {
            QMutexLocker lock(&mutex_);
            const auto it = kept_.constFind(path);
            if (it != kept_.cend() && it->stamp == *before)
                return it->result;
        }
        LoadResult<T> r = load_(path);
        if (r.ok() && before && before->settled() && FileStamp::ofPlainFile(path) == before) {
            QMutexLocker lock(&mutex_);
            kept_.insert(path, Kept{*before, r});
        }
        if (r.ok()) {
            QMutexLocker lock(&mutex_);
            failed_.remove(path);
        }
        return r;
    }

    // After a failed load(): true the first time the file failed as it is now (its stamp, or that it
    // is not there); false while it stays the same. The file's state is noted as failed.
    bool newFailure(const QString& path)
    {
        const std::optional<FileStamp> now = FileStamp::ofPlainFile(path);
        QMutexLocker lock(&mutex_);
        const auto it = failed_.constFind(path);
        if (it != failed_.cend() && *it == now)
            return false;
        failed_.insert(path, now);
        return true;
    }

private:
    struct Kept {
        FileStamp stamp;
        LoadResult<T> result;
    };
    Loader load_;
    QMutex mutex_;
    QHash<QString, Kept> kept_;
    QHash<QString, std::optional<FileStamp>> failed_;
};

} // namespace nv
