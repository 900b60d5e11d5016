#pragma once
// The ".ppr" project file: nothing but 1025-byte records one after another, record k at byte
// (k - 1) * 1025. A record holds a file's full path followed by a NUL; what follows the NUL up to
// byte 1023 means nothing, and byte 1024 is 0. An incomplete last record is ignored, an empty file is
// a project without files; a file shorter than one record is damaged. Paths are written as UTF-8; a path that is not valid UTF-8 is read as
// Windows-1252. Records are copied byte for byte when the project is rewritten.
//
// Every rewrite goes to a temporary file beside the project, which then takes the project's name, so
// the records are never half-written and never only in a side file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace nv::project {

inline constexpr qint64 RecordSize = 1025;
inline constexpr int MaxPathLength = 1024;   // characters (and bytes) of a stored path

// A record's path: the text up to its first NUL (the first 1024 bytes when it has none).
QString pathOfRecord(const QByteArray& record);
// A record holding the path's own bytes (nativePath: a name that is not UTF-8 keeps its bytes),
// zero-filled; empty when the path does not fit (over 1024 bytes).
QByteArray recordFor(const QString& path);
// Whether a path can be stored: at most 1024 characters and 1024 bytes.
bool fitsRecord(const QString& path);

// The records of a project file (each 1025 bytes). The file is opened for reading only, so a project
// that may not be written is still listed; nullopt (and *reason) when it cannot be opened or read, or is
// damaged (not empty, but shorter than one record).
std::optional<QList<QByteArray>> readRecords(const QString& projectPath, QString* reason = nullptr);
std::optional<QStringList> readPaths(const QString& projectPath, QString* reason = nullptr);

// Writes one record with the path after the last whole record (an incomplete tail is dropped); the
// project is written anew, so a failed write leaves it as it was.
// *reason, when given, receives the system's reason of a failure.
bool appendPath(const QString& projectPath, const QString& path, QString* reason = nullptr);
// Replaces the project's content with these records (temporary file, then rename).
bool writeRecords(const QString& projectPath, const QList<QByteArray>& records, QString* reason = nullptr);
// Creates an empty project file; false when it exists or cannot be created.
bool createEmpty(const QString& projectPath, QString* reason = nullptr);

} // namespace nv::project
