/*
 * Keeps a list of EntryCount recent files under one settings key. Each entry is a set of string
 * values named by a prefix and the entry's number. push moves a path to entry 1 and shifts the
 * others down, remove shifts the later entries up and blanks the last, and storeCaret and
 * storeBookmark write single values. readRestoreRecord turns one entry into numbers. Every writer
 * opens the key first, groups its writes in a SettingsBatch and gives up silently on
 * SettingsError.
 */
#include "editing/ReopenList.h"

#include "platform/NativePath.h"
#include "platform/PathRules.h"
#include "platform/TextCodec.h"

#include <QFile>
#include "platform/SettingsStore.h"

namespace nv::reopen {

namespace {

// For example name("Line", 3) is "Line3".
QString name(const char* prefix, int n)
{
    return QString::fromLatin1(prefix) + QString::number(n);
}

// For example bookmarkName("BkmL", 3, 2) is "BkmL3_2".
QString bookmarkName(const char* prefix, int n, int k)
{
    return name(prefix, n) + QLatin1Char('_') + QString::number(k);
}

} // namespace

QString key()
{
    return QStringLiteral("\\File\\ReOpen");
}

EntryValues emptyEntry()
{
    // "-" is what entryPath reads as no file. fileBytes stays empty, so writeEntry deletes any
    // stored FileBytes value.
    EntryValues v;
    v.file = QStringLiteral("-");
    v.line = v.column = v.top = QStringLiteral("0");
    v.bookmarkLine.fill(QStringLiteral("-1"));
    v.bookmarkColumn.fill(QStringLiteral("-1"));
    return v;
}

EntryValues readEntry(SettingsStore& store, int n)
{
    const QString k = key();
    EntryValues v;
    v.file = store.read(k, name("File", n));
    v.line = store.read(k, name("Line", n));
    v.column = store.read(k, name("Char", n));
    v.top = store.read(k, name("Top", n));
    v.fileBytes = store.read(k, name("FileBytes", n));
    for (int b = 1; b <= BookmarkCount; ++b) {
        v.bookmarkLine[size_t(b - 1)] = store.read(k, bookmarkName("BkmL", n, b));
        v.bookmarkColumn[size_t(b - 1)] = store.read(k, bookmarkName("BkmCh", n, b));
    }
    return v;
}

void writeEntry(SettingsStore& store, int n, const EntryValues& v)
{
    const QString k = key();
    store.write(k, name("File", n), v.file);
    store.write(k, name("Line", n), v.line);
    store.write(k, name("Char", n), v.column);
    store.write(k, name("Top", n), v.top);
    // FileBytes is stored only when the native bytes differ from UTF-8. Otherwise any old value is
    // deleted, so it cannot name another file than File.
    if (!v.fileBytes.isEmpty())
        store.write(k, name("FileBytes", n), v.fileBytes);
    else if (store.valueExists(k, name("FileBytes", n)))
        store.deleteValue(k, name("FileBytes", n));
    for (int b = 1; b <= BookmarkCount; ++b) {
        store.write(k, bookmarkName("BkmL", n, b), v.bookmarkLine[size_t(b - 1)]);
        store.write(k, bookmarkName("BkmCh", n, b), v.bookmarkColumn[size_t(b - 1)]);
    }
}

QString storedBytesOf(const QString& path)
{
    const QByteArray native = nativePath(path);
    // Empty when the native bytes equal the UTF-8 ones. Otherwise the bytes are percent-encoded,
    // which leaves only Latin-1 characters for the store.
    return native == path.toUtf8() ? QString() : QString::fromLatin1(native.toPercentEncoding());
}

QString pathOfStoredBytes(const QString& value)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.toLatin1());
    // Only absolute byte paths are accepted, and anything else gives "".
    return bytes.startsWith('/') ? pathFromNativeBytes(bytes) : QString();
}

QString entryPathOf(const QString& stored, const QString& storedBytes)
{
    const QString path = entryPath(stored);
    if (path.isEmpty())
        return {};
    // Stored bytes win over the shown name; bytes that do not decode to an absolute path fall back
    // to the name.
    if (!storedBytes.isEmpty()) {
        const QString byBytes = pathOfStoredBytes(storedBytes);
        return byBytes.isEmpty() ? path : byBytes;
    }
    if (isNativeFile(path))
        return path;
    // Written before the bytes were stored: the name shown as Windows-1252 names the file by those bytes.
    bool fits = false;
    const QByteArray old = TextCodec::toWindows1252(path, &fits);
    if (fits && !TextCodec::isValidUtf8(old) && isNativeFile(pathFromNativeBytes(old)))
        return pathFromNativeBytes(old);
    return path;
}

