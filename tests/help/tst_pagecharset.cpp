// The charset a script's header names, carried into the page made from its output.
#include "help/PageCharset.h"

#include <QtTest>

using namespace nv;

// Table-driven cases for two functions: charsetOfContentType takes the charset label from one
// Content-Type line, and withDeclaredCharset writes a meta charset declaration into page bytes.
class PageCharsetTest : public QObject {
    Q_OBJECT
private slots:
    void charsetOfContentType_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("charset");
        QTest::newRow("CGI.pm") << "Content-Type: text/html; charset=utf-8" << QByteArray("utf-8");
        // A trailing carriage return must not end up in the label: the expected result is
        // ISO-8859-1 with no CR.
        QTest::newRow("CR kept by the pane") << "Content-Type: text/html; charset=ISO-8859-1\r" << QByteArray("ISO-8859-1");
        // The header and parameter names match in any case, spaces around ';' and '=' and the
        // double quotes are dropped, and the label keeps its own case.
        QTest::newRow("quoted, spaced") << "Content-type: text/html ; Charset = \"Shift_JIS\" " << QByteArray("Shift_JIS");
        // charset is found even when it is not the first parameter.
        QTest::newRow("after another parameter") << "Content-type: text/html; q=1; charset=koi8-r" << QByteArray("koi8-r");
        QTest::newRow("none") << "Content-type: text/html" << QByteArray();
        // An empty value, a value with characters no label may hold, or charset= in place of the
        // media type each give an empty QByteArray.
        QTest::newRow("charset without a value") << "Content-type: text/html; charset=" << QByteArray();
        QTest::newRow("not a label") << "Content-type: text/html; charset=\"><script>" << QByteArray();
        QTest::newRow("charset as the type") << "Content-type: charset=utf-8" << QByteArray();
    }
    void charsetOfContentType()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, charset);
        QCOMPARE(nv::charsetOfContentType(line), charset);
    }

    void withDeclaredCharset_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("result");
        // Every expected page is built from this one string, so the inserted markup must match it
        // byte for byte.
        const QByteArray meta = "<meta charset=\"utf-8\">";
        // Leading blank lines stay ahead of the inserted meta, which goes just before the first
        // markup.
        QTest::newRow("blank line first, kept first") << QByteArray("\r\n<html><body>x</body></html>\r\n") << QByteArray("utf-8")
                                                      << "\r\n" + meta + "<html><body>x</body></html>\r\n";
        // The meta goes after the doctype, not before it, so the doctype still opens the markup.
        QTest::newRow("after the doctype (the page keeps its mode)")
            << QByteArray("\r\n<!DOCTYPE html>\r\n<html>") << QByteArray("utf-8") << "\r\n<!DOCTYPE html>\r\n" + meta + "<html>";
        QTest::newRow("after comments and the doctype")
            << QByteArray("<!-- a > b --><!doctype HTML PUBLIC \"x\"><p>") << QByteArray("utf-8")
            << "<!-- a > b --><!doctype HTML PUBLIC \"x\">" + meta + "<p>";
        // "--!>" ends a comment, and "<!-->" and "<!--->" are whole empty comments, so the meta
        // lands before <p>; a comment after the content does not move it.
        QTest::newRow("after comments closed as a browser closes them, before the content")
            << QByteArray("<!-- a --!><!--><!---><p>x</p><!-- b -->") << QByteArray("utf-8")
            << "<!-- a --!><!--><!--->" + meta + "<p>x</p><!-- b -->";
        // With an unclosed comment the meta is put at the very start.
        QTest::newRow("an open comment") << QByteArray("<!-- never closed") << QByteArray("utf-8") << meta + "<!-- never closed";
        QTest::newRow("empty page") << QByteArray() << QByteArray("utf-8") << meta;
        // An empty charset leaves the page unchanged.
        QTest::newRow("no charset") << QByteArray("\r\n<p>") << QByteArray() << QByteArray("\r\n<p>");
        // A page that opens with a byte order mark is left unchanged, even with a charset given.
        QTest::newRow("byte order mark first") << QByteArray("\xEF\xBB\xBF<p>") << QByteArray("iso-8859-1")
                                               << QByteArray("\xEF\xBB\xBF<p>");
        QTest::newRow("not a label") << QByteArray("<p>") << QByteArray("a\"b") << QByteArray("<p>");
        // A declaration cannot name x-user-defined (it is read as windows-1252): the page is decoded as
        // the header decodes it and its forms' charset is named for the form watcher.
        QTest::newRow("x-user-defined, decoded into UTF-8")
            << QByteArray("<!DOCTYPE html><p>\x80\xE9\xFF a</p>") << QByteArray("X-User-Defined")
            << QByteArray("<!DOCTYPE html><meta charset=\"utf-8\" data-nv-form-charset=\"x-user-defined\">"
                          "<p>\xEF\x9E\x80\xEF\x9F\xA9\xEF\x9F\xBF a</p>");
    }
    void withDeclaredCharset()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, result);
        // Compared as bytes, so any extra space or changed quote fails the row.
        QCOMPARE(nv::withDeclaredCharset(page, charset), result);
    }
};

// Only byte and string functions are tested, so no GUI application is made.
QTEST_GUILESS_MAIN(PageCharsetTest)
#include "tst_pagecharset.moc"
