#pragma once
// Query files (".mrb"): 100 fixed records, no header. The current layout has records of 1069 bytes
// (component code 42, Key 257, Value 513, Comment 257 bytes); the older layout, still read, has records
// of 770 bytes (Key 257, Value 513). Every field is text closed by a NUL byte; the writer fills the
// rest of a field with zero bytes and cuts a longer text at a character boundary so that it fits its
// width less one byte. Text is UTF-8; a file whose fields are not valid UTF-8 is read as Windows-1252
// and written back so (a save that holds a character Windows-1252 has no byte for asks first, and then
// writes UTF-8 throughout: one file has one encoding). The writer notes the encoding it used in the unused
// bytes of the first record's code field, so a Windows-1252 file whose bytes happen to be valid UTF-8
// reads back as Windows-1252; a file without that note (an older one) is read by its bytes.
#include "platform/TextCodec.h"
#include "scriptwin/QueryRows.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace nv::query {

inline constexpr int RecordSize = 1069;
inline constexpr int OldRecordSize = 770;
inline constexpr qint64 FileSize = qint64(RecordSize) * RowCount;        // 106,900
inline constexpr qint64 OldFileSize = qint64(OldRecordSize) * RowCount;  // 77,000

struct QueryFileContents {
    QueryRows rows = emptyRows();
    std::array<int, RowCount> heights{};   // 15 or 60 per row
    Encoding encoding = Encoding::Utf8;
    bool oldLayout = false;
};

// Encodes the rows in the current layout (exactly FileSize bytes).
QByteArray encodeQueryFile(const QueryRows& rows, Encoding encoding = Encoding::Utf8);
// Decodes a whole file; false when its size is neither FileSize nor OldFileSize.
bool decodeQueryFile(const QByteArray& bytes, QueryFileContents& out);

// Reading and writing files. Reading opens the file for reading only, reads it whole and decodes it
// before anything else changes; writing goes through the one writer of a user's files (writeUserFile),
// so a failed write leaves the old file as it was.
enum class ReadStatus { Ok, OpenFailed, WrongSize, ReadFailed };
// *reason, when given, receives why a file was not read (the system's reason, or its size).
ReadStatus readQueryFile(const QString& path, QueryFileContents& out, QString* reason = nullptr);
// Writes the rows in the encoding given (Windows-1252 only while every text fits it, else UTF-8): a
// caller that saves a user's file asks first (confirmSaveEncoding over rowsText). *reason, when given,
// receives the system's reason of a failure.
enum class WriteStatus { Ok, CreateFailed, WriteFailed };
WriteStatus writeQueryFile(const QString& path, const QueryRows& rows, Encoding encoding = Encoding::Utf8,
                           QString* reason = nullptr);

// Every text of the rows (keys, values, comments) in one string: what the encoding question looks at.
QString rowsText(const QueryRows& rows);

// The extension rule of the Query File dialogs: a path that contains ".mrb" or ".MRB" stays, any
// other gets ".mrb" appended.
QString withQueryExtension(const QString& path);

} // namespace nv::query
