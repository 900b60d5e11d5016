// Pages in the text browsers (the POD viewer, the Perl documentation and function pages): a <link> or
// a <head> after the page's start hides nothing of what follows, whether the page is given to the view
// or loaded by it from a file; the same words as text, in a comment, in a value or in a script stay.
#include "help/LocalPages.h"
#include "help/TextBrowserPages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace nv;

class TextBrowserPagesTest : public QObject {
    Q_OBJECT
private slots:
    void withEmptyTags_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("a link") << QByteArray("<p>a</p><link rel=stylesheet href=x.css><p>b</p>")
                                << QByteArray("<p>a</p><link rel=stylesheet href=x.css /><p>b</p>");
        QTest::newRow("an empty link stays") << QByteArray("<LINK href='x.css'/><p>b</p>") << QByteArray("<LINK href='x.css'/><p>b</p>");
        QTest::newRow("a link with '>' in a value") << QByteArray("<link title=\"a > b\" href=x.css>b")
                                                    << QByteArray("<link title=\"a > b\" href=x.css />b");
        QTest::newRow("the first head stays, a later one is empty")
            << QByteArray("<html><head><title>t</title></head><body><head><p>b</p>")
            << QByteArray("<html><head><title>t</title></head><body><head /><p>b</p>");
        QTest::newRow("in a comment, a value, a script: as they are")
            << QByteArray("<!-- <link> --!><p title='<link>'><script>'<link>'</script><style><link></style>")
            << QByteArray("<!-- <link> --!><p title='<link>'><script>'<link>'</script><style><link></style>");
        QTest::newRow("UTF-16: as it is") << QByteArray("\xFF\xFE<\0l\0", 6) << QByteArray("\xFF\xFE<\0l\0", 6);
    }
    void withEmptyTags()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, result);
        QCOMPARE(withEmptyTagsForTextBrowser(page), result);
    }

    // The views show the text after such tags: a page loaded from a file by each kind of view.
    void views_showTheTextAfterALink()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("page.html");
        QFile f(path);
        const QByteArray page = "<html><head><title>t</title></head><body><h1>One</h1><link rel=stylesheet href=x.css>"
                                "<head><p>after</p><h1>Two</h1></body></html>";
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(page) == page.size());
        f.close();
        PageTextBrowser plain;
        LocalPageBrowser local;
        for (QTextBrowser* view : {static_cast<QTextBrowser*>(&plain), static_cast<QTextBrowser*>(&local)}) {
            view->setSource(QUrl::fromLocalFile(path));
            QCOMPARE(view->toPlainText().simplified(), QString("One after Two"));
        }
    }
};

QTEST_MAIN(TextBrowserPagesTest)
#include "tst_textbrowserpages.moc"
