// The POD viewer with the real perl and Pod::Html: the page of a script's POD with its headings, a
// script without POD, the rendering files, the failures 1306 / 1307 / 1309, a temporary folder whose
// name holds a quote, and Esc.
#include <QtTest>
#include "support/RealWaits.h"

#include "platform/ErrorBox.h"
#include "app/SlotWindowAccess.h"
#include "editing/FileFixture.h"
#include "support/Screenshot.h"
#include "platform/Waits.h"
#include "app/ProgramSubsystems.h"
#include "tools/PodViewer.h"
#include "tools/ToolsSubsystem.h"

#include <sys/stat.h>

#include <QImage>
#include <QSignalSpy>
#include <QTextBlock>
#include "platform/LongTextLines.h"
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBrowser>
#include <QThread>
#include <QBuffer>
#include <QImage>

#include "platform/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using filetest::Ide;

namespace {

// Waits that really wait: the renderer is a real perl.
using nv::test::RealWaits;

const QString ScriptWithPod = QStringLiteral(
    "#!/usr/bin/perl\n"
    "use strict;\n"
    "\n"
    "=head1 NAME\n"
    "\n"
    "greeter - says hello\n"
    "\n"
    "=head2 Options and switches\n"
    "\n"
    "None at all.\n"
    "\n"
    "=cut\n"
    "\n"
    "print \"Hello\\n\";\n");

struct Fixture : Ide {
    explicit Fixture(const QString& tempName = QStringLiteral("norvn"))
    {
        temp = root.path() + "/" + tempName;
        nv::setTempFolderOverride(temp);
        nv::claimTempFolder();   // as the creation claims the program's folder
        nv::test::mainWindow()->setTempFolderForTest(nv::tempFolder());
        nv::test::mainWindow()->settings().Exe = QStringLiteral("/usr/bin/perl");
        nv::test::mainWindow()->settings().Doc = root.path() + "/no-doc/index.html";
        nv::installWaits(std::make_unique<RealWaits>());
    }
    int newScript(const QString& text)
    {
        if (!click("TBXItem1"))
            return -1;
        const int slot = nv::test::mainWindow()->ActiveSlot();
        if (nv::ScriptEditor* e = nv::test::mainWindow()->slotWindows().editor(slot))
            e->loadText(text);
        return slot;
    }
    QStringList messages() const { return const_cast<Fixture*>(this)->prompts().messageTexts(); }
    nv::ToolsSubsystem& tools() { return *nv::ProgramSubsystems::of(nv::test::mainWindow())->tools; }
    void podViewerClick() { nv::PodViewer1Click(tools()); }
    QTextBrowser* browser() { return tools().podViewer()->browser(); }
    // The viewer window, nullptr until the viewer was first needed.
    TMF_POD* viewer() { return tools().existingPodViewer(); }
    // The headings of the page shown, as "level:text".
    QStringList headings()
    {
        QStringList out;
        for (QTextBlock b = browser()->document()->begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().headingLevel() > 0)
                out << QString::number(b.blockFormat().headingLevel()) + ":" + b.text().trimmed();
        }
        return out;
    }
    QByteArray file(const QString& name)
    {
        QFile f(temp + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

class PodViewerTest : public QObject {
    Q_OBJECT
private slots:
    void scriptWithPod_showsItsHeadingsInTheViewer()
    {
        Fixture f;
        const int slot = f.newScript(ScriptWithPod);
        QVERIFY(slot >= 0);
        nv::Command* item = f.command("PodViewer1");
        QVERIFY(item);
        QCOMPARE(item->caption(), QString("P&od Viewer..."));
        QVERIFY(item->isEnabled());
        QVERIFY(item->click());

        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messages().join(" | ")));
        QVERIFY(f.viewer() && f.viewer()->isVisible());
        QCOMPARE(f.viewer()->objectName(), QString("MF_POD"));
        QCOMPARE(f.viewer()->windowTitle(), "Pod Viewer - " + nv::test::mainWindow()->slotWindows().window(slot)->windowTitle());
        QCOMPARE(f.viewer()->size(), QSize(630, 420));
        QCOMPARE(f.headings(), (QStringList{"1:NAME", "2:Options and switches"}));
        QVERIFY(f.browser()->toPlainText().contains("greeter - says hello"));
        QVERIFY(!f.browser()->toPlainText().contains("print \"Hello"));
        QVERIFY(nv::test::mainWindow()->podRendererStarted());

        // The files: the script with CR LF after every line, the editor text with CR LF.
        const QString t = nv::tempFolder();
        const QByteArray cache = (t + "pod2htmd.tmp").toUtf8();
        QCOMPARE(f.file("POD_HTML.pl"),
                 QByteArray("#!/usr/bin/perl\r\n\r\nuse Fcntl;\r\nuse Pod::Html;\r\n\r\numask 077;\r\nunlink '") + cache
                     + "';\r\nsysopen(my $cache, '" + cache + "', O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600) or die "
                     "'Cannot create " + cache + ": ', \"$!\\n\";\r\nclose $cache;\r\n\r\n"
                     "pod2html('--title=POD Documentation',\r\n"
                     "         '--norecurse',\r\n         '--cachedir=" + t.chopped(1).toUtf8() + "',\r\n         '--infile=" +
                     (t + "POD_HTML.pod").toUtf8() + "',\r\n         '--outfile=" + (t + "POD_HTML.html").toUtf8() +
                     "');\r\n");
        // Pod::Html's cache file: made anew by the renderer, private.
        QVERIFY(QFileInfo(t + "pod2htmd.tmp").isFile());
        QCOMPARE(QFileInfo(t + "pod2htmd.tmp").permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QByteArray pod = ScriptWithPod.toUtf8();
        pod.replace("\n", "\r\n");
        QCOMPARE(f.file("POD_HTML.pod"), pod);
        // The page is private as every file the program makes.
        QCOMPARE(QFileInfo(t + "POD_HTML.html").permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        NV_EXPECT_SCREENSHOT(f.viewer(), "pod_viewer");

        // A second rendering follows the new text; the visible viewer keeps its size.
        f.viewer()->resize(500, 300);
        nv::test::mainWindow()->slotWindows().editor(slot)->loadText("=head1 SECOND\n\nText.\n\n=cut\n");
        QVERIFY(item->click());
        QCOMPARE(f.headings(), QStringList{"1:SECOND"});
        QCOMPARE(f.viewer()->size(), QSize(500, 300));
    }

    // POD with a verbatim line and a paragraph of 300 KB each: the page shows both cut at the views' bound,
    // saying how much is not shown, and everything around them as it is (a saved script's page and an
    // unsaved one's, which the viewer loads differently).
    void longPodLines_areShownCut_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved script") << true;
        QTest::newRow("unsaved script") << false;
    }
    void longPodLines_areShownCut()
    {
        QFETCH(bool, saved);
        Fixture f;
        QString words;
        for (int i = 0; words.size() < 300 * 1024; ++i)
            words += QStringLiteral("word%1 ").arg(i);
        const QString text = "#!/usr/bin/perl\n\n=head1 NAME\n\ntable - a long one\n\n  my @t = (" + words
            + ");\n\n" + words + "\n\n=head1 AFTER\n\nthe end\n\n=cut\n\nprint 1;\n";
        if (saved)
            f.open(f.write("table.pl", text.toUtf8()));
        else
            QVERIFY(f.newScript(text) >= 0);
        f.podViewerClick();
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messages().join(" | ")));
        QCOMPARE(f.headings(), (QStringList{"1:NAME", "1:AFTER"}));
        int cut = 0;
        for (QTextBlock b = f.browser()->document()->begin(); b.isValid(); b = b.next()) {
            QVERIFY2(b.length() - 1 <= nv::BoxLineBound, qPrintable(QString::number(b.length())));
            if (b.text().contains(" characters not shown]"))
                ++cut;
        }
        QCOMPARE(cut, 2);
        QVERIFY(f.browser()->toPlainText().contains("table - a long one"));
        QVERIFY(f.browser()->toPlainText().contains("my @t = (word0 word1"));
        QVERIFY(f.browser()->toPlainText().contains("the end"));
    }

