// Two folders whose names differ only in their encoding ("caf\xE9" in Windows-1252 beside "café" in
// UTF-8), each with its own rel.cgi: whichever way a file comes in (File > Open, the side panel, a
// hand-over from the command line), it is shown, run by the real perl and saved as itself, and the other
// file keeps its bytes. The side panel lists both folders and opens each by its own bytes.
#include "RunFixture.h"

#include "forms/MainItems.h"
#include "platform/NativePath.h"
#include "run/RunFiles.h"
#include "sidepanel/DirectoryCommands.h"
#include "sidepanel/SidePanelService.h"
#include "support/WaitBounds.h"

#include <QTreeView>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace nv;
using namespace nv::test;

namespace {

bool writeRaw(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    return ::close(fd) == 0 && ok;
}

QByteArray readRaw(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    QByteArray out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, n);
    ::close(fd);
    return out;
}

// Its first line on disk by the name perl was given ($0), then a word from the text that ran.
QByteArray script(const char* word)
{
    return QByteArray("# the ") + word + " folder\n"
        + "open(my $f, '<', $0) or die \"$0: $!\"; print scalar <$f>; print \"ran " + word + "\\n\";\n";
}

// The two folders under a temporary root, removed by their bytes at the end (QTemporaryDir reads names
// as UTF-8 and could not remove the other one).
struct TwoFolders {
    QTemporaryDir root;
    QByteArray base = QFile::encodeName(root.path());
    QByteArray latin = base + "/caf\xE9";
    QByteArray utf8 = base + "/caf\xC3\xA9";
    bool make()
    {
        return root.isValid() && ::mkdir(latin.constData(), 0755) == 0 && ::mkdir(utf8.constData(), 0755) == 0
            && writeRaw(latin + "/rel.cgi", script("latin")) && writeRaw(utf8 + "/rel.cgi", script("utf8"));
    }
    ~TwoFolders()
    {
        for (const QByteArray& folder : {latin, utf8}) {
            ::unlink((folder + "/rel.cgi").constData());
            ::rmdir(folder.constData());
        }
    }
};

// The side panel's directory window listing `folder`.
DirectoryListing& listingOf(const QString& folder)
{
    createSidePanel();
    sidePanel()->SelectPanelPage(TMF_Sub::DirectoryPage);
    DirectoryListing& listing = directoryWindow(sidePanel())->listing();
    listing.NavigateToPath(folder);
    return listing;
}

// Double-clicks the listed item with this path, as the user does.
bool doubleClickItem(DirectoryListing& listing, const QString& path)
{
    const QList<ShellItem>& items = listing.model()->items();
    int row = -1;
    for (int r = 0; r < items.size(); ++r)
        if (items[r].path == path)
            row = r;
    if (row < 0)
        return false;
    QTreeView* view = listing.view();
    const QModelIndex index = listing.model()->index(row);
    view->setCurrentIndex(index);
    QWidget* vp = view->viewport();
    const QPointF at = view->visualRect(index).center();
    QTest::mouseClick(vp, Qt::LeftButton, {}, at.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &press);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &dbl);
    QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(vp, &release);
    return true;
}

} // namespace

