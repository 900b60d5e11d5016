// The ".mrb" query file codec: both record layouts, field widths, encodings and file failures.
#include "scriptwin/QueryFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace nv::query;

// Registers nv::Encoding with Qt's meta-type system so the encoding tests can use it as a
// QTest::addColumn column and read it back with QFETCH.
Q_DECLARE_METATYPE(nv::Encoding)

namespace {

// Builds one fixed-width field: width NUL bytes with text copied to the front. Any text shorter
// than width therefore ends in at least one NUL. Text must not be longer than width; text of
// exactly width bytes, as in the code-width case, leaves no NUL at all.
QByteArray field(const QByteArray& text, int width)
{
    QByteArray f(width, '\0');
    std::copy(text.begin(), text.end(), f.begin());
    return f;
}

QByteArray record(const QByteArray& code, const QByteArray& key, const QByteArray& value, const QByteArray& comment)
{
    // A current-layout record is code 42, key 257, value 513 and comment 257 bytes, 1069 in all.
    // The key starts at offset 42, and the fields end at offsets 41, 298, 811 and 1068, the
    // offsets the cut test checks.
    return field(code, 42) + field(key, 257) + field(value, 513) + field(comment, 257);
}

QByteArray oldRecord(const QByteArray& key, const QByteArray& value)
{
    // An old-layout record has only the 257-byte key and the 513-byte value, 770 bytes, with no
    // code or comment field.
    return field(key, 257) + field(value, 513);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written; used to plant files the encoder
    // itself would never produce.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // Gives an empty array when the file cannot be opened, so a later comparison fails instead of
    // reading garbage.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file with the writer's note of its encoding in the first record's code field (after the code's NUL).
QByteArray marked(QByteArray file, const QByteArray& mark)
{
    // Offset 16 lies inside record 0's 42-byte code field, past the NUL of a short code such as
    // "1". The longest mark used, "enc=windows-1252", is 16 bytes and ends at offset 31, so the
    // field's last byte stays NUL.
    std::copy(mark.begin(), mark.end(), file.begin() + 16);
    return file;
}

QueryRows sampleRows()
{
    // Covers each component kind used below, CR LF in a value and in a comment, and non-ASCII
    // text. Row 99, with an empty component, makes a round trip touch the last record as well as
    // the first.
    QueryRows rows = emptyRows();
    rows[0] = {OneLineTextBox, "name", QString::fromUtf8("Zoë & co"), "first"};
    rows[1] = {ScrollingTextBox, "text", "line 1\r\nline 2", ""};
    rows[2] = {CheckBoxChecked, "c", "ON", "two\r\nlines"};
    rows[3] = {RadioButton, "r", "V1", ""};
    rows[4] = {DropDownMenu, "d", "a;b;c", QString::fromUtf8("日本語")};
    rows[5] = {HiddenField, "h", "", ""};
    rows[99] = {"", "last", "row", "kept"};
    return rows;
}

} // namespace

class TestQueryFile : public QObject {
    Q_OBJECT
private slots:
    void saveThenLoad_roundTripIsByteExact()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("q.mrb");
        const QueryRows rows = sampleRows();
        // No encoding is passed here; the read below shows the file came out as UTF-8.
        QCOMPARE(writeQueryFile(path, rows), WriteStatus::Ok);
        const QByteArray first = readBytes(path);
        QCOMPARE(first.size(), FileSize);

        QueryFileContents c;
        QCOMPARE(readQueryFile(path, c), ReadStatus::Ok);
        QVERIFY(!c.oldLayout);
        QCOMPARE(c.encoding, nv::Encoding::Utf8);
        QCOMPARE(c.rows, rows);
        // A scrolling text box and a row whose comment holds CR LF get TallRowHeight. The
        // drop-down whose comment is non-ASCII but one line stays at SingleRowHeight.
        QCOMPARE(c.heights[0], SingleRowHeight);
        QCOMPARE(c.heights[1], TallRowHeight);   // scrolling text box
        QCOMPARE(c.heights[2], TallRowHeight);   // comment with CR LF
        QCOMPARE(c.heights[4], SingleRowHeight);

        const QString again = dir.filePath("again.mrb");
        // Saving the loaded rows in the loaded encoding must reproduce the first file byte for
        // byte, encoding mark included.
        QCOMPARE(writeQueryFile(again, c.rows, c.encoding), WriteStatus::Ok);
        QCOMPARE(readBytes(again), first);
    }

