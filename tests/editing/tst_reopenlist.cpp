// The Reopen list in the settings store: insertion and moves at the head, removal with shifting, the
// restore record and its checks.
#include <QtTest>
#include "editing/FileService.h"
#include "editing/ReopenList.h"
#include "platform/MemorySettingsStore.h"

namespace {

// Settings section that holds the Reopen entries; file() reads its raw "File<n>" values, so the
// tests see exactly what was stored, such as "-" for an empty place.
const QString Key = "\\File\\ReOpen";

// Entry n with a recognisable caret, top line and bookmark 3.
void putEntry(nv::SettingsStore& store, int n, const QString& path)
{
    // Each value is derived from n so that entries can be told apart after a move; for n = 7 the
    // line is "70", the column "7", the top "35", and bookmark 3 (index 2) sits at line "71",
    // column "8".
    nv::reopen::EntryValues v = nv::reopen::emptyEntry();
    v.file = path;
    v.line = QString::number(n * 10);
    v.column = QString::number(n);
    v.top = QString::number(n * 5);
    v.bookmarkLine[2] = QString::number(n * 10 + 1);
    v.bookmarkColumn[2] = QString::number(n + 1);
    nv::reopen::writeEntry(store, n, v);
}

QString file(nv::SettingsStore& store, int n)
{
    return store.read(Key, QStringLiteral("File%1").arg(n));
}

QString path(int n)
{
    return QStringLiteral("/home/u/s%1.pl").arg(n);
}

} // namespace

class ReopenListTest : public QObject {
    Q_OBJECT
private slots:
    void push_newPath_goesToTheHeadWithTheCaretOfTheSave()
    {
        nv::MemorySettingsStore store;
        // All 15 places are filled, so a push of a new path has to drop the old entry 15.
        for (int n = 1; n <= 15; ++n)
            putEntry(store, n, path(n));
        // A new path takes its line and column from the arguments, but its top line is "0" and its
        // nine bookmarks are "-1".
        nv::reopen::push(store, "/home/u/new.pl", 7, 4);
        const nv::reopen::EntryValues head = nv::reopen::readEntry(store, 1);
        QCOMPARE(head.file, QString("/home/u/new.pl"));
        QCOMPARE(head.line, QString("7"));
        QCOMPARE(head.column, QString("4"));
        QCOMPARE(head.top, QString("0"));
        // Every bookmark is checked, not just index 2, so that none of the old head's bookmarks
        // may carry over to the new entry.
        for (int k = 0; k < 9; ++k) {
            QCOMPARE(head.bookmarkLine[size_t(k)], QString("-1"));
            QCOMPARE(head.bookmarkColumn[size_t(k)], QString("-1"));
        }
        // Everything moved down one place with its values; the old entry 15 is gone.
        for (int n = 2; n <= 15; ++n) {
            const nv::reopen::EntryValues e = nv::reopen::readEntry(store, n);
            QCOMPARE(e.file, path(n - 1));
            QCOMPARE(e.top, QString::number((n - 1) * 5));
            QCOMPARE(e.bookmarkLine[2], QString::number((n - 1) * 10 + 1));
        }
    }

    void push_pathAtEntry7_movesToTheHeadWithItsOwnValues()
    {
        nv::MemorySettingsStore store;
        for (int n = 1; n <= 15; ++n)
            putEntry(store, n, path(n));
        // The path is already at entry 7, so the arguments 99, 99 are ignored and the entry keeps
        // its own line "70", top "35" and bookmark "71".
        nv::reopen::push(store, path(7), 99, 99);
        const nv::reopen::EntryValues head = nv::reopen::readEntry(store, 1);
        QCOMPARE(head.file, path(7));
        QCOMPARE(head.line, QString("70"));   // its own caret, not the arguments
        QCOMPARE(head.top, QString("35"));
        QCOMPARE(head.bookmarkLine[2], QString("71"));
        // Entries 1..6 move down to 2..7 to fill the gap left at 7; entries 8..15 stay where they
        // are.
        for (int n = 2; n <= 7; ++n)
            QCOMPARE(file(store, n), path(n - 1));
        for (int n = 8; n <= 15; ++n)
            QCOMPARE(file(store, n), path(n));
    }

    void push_pathAtEntry15_losesNothing()
    {
        nv::MemorySettingsStore store;
        for (int n = 1; n <= 15; ++n)
            putEntry(store, n, path(n));
        // Moving the last entry to the head frees place 15, so entries 1..14 move down one and
        // none falls off.
        nv::reopen::push(store, path(15), 0, 0);
        QCOMPARE(file(store, 1), path(15));
        QCOMPARE(nv::reopen::readEntry(store, 1).line, QString("150"));
        for (int n = 2; n <= 15; ++n)
            QCOMPARE(file(store, n), path(n - 1));
    }

    void push_pathAtTheHead_writesNothing()
    {
        nv::MemorySettingsStore store;
        putEntry(store, 1, path(1));
        // Any write to File1 would throw, so the test passes only if a push of the head's own path
        // leaves File1 alone; the line stays "10" rather than becoming "5".
        store.failOnWrite(Key, "File1");   // any write would throw and show here
        nv::reopen::push(store, path(1), 5, 5);
        QCOMPARE(nv::reopen::readEntry(store, 1).line, QString("10"));
    }