class TwoNamesTest : public QObject {
    Q_OBJECT
private slots:
    // Every byte sequence comes back from its path unchanged, and two sequences never share a path;
    // what is shown reads as Windows-1252 where the bytes are not UTF-8.
    void pathOfBytes_keepsEveryNameApart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Windows-1252") << QByteArray("/d/caf\xE9/rel.cgi") << QString::fromUtf8("/d/café/rel.cgi");
        QTest::newRow("UTF-8") << QByteArray("/d/caf\xC3\xA9/rel.cgi") << QString::fromUtf8("/d/café/rel.cgi");
        QTest::newRow("UTF-8 bytes of a surrogate") << QByteArray("/d/\xED\xB3\xA9") << QString::fromUtf8("/d/í³©");
        QTest::newRow("overlong slash") << QByteArray("/d/\xC0\xAF") << QString::fromUtf8("/d/À¯");
        QTest::newRow("cut sequence") << QByteArray("/d/\xE2\x82") << QString::fromUtf8("/d/â‚");
        QTest::newRow("four bytes") << QByteArray("/d/\xF0\x9F\x98\x80\xFF") << QString::fromUtf8("/d/😀ÿ");
        QTest::newRow("mixed") << QByteArray("/d/\xC3\xA9\xE9") << QString::fromUtf8("/d/éé");
    }
    void pathOfBytes_keepsEveryNameApart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString path = pathFromNativeBytes(bytes);
        QCOMPARE(nativePath(path), bytes);
        QCOMPARE(shownPath(path), shown);
        QCOMPARE(pathOfFileUrl(fileUrl(path)), path);
        // A page's URL carries the very bytes: the folder a browser reads is this one.
        QCOMPARE(QByteArray::fromPercentEncoding(fileUrl(path).path(QUrl::FullyEncoded).toLatin1()), bytes);
        // None of the other names has this path.
        for (const QByteArray& other : {QByteArray("/d/caf\xE9/rel.cgi"), QByteArray("/d/caf\xC3\xA9/rel.cgi"),
                                        QByteArray("/d/\xED\xB3\xA9"), QByteArray("/d/\xC0\xAF"), QByteArray("/d/\xE2\x82"),
                                        QByteArray("/d/\xF0\x9F\x98\x80\xFF"), QByteArray("/d/\xC3\xA9\xE9"),
                                        QByteArray("/d/\xEF\xBF\xBD"), QByteArray("/d/?")})
            QCOMPARE(pathFromNativeBytes(other) == path, other == bytes);
    }

    // The side panel lists both folders, each shown as "café" and entered by its own bytes.
    void sidePanel_listsBothFolders()
    {
        RunProgram p;
        TwoFolders f;
        QVERIFY(f.make());
        DirectoryListing& listing = listingOf(pathFromNativeBytes(f.base));
        QStringList shown, paths;
        for (const ShellItem& item : listing.model()->items()) {
            QVERIFY(item.folder);
            shown << item.DisplayName;
            paths << item.path;
        }
        QCOMPARE(shown, QStringList({QString::fromUtf8("café"), QString::fromUtf8("café")}));
        paths.sort();
        QStringList expected{pathFromNativeBytes(f.latin), pathFromNativeBytes(f.utf8)};
        expected.sort();
        QCOMPARE(paths, expected);
        for (const QByteArray& folder : {f.latin, f.utf8}) {
            QVERIFY(listing.NavigateToPath(pathFromNativeBytes(f.base)));
            QVERIFY(doubleClickItem(listing, pathFromNativeBytes(folder)));
            QCOMPARE(listing.CurrentFolderPath(), pathFromNativeBytes(folder));
            QCOMPARE(listing.model()->items().size(), 1);
            QCOMPARE(listing.model()->items().first().path, pathFromNativeBytes(folder + "/rel.cgi"));
            QCOMPARE(listing.model()->items().first().Size, qint64(script(folder == f.latin ? "latin" : "utf8").size()));
        }
        QVERIFY(p.prompts().messageTexts().isEmpty());
        destroySidePanel();
    }

    // Opened one way or another, the file is the one named: its text is shown, perl runs it by its name
    // (it reads its own first line through $0), and a save writes it alone.
    void eachFile_isOpenedRunAndSavedAsItself_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("latin");
        for (const char* how : {"open dialog", "side panel", "hand-over"}) {
            QTest::addRow("%s, Windows-1252 folder", how) << QString(how) << true;
            QTest::addRow("%s, UTF-8 folder", how) << QString(how) << false;
        }
    }
    void eachFile_isOpenedRunAndSavedAsItself()
    {
        QFETCH(QString, how);
        QFETCH(bool, latin);
        RunProgram p;
        TwoFolders f;
        QVERIFY(f.make());
        const QByteArray file = (latin ? f.latin : f.utf8) + "/rel.cgi";
        const QByteArray other = (latin ? f.utf8 : f.latin) + "/rel.cgi";
        const char* word = latin ? "latin" : "utf8";
        const QString path = pathFromNativeBytes(file);

        if (how == "open dialog") {
            p.prompts().pushFile(path);
            QVERIFY(p.click(mainitem::Open));
        } else if (how == "side panel") {
            DirectoryListing& listing = listingOf(pathFromNativeBytes(latin ? f.latin : f.utf8));
            QVERIFY(doubleClickItem(listing, path));
        } else {
            mainWindow()->ReceiveHandoff(file);
        }
        QTRY_COMPARE_WITH_TIMEOUT(p.openCount(), 1, ProcessBound);
        QCOMPARE(mainWindow()->PathOfSlot(0), path);
        QCOMPARE(p.editor(0)->text().toUtf8(), script(word));

        p.readyToRun(0);
        TMF_Cod* w = scriptWindow(0);
        QTest::keyClick(w->editor(), Qt::Key_F9);
        QVERIFY(p.tickUntilIdle(0));
        QCOMPARE(readRaw(QFile::encodeName(outFilePath(0))), QByteArray("# the ") + word + " folder\nran " + word + "\n");
        QCOMPARE(RunProgram::errorRows(w), QStringList());

        p.editor(0)->setCursorPosition(0, 0);
        QTest::keyClicks(p.editor(0), "x");
        QVERIFY(p.click(mainitem::Save));
        QCOMPARE(readRaw(file), "x" + script(word));
        QCOMPARE(readRaw(other), script(latin ? "utf8" : "latin"));
        for (const QString& m : p.prompts().messageTexts())
            QVERIFY2(!m.contains("Cannot"), qPrintable(m));
        if (sidePanel())
            destroySidePanel();
    }
};

QTEST_MAIN(TwoNamesTest)
#include "tst_twonames.moc"
