#pragma once
// File names are bytes. A path is held as a QString that names exactly one byte sequence and back:
// valid UTF-8 is decoded as such, and each byte that is not part of valid UTF-8 is held as the lone
// surrogate U+DC80..U+DCFF of that byte (valid UTF-8 never decodes to a lone surrogate). So no two names
// ever become one, and a name keeps its bytes however the file system around it changes. Such a name is
// shown with the Windows-1252 character of each such byte (shownPath), and opened by its bytes
// (nativePath), never by QFile::encodeName.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <sys/stat.h>

namespace nv {

// The path that names these bytes (see above); nativePath() gives them back unchanged.
QString pathFromNativeBytes(const QByteArray& bytes);
// Bytes that a Windows program may have written (a project's records): the path of these bytes, unless
// they are not UTF-8, nothing stands at them and a file stands at their Windows-1252 reading (a file
// copied over with its name made UTF-8): then that file's path.
QString pathFromWindowsWrittenBytes(const QByteArray& bytes);
// The bytes to open a path by: its UTF-8 form, each held byte (U+DC80..U+DCFF) written as that byte.
QByteArray nativePath(const QString& path);
// The path as a person reads it: each held byte as its Windows-1252 character ("caf\xE9" reads
// "café"). For showing only: it may name another file.
QString shownPath(const QString& path);
// Whether the path holds a name that is not UTF-8.
bool holdsNonUtf8Bytes(const QString& path);
// The file: URL of a path by the bytes that name it (nativePath()): a name that is not UTF-8 keeps its
// bytes, percent-encoded ("caf%E9"), so a browser reads that very folder and resolves names beside it.
QUrl fileUrl(const QString& path);
// The reverse: the path a file: URL names, by the bytes of its percent-encoded path; "" for another URL.
QString pathOfFileUrl(const QUrl& url);
// A plain file (links followed) by its native bytes.
bool isNativeFile(const QString& path);
// A folder (links followed) by its native bytes.
bool isNativeFolder(const QString& path);
// Something (a dangling link too) stands at the path, by its native bytes.
bool nativeExists(const QString& path);
// Why the path is no plain file, in the system's words where it has them ("No such file or directory",
// "Too many levels of symbolic links", "Is a directory") and else in ours ("Is a named pipe"); "" when
// it is one.
QString notAFileReason(const QString& path);
// The same for what stat or fstat said of a file ("" for a plain file).
QString notPlainFileReason(const struct stat& st);
// The bytes of a path given from outside (the command line, a later start's hand-over) made absolute from
// the current folder (its bytes as the system gives them) and cleaned like cleanAbsolutePath; no byte
// of a name is decoded or changed.
QByteArray absoluteNativePath(const QByteArray& bytes);

} // namespace nv
