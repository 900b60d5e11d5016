#include "scriptwin/QueryFile.h"

#include "platform/NativePath.h"
#include "platform/UserTextFile.h"

#include <QFile>
#include <QFileInfo>

namespace nv::query {

namespace {

struct Field { int offset; int width; };
constexpr Field kCode{0, 42};
constexpr Field kKey{42, 257};
constexpr Field kValue{299, 513};
constexpr Field kComment{812, 257};
constexpr Field kOldKey{0, 257};
constexpr Field kOldValue{257, 513};

// The longest prefix of the UTF-8 bytes that ends on a character boundary and has at most max bytes.
QByteArray cutText(const QByteArray& bytes, int max, bool utf8)
{
    if (bytes.size() <= max || !utf8)
        return bytes.left(max);
    int n = max;
    // Step back over continuation bytes (10xxxxxx) so that no character is split.
    while (n > 0 && (static_cast<unsigned char>(bytes.at(n)) & 0xC0) == 0x80)
        --n;
    return bytes.left(n);
}

void putField(QByteArray& record, const Field& f, const QByteArray& text, bool utf8 = true)
{
    // The last byte of every field stays NUL; the bytes after the text are zero.
    const QByteArray cut = cutText(text, f.width - 1, utf8);
    std::copy(cut.begin(), cut.end(), record.begin() + f.offset);
}

// A field's text: up to its NUL. A field without NUL is read as the writer would write it back (its
// width less one byte, not splitting a UTF-8 character), so saving loses nothing that was shown.
QByteArray fieldBytes(const char* record, const Field& f)
{
    const char* p = record + f.offset;
    int n = 0;
    while (n < f.width && p[n] != '\0')
        ++n;
    const QByteArray text(p, n);
    if (n < f.width)
        return text;
    return cutText(text, f.width - 1, TextCodec::isValidUtf8(text));
}

// Which encoding the writer used, kept in the first record's component-code field after the code and
// its NUL (bytes that carry no meaning to any reader of the layout). Without it, a Windows-1252 file
// whose bytes happen to form valid UTF-8 could not be told from a UTF-8 file.
constexpr int kMarkOffset = 16;
constexpr char kMarkUtf8[] = "enc=utf-8";
constexpr char kMarkWindows1252[] = "enc=windows-1252";
static_assert(kMarkOffset + int(sizeof kMarkWindows1252) < kCode.width);

void putEncodingMark(QByteArray& record, bool utf8)
{
    const char* mark = utf8 ? kMarkUtf8 : kMarkWindows1252;
    std::copy(mark, mark + qstrlen(mark), record.begin() + kMarkOffset);
}

enum class Mark { None, Utf8, Windows1252 };

Mark encodingMark(const char* firstRecord)
{
    const char* code = firstRecord + kCode.offset;
    if (int(qstrnlen(code, kCode.width)) >= kMarkOffset)
        return Mark::None;   // the code text itself reaches the mark's place
    const QByteArray mark(code + kMarkOffset, int(qstrnlen(code + kMarkOffset, kCode.width - 1 - kMarkOffset)));
    if (mark == kMarkUtf8)
        return Mark::Utf8;
    if (mark == kMarkWindows1252)
        return Mark::Windows1252;
    return Mark::None;
}

int rowHeight(const QueryRow& row)
{
    return row.component == ScrollingTextBox || row.comment.contains(QLatin1String("\r\n")) ? TallRowHeight
                                                                                          : SingleRowHeight;
}

} // namespace

QByteArray encodeQueryFile(const QueryRows& rows, Encoding encoding)
{
    // Windows-1252 only when the file came so and every text still fits; else UTF-8 throughout.
    bool fits = encoding == Encoding::Windows1252;
    for (int r = 0; fits && r < RowCount && r < int(rows.size()); ++r) {
        const QueryRow& row = rows[r];
        fits = TextCodec::fitsWindows1252(row.key) && TextCodec::fitsWindows1252(row.value)
               && TextCodec::fitsWindows1252(row.comment);
    }
    const auto bytes = [fits](const QString& s) { return fits ? TextCodec::toWindows1252(s) : s.toUtf8(); };

    QByteArray file(FileSize, '\0');
    for (int r = 0; r < RowCount; ++r) {
        QByteArray record(RecordSize, '\0');
        const QueryRow row = r < int(rows.size()) ? rows[r] : QueryRow{};
        putField(record, kCode, ConvertControlType(row.component, 1).toLatin1());
        putField(record, kKey, bytes(row.key), !fits);
        putField(record, kValue, bytes(row.value), !fits);
        putField(record, kComment, bytes(row.comment), !fits);
        if (r == 0)
            putEncodingMark(record, !fits);
        std::copy(record.begin(), record.end(), file.begin() + qsizetype(r) * RecordSize);
    }
    return file;
}

bool decodeQueryFile(const QByteArray& bytes, QueryFileContents& out)
{
    const bool old = bytes.size() == OldFileSize;
    if (!old && bytes.size() != FileSize)
        return false;
    const int recordSize = old ? OldRecordSize : RecordSize;

    // Collect the raw fields first: the whole file decides between UTF-8 and Windows-1252.
    struct Raw { QByteArray code, key, value, comment; };
    std::array<Raw, RowCount> raw;
    bool utf8 = true;
    for (int r = 0; r < RowCount; ++r) {
        const char* rec = bytes.constData() + qsizetype(r) * recordSize;
        Raw& f = raw[r];
        if (old) {
            f.key = fieldBytes(rec, kOldKey);
            f.value = fieldBytes(rec, kOldValue);
        } else {
            f.code = fieldBytes(rec, kCode);
            f.key = fieldBytes(rec, kKey);
            f.value = fieldBytes(rec, kValue);
            f.comment = fieldBytes(rec, kComment);
        }
        utf8 = utf8 && TextCodec::isValidUtf8(f.key) && TextCodec::isValidUtf8(f.value)
               && TextCodec::isValidUtf8(f.comment);
    }
    // A file that says what its writer wrote is read so (a UTF-8 mark over bytes that are not UTF-8 is not
    // believed: every byte is kept by reading it as Windows-1252); others by the rule above.
    if (!old && utf8 && encodingMark(bytes.constData()) == Mark::Windows1252)
        utf8 = false;
    const auto text = [utf8](const QByteArray& b) {
        return utf8 ? QString::fromUtf8(b) : TextCodec::fromWindows1252(b);
    };

    QueryFileContents c;
    c.oldLayout = old;
    c.encoding = utf8 ? Encoding::Utf8 : Encoding::Windows1252;
    bool blankKeySeen = false;
    for (int r = 0; r < RowCount; ++r) {
        QueryRow& row = c.rows[r];
        row.key = text(raw[r].key);
        row.value = text(raw[r].value);
        if (old) {
            // Rows before the first blank key were text boxes; that row and all later ones have none.
            if (isBlank(row.key))
                blankKeySeen = true;
            if (!blankKeySeen)
                row.component = OneLineTextBox;
            c.heights[r] = SingleRowHeight;
        } else {
            row.component = ConvertControlType(QString::fromLatin1(raw[r].code), 2);
            row.comment = text(raw[r].comment);
            c.heights[r] = rowHeight(row);
        }
    }
    out = std::move(c);
    return true;
}

ReadStatus readQueryFile(const QString& path, QueryFileContents& out, QString* reason)
{
    const auto wrongSize = [reason](qint64 size) {
        if (reason)
            *reason = QStringLiteral("The file is %1 bytes; a query file has %2 (or %3 in the older layout).")
                          .arg(size)
                          .arg(FileSize)
                          .arg(OldFileSize);
        return ReadStatus::WrongSize;
    };
    // Read by the one reader (its link rule first): a larger file is refused before a byte is read, and
    // one of another size is no query file.
    const UserFileBytes file = readUserFileBytes(path, FileSize);
    if (file.tooLarge)
        return wrongSize(file.info.st_size);
    if (!file.ok) {
        if (reason)
            *reason = file.error;
        return ReadStatus::OpenFailed;
    }
    if (!decodeQueryFile(file.bytes, out))
        return wrongSize(file.bytes.size());
    return ReadStatus::Ok;
}

WriteStatus writeQueryFile(const QString& path, const QueryRows& rows, Encoding encoding, QString* reason)
{
    const bool existed = nativeExists(path);
    const QString error = writeUserFile(path, encodeQueryFile(rows, encoding));
    if (reason)
        *reason = error;
    if (error.isEmpty())
        return WriteStatus::Ok;
    return existed ? WriteStatus::WriteFailed : WriteStatus::CreateFailed;
}

QString rowsText(const QueryRows& rows)
{
    QString all;
    for (int r = 0; r < RowCount && r < int(rows.size()); ++r)
        all += rows[r].key + QLatin1Char('\n') + rows[r].value + QLatin1Char('\n') + rows[r].comment + QLatin1Char('\n');
    return all;
}

QString withQueryExtension(const QString& path)
{
    if (path.contains(QLatin1String(".mrb")) || path.contains(QLatin1String(".MRB")))
        return path;
    return path + QStringLiteral(".mrb");
}

} // namespace nv::query
