#pragma once
// The one reader and the one writer of the files a user owns and edits (scripts, input files, query
// strings, form sources, snippets, options files). The reader refuses what is no plain file, or larger
// than an editor can hold, before reading a byte; it decodes UTF-8 when valid, else Windows-1252, and
// keeps a UTF-8 byte order mark apart from the text. The writer puts the text back in the encoding and
// with the mark it came with, asks before the encoding has to change (the text holds a character the
// encoding has no byte for), and writes through AtomicFileWriter (beside and renamed, or into the file
// itself where that cannot be). Every failure comes with the system's reason.
#include "platform/AtomicWrite.h"
#include "platform/TextCodec.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace nv {

// How a file's text was stored: what a save keeps.
struct TextFileFormat {
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;   // a UTF-8 byte order mark at the start
    friend bool operator==(const TextFileFormat&, const TextFileFormat&) = default;
};

// The largest file an editor takes: the editors hold their text as UTF-8 in one block counted by a
// 32-bit int, and a Windows-1252 file grows up to three times on the way (a byte of 0x80 becomes
// three), so this leaves room for the text and its edits.
inline constexpr qint64 EditorFileSizeLimit = qint64(512) * 1024 * 1024;

// Why a file of that size is not read: "The file is 2306867200 bytes; the editors hold files up to
// 536870912 bytes (512 MB)."
QString fileTooLargeReason(qint64 size, qint64 limit = EditorFileSizeLimit);

struct UserFileBytes {
    bool ok = false;
    QByteArray bytes;
    struct stat info {};   // of the very file read (valid when ok, or when tooLarge)
    QString error;         // why not, when ok is false
    bool tooLarge = false; // refused for its size (info.st_size), nothing read
};
// Reads a plain file whole, its links followed as the rule of platform/OwnFiles.h says (the program's
// files: LinkRule::UsersFoldersOnly; a document: LinkRule::OwnersFilesOnly); a refused link is named
// with where it leads, and nothing is read. A folder, a device, a pipe or a file over the limit is
// refused before it is read, with the reason.
UserFileBytes readUserFileBytes(const QString& path, qint64 limit = EditorFileSizeLimit);

struct DecodedUserText {
    QString text;           // without the byte order mark
    TextFileFormat format;
};
DecodedUserText decodeUserText(const QByteArray& bytes);

struct UserTextFile {
    bool ok = false;
    QString text;           // the file's text, line ends as they are, without a byte order mark
    TextFileFormat format;
    QString error;
};
// readUserFileBytes, then decodeUserText.
UserTextFile readUserTextFile(const QString& path, qint64 limit = EditorFileSizeLimit);

// The bytes of the text in the format: its encoding, and the byte order mark when it had one. Text that
// Windows-1252 cannot hold is written as UTF-8 (ask first: confirmSaveEncoding).
QByteArray encodeUserText(const QString& text, const TextFileFormat& format);

// The question before a save: a text in Windows-1252 that holds a character that code page has no byte
// for can only be written as UTF-8, which changes every other character outside ASCII too (and doubles
// those of a UTF-8 file with a stray byte). Asks through the Prompts seam, naming the file by `name`;
// Yes switches *format to UTF-8 and returns true, No returns false (nothing may be written). No
// question when the text fits.
bool confirmSaveEncoding(const QString& name, const QString& text, TextFileFormat* format);
// The same question before a run, a syntax check or a debug session, which give perl the script's bytes
// as a save would write them: Yes switches *format to UTF-8 (the script runs, and is saved from now on,
// as UTF-8); No returns false (nothing may be started). No question when the text fits.
bool confirmRunEncoding(const QString& name, const QString& text, TextFileFormat* format);

enum class SaveOutcome { Saved, Cancelled, Failed };
// The save of an editor's text: the question above, then the bytes in the format written through the
// one writer. On Failed, *error holds the reason (the caller shows it with its own message); on
// Cancelled nothing was written. *format is what the file holds after a save.
SaveOutcome saveUserText(const QString& path, const QString& text, TextFileFormat* format, const QString& name,
                         QString* error);

// The writer for bytes the caller made (record files, exports): AtomicFileWriter, "" or the reason.
// *left (when given) tells what a failure left of the file: an editor that remembers the state of its
// file on disk takes a file it wrote into itself as its own doing, not another program's change.
QString writeUserFile(const QString& path, const QByteArray& bytes, FileLeft* left = nullptr);
// The same for a new file only: a name that is taken is refused ("File exists"), never replaced.
QString createUserFile(const QString& path, const QByteArray& bytes);

} // namespace nv
