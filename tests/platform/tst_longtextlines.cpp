// A page view never lays out a line longer than the views' bound: a page it loads (setSource, a link,
// the history keys) shows each longer line cut there, saying how much is not shown; the lines around it,
// and a page without long lines, as they are.
#include <QtTest>

#include "platform/LongTextLines.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

qsizetype longestBlock(const QTextDocument& document)
{
    qsizetype longest = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        longest = std::max<qsizetype>(longest, b.length() - 1);
    return longest;
}

void writePage(const QString& path, const QString& body)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray bytes = ("<html><body>" + body + "</body></html>").toUtf8();
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

} // namespace

class LongTextLinesTest : public QObject {
    Q_OBJECT
private slots:
    void pagesLoaded_showLongLinesCut()
    {
        QTemporaryDir dir;
        QString words;
        for (int i = 0; words.size() < 200 * 1024; ++i)
            words += QStringLiteral("w%1 ").arg(i);
        // A verbatim line and a paragraph past the bound, this one of characters outside the BMP (pairs
        // of UTF-16 units) one unit off, so that a cut anywhere has to mind them.
        QString atCut = "a" + QString::fromUcs4(U"\U0001F600").repeated(20000);
        writePage(dir.filePath("long.html"), "<h1>Top</h1><pre>" + words + "</pre><p>" + atCut + "</p><p>after</p>");
        writePage(dir.filePath("short.html"), "<p>short page</p>");
        QTextBrowser view;
        nv::cutLongLinesOfPages(view);
        view.setSource(QUrl::fromLocalFile(dir.filePath("long.html")));
        const auto checkLong = [&view] {
            QVERIFY(longestBlock(*view.document()) <= nv::BoxLineBound);
            const QString text = view.toPlainText();
            QVERIFY(text.startsWith("Top\nw0 w1 w2 "));
            QCOMPARE(text.count(" characters not shown]"), 2);
            QVERIFY(text.endsWith("after"));
            // No half of a surrogate pair is left at a cut.
            for (qsizetype i = 0; i + 1 < text.size(); ++i)
                QVERIFY(!text.at(i).isHighSurrogate() || text.at(i + 1).isLowSurrogate());
        };
        checkLong();
        view.setSource(QUrl::fromLocalFile(dir.filePath("short.html")));
        QCOMPARE(view.toPlainText(), QString("short page"));
        view.backward();
        checkLong();
        // Cutting again changes nothing.
        const QString once = view.toPlainText();
        QCOMPARE(nv::shortenLongLines(*view.document()), 0);
        QCOMPARE(view.toPlainText(), once);
    }
};

QTEST_MAIN(LongTextLinesTest)
#include "tst_longtextlines.moc"
