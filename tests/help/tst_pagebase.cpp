// The script's location carried into the page made from its output, as the base its names resolve
// against.
#include "help/PageBase.h"
#include "help/PageCharset.h"
#include "PageBaseCases.h"

#include <QtTest>

using namespace nv;

// Checks the byte functions directly, with no browser: where the script's base is put, how the
// page's own base is resolved and escaped, and which <base> tags count.
class PageBaseTest : public QObject {
    Q_OBJECT
private slots:
    void withDocumentBase_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("script");   // the script's file ("" for none)
        QTest::addColumn<QByteArray>("result");
        // The base each row expects when the page has none of its own is the script's file URL,
        // not its folder.
        const QByteArray base = "<base href=\"file:///home/u/site/x.cgi\">";
        // Leading line breaks stay ahead of the inserted base.
        QTest::newRow("blank line first, kept first")
            << QByteArray("\r\n<html><img src=\"logo.png\"></html>\r\n") << QStringLiteral("/home/u/site/x.cgi")
            << "\r\n" + base + "<html><img src=\"logo.png\"></html>\r\n";
        QTest::newRow("after comments and the doctype (the page keeps its mode)")
            << QByteArray("<!-- a --><!DOCTYPE html>\n<p>") << QStringLiteral("/home/u/site/x.cgi") << "<!-- a --><!DOCTYPE html>\n" + base + "<p>";
        QTest::newRow("empty page") << QByteArray() << QStringLiteral("/home/u/site/x.cgi") << base;
        QTest::newRow("no script: unchanged") << QByteArray("<p>") << QString() << QByteArray("<p>");
        QTest::newRow("the page's own relative base, resolved against the script")
            << QByteArray("<head><BASE target=_top HREF='../css/'></head>") << QStringLiteral("/home/u/site/x.cgi")
            << QByteArray("<base href=\"file:///home/u/css/\"><head><BASE target=_top HREF='../css/'></head>");
        // An absolute own base is copied as it stands, ahead of the page's own tag.
        QTest::newRow("the page's own absolute base")
            << QByteArray("<base href=\"http://example.org/a/\">") << QStringLiteral("/home/u/site/x.cgi")
            << QByteArray("<base href=\"http://example.org/a/\"><base href=\"http://example.org/a/\">");
        QTest::newRow("a base without href does not count; an empty href is the script's")
            << QByteArray("<base target=x><base href=\"\">") << QStringLiteral("/home/u/site/x.cgi") << base + "<base target=x><base href=\"\">";
        // The &amp; is read as & for resolving and written back escaped, so the inserted href
        // shows &amp; again.
        QTest::newRow("character references in the page's own base")
            << QByteArray("<base href=\"sub/?a=1&amp;b=2\">") << QStringLiteral("/home/u/site/x.cgi")
            << QByteArray("<base href=\"file:///home/u/site/sub/?a=1&amp;b=2\"><base href=\"sub/?a=1&amp;b=2\">");
        // The leading blank is dropped, &#10; becomes a line break, and every tab and line break
        // is removed, which leaves sub/in/.
        QTest::newRow("tabs and line breaks in the page's own base are no part of it")
            << QByteArray("<base href=\" sub\n/in\t/&#10;\r\n\">") << QStringLiteral("/home/u/site/x.cgi")
            << QByteArray("<base href=\"file:///home/u/site/sub/in/\"><base href=\" sub\n/in\t/&#10;\r\n\">");
        QTest::newRow("a base in a comment or a script is no base")
            << QByteArray("<!-- <base href=\"no/\"> --><script>var s = '<base href=\"no/\">';</script><p>")
            << QStringLiteral("/home/u/site/x.cgi") << "<!-- <base href=\"no/\"> -->" + base + "<script>var s = '<base href=\"no/\">';</script><p>";
        QTest::newRow("a <basefont> is no base") << QByteArray("<basefont href=\"no/\">") << QStringLiteral("/home/u/site/x.cgi")
                                                 << base + "<basefont href=\"no/\">";
        // Blanks and quotes are percent-escaped in the URL. The ampersand stays literal in the URL
        // and is escaped as &amp; for the attribute.
        QTest::newRow("blanks, quotes and ampersands in the path are escaped")
            << QByteArray("<p>") << QStringLiteral("/home/u/my \"site\" & co/x.cgi")
            << QByteArray("<base href=\"file:///home/u/my%20%22site%22%20&amp;%20co/x.cgi\"><p>");
        QTest::newRow("after a UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF<p>") << QStringLiteral("/s/x.cgi")
                                                       << QByteArray("\xEF\xBB\xBF<base href=\"file:///s/x.cgi\"><p>");
        // The page is UTF-16 little endian, so the base is written in that encoding after the byte
        // order mark. The 2 * 32 bytes are the expected text's 32 characters, without its
        // terminating zero.
        QTest::newRow("UTF-16 little endian: in its encoding")
            << QByteArray("\xFF\xFE<\0p\0>\0", 8) << QStringLiteral("/s/x.cgi")
            << QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(u"<base href=\"file:///s/x.cgi\"><p>"), 2 * 32);
    }
    void withDocumentBase()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, script);
        QFETCH(QByteArray, result);
        QCOMPARE(nv::withDocumentBase(page, script.isEmpty() ? QUrl() : QUrl::fromLocalFile(script)), result);
    }

    // The charset goes ahead of the base: both stand before the page's content, the charset where a
    // browser looks for it first.
    void charsetAndBase_bothAheadOfTheContent()
    {
        // withDocumentBase runs first and withDeclaredCharset second, yet the meta ends up ahead
        // of the base, so the charset is put at the same spot, before the base already there.
        const QByteArray page = nv::withDeclaredCharset(
            nv::withDocumentBase("<!DOCTYPE html>\r\n<p>", QUrl::fromLocalFile("/s/x.cgi")), "utf-8");
        QCOMPARE(page, QByteArray("<!DOCTYPE html>\r\n<meta charset=\"utf-8\"><base href=\"file:///s/x.cgi\"><p>"));
    }

    // The page's own base is the first <base href> a browser's tokenizer finds as an element; the same
    // words as text, raw text or an attribute's value are no base.
    void pageOwnBase_onlyWhereABrowserFindsIt_data()
    {
        nv::test::addPageBaseCases();
    }
    void pageOwnBase_onlyWhereABrowserFindsIt()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, found);
        QFETCH(QByteArray, href);
        // own starts out opposite to the expected value, so the check sees pageOwnBase set it in
        // both cases.
        bool own = !found;
        QCOMPARE(nv::pageOwnBase(page, &own), href);
        QCOMPARE(own, found);
        // The page keeps the script's location as its base unless it has one of its own.
        const QByteArray shown = nv::withDocumentBase(page, QUrl::fromLocalFile("/s/x.cgi"));
        // Any own base, relative or absolute, leads to a resolved base tag in place of the
        // script's own tag, so the script's tag appears only when found is false.
        QCOMPARE(shown.contains("<base href=\"file:///s/x.cgi\">"), !found);
    }

    void pageOwnBase_ofHugePage_isFoundWhereverItStands()
    {
        // 4 << 20 puts 4 MiB of text ahead of the base, so the scan must reach past that point.
        const QByteArray page = QByteArray(4 << 20, 'x') + "<base href='far/'>";
        bool found = false;
        QCOMPARE(nv::pageOwnBase(page, &found), QByteArray("far/"));
        QVERIFY(found);
        // An unclosed comment hides the rest of the page, so there is no base and found is
        // cleared.
        QCOMPARE(nv::pageOwnBase("<p><!-- <base href=a>", &found), QByteArray());
        QVERIFY(!found);
    }
};

// These tests create no widgets, so no GUI application is needed.
QTEST_GUILESS_MAIN(PageBaseTest)
#include "tst_pagebase.moc"
