/*
 * Checks TextCodec against fixed byte strings. decode reads the input as UTF-8 when all of it is
 * valid UTF-8, and otherwise reads every byte as Windows-1252. encode, given the encoding decode
 * reported, must give back the original bytes. Encoding to Windows-1252 switches to UTF-8 when a
 * character has no Windows-1252 byte, and reports the encoding it used through an out pointer.
 * toWindows1252 instead puts '?' in place of such a character and clears an ok flag. isValidUtf8
 * is probed at every offset of an ASCII run and on a long mixed text.
 */
#include <QtTest>

#include "platform/TextCodec.h"

using nv::Encoding;
namespace TextCodec = nv::TextCodec;

// QTest::addColumn<Encoding> and QFETCH store the enum in the data table's QVariant, which needs
// it registered as a metatype.
Q_DECLARE_METATYPE(nv::Encoding)

class TextCodecTest : public QObject {
    Q_OBJECT
private slots:
    void decode_picksEncodingAndText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("encoding");

        // Empty input decodes to empty text and counts as UTF-8.
        QTest::newRow("empty") << QByteArray() << QString() << Encoding::Utf8;
        QTest::newRow("ascii with CR LF") << QByteArray("print 1;\r\n") << QStringLiteral("print 1;\r\n") << Encoding::Utf8;
        QTest::newRow("utf-8 e acute") << QByteArray("caf\xC3\xA9") << QStringLiteral("caf\u00E9") << Encoding::Utf8;
        QTest::newRow("utf-8 four bytes") << QByteArray("\xF0\x9F\x98\x80") << QString::fromUcs4(U"\U0001F600")
                                          << Encoding::Utf8;
        // The mark is not stripped here: it becomes U+FEFF in the text, so encode writes its three
        // bytes back with no separate flag.
        QTest::newRow("utf-8 byte order mark kept") << QByteArray("\xEF\xBB\xBFx") << QStringLiteral("\uFEFFx")
                                                    << Encoding::Utf8;
        // The length 3 is given explicitly because the plain char* constructor would stop at the
        // NUL. A NUL byte is still valid UTF-8.
        QTest::newRow("nul bytes") << QByteArray("a\0b", 3) << QString(QStringLiteral("a") + QChar(0) + u'b')
                                   << Encoding::Utf8;
        QTest::newRow("1252 e acute") << QByteArray("caf\xE9") << QStringLiteral("caf\u00E9") << Encoding::Windows1252;
        QTest::newRow("1252 euro and quotes") << QByteArray("\x80\x93x\x94") << QStringLiteral("\u20AC\u201Cx\u201D")
                                              << Encoding::Windows1252;
        // Bytes that Windows-1252 leaves unassigned decode to the code point of the same number,
        // so every byte has a character and can be written back.
        QTest::newRow("1252 undefined bytes") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                              << QStringLiteral("\u0081\u008D\u008F\u0090\u009D")
                                              << Encoding::Windows1252;
        // Overlong, surrogate, out-of-range and cut sequences are not accepted as UTF-8, so the
        // whole input falls back to Windows-1252 byte by byte. For example, the 0x80 in ED A0 80
        // becomes the euro sign U+20AC.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QStringLiteral("\u00C0\u00AF")
                                        << Encoding::Windows1252;
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\u00ED\u00A0\u20AC")
                                           << Encoding::Windows1252;
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\u00F4\u0090\u20AC\u20AC")
                                        << Encoding::Windows1252;
        QTest::newRow("truncated at end") << QByteArray("ok\xE2\x82") << QStringLiteral("ok\u00E2\u201A")
                                          << Encoding::Windows1252;
        // One bad byte anywhere turns the whole input into Windows-1252, the valid prefix too: C3
        // A9 becomes the two characters U+00C3 U+00A9 rather than é.
        QTest::newRow("one bad byte after valid utf-8") << QByteArray("\xC3\xA9\xFF") << QStringLiteral("\u00C3\u00A9\u00FF")
                                                        << Encoding::Windows1252;
    }
    void decode_picksEncodingAndText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(Encoding, encoding);
        const nv::DecodedText decoded = TextCodec::decode(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.encoding, encoding);
        // Written back in the encoding it came in, every byte is as it was.
        Encoding used = Encoding::Utf8;
        // used starts as Utf8, so on the Windows-1252 rows the next check passes only if encode
        // writes the encoding it used.
        QCOMPARE(TextCodec::encode(decoded.text, decoded.encoding, &used), bytes);
        QCOMPARE(used, encoding);
    }

    void everyByte_roundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        // All 256 bytes together include lone bytes 0x80 to 0xFF, which are not valid UTF-8, so
        // decode picks Windows-1252 with exactly one character per byte, 256 in all.
        const nv::DecodedText whole = TextCodec::decode(all);
        QCOMPARE(whole.encoding, Encoding::Windows1252);
        QCOMPARE(whole.text.size(), 256);
        QCOMPARE(TextCodec::encode(whole.text, whole.encoding), all);

        for (int b = 0; b < 256; ++b) {
            const QByteArray one(1, char(b));
            const nv::DecodedText d = TextCodec::decode(one);
            // Below 0x80 a single byte is ASCII and so valid UTF-8. Any byte from 0x80 up is a
            // lone continuation or lead byte, which forces Windows-1252.
            QCOMPARE(d.encoding, b < 0x80 ? Encoding::Utf8 : Encoding::Windows1252);
            QCOMPARE(TextCodec::encode(d.text, d.encoding), one);
        }
    }

    void encode_windows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("used");

        // U+00A0 to U+00FF have the byte of the same number in Windows-1252.
        QTest::newRow("latin-1 range") << QStringLiteral("\u00E9\u00FF\u00A0") << QByteArray("\xE9\xFF\xA0")
                                       << Encoding::Windows1252;
        QTest::newRow("euro sign") << QStringLiteral("\u20AC5") << QByteArray("\x80" "5") << Encoding::Windows1252;
        // U+009D goes back to byte 0x9D, the inverse of what decode does with that unassigned
        // byte.
        QTest::newRow("undefined byte 0x9D") << QStringLiteral("\u009D") << QByteArray("\x9D") << Encoding::Windows1252;
        // Typed after loading a Windows-1252 file, these have no byte there: the file becomes UTF-8
        // instead of losing them.
        QTest::newRow("cjk falls back to utf-8") << QStringLiteral("\u00E9\u4E2D") << QByteArray("\xC3\xA9\xE4\xB8\xAD")
                                                << Encoding::Utf8;
        // U+0080 has no byte, because 0x80 belongs to the euro sign. Encoding falls back to UTF-8
        // (C2 80) for the whole text, as in the CJK row, where é turns into two bytes as well.
        QTest::newRow("control U+0080 falls back") << QStringLiteral("\u0080") << QByteArray("\xC2\x80")
                                                  << Encoding::Utf8;
    }
    void encode_windows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, used);
        Encoding actual = Encoding::Windows1252;
        // actual starts as Windows1252, so on the fallback rows the check below only passes if
        // encode overwrites it with Utf8.
        QCOMPARE(TextCodec::encode(text, Encoding::Windows1252, &actual), bytes);
        QCOMPARE(actual, used);
        // fitsWindows1252 must agree with whether encode managed to stay in Windows-1252.
        QCOMPARE(TextCodec::fitsWindows1252(text), used == Encoding::Windows1252);
    }

    void toWindows1252_reportsLoss()
    {
        bool ok = true;
        // The lossy conversion still returns bytes, with one '?' for each character that has no
        // byte, and reports the loss only through ok.
        QCOMPARE(TextCodec::toWindows1252(QStringLiteral("a\u4E2Db"), &ok), QByteArray("a?b"));
        QVERIFY(!ok);
    }

    // A fault or a valid sequence at every place of an ASCII run (its long stretches are read a word
    // at a time): found wherever it lies, and the run's last bytes are read too.
    void isValidUtf8_anyPlaceInAnAsciiRun_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("sequence");
        QTest::addColumn<bool>("valid");
        const struct {
            const char* name;
            QByteArray sequence;
            bool valid;
        } sequences[] = {
            {"stray continuation byte", QByteArray("\x80"), false},
            {"byte 0xFF", QByteArray("\xFF"), false},
            {"overlong slash", QByteArray("\xC0\xAF"), false},
            {"surrogate", QByteArray("\xED\xA0\x80"), false},
            {"e acute", QByteArray("\xC3\xA9"), true},
            {"euro sign", QByteArray("\xE2\x82\xAC"), true},
            {"emoji", QByteArray("\xF0\x9F\x98\x80"), true},
        };
        // Seven sequences at the 21 offsets 0 to 20 give 147 rows, each named by its sequence and
        // offset.
        for (const auto& p : sequences) {
            for (int at = 0; at <= 20; ++at)
                QTest::addRow("%s at %d", p.name, at) << at << p.sequence << p.valid;
        }
        // At offset 23 a two-byte prefix of a three-byte sequence fills the last two bytes. It is
        // only caught if the run's final bytes are checked.
        QTest::addRow("cut sequence at the end") << 23 << QByteArray("\xE2\x82") << false;
    }
    void isValidUtf8_anyPlaceInAnAsciiRun()
    {
        QFETCH(int, at);
        QFETCH(QByteArray, sequence);
        QFETCH(bool, valid);
        // replace swaps in exactly sequence.size() bytes, so the length stays 25. Even at offset
        // 20 a four-byte sequence ends at byte 24, so trailing 'a's follow every row but the cut
        // one.
        QByteArray bytes(25, 'a');
        bytes.replace(at, sequence.size(), sequence);
        bytes.truncate(qMax(25, at + int(sequence.size())));
        QCOMPARE(TextCodec::isValidUtf8(bytes), valid);
    }

    void isValidUtf8_agreesWithQtOnLongText()
    {
        // A large mixed text stays valid and decodes unchanged.
        QString text;
        // 2000 lines, each with a two-, three- and four-byte character. The input is long and
        // mixes every sequence length, and it comes from Qt's own toUtf8.
        for (int i = 0; i < 2000; ++i)
            text += QStringLiteral("line %1 \u00E9\u20AC\U0001F600\n").arg(i);
        const QByteArray bytes = text.toUtf8();
        QVERIFY(TextCodec::isValidUtf8(bytes));
        // decode must pick UTF-8 for it and return exactly the text that was encoded.
        QCOMPARE(TextCodec::decode(bytes).text, text);
    }
};

QTEST_GUILESS_MAIN(TextCodecTest)
#include "tst_textcodec.moc"