    // Raw HTML in the POD with a <link> (not closed, as HTML writes it) or a <head> of its own: the rest
    // of the page shows, later headings too, as a browser shows them; the same tags as text, in a
    // comment or in an attribute's value stay as they are.
    void rawHtmlWithLinkOrHead_restOfThePageShows_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("html");
        for (const bool saved : {true, false}) {
            const char* how = saved ? "saved" : "unsaved";
            QTest::addRow("%s, a link", how) << saved << "<link rel=\"stylesheet\" href=\"style.css\">";
            QTest::addRow("%s, a LINK with '>' in a value", how) << saved << "<LINK title='a > b' href=x.css>";
            QTest::addRow("%s, a head and a link in it", how) << saved << "<head><link rel=icon href=i.png></head>";
        }
    }
    void rawHtmlWithLinkOrHead_restOfThePageShows()
    {
        QFETCH(bool, saved);
        QFETCH(QString, html);
        Fixture f;
        const QString text = "#!/usr/bin/perl\n\n=head1 NAME\n\nstyled - with a style sheet\n\n=begin html\n\n" + html
            + "\n<p>raw paragraph</p>\n<!-- <link> --><p title=\"<link>\">in the block</p>\n\n=end html\n\nText after the block.\n\n"
              "=head1 LATER\n\nMore text.\n\n=cut\n\nprint 1;\n";
        if (saved)
            f.open(f.write("styled.pl", text.toUtf8()));
        else
            QVERIFY(f.newScript(text) >= 0);
        f.podViewerClick();
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messages().join(" | ")));
        // The page as Pod::Html made it holds the tag as written.
        QVERIFY(f.file("POD_HTML.html").contains(html.toUtf8()));
        QCOMPARE(f.headings(), (QStringList{"1:NAME", "1:LATER"}));
        const QString shown = f.browser()->toPlainText();
        for (const char* words : {"styled - with a style sheet", "raw paragraph", "in the block", "Text after the block.", "More text."})
            QVERIFY2(shown.contains(words), qPrintable(shown));
    }

    // The page of a saved script resolves the names it holds against the script's folder (an image its
    // POD shows stands beside it), not against the run folder the page is written into; a link to a part
    // of the page stays on it.
    void savedScript_pageNamesFilesBesideTheScript()
    {
        Fixture f;
        QImage logo(43, 29, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        QVERIFY(logo.save(f.files + "/logo.png"));
        QVERIFY(logo.scaled(7, 5).save(nv::tempFolder() + "logo.png"));   // the same name where the page is
        const QString script = f.write("doc.pl", "#!/usr/bin/perl\n\n=head1 NAME\n\ndoc - shows a logo\n\n"
                                                 "=for html <p><img src=\"logo.png\"></p>\n\n=cut\n\nprint 1;\n");
        f.open(script);
        f.podViewerClick();
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messages().join(" | ")));
        QVERIFY(f.browser()->toPlainText().contains("doc - shows a logo"));
        QCOMPARE(f.browser()->document()->baseUrl(), QUrl::fromLocalFile(script));
        const QVariant shown = f.browser()->document()->resource(QTextDocument::ImageResource, QUrl("logo.png"));
        QImage image;
        if (shown.canConvert<QImage>())
            image = shown.value<QImage>();
        else
            image.loadFromData(shown.toByteArray());
        QCOMPARE(image.size(), QSize(43, 29));

        // A link to a part of the page (the index's first entry) keeps the page: it is not taken for
        // the script's own file.
        const QString before = f.browser()->toPlainText();
        QTextCursor link = f.browser()->document()->find("NAME");
        QVERIFY(!link.isNull());
        QVERIFY(link.charFormat().isAnchor());
        link.setPosition(link.selectionStart() + 1);
        QSignalSpy clicked(f.browser(), &QTextBrowser::anchorClicked);
        const QPoint at = f.browser()->cursorRect(link).center();
        QTest::mouseClick(f.browser()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toUrl().toString(), QString("#NAME"));
        QCOMPARE(f.browser()->toPlainText(), before);

        // An untitled script's page stays where it was made.
        QVERIFY(f.newScript("=head1 UNTITLED\n\n=cut\n") >= 0);
        f.podViewerClick();
        QCOMPARE(f.headings(), QStringList{"1:UNTITLED"});
        QVERIFY(f.browser()->document()->baseUrl().isEmpty() || f.browser()->document()->baseUrl().toLocalFile().startsWith(nv::tempFolder()));
    }

    // The same for a script in a folder whose name is not UTF-8 (Latin-1 "café"): the page's base names
    // the folder's very bytes, and the image beside the script is read from there.
    void scriptInALatin1Folder_pageNamesFilesBesideTheScript()
    {
        Fixture f;
        const QByteArray folder = QFile::encodeName(f.files) + "/caf\xE9";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        const auto remove = qScopeGuard([folder] {
            ::unlink((folder + "/logo.png").constData());
            ::unlink((folder + "/doc.pl").constData());
            ::rmdir(folder.constData());
        });
        QImage logo(43, 29, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && logo.save(&buffer, "PNG"));
        const QByteArray text = "#!/usr/bin/perl\n\n=head1 NAME\n\ndoc - shows a logo\n\n"
                                "=for html <p><img src=\"logo.png\"></p>\n\n=cut\n\nprint 1;\n";
        for (const auto& [name, bytes] : {std::pair{QByteArray("/logo.png"), png}, std::pair{QByteArray("/doc.pl"), text}}) {
            const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
            QVERIFY(::close(fd) == 0 && written);
        }
        const QString script = nv::pathFromNativeBytes(folder + "/doc.pl");
        f.open(script);
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messages().join(" | ")));
        f.podViewerClick();
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messages().join(" | ")));
        QVERIFY(f.browser()->toPlainText().contains("doc - shows a logo"));
        QCOMPARE(f.browser()->document()->baseUrl().toString(QUrl::FullyEncoded),
                 QUrl::fromLocalFile(f.files).toString(QUrl::FullyEncoded) + "/caf%E9/doc.pl");
        const QVariant shown = f.browser()->document()->resource(QTextDocument::ImageResource, QUrl("logo.png"));
        QImage image;
        if (shown.canConvert<QImage>())
            image = shown.value<QImage>();
        else
            image.loadFromData(shown.toByteArray());
        QCOMPARE(image.size(), QSize(43, 29));
    }

    void scriptWithoutPod_saysSo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("code only") << "print \"no documentation here\\n\";\n";
        QTest::newRow("POD words in comments") << "# =head1 NAME\nprint 1; # =cut\n";
        QTest::newRow("empty script") << "";
    }
    void scriptWithoutPod_saysSo()
    {
        QFETCH(QString, text);
        Fixture f;
        const int slot = f.newScript(text);
        QVERIFY(slot >= 0);
        f.podViewerClick();
        QVERIFY(f.messages().isEmpty());
        QVERIFY(f.viewer()->isVisible());
        QVERIFY(f.headings().isEmpty());
        const QString caption = nv::test::mainWindow()->slotWindows().window(slot)->windowTitle();
        QCOMPARE(f.browser()->toPlainText().trimmed(), nv::NoPodText(caption));
        QCOMPARE(nv::NoPodText("a.cgi"), QString("There is no POD documentation in a.cgi."));
        QVERIFY(f.file("POD_HTML.html") != QByteArray("<missing>"));

        // The next script with POD shows its page again.
        nv::test::mainWindow()->slotWindows().editor(slot)->loadText("=head1 BACK\n\nText.\n\n=cut\n");
        f.podViewerClick();
        QCOMPARE(f.headings(), QStringList{"1:BACK"});
    }

    // The viewer's files (and what Pod::Html keeps beside them) go when the program ends.
    void exit_removesTheViewersFiles()
    {
        Fixture f;
        QVERIFY(f.newScript(ScriptWithPod) >= 0);
        f.podViewerClick();
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messages().join(" | ")));
        QVERIFY(QFileInfo::exists(f.temp + "/POD_HTML.html"));
        nv::test::mainWindow()->FormClose();
        QCOMPARE(QDir(f.temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{".lock"});
    }

    void noActiveScript_reports1306AndWritesNothing()
    {
        Fixture f;
        f.podViewerClick();
        QCOMPARE(f.messages(), QStringList{nv::errorCodeText(1306)});
        QVERIFY(!QFileInfo::exists(f.temp + "/POD_HTML.pl"));
        QVERIFY(!QFileInfo::exists(f.temp + "/POD_HTML.pod"));
        QVERIFY(!f.viewer() || !f.viewer()->isVisible());
    }

    void renderingFails_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("started");
        QTest::newRow("no interpreter") << "/nonexistent/perl" << 1307 << false;
        QTest::newRow("ends without a page") << "/bin/true" << 1309 << true;
    }
    void renderingFails()
    {
        QFETCH(QString, exe);
        QFETCH(int, error);
        QFETCH(bool, started);
        Fixture f;
        QVERIFY(f.newScript(ScriptWithPod) >= 0);
        // A page of an earlier rendering must not pass for this one.
        QVERIFY(nv::writeTempFile("POD_HTML.html", "<html><body><h1>OLD</h1></body></html>"));
        nv::test::mainWindow()->settings().Exe = exe;
        f.podViewerClick();
        QCOMPARE(f.messages(), QStringList{nv::errorCodeText(error)});
        QCOMPARE(nv::test::mainWindow()->podRendererStarted(), started);
        QVERIFY(QFileInfo::exists(f.temp + "/POD_HTML.pl"));
        QVERIFY(QFileInfo::exists(f.temp + "/POD_HTML.pod"));
        QVERIFY(!f.headings().contains("1:OLD"));
    }

    // A link planted at the page's name is never followed: nothing is written where it points, and the
    // error box names the page.
    void linkAtThePagesName_isNotFollowed()
    {
        Fixture f;
        QVERIFY(f.newScript(ScriptWithPod) >= 0);
        const QString target = f.root.path() + "/elsewhere.html";
        QVERIFY(QFile::link(target, nv::tempFolder() + "POD_HTML.html"));
        f.podViewerClick();
        QCOMPARE(f.messages().size(), 1);
        QVERIFY2(f.messages().first().contains("POD_HTML.html"), qPrintable(f.messages().first()));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!nv::test::mainWindow()->podRendererStarted());
    }

    // Pod::Html writes its cache file with a plain open: a link planted at its name in the run folder is
    // not written through (the file is made anew, private, in its place), under the usual umask too.
    void linkAtTheCachesName_isNotWrittenThrough()
    {
        Fixture f;
        QVERIFY(f.newScript(ScriptWithPod) >= 0);
        const QString target = f.root.path() + "/elsewhere.tmp";
        {
            QFile victim(target);
            QVERIFY(victim.open(QIODevice::WriteOnly));
            QCOMPARE(victim.write("victim"), 6);
        }
        const QString cache = nv::tempFolder() + "pod2htmd.tmp";
        QVERIFY(QFile::link(target, cache));
        const mode_t oldMask = ::umask(022);
        f.podViewerClick();
        ::umask(oldMask);
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messages().join(" | ")));
        QCOMPARE(f.headings(), (QStringList{"1:NAME", "2:Options and switches"}));
        QFile victim(target);
        QVERIFY(victim.open(QIODevice::ReadOnly));
        QCOMPARE(victim.readAll(), QByteArray("victim"));
        QVERIFY(!QFileInfo(cache).isSymLink());
        QVERIFY(QFileInfo(cache).isFile());
        QCOMPARE(QFileInfo(cache).permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    void docWithLibFolder_addsHtmlRoot()
    {
        Fixture f;
        const QString doc = f.root.path() + "/doc";
        QVERIFY(QDir().mkpath(doc + "/lib"));
        QFile page(doc + "/index.html");
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        const QStringList withRoot = nv::PodRenderingScript("/t/", doc + "/index.html");
        QCOMPARE(withRoot.size(), 16);
        QCOMPARE(withRoot[13], "         '--htmlroot=" + doc + "/lib',");
        QCOMPARE(nv::PodRenderingScript("/t/", doc + "/missing.html").size(), 15);
        QVERIFY(QDir(doc + "/lib").removeRecursively());
        QCOMPARE(nv::PodRenderingScript("/t/", doc + "/index.html").size(), 15);
    }

    void quoteInTheTemporaryFolder_staysInsideThePerlString()
    {
        // A folder name with a quote and a backslash cannot end the string and become Perl code.
        Fixture f(QStringLiteral("it's\\ x"));
        QVERIFY(f.newScript(ScriptWithPod) >= 0);
        f.podViewerClick();
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messages().join(" | ")));
        QCOMPARE(f.headings(), (QStringList{"1:NAME", "2:Options and switches"}));
        QVERIFY(f.file("POD_HTML.pl").contains("'--infile=" + (f.temp).toUtf8().replace("\\", "\\\\").replace("'", "\\'")));
    }

    void esc_hidesAndTheViewerComesBackAtItsSize()
    {
        Fixture f;
        QVERIFY(f.newScript(ScriptWithPod) >= 0);
        f.podViewerClick();
        QVERIFY(f.viewer()->isVisible());
        f.viewer()->resize(400, 250);
        f.viewer()->activateWindow();
        QTest::keyClick(f.browser(), Qt::Key_Escape);
        QVERIFY(!f.viewer()->isVisible());
        f.podViewerClick();
        QVERIFY(f.viewer()->isVisible());
        QCOMPARE(f.viewer()->size(), QSize(630, 420));
    }
};

QTEST_MAIN(PodViewerTest)
#include "tst_podviewer.moc"