QString entryPath(const QString& stored)
{
    if (stored.isEmpty() || stored == QLatin1String("-"))
        return {};
    return cleanAbsolutePath(stored);
}

void push(SettingsStore& store, const QString& path, int line, int column)
{
    if (path.isEmpty())
        return;
    try {
        if (!store.openKey(key()))
            return;
        SettingsBatch batch(store);
        int found = 0;
        // The loop ends at the first entry whose resolved path matches; found stays 0 when none
        // does.
        for (int n = 1; n <= EntryCount && !found; ++n)
            if (entryPathOf(store.read(key(), name("File", n)), store.read(key(), name("FileBytes", n))) == path)
                found = n;
        if (found == 1) {
            // Already first; an entry of an earlier version takes the path and its bytes as written now.
            EntryValues first = readEntry(store, 1);
            // When the entry is already in the current form, nothing is written.
            if (first.file == path && first.fileBytes == storedBytesOf(path))
                return;
            first.file = path;
            first.fileBytes = storedBytesOf(path);
            writeEntry(store, 1, first);
            batch.finishSoon();
            return;
        }
        EntryValues head;
        int from = EntryCount;
        // A found entry keeps its stored caret and bookmarks, and the line and column given are
        // ignored. A new entry takes them and starts from an empty entry.
        if (found) {
            head = readEntry(store, found);
            head.file = path;
            head.fileBytes = storedBytesOf(path);
            from = found;
        } else {
            head = emptyEntry();
            head.file = path;
            head.fileBytes = storedBytesOf(path);
            head.line = QString::number(line);
            head.column = QString::number(column);
        }
        // With found = 4, entries 3, 2 and 1 move to 4, 3 and 2, and head fills 1. When the path
        // was not found, from is EntryCount, so the last entry is overwritten and drops out.
        for (int m = from; m >= 2; --m)
            writeEntry(store, m, readEntry(store, m - 1));
        writeEntry(store, 1, head);
        batch.finishSoon();
    } catch (const SettingsError&) {
    }
}

void remove(SettingsStore& store, int n)
{
    if (n < 1 || n > EntryCount)
        return;
    try {
        if (!store.openKey(key()))
            return;
        SettingsBatch batch(store);
        // With n = 2, entry 3 moves to 2, 4 to 3, and so on; the last entry is then blanked.
        for (int m = n; m < EntryCount; ++m)
            writeEntry(store, m, readEntry(store, m + 1));
        writeEntry(store, EntryCount, emptyEntry());
        batch.finishSoon();
    } catch (const SettingsError&) {
    }
}

void storeCaret(SettingsStore& store, int n, int line, int column, int topLine)
{
    if (n < 1 || n > EntryCount)
        return;
    try {
        if (!store.openKey(key()))
            return;
        SettingsBatch batch(store);
        store.write(key(), name("Line", n), QString::number(line));
        store.write(key(), name("Char", n), QString::number(column));
        store.write(key(), name("Top", n), QString::number(topLine));
        batch.finishSoon();
    } catch (const SettingsError&) {
    }
}

void storeBookmark(SettingsStore& store, int n, int bookmark, int line, int column)
{
    if (n < 1 || n > EntryCount || bookmark < 1 || bookmark > BookmarkCount)
        return;
    try {
        if (!store.openKey(key()))
            return;
        SettingsBatch batch(store);
        store.write(key(), bookmarkName("BkmL", n, bookmark), QString::number(line));
        store.write(key(), bookmarkName("BkmCh", n, bookmark), QString::number(column));
        batch.finishSoon();
    } catch (const SettingsError&) {
    }
}

std::optional<RestoreRecord> readRestoreRecord(SettingsStore& store, int n)
{
    if (n < 1 || n > EntryCount)
        return std::nullopt;
    EntryValues v;
    try {
        if (!store.openKey(key()))
            return std::nullopt;
        v = readEntry(store, n);
    } catch (const SettingsError&) {
        return std::nullopt;
    }
    bool allOk = true;
    // Any value that is not a base-10 integer (an empty or missing value, for example) clears
    // allOk, and the whole record is refused. "-1" parses normally.
    auto number = [&allOk](const QString& text) {
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        allOk = allOk && ok;
        return value;
    };
    // A column above 80 becomes 0.
    auto column = [](int c) { return c > 80 ? 0 : c; };
    RestoreRecord r;
    r.line = number(v.line);
    r.column = column(number(v.column));
    r.top = number(v.top);
    for (size_t b = 0; b < size_t(BookmarkCount); ++b) {
        r.bookmarkLine[b] = number(v.bookmarkLine[b]);
        r.bookmarkColumn[b] = column(number(v.bookmarkColumn[b]));
    }
    if (!allOk)
        return std::nullopt;
    return r;
}

} // namespace nv::reopen
