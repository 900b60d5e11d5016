#pragma once
// File names are bytes. A name whose bytes are not UTF-8 (written by another system, in Windows-1252)
// is shown decoded as Windows-1252; the program remembers its bytes, so that the file is then opened,
// checked and written by those bytes and not by the UTF-8 form of the name shown.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <sys/stat.h>

namespace nv {

// The path to show for these bytes: UTF-8 when valid, else Windows-1252. When they are not UTF-8 and a
// file exists by these very bytes (and none by the name shown), the bytes are remembered for that path.
QString pathFromNativeBytes(const QByteArray& bytes);
// The same for bytes the program wrote down itself (a recovery copy, the Reopen list): they name the
// file even when it is gone now (a save writes it again there). The bytes are remembered unless a file
// exists by the UTF-8 spelling of the name shown: the name shown then stays that file's, and
// nativePath() of the result tells (it differs from these bytes).
QString pathFromKnownNativeBytes(const QByteArray& bytes);
// The bytes to open a path by: the remembered ones, else its UTF-8 form.
QByteArray nativePath(const QString& path);
// The file: URL of a path by the bytes that name it (nativePath()): a name that is not UTF-8 keeps its
// bytes, percent-encoded ("caf%E9"), so a browser reads that very folder and resolves names beside it.
QUrl fileUrl(const QString& path);
// The reverse: the path a file: URL names, by the bytes of its percent-encoded path (remembered as
// pathFromNativeBytes() does when they are not UTF-8); "" for another URL.
QString pathOfFileUrl(const QUrl& url);
// A plain file (links followed) by its native bytes.
bool isNativeFile(const QString& path);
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
// Forgets every remembered name (tests).
void clearNativePaths();

} // namespace nv
