/*
 * Tests UrlCodec's form-style percent encoding. encode keeps only ASCII letters and digits, writes
 * a blank as '+', and writes every other UTF-8 byte as %XX in upper-case hex. Every encode row
 * must also decode back to its text. Decoding is lenient: '+' and %20 become blanks, lower-case
 * hex is read, a '%' without two hex digits stays as written, unencoded characters pass through,
 * and escaped bytes that are not UTF-8 are read as Windows-1252.
 */
#include <QtTest>

#include "platform/UrlCodec.h"

namespace UrlCodec = nv::UrlCodec;

class UrlCodecTest : public QObject {
    Q_OBJECT
private slots:
    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");

        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("letters and digits stay") << QStringLiteral("abcXYZ019") << QStringLiteral("abcXYZ019");
        QTest::newRow("blank and ampersand") << QStringLiteral("a b&c") << QStringLiteral("a+b%26c");
        QTest::newRow("e acute as utf-8") << QStringLiteral("\u00E9") << QStringLiteral("%C3%A9");
        QTest::newRow("CR LF") << QStringLiteral("\r\n") << QStringLiteral("%0D%0A");
        // Even the marks that RFC 3986 leaves unreserved are escaped, since only letters and
        // digits pass unchanged.
        QTest::newRow("unreserved marks are encoded too") << QStringLiteral("-_.~*") << QStringLiteral("%2D%5F%2E%7E%2A");
        QTest::newRow("plus, percent, equals") << QStringLiteral("1+1=2%") << QStringLiteral("1%2B1%3D2%25");
        // ÿ is C3 BF in UTF-8, and the hex digits come out in upper case.
        QTest::newRow("upper-case hex") << QStringLiteral("\u00FF?") << QStringLiteral("%C3%BF%3F");
        QTest::newRow("four-byte character") << QString::fromUcs4(U"\U0001F600") << QStringLiteral("%F0%9F%98%80");
        // NUL is escaped as %00 and must decode back to a one-character string rather than be
        // dropped.
        QTest::newRow("nul") << QString(QChar(0)) << QStringLiteral("%00");
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(UrlCodec::encode(text), encoded);
        QCOMPARE(UrlCodec::decode(encoded), text);
    }

    void decode_data()
    {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QString>("text");

        QTest::newRow("plus is blank") << QStringLiteral("a+b") << QStringLiteral("a b");
        QTest::newRow("lower-case hex") << QStringLiteral("%c3%a9") << QStringLiteral("\u00E9");
        QTest::newRow("%20 is blank") << QStringLiteral("a%20b") << QStringLiteral("a b");
        QTest::newRow("unencoded marks stay") << QStringLiteral("a-b.c_d*") << QStringLiteral("a-b.c_d*");
        // %E9 alone is not valid UTF-8, so the decoded bytes are read as Windows-1252, giving é.
        QTest::newRow("windows-1252 when not utf-8") << QStringLiteral("caf%E9") << QStringLiteral("caf\u00E9");
        QTest::newRow("1252 euro") << QStringLiteral("%80") << QStringLiteral("\u20AC");
        QTest::newRow("lone percent stays") << QStringLiteral("100%") << QStringLiteral("100%");
        QTest::newRow("percent before one digit") << QStringLiteral("%4") << QStringLiteral("%4");
        // The non-hex %zz is kept literally, while the '+' and %41 after it still decode, to a
        // blank and 'A'.
        QTest::newRow("percent before non-hex") << QStringLiteral("%zz+%41") << QStringLiteral("%zz A");
        // An escaped plus gives a literal '+', unlike a bare '+', which means a blank.
        QTest::newRow("%2B is a plus, not a blank") << QStringLiteral("%2B") << QStringLiteral("+");
        // The é that is already there passes through, and the escaped one after it decodes to the
        // same character.
        QTest::newRow("unencoded non-ascii kept") << QStringLiteral("\u00E9%C3%A9") << QStringLiteral("\u00E9\u00E9");
        QTest::newRow("file url") << QStringLiteral("file:///tmp/my%20page.html") << QStringLiteral("file:///tmp/my page.html");
    }
    void decode()
    {
        QFETCH(QString, encoded);
        QFETCH(QString, text);
        QCOMPARE(UrlCodec::decode(encoded), text);
    }
};

QTEST_GUILESS_MAIN(UrlCodecTest)
#include "tst_urlcodec.moc"
