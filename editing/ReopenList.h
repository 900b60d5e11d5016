#pragma once
// The Reopen list in the settings store: fifteen entries under "\File\ReOpen", entry 1 the most recent.
// Entry n holds "File"+n (the path, "-" when empty), "Line"+n, "Char"+n, "Top"+n (caret line, caret
// column, first visible line, 0-based) and for k = 1..9 "BkmL"+n+"_"+k and "BkmCh"+n+"_"+k (bookmark k,
// "-1" when not set), all as text. Paths are compared exactly (byte for byte, letter case counts).
// A path whose bytes are not UTF-8 is stored as the name shown (Windows-1252) in "File"+n and by its
// bytes (percent-encoded) in "FileBytes"+n, so that it opens after a restart; other paths have no
// "FileBytes"+n.
// These routines work on the store only; the File > Reopen menu is rebuilt by LoadReopenList(). Their
// changes reach the disk a moment later (SettingsStore::endBatchSoon): an open never waits for the write.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace nv {

class SettingsStore;

namespace reopen {

inline constexpr int EntryCount = 15;
inline constexpr int BookmarkCount = 9;
QString key();   // "\File\ReOpen"

// Every value of one entry, as stored (a missing value reads as "").
struct EntryValues {
    QString file, line, column, top;
    QString fileBytes;   // "" for a path whose bytes are its UTF-8 form
    std::array<QString, BookmarkCount> bookmarkLine, bookmarkColumn;
};

// The empty entry that the removal writes at the end: "-", "0", "0", "0" and "-1" for every bookmark.
EntryValues emptyEntry();
// Reads or writes all values of entry n (1..15). Throw SettingsError on a store failure.
EntryValues readEntry(SettingsStore& store, int n);
void writeEntry(SettingsStore& store, int n, const EntryValues& values);

// The stored bytes of a path ("" when they are its UTF-8 form), and the path they name
// (platform/NativePath.h); "" when the value is damaged.
QString storedBytesOf(const QString& path);
QString pathOfStoredBytes(const QString& value);
// The path an entry names: by its stored bytes, else the stored path (made absolute and clean), else
// (an entry written before the bytes were stored) by the Windows-1252 bytes of that path when only they
// name a file; "" for an empty entry.
QString entryPathOf(const QString& stored, const QString& storedBytes);

// The path of an entry as the menu shows it: "-" and "" mean an empty entry (returned as "").
// A stored path that is not absolute and clean is shown made absolute and clean.
QString entryPath(const QString& stored);

// Puts the path at the head: an entry already at 1 is left alone; one at b moves to 1 with its own
// values while 1 .. b-1 move down; a new path is inserted with (line, column), top line 0 and no
// bookmarks, pushing entry 15 off. Store failures end it silently.
void push(SettingsStore& store, const QString& path, int line, int column);
// Removes entry n: the later entries move up one place and entry 15 becomes empty.
// Store failures end it silently.
void remove(SettingsStore& store, int n);
// Writes the caret and top line, or one bookmark, of entry n. Store failures are swallowed.
void storeCaret(SettingsStore& store, int n, int line, int column, int topLine);
void storeBookmark(SettingsStore& store, int n, int bookmark, int line, int column);

// The caret, top line and bookmarks stored for entry n, for a restore: present only when all 21 values
// are present and decimal integers. A column above 80 becomes 0.
struct RestoreRecord {
    int line = 0, column = 0, top = 0;
    std::array<int, BookmarkCount> bookmarkLine{}, bookmarkColumn{};
};
std::optional<RestoreRecord> readRestoreRecord(SettingsStore& store, int n);

} // namespace reopen
} // namespace nv
