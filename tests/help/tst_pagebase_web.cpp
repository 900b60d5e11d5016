// The page's own base as the web engine takes it: every case of the scanner's table shown in a real
// view, the page as the script printed it and the page as the program shows it (with the script's
// location put ahead of its content). Runs under Xvfb with the web engine.
#include "PageBaseCases.h"

#include "help/HtmlView.h"
#include "help/PageBase.h"
#include "support/PageScript.h"
#include "support/WaitBounds.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace nv;
using namespace nv::test;

class PageBaseWebTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    std::unique_ptr<HtmlView> view_;
    int pages_ = 0;

    // The base the engine takes for `page`, shown from a file of the temporary folder (its URL in *url).
    QString engineBase(const QByteArray& page, QUrl* url)
    {
        const QString path = dir_.filePath(QStringLiteral("site/page%1.htm").arg(++pages_));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(page) != page.size() || !f.flush())
            return QStringLiteral("<not written>");
        f.close();
        *url = QUrl::fromLocalFile(path);
        view_->setUrl(*url);
        const QString loaded = QStringLiteral("location.href == '%1' && document.readyState == 'complete'")
                                   .arg(url->toString(QUrl::FullyEncoded));
        if (!QTest::qWaitFor([&] { return evalJs(view_.get(), loaded).toBool(); }, nv::test::DisplayBound))
            return QStringLiteral("<not loaded>");
        return evalJs(view_.get(), QStringLiteral("document.baseURI")).toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("site")));
        view_ = std::make_unique<HtmlView>();
        QVERIFY2(view_->available(), qPrintable(HtmlView::unavailableReason()));
        view_->resize(400, 300);
        view_->show();
    }

    void cleanupTestCase() { view_.reset(); }

    void pageOwnBase_isTheEnginesBase_data() { addPageBaseCases(); }
    void pageOwnBase_isTheEnginesBase()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, found);
        QFETCH(QByteArray, href);
        QUrl url;
        const QString base = engineBase(page, &url);
        QCOMPARE(base, (found ? url.resolved(QUrl(QString::fromUtf8(href))) : url).toString(QUrl::FullyEncoded));

        // As the program shows it: the script's location is the base unless the page has its own,
        // resolved against the script's location.
        const QUrl script = QUrl::fromLocalFile(dir_.filePath(QStringLiteral("site/cgi/x.cgi")));
        const QString shown = engineBase(withDocumentBase(page, script), &url);
        QCOMPARE(shown, (found ? script.resolved(QUrl(QString::fromUtf8(href))) : script).toString(QUrl::FullyEncoded));
    }

    // Tabs and line breaks in the href are no part of the URL, for the engine as for the program.
    void pageOwnBase_withLineBreaks_isTheEnginesBase()
    {
        const QByteArray page = "<base href=\" sub\n/in\t/&#10;\r\n\"><p>";
        QUrl url;
        QCOMPARE(engineBase(page, &url), url.resolved(QUrl("sub/in/")).toString(QUrl::FullyEncoded));
        const QUrl script = QUrl::fromLocalFile(dir_.filePath(QStringLiteral("site/cgi/x.cgi")));
        QCOMPARE(engineBase(withDocumentBase(page, script), &url), script.resolved(QUrl("sub/in/")).toString(QUrl::FullyEncoded));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PageBaseWebTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pagebase_web.moc"
