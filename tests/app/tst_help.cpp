// The help window: every topic id that a Help button or the Help menu asks for opens its own page, the
// contents and the index reach every page, links stay inside the help folder, and the Help menu's
// commands open the right pages and addresses.
#include <QDir>
#include <QtTest>
#include "support/RealWaits.h"

#include "app/HelpMenu.h"
#include "app/PerlDocumentation.h"
#include "platform/Prompts.h"
#include "platform/Waits.h"
#include "support/ScriptedPrompts.h"
#include "help/HelpSystem.h"
#include "help/HelpWindow.h"
#include "app/MainWindow.h"
#include "platform/CommandTable.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "platform/TempFolder.h"
#include "settings/SettingsTable.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/TestEnv.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

// Every address handed to the desktop is appended here by the open hook installed in initTestCase.
// It is cleared after each test, so tests can compare the whole list, in order, against what their
// own clicks produced.
QStringList openedUrls;

// Waits that really wait: the page generator is a real perl.
using nv::test::RealWaits;

// Returns the file's text, or an empty string when it cannot be opened, as when topicFile found no
// page; such a page then simply yields no links to check.
QString pageText(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The help topics the program's dialogs and menus ask for.
const char* const UsedTopics[] = {"7004", "301", "303", "304", "8003", "411", "412", "413", "414", "415",
                                  "40001", "213", "8001", "8002", "8007", "803", "805", "8004", "8005", "8006"};

} // namespace

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests. The hook records each address instead of opening it and returns
    // true, so callers see the open as successful.
    void initTestCase()
    {
        nv::test::installFakes();
        nv::Shell::setOpenHook([](const QUrl& url) {
            openedUrls << url.toString();
            return true;
        });
    }
    // Runs after every test. Flushing DeferredDelete events destroys any objects scheduled with
    // deleteLater by the quit calls now, so no window from one test lingers into the next.
    void cleanup()
    {
        nv::help::quit();
        nv::perldoc::quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openedUrls.clear();
    }

    // One row per topic, named by its id, so a failure report says which topic broke.
    void usedTopic_opensItsOwnPage_data()
    {
        QTest::addColumn<QString>("id");
        for (const char* id : UsedTopics)
            QTest::newRow(id) << QString::fromLatin1(id);
    }
    void usedTopic_opensItsOwnPage()
    {
        QFETCH(QString, id);
        // An empty file name means no page exists for the id; this is checked before showing so
        // the message can name the id.
        QVERIFY2(!nv::help::topicFile(id).isEmpty(), qPrintable("no page for topic " + id));
        QVERIFY(nv::help::showTopic(id));
        THelpWindow* w = nv::help::window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->currentTopic(), id);
        const QString title = nv::help::topicTitle(id);
        // A title equal to the id is taken to mean the page has no title of its own.
        QVERIFY2(title != id, qPrintable("page without a title: " + id));
        QVERIFY(w->browser()->toPlainText().contains(title));
        // A page says something beyond its title.
        QVERIFY(w->browser()->toPlainText().size() > title.size() + 80);
        // The contents tree follows the page shown.
        QVERIFY(w->contentsTree()->currentItem());
        // The tree's label for the page must equal the page's title text exactly.
        QCOMPARE(w->contentsTree()->currentItem()->text(0), title);
    }

    void everyPage_isInTheContentsAndItsLinksResolve()
    {
        // The whole set of pages must be at least as large as the set of topics the program asks
        // for.
        const QStringList ids = nv::help::topicIds();
        QVERIFY(ids.size() >= int(std::size(UsedTopics)));
        // Showing any topic creates the window, and with it the contents tree walked below.
        QVERIFY(nv::help::showTopic("intro"));
        QTreeWidget* tree = nv::help::window()->contentsTree();
        QStringList inTree;
        // The iterator visits nested items too; items whose UserRole data is empty are headings
        // without a page and are skipped.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (!(*it)->data(0, Qt::UserRole).toString().isEmpty())
                inTree << (*it)->data(0, Qt::UserRole).toString();
        // Captures an href value up to its closing quote; static, so it is compiled only once.
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        for (const QString& id : ids) {
            QVERIFY2(inTree.contains(id), qPrintable("not in the contents: " + id));
            const QString text = pageText(nv::help::topicFile(id));
            for (auto m = href.globalMatch(text); m.hasNext();) {
                const QString target = m.next().captured(1);
                // Web addresses and the style sheet are not help pages, so they are not resolved
                // as topics.
                if (target.startsWith("http") || target == "help.css")
                    continue;
                // Example: "304.html#goto" gives "304.html" from section, then chopped(5) drops
                // ".html", leaving topic "304".
                QVERIFY2(!nv::help::topicFile(target.section('#', 0, 0).chopped(5)).isEmpty(),
                         qPrintable(id + " links to a missing page " + target));
            }
            // Pages speak of this program as it is on Linux.
            QVERIFY2(!text.contains("C:\\") && !text.contains("Perl.exe"), qPrintable(id));
        }
    }

    // Covers an unknown id, a path climbing out of the help folder, an absolute path and an empty
    // id.
    void unknownOrPathLikeTopic_showsANoteAndNoFile_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("unknown") << "9999";
        QTest::newRow("parent folder") << "../CMakeLists";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("empty") << "";
    }
    void unknownOrPathLikeTopic_showsANoteAndNoFile()
    {
        QFETCH(QString, id);
        QVERIFY(nv::help::topicFile(id).isEmpty());
        // showTopic reports failure, but the window still exists and shows a note, with no current
        // topic.
        QVERIFY(!nv::help::showTopic(id));
        THelpWindow* w = nv::help::window();
        QVERIFY(w->currentTopic().isEmpty());
        QVERIFY(w->browser()->toPlainText().contains("There is no help page"));
    }

    void index_typingFindsTheEntryAndEnterOpensIt()
    {
        nv::help::showContents();
        THelpWindow* w = nv::help::window();
        // showContents opens the window on the start topic.
        QCOMPARE(w->currentTopic(), THelpWindow::startTopic());
        // Tab 1 is the index; tab 0 is the contents.
        w->tabs()->setCurrentIndex(1);
        // Typing part of an entry selects the first index entry starting with it; Return then
        // opens that entry's topic.
        QTest::keyClicks(w->indexEdit(), "go to li");
        QVERIFY(w->indexList()->currentItem());
        QVERIFY(w->indexList()->currentItem()->text().startsWith("go to line", Qt::CaseInsensitive));
        QTest::keyClick(w->indexEdit(), Qt::Key_Return);
        QCOMPARE(w->currentTopic(), QString("304"));
    }

    void contentsTree_clickOpensThePage()
    {
        nv::help::showContents();
        THelpWindow* w = nv::help::window();
        QTreeWidgetItem* target = nullptr;
        // Finds the tree item for topic "8007"; if several match, the last one is kept.
        for (QTreeWidgetItemIterator it(w->contentsTree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == "8007")
                target = *it;
        QVERIFY(target);
        const QRect r = w->contentsTree()->visualItemRect(target);
        // Item views take mouse events on their viewport, so the click goes there, at the item's
        // centre.
        QTest::mouseClick(w->contentsTree()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(w->currentTopic(), QString("8007"));
    }

    void links_pagesStayInsideWebAddressesGoToTheDesktop()
    {
        nv::help::showTopic("805");
        THelpWindow* w = nv::help::window();
        // Emitting the signal directly drives the window's link handling. A relative ".html" link
        // becomes the topic named without the suffix.
        emit w->browser()->anchorClicked(QUrl("other.html"));
        QCOMPARE(w->currentTopic(), QString("other"));
        emit w->browser()->anchorClicked(QUrl("https://perldoc.perl.org/"));
        // A web address goes to the desktop through the hook and leaves the shown page unchanged.
        QCOMPARE(openedUrls, QStringList{"https://perldoc.perl.org/"});
        QCOMPARE(w->currentTopic(), QString("other"));
        // A file outside the help folder is not opened.
        emit w->browser()->anchorClicked(QUrl("../Syntax/perl.sch"));
        QCOMPARE(w->currentTopic(), QString("other"));
        // Back returns to the page before.
        QTest::mouseClick(w->findChild<QPushButton*>("BackButton"), Qt::LeftButton);
        QCOMPARE(w->currentTopic(), QString("805"));
    }

    void helpMenu_commandsOpenTheirPagesAndAddresses()
    {
        // A bare program folder is enough here; no real perl is started.
        nv::test::ProgramFixture program({.folder = nv::test::ProgramFixture::Folder::Bare});
        TMF_Start* main = nv::test::mainWindow();
        // A "Doc" setting that names a file that is there is opened on the desktop.
        const QString doc = program.root.path() + "/perl html/index.html";
        QVERIFY(QDir().mkpath(QFileInfo(doc).absolutePath()));
        // An empty file suffices, since only the file's existence decides that the setting is
        // opened on the desktop.
        QFile(doc).open(QIODevice::WriteOnly);
        main->settings().Doc = doc;
        nv::CommandTable& m = *main->commands();

        QVERIFY(m.command("KeyboardMap1")->click());
        QCOMPARE(nv::help::window()->currentTopic(), QString("7004"));
        QVERIFY(nv::help::window()->browser()->toPlainText().contains("Ctrl+Tab"));
        // With focus inside the page, Help Topics must still show the intro page on the contents
        // tab.
        nv::help::window()->browser()->setFocus();
        QVERIFY(m.command("HelpTopics1")->click());
        QCOMPARE(nv::help::window()->currentTopic(), QString("intro"));
        QCOMPARE(nv::help::window()->tabs()->currentIndex(), 0);

        // The maker's address is a prefix; each command appends its own page name.
        const QString maker = QString::fromLatin1(nv::MakerWebAddress);
        m.command("PerlLinks1")->click();
        m.command("Purchase1")->click();
        m.command("TBXItem49")->click();
        m.command("PerlDocumentationOnline1")->click();
        m.command("PerlDocumentationLocal1")->click();
        // The list follows the order of the clicks above; the local documentation opens as a file
        // URL because the Doc file exists.
        QCOMPARE(openedUrls, (QStringList{maker + "perllinks.html", maker + "support.html", maker + "perlpr.html",
                                          "https://perldoc.perl.org/",
                                          QUrl::fromLocalFile(doc).toString()}));
        // With the Doc file present, no window of generated pages is made.
        QVERIFY(!nv::perldoc::window());
        QVERIFY(program.prompts().messages().isEmpty());
    }

    // Debian ships no HTML edition of the Perl documentation: with the "Doc" setting naming a file that
    // is not there, the pages perl-doc installs are made and shown in the program's own window, and
    // their links lead from page to page.
    void perlDocumentationLocal_showsTheInstalledPagesWhenTheDocFileIsMissing()
    {
        // The build folder supplies the page generator that the real perl runs.
        nv::test::ProgramFixture program({.folder = nv::test::ProgramFixture::Folder::Build});
        nv::installWaits(std::make_unique<RealWaits>());
        nv::test::mainWindow()->settings().Exe = "/usr/bin/perl";
        // The Doc setting names a missing file, so the pages must be generated instead of opened.
        nv::test::mainWindow()->settings().Doc = program.root.path() + "/no such/index.html";
        QVERIFY(program.click("PerlDocumentationLocal1"));
        // On failure, all message texts are joined so the report shows what was said.
        QVERIFY2(program.prompts().messages().isEmpty(), qPrintable(program.prompts().messageTexts().join('|')));
        QVERIFY(openedUrls.isEmpty());
        QWidget* w = nv::perldoc::window();
        QVERIFY(w && w->isVisible());
        QTextBrowser* b = nv::perldoc::browser();
        QCOMPARE(QFileInfo(b->source().toLocalFile()).fileName(), QString("perl.html"));
        // Generated pages live in the program's temporary folder.
        QVERIFY(b->source().toLocalFile().startsWith(nv::tempFolder()));      // made in the run folder
        QVERIFY(b->toPlainText().contains("perlintro"));

        // A page it lists is made when its link is followed.
        emit b->anchorClicked(QUrl("perlintro.html"));
        QCOMPARE(QFileInfo(b->source().toLocalFile()).fileName(), QString("perlintro.html"));
        QVERIFY(b->toPlainText().contains("a brief introduction and overview of Perl"));
        // Every page made is its owner's alone.
        const QFileInfoList made = QDir(QFileInfo(b->source().toLocalFile()).path()).entryInfoList(QDir::Files);
        // At least the starting page and the followed link.
        QVERIFY(made.size() >= 2);
        for (const QFileInfo& page : made)
            QVERIFY2((page.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther))
                         == QFile::Permissions(),
                     qPrintable(page.filePath()));
        // A web link goes to the desktop; a file outside the documentation is not shown.
        emit b->anchorClicked(QUrl("https://metacpan.org/pod/CGI"));
        emit b->anchorClicked(QUrl::fromLocalFile("/etc/passwd"));
        // The refused local file left the shown page as it was.
        QCOMPARE(QFileInfo(b->source().toLocalFile()).fileName(), QString("perlintro.html"));
        QCOMPARE(openedUrls.first(), QString("https://metacpan.org/pod/CGI"));
        // Back returns to the starting page, since neither refused link entered the history.
        QTest::mouseClick(w->findChild<QPushButton*>("BackButton"), Qt::LeftButton);
        QCOMPARE(QFileInfo(b->source().toLocalFile()).fileName(), QString("perl.html"));
        QVERIFY(!nv::test::saveScreenshot(w, "perl_documentation_local").isEmpty());
        QVERIFY(program.prompts().messages().isEmpty());
    }

    // When the pages cannot be made, an error box says what is missing; nothing opens silently.
    void perlDocumentationLocal_saysWhatIsMissing_data()
    {
        QTest::addColumn<QString>("interpreter");   // "" a script that ends as a perl without perl-doc
        QTest::addColumn<QString>("said");
        // A path that does not exist, so the interpreter cannot be started.
        QTest::newRow("no interpreter") << "/no/such/perl" << "cannot be started";
        QTest::newRow("no perl-doc") << "" << "perl-doc";
    }
    void perlDocumentationLocal_saysWhatIsMissing()
    {
        QFETCH(QString, interpreter);
        QFETCH(QString, said);
        nv::test::ProgramFixture program({.folder = nv::test::ProgramFixture::Folder::Build});
        nv::installWaits(std::make_unique<RealWaits>());
        if (interpreter.isEmpty()) {
            interpreter = program.root.path() + "/perl";
            QFile script(interpreter);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nexit 3\n");   // the generator's code for "no documentation installed"
            script.close();
            // Owner execute permission is added so the script can be run as the interpreter.
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        nv::test::mainWindow()->settings().Exe = interpreter;
        nv::test::mainWindow()->settings().Doc = program.root.path() + "/no such/index.html";
        QVERIFY(program.click("PerlDocumentationLocal1"));
        // Exactly one message, and it must be an error.
        QCOMPARE(program.prompts().messages().size(), 1);
        QCOMPARE(program.prompts().last().icon, nv::Prompts::Icon::Error);
        QVERIFY2(program.prompts().last().text.contains(said), qPrintable(program.prompts().last().text));
        // The documentation window is either never made or left hidden.
        QVERIFY(!nv::perldoc::window() || !nv::perldoc::window()->isVisible());
        QVERIFY(openedUrls.isEmpty());
    }

    // The settings' HelpFolder is taken while it holds the contents list and only while the main window
    // that holds the settings is there.
    void helpFolder_followsTheSettingsWhileItHoldsTheContents()
    {
        // The program is not started yet, so the folders exist before the main window reads its
        // settings.
        nv::test::ProgramFixture program({.folder = nv::test::ProgramFixture::Folder::Bare, .start = false});
        const QString own = program.root.path() + "/own help";
        const QString bare = program.root.path() + "/no contents";
        QVERIFY(QDir().mkpath(own) && QDir().mkpath(bare));
        // Only the own folder has a contents list; the bare one holds just a page.
        for (const QString& file : {own + "/contents.txt", own + "/7004.html", bare + "/7004.html"}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<html><title>Own keys</title></html>");
        }
        // The folder in use before any setting applies, to compare against later.
        const QString shipped = nv::help::folder();
        QVERIFY(shipped != own);

        program.start();
        TMF_Start* main = nv::test::mainWindow();
        main->settings().HelpFolder = own;
        QCOMPARE(nv::help::folder(), own);
        QCOMPARE(nv::help::topicTitle("7004"), QString("Own keys"));
        // A folder without a contents list is ignored, and the shipped folder is used.
        main->settings().HelpFolder = bare;
        QCOMPARE(nv::help::folder(), shipped);
        main->settings().HelpFolder = own;
        // Once the main window is stopped, its settings no longer count, even though they still
        // name the own folder.
        program.stop();
        QCOMPARE(nv::help::folder(), shipped);
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    // Built only when the screenshot macro is defined; it saves a topic page, a second page and
    // the index tab.
    void screenshot_helpPages()
    {
        nv::help::showTopic("7004");
        THelpWindow* w = nv::help::window();
        QVERIFY(!nv::test::saveScreenshot(w, "help_7004_keyboard_map").isEmpty());
        nv::help::showTopic("411");
        QVERIFY(!nv::test::saveScreenshot(w, "help_411_options_perl").isEmpty());
        w->tabs()->setCurrentIndex(1);
        QVERIFY(!nv::test::saveScreenshot(w, "help_index").isEmpty());
    }
#endif
};

// Supplies main, creating the application object and running each test slot in order.
QTEST_MAIN(HelpTest)
#include "tst_help.moc"