    void push_comparesExactly_letterCaseCounts()
    {
        nv::MemorySettingsStore store;
        putEntry(store, 1, "/home/u/a.pl");
        putEntry(store, 2, "/home/u/b.pl");
        // Paths are compared with letter case, so "B.pl" is a new entry and "b.pl" is moved from
        // place 2 to place 3.
        nv::reopen::push(store, "/home/u/B.pl", 0, 0);
        QCOMPARE(file(store, 1), QString("/home/u/B.pl"));
        QCOMPARE(file(store, 3), QString("/home/u/b.pl"));
    }

    void remove_shiftsUpAndEmptiesTheLast()
    {
        nv::MemorySettingsStore store;
        for (int n = 1; n <= 15; ++n)
            putEntry(store, n, path(n));
        // Entries 5..15 move up to 4..14 with all their values, and place 15 is reset to the empty
        // record: file "-", line "0", top "0", bookmarks "-1".
        nv::reopen::remove(store, 4);
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(file(store, n), path(n));
        for (int n = 4; n <= 14; ++n) {
            QCOMPARE(file(store, n), path(n + 1));
            QCOMPARE(nv::reopen::readEntry(store, n).top, QString::number((n + 1) * 5));
        }
        const nv::reopen::EntryValues last = nv::reopen::readEntry(store, 15);
        QCOMPARE(last.file, QString("-"));
        QCOMPARE(last.line, QString("0"));
        QCOMPARE(last.top, QString("0"));
        QCOMPARE(last.bookmarkLine[2], QString("-1"));
    }

    void restoreRecord_data()
    {
        QTest::addColumn<QString>("value");    // what "Char1" holds
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("column");
        // A column of 80 is kept and one above 80 becomes 0; a value that is empty, not a number,
        // or in hexadecimal makes readRestoreRecord return no record at all.
        QTest::newRow("80 stays 80") << "80" << true << 80;
        QTest::newRow("81 becomes 0") << "81" << true << 0;
        QTest::newRow("0") << "0" << true << 0;
        QTest::newRow("empty: no restore") << "" << false << 0;
        QTest::newRow("not a number: no restore") << "x" << false << 0;
        QTest::newRow("hexadecimal is no decimal number") << "0x10" << false << 0;
    }
    void restoreRecord()
    {
        QFETCH(QString, value);
        QFETCH(bool, present);
        QFETCH(int, column);
        nv::MemorySettingsStore store;
        putEntry(store, 1, path(1));
        // This overwrites the "1" that putEntry stored in Char1, so only the column changes
        // between rows.
        store.write(Key, "Char1", value);
        const std::optional<nv::reopen::RestoreRecord> r = nv::reopen::readRestoreRecord(store, 1);
        QCOMPARE(r.has_value(), present);
        if (r) {
            QCOMPARE(r->column, column);
            QCOMPARE(r->line, 10);
            QCOMPARE(r->top, 5);
            QCOMPARE(r->bookmarkLine[2], 11);
            QCOMPARE(r->bookmarkColumn[2], 2);
            QCOMPARE(r->bookmarkLine[0], -1);
        }
    }

    void restoreRecord_bookmarkColumnAbove80_becomes0()
    {
        nv::MemorySettingsStore store;
        putEntry(store, 1, path(1));
        // "BkmCh1_3" is the column of bookmark 3 in entry 1, which is index 2 in the record.
        store.write(Key, "BkmCh1_3", "81");
        QCOMPARE(nv::reopen::readRestoreRecord(store, 1)->bookmarkColumn[2], 0);
    }

    void restoreRecord_oneMissingBookmarkValue_noRestore()
    {
        nv::MemorySettingsStore store;
        putEntry(store, 1, path(1));
        // Deleting the line of bookmark 9 alone is enough to make the whole record absent.
        store.deleteValue(Key, "BkmL1_9");
        QVERIFY(!nv::reopen::readRestoreRecord(store, 1));
    }

    void firstStart_writesDashes()
    {
        nv::MemorySettingsStore store;
        // On an empty store LoadReopenList returns 15 "-" entries and also writes them back, as
        // the loop below checks.
        const QStringList list = nv::LoadReopenList(store);
        QCOMPARE(list, QStringList(15, "-"));
        for (int n = 1; n <= 15; ++n)
            QCOMPARE(file(store, n), QString("-"));
    }

    void entryPath_cleansWhatItShows()
    {
        // "-" and "" both mean no path and give an empty string; other paths are normalised, so
        // "/home//u/./x/../s.pl" loses its double slash, "." and "x/.." and becomes
        // "/home/u/s.pl".
        QCOMPARE(nv::reopen::entryPath("-"), QString());
        QCOMPARE(nv::reopen::entryPath(""), QString());
        QCOMPARE(nv::reopen::entryPath("/home//u/./x/../s.pl"), QString("/home/u/s.pl"));
    }
};

QTEST_MAIN(ReopenListTest)
#include "tst_reopenlist.moc"