    void emptyRows_give100EmptyRecords()
    {
        const QByteArray bytes = encodeQueryFile(emptyRows());
        QCOMPARE(bytes.size(), FileSize);
        // Only record 0 carries the encoding mark. Empty rows are written with code "0", not with
        // a blank code field.
        QCOMPARE(bytes.left(RecordSize), marked(record("0", "", "", ""), "enc=utf-8"));
        for (int r = 1; r < RowCount; ++r)
            QCOMPARE(bytes.mid(qsizetype(r) * RecordSize, RecordSize), record("0", "", "", ""));
        QueryFileContents c;
        // Decoding gives emptyRows back, so code "0" reads as no component.
        QVERIFY(decodeQueryFile(bytes, c));
        QCOMPARE(c.rows, emptyRows());
        for (int h : c.heights)
            QCOMPARE(h, SingleRowHeight);
    }

    void longTexts_areCutToTheirFieldWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("keyChars");
        QTest::addColumn<int>("valueChars");
        // ASCII keeps 256 characters in the 257-byte key and comment and 512 in the 513-byte
        // value, one byte of each going to the closing NUL.
        QTest::newRow("ascii") << QString(600, 'x') << 256 << 512;
        // Two-byte characters: never split, so the field holds whole characters only.
        QTest::newRow("two-byte") << QString(600, QChar(0xE9)) << 128 << 256;
        // "a" then é: the key keeps 1 + 127×2 = 255 bytes, because a 128th é would need bytes 256
        // and 257. That is 128 characters, as in the even case. The value keeps 1 + 255×2 = 511
        // bytes, 256 characters.
        QTest::newRow("odd start") << QString("a") + QString(600, QChar(0xE9)) << 128 << 256;
        // Each emoji is four UTF-8 bytes but two QString units. So 256 / 4 = 64 fit the key and
        // 512 / 4 = 128 fit the value, giving 128 and 256 units.
        QTest::newRow("four-byte") << QString::fromUtf8("😀").repeated(200) << 2 * 64 << 2 * 128;
    }
    void longTexts_areCutToTheirFieldWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, keyChars);
        QFETCH(int, valueChars);
        QueryRows rows = emptyRows();
        // One text fills key, value and comment, so all three widths are cut at once; the comment
        // is cut like the key.
        rows[0] = {OneLineTextBox, text, text, text};
        const QByteArray bytes = encodeQueryFile(rows);
        QCOMPARE(bytes.size(), FileSize);
        // The last byte of every field is NUL.
        for (int off : {41, 298, 811, 1068})
            QCOMPARE(bytes.at(off), '\0');
        QueryFileContents c;
        QVERIFY(decodeQueryFile(bytes, c));
        // left() counts QString units, the same units as the counts in the data rows.
        QCOMPARE(c.rows[0].key, text.left(keyChars));
        QCOMPARE(c.rows[0].value, text.left(valueChars));
        QCOMPARE(c.rows[0].comment, text.left(keyChars));
        QCOMPARE(c.rows[0].component, OneLineTextBox);
    }

    // A field filled to its width without a NUL is read within the width it is written back in, so a
    // save keeps exactly what was shown.
    void fieldWithoutNul_readAsItIsWrittenBack_data()
    {
        QTest::addColumn<QByteArray>("keyBytes");   // 257 bytes, the whole key field
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("utf8");
        // 257 ASCII bytes read as 256, the most a 257-byte field can hold beside its NUL when
        // saved.
        QTest::newRow("ascii") << QByteArray(257, 'k') << QString(256, 'k') << true;
        // "a" plus 128 two-byte characters fills all 257 bytes. Only 255 of them fit before the
        // NUL on saving, so the read already drops the last é, giving "a" plus 127.
        QTest::newRow("two-byte characters") << QByteArray("a") + QByteArray("\xc3\xa9").repeated(128)
                                             << QString("a") + QString(127, QChar(0xE9)) << true;
        // 257 bytes of 0xE9 are not valid UTF-8, so the file reads as Windows-1252 and shows 256
        // characters.
        QTest::newRow("Windows-1252") << QByteArray(257, '\xe9') << QString(256, QChar(0xE9)) << false;
    }
    void fieldWithoutNul_readAsItIsWrittenBack()
    {
        QFETCH(QByteArray, keyBytes);
        QFETCH(QString, shown);
        QFETCH(bool, utf8);
        QByteArray bytes = encodeQueryFile(emptyRows());
        // Overwrites record 0's whole key field, its last byte included, so no NUL ends it.
        std::copy(keyBytes.begin(), keyBytes.end(), bytes.begin() + 42);
        QTemporaryDir dir;
        const QString path = dir.filePath("full.mrb");
        QVERIFY(writeBytes(path, bytes));
        QueryFileContents c;
        QCOMPARE(readQueryFile(path, c), ReadStatus::Ok);
        QCOMPARE(c.rows[0].key, shown);
        // The file still carries the "enc=utf-8" mark from encodeQueryFile. The Windows-1252 row
        // shows that bytes which are not UTF-8 override that mark.
        QCOMPARE(c.encoding, utf8 ? nv::Encoding::Utf8 : nv::Encoding::Windows1252);
        QCOMPARE(writeQueryFile(path, c.rows, c.encoding), WriteStatus::Ok);
        QueryFileContents again;
        QCOMPARE(readQueryFile(path, again), ReadStatus::Ok);
        // After one save and reload the text is unchanged, so the width cut on reading equals the
        // cut on writing.
        QCOMPARE(again.rows[0].key, shown);
        QCOMPARE(again.rows, c.rows);
    }

    void codes_readTrimmedAndOnlyOneToEight_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("component");
        // 9 and 0 fall outside 1 to 8 and give an empty component.
        QTest::newRow("9") << QByteArray("9") << QString();
        // The leading blank is trimmed before the code is read, so " 3" gives CheckBox.
        QTest::newRow("blank 3") << QByteArray(" 3") << CheckBox;
        QTest::newRow("0") << QByteArray("0") << QString();
        QTest::newRow("8") << QByteArray("8") << HiddenField;
        // 42 '1' bytes fill the code field with no NUL. They are read over the whole width, which
        // is no code from 1 to 8, so no component.
        QTest::newRow("no NUL in width") << QByteArray(42, '1') << QString();
    }
    void codes_readTrimmedAndOnlyOneToEight()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, component);
        // Record 0 is hand-built and the encoder supplies the rest, so this file has no encoding
        // mark. The key must read "k" whatever the code.
        QByteArray bytes = record(code, "k", "v", "") + encodeQueryFile(emptyRows()).mid(RecordSize);
        if (code.size() == 42)   // a field filled to its width is read over the whole width
            std::copy(code.begin(), code.end(), bytes.begin());
        QueryFileContents c;
        QVERIFY(decodeQueryFile(bytes, c));
        QCOMPARE(c.rows[0].component, component);
        QCOMPARE(c.rows[0].key, QString("k"));
    }

    void oldLayout_componentsUntilFirstBlankKey()
    {
        QByteArray bytes;
        bytes += oldRecord("a", "1");
        bytes += oldRecord("b", "2\r\n3");
        // A key of two blanks counts as blank: it ends the run of components and gets none itself.
        bytes += oldRecord("  ", "x");
        bytes += oldRecord("d", "4");
        for (int r = 4; r < RowCount; ++r)
            bytes += oldRecord("", "");
        // RowCount old records of 770 bytes make OldFileSize, the only other size the reader
        // accepts.
        QCOMPARE(bytes.size(), OldFileSize);
        QTemporaryDir dir;
        const QString path = dir.filePath("old.mrb");
        QVERIFY(writeBytes(path, bytes));
        QueryFileContents c;
        QCOMPARE(readQueryFile(path, c), ReadStatus::Ok);
        QVERIFY(c.oldLayout);
        QCOMPARE(c.rows[0], (QueryRow{OneLineTextBox, "a", "1", ""}));
        QCOMPARE(c.rows[1], (QueryRow{OneLineTextBox, "b", "2\r\n3", ""}));
        QCOMPARE(c.rows[2], (QueryRow{"", "  ", "x", ""}));
        // Every key after the first blank one gets no component.
        QCOMPARE(c.rows[3], (QueryRow{"", "d", "4", ""}));   // a later key gets no component
        // Even row 1, whose value holds CR LF, stays at single height in the old layout.
        for (int h : c.heights)
            QCOMPARE(h, SingleRowHeight);
        // Saving writes the current layout.
        QCOMPARE(writeQueryFile(path, c.rows), WriteStatus::Ok);
        // The file grows from the old size to the current FileSize.
        QCOMPARE(QFileInfo(path).size(), FileSize);
    }

    void otherSizes_areRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        // Sizes just off either accepted size are refused, as is a very long file.
        QTest::newRow("one byte more") << int(FileSize + 1);
        QTest::newRow("one byte less") << int(FileSize - 1);
        QTest::newRow("old plus one") << int(OldFileSize + 1);
        QTest::newRow("200000") << 200000;
    }
    void otherSizes_areRefused()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.mrb");
        QVERIFY(writeBytes(path, QByteArray(size, '1')));
        QueryFileContents c;
        // The planted key shows that a refused read leaves the contents object as it was.
        c.rows[0].key = "untouched";
        QCOMPARE(readQueryFile(path, c), ReadStatus::WrongSize);
        QCOMPARE(c.rows[0].key, QString("untouched"));
    }

    void missingFile_failsToOpen()
    {
        QTemporaryDir dir;
        QueryFileContents c;
        QCOMPARE(readQueryFile(dir.filePath("none.mrb"), c), ReadStatus::OpenFailed);
    }

    void windows1252File_isReadAndWrittenBackAsItCame()
    {
        // "caf\xE9" is not valid UTF-8, so this unmarked file reads as Windows-1252, where byte
        // 0x80 gives the euro sign the comparison expects.
        QByteArray bytes = record("1", "caf\xE9", "\x80 5", "") + encodeQueryFile(emptyRows()).mid(RecordSize);
        QueryFileContents c;
        QVERIFY(decodeQueryFile(bytes, c));
        QCOMPARE(c.encoding, nv::Encoding::Windows1252);
        QCOMPARE(c.rows[0].key, QString::fromUtf8("café"));
        QCOMPARE(c.rows[0].value, QString::fromUtf8("€ 5"));
        // Written back as it came, with the note of its encoding.
        QCOMPARE(encodeQueryFile(c.rows, c.encoding), marked(bytes, "enc=windows-1252"));
        // A character Windows-1252 cannot hold makes the whole file UTF-8.
        c.rows[1].key = QString::fromUtf8("日本");
        QueryFileContents back;
        // A single key that Windows-1252 cannot hold turns the whole file into UTF-8, and every
        // row still reads back equal.
        QVERIFY(decodeQueryFile(encodeQueryFile(c.rows, c.encoding), back));
        QCOMPARE(back.encoding, nv::Encoding::Utf8);
        QCOMPARE(back.rows, c.rows);
    }

    // The encoding a file is read in is the one its writer used, also when Windows-1252 bytes happen to be
    // valid UTF-8; files without the writer's note (older ones) are read by their bytes.
    void encoding_isTheOneTheWriterUsed_data()
    {
        QTest::addColumn<QString>("text");            // the key of row 1
        QTest::addColumn<nv::Encoding>("cameAs");     // the encoding the rows were loaded in
        QTest::addColumn<QByteArray>("keyBytes");     // what the file holds
        QTest::addColumn<nv::Encoding>("written");
        const nv::Encoding utf8 = nv::Encoding::Utf8, cp1252 = nv::Encoding::Windows1252;
        // Written in Windows-1252, these three characters become bytes that also happen to be
        // valid UTF-8. The mark keeps them read as Windows-1252.
        QTest::newRow("1252 bytes that form UTF-8") << QString::fromUtf8("\u00e2\u00af\u00af") << cp1252
                                                    << QByteArray("\xe2\xaf\xaf") << cp1252;
        QTest::newRow("1252 pair that forms UTF-8") << QString::fromUtf8("\u00c3\u00a9t") << cp1252
                                                    << QByteArray("\xc3\xa9t") << cp1252;
        // The same bytes written as UTF-8, for a different text, read as UTF-8.
        QTest::newRow("UTF-8 of the same bytes") << QString::fromUtf8("\u2bef") << utf8 << QByteArray("\xe2\xaf\xaf") << utf8;
        QTest::newRow("1252 not UTF-8") << QString::fromUtf8("caf\u00e9") << cp1252 << QByteArray("caf\xe9") << cp1252;
        QTest::newRow("1252 file, ASCII only") << QString("plain") << cp1252 << QByteArray("plain") << cp1252;
        // Windows-1252 was asked for, but the text does not fit it, so the file is written and
        // read back as UTF-8.
        QTest::newRow("1252 file, text it cannot hold") << QString::fromUtf8("\u2bef") << cp1252
                                                         << QByteArray("\xe2\xaf\xaf") << utf8;
    }
    void encoding_isTheOneTheWriterUsed()
    {
        QFETCH(QString, text);
        QFETCH(nv::Encoding, cameAs);
        QFETCH(QByteArray, keyBytes);
        QFETCH(nv::Encoding, written);
        QueryRows rows = emptyRows();
        rows[0] = {OneLineTextBox, text, "v", ""};
        QTemporaryDir dir;
        const QString path = dir.filePath("q.mrb");
        QCOMPARE(writeQueryFile(path, rows, cameAs), WriteStatus::Ok);
        const QByteArray first = readBytes(path);
        // The key field starts at offset 42; it must hold the expected bytes followed by their
        // NUL.
        QCOMPARE(first.mid(42, keyBytes.size() + 1), keyBytes + '\0');

        QueryFileContents c;
        QCOMPARE(readQueryFile(path, c), ReadStatus::Ok);
        QCOMPARE(c.rows[0].key, text);
        QCOMPARE(c.encoding, written);
        // Saved again as loaded: the same bytes, read back the same.
        QCOMPARE(writeQueryFile(path, c.rows, c.encoding), WriteStatus::Ok);
        // Saving in the encoding it was read in gives a byte-identical file.
        QCOMPARE(readBytes(path), first);
        QueryFileContents again;
        QCOMPARE(readQueryFile(path, again), ReadStatus::Ok);
        // Compared with the original rows, not only with the first read, so two round trips lose
        // nothing.
        QCOMPARE(again.rows, rows);
        QCOMPARE(again.encoding, written);
    }

    // Files without the note, and notes that do not fit the bytes.
    void encoding_unmarkedOrWrongMark_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<nv::Encoding>("encoding");
        // Records 1 to 99 come from the encoder; record 0 is replaced by hand, so these files
        // carry no mark unless marked() adds one.
        const QByteArray rest = encodeQueryFile(emptyRows()).mid(RecordSize);
        const QByteArray utf8Bytes = record("1", "\xe2\xaf\xaf", "", "") + rest;
        const QByteArray cp1252Bytes = record("1", "caf\xe9", "", "") + rest;
        QTest::newRow("older file, valid UTF-8") << utf8Bytes << QString::fromUtf8("\u2bef") << nv::Encoding::Utf8;
        QTest::newRow("older file, not UTF-8") << cp1252Bytes << QString::fromUtf8("caf\u00e9") << nv::Encoding::Windows1252;
        QTest::newRow("1252 note") << marked(utf8Bytes, "enc=windows-1252") << QString::fromUtf8("\u00e2\u00af\u00af")
                                   << nv::Encoding::Windows1252;
        // The bytes win over a UTF-8 note they do not fit, so this key reads as Windows-1252.
        QTest::newRow("UTF-8 note over bytes that are not UTF-8")
            << marked(cp1252Bytes, "enc=utf-8") << QString::fromUtf8("caf\u00e9") << nv::Encoding::Windows1252;
        // An unknown note is ignored, and the bytes, valid UTF-8, decide.
        QTest::newRow("unknown note") << marked(utf8Bytes, "enc=latin-9") << QString::fromUtf8("\u2bef") << nv::Encoding::Utf8;
        QTest::newRow("note not after the code's end")
            << record(QByteArray(20, '1') + "enc=windows-1252", "\xe2\xaf\xaf", "", "") + rest
            << QString::fromUtf8("\u2bef") << nv::Encoding::Utf8;
    }
    void encoding_unmarkedOrWrongMark()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(nv::Encoding, encoding);
        QueryFileContents c;
        QVERIFY(decodeQueryFile(file, c));
        QCOMPARE(c.rows[0].key, key);
        QCOMPARE(c.encoding, encoding);
    }

    void savingOverALongerFile_leavesExactSize()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("long.mrb");
        // The planted 200000-byte file must be cut to FileSize by the save, with no old tail left
        // behind.
        QVERIFY(writeBytes(path, QByteArray(200000, 'z')));
        QCOMPARE(writeQueryFile(path, sampleRows()), WriteStatus::Ok);
        QCOMPARE(QFileInfo(path).size(), FileSize);
        QueryFileContents c;
        QCOMPARE(readQueryFile(path, c), ReadStatus::Ok);
        QCOMPARE(c.rows, sampleRows());
    }

    void writeIntoMissingFolder_failsToCreate()
    {
        QTemporaryDir dir;
        // The missing parent folders are not created, so the write reports CreateFailed.
        QCOMPARE(writeQueryFile(dir.filePath("no/such/q.mrb"), sampleRows()), WriteStatus::CreateFailed);
    }

    void extensionRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // A path with no extension gets ".mrb" appended.
        QTest::newRow("plain") << "/x/data" << "/x/data.mrb";
        // A path ending in lowercase ".mrb" is kept as it is.
        QTest::newRow("lower") << "/x/data.mrb" << "/x/data.mrb";
        // ".MRB" in upper case followed by another extension is kept as it is.
        QTest::newRow("upper inside") << "/x/data.MRB.bak" << "/x/data.MRB.bak";
        // A mixed-case ".Mrb" is not taken as the extension, so ".mrb" is appended after it.
        QTest::newRow("mixed case") << "/x/data.Mrb" << "/x/data.Mrb.mrb";
        QTest::newRow("txt") << "/x/notes.txt" << "/x/notes.txt.mrb";
    }
    void extensionRule()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(withQueryExtension(path), expected);
    }
};

QTEST_GUILESS_MAIN(TestQueryFile)
#include "tst_queryfile.moc"
