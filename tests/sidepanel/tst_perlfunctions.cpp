// The side panel's Perl function page: lookup as the user types, list clicks, the help pages of the
// real perl's perlfunc (made by the page generator), the mapped page names, Back and Forward, and
// names that must never reach a path or a process.
#include <QDir>
#include <QtTest>
#include "support/ProgramFixture.h"
#include "support/RealWaits.h"

#include "editing/FileFixture.h"
#include "platform/TempFolder.h"
#include "platform/Waits.h"
#include "sidepanel/PerlFunctions.h"
#include "sidepanel/SidePanelService.h"
#include "support/Screenshot.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QThread>
#include <QTemporaryDir>
#include <sys/stat.h>

using filetest::Ide;

namespace {

// Waits that really wait: the page generator is a real perl.
using nv::test::RealWaits;

// The search box's colour when its text is exactly one of the listed names, as "print" or a
// clicked "sort"; anything else, including an empty box or "printx", leaves it Purple.
const QColor Navy(0, 0, 128);
const QColor Purple(128, 0, 128);

// Copies the page generator into the fixture's executable folder, points the program at that
// folder and at /usr/bin/perl, installs real waits, and only then creates the side panel and opens
// its Perl functions page, so the page starts with all of these in place.
struct Fixture : Ide {
    Fixture()
    {
        // The same perlfunc folder under exe is where the link tests plant their own pages beside
        // the generator.
        QDir().mkpath(exe + "/perlfunc");
        QFile::copy(NORVANE_SOURCE_DIR "/data/perlfunc/perlfunc_page.pl", exe + "/perlfunc/perlfunc_page.pl");
        nv::test::mainWindow()->setExecutableFolderForTest(exe);
        nv::test::mainWindow()->settings().Exe = QStringLiteral("/usr/bin/perl");
        nv::installWaits(std::make_unique<RealWaits>());
        nv::test::createSidePanel();
        nv::test::sidePanel()->show();
        nv::test::sidePanel()->SelectPanelPage(TMF_Sub::PerlFunctionsPage);
        // Lets the page switch and the panel's first layout run before any test reads the list or
        // its top row.
        QCoreApplication::processEvents();
    }

    // Each accessor goes back through the side panel on every call, so it always reaches the page
    // of the panel created by this fixture.
    nv::PerlFunctionPage& page() { return *nv::perlFunctionPage(nv::test::sidePanel()); }
    QLineEdit* edit() { return page().edit(); }
    QListWidget* list() { return page().list(); }
    QTextBrowser* browser() { return page().browser(); }
    nv::Command* item(const QString& name) { return nv::test::sidePanel()->Commands->command(name); }
    // Only the file name is kept, so "print.htm" compares equal whether the page came from the
    // temporary folder or from the executable's perlfunc folder; with no page shown the source is
    // empty and so is the name.
    QString shownPage() { return QFileInfo(browser()->source().toLocalFile()).fileName(); }
    void type(const QString& text)
    {
        // The box takes the focus first, so the shortcut tests below see the keys arrive in it as
        // a user's typing would.
        edit()->setFocus();
        QTest::keyClicks(edit(), text);
    }
    QPoint itemPoint(const QString& name)
    {
        // A name not in the list gives (-1, -1), a point outside every item, instead of
        // dereferencing a null item.
        QListWidgetItem* it = list()->findItems(name, Qt::MatchExactly).value(0);
        return it ? list()->visualItemRect(it).center() : QPoint(-1, -1);
    }
    void clickItem(const QString& name)
    {
        // Scrolling first is needed because visualItemRect only gives a point inside the viewport
        // for a row on screen; "y///" at row 214 starts far below the first screenful.
        list()->scrollToItem(list()->findItems(name, Qt::MatchExactly).value(0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, itemPoint(name));
    }
    void doubleClickItem(const QString& name)
    {
        // The single click comes first, as a real double click's first press does: it fills the
        // box and, through clickItem, brings the row into view before the double click lands on
        // it.
        clickItem(name);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, itemPoint(name));
    }
};

} // namespace

class PerlFunctionsTest : public QObject {
    Q_OBJECT
private slots:
    // A new page lists 215 names from "-X" at row 0 to "y///" at row 214, shows the first row on
    // top with nothing selected, and has an empty box, no page and both stepping commands off.
    void atCreation_listFilledNothingShown()
    {
        Fixture f;
        QCOMPARE(f.list()->count(), 215);
        QCOMPARE(f.list()->item(0)->text(), QString("-X"));
        QCOMPARE(f.list()->item(214)->text(), QString("y///"));
        QCOMPARE(f.page().topRow(), 0);
        QVERIFY(f.list()->selectedItems().isEmpty());
        QVERIFY(f.edit()->text().isEmpty());
        QCOMPARE(f.page().editColor(), Purple);
        QVERIFY(!f.item("TBXItem37")->isEnabled());
        QVERIFY(!f.item("TBXItem38")->isEnabled());
        QVERIFY(f.browser()->source().isEmpty());
        QCOMPARE(f.browser()->objectName(), QString("CppWebBrowser1"));
    }

    // Each row types into the box and names the row expected on top. "get" stops at "getc", the
    // first name starting with it; "getp" at "getpeername"; "printx" falls back to "print", its
    // longest prefix that is a name. "Print" matches nothing because of its capital, so the list
    // goes back to "-X" at the top; "sort " with its trailing blank still reaches "sort" but is
    // not an exact name, so the colour stays Purple.
    void typing_scrollsToTheLongestCommonPrefix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("top");
        QTest::addColumn<bool>("navy");
        QTest::newRow("get") << "get" << "getc" << false;
        QTest::newRow("getp") << "getp" << "getpeername" << false;
        QTest::newRow("capital P") << "Print" << "-X" << false;
        QTest::newRow("print") << "print" << "print" << true;
        QTest::newRow("printx") << "printx" << "print" << false;
        QTest::newRow("blank after") << "sort " << "sort" << false;
    }
    void typing_scrollsToTheLongestCommonPrefix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, top);
        QFETCH(bool, navy);
        Fixture f;
        // Starting from the bottom makes every row prove that typing moved the list, even the rows
        // that end at row 0.
        f.list()->scrollToBottom();
        f.type(typed);
        QCOMPARE(f.list()->item(f.page().topRow())->text(), top);
        QCOMPARE(f.page().editColor(), navy ? Navy : Purple);
        QVERIFY(f.list()->selectedItems().isEmpty());
    }

    // "y" can only bring "y///", the last row, to the top if the list scrolls past its end. It
    // stops lower instead: the top row is beyond 150 and row 214 ends inside the viewport.
    // Emptying the box returns to row 0 and Purple, and Return on an empty box shows no page.
    void typingY_scrollsAsFarAsTheListGoes_andEmptyingReturnsToTheTop()
    {
        Fixture f;
        f.type("y");
        QVERIFY(f.page().topRow() > 150);
        QVERIFY(f.list()->visualItemRect(f.list()->item(214)).bottom() <= f.list()->viewport()->height());
        QTest::keyClick(f.edit(), Qt::Key_Backspace);
        QCOMPARE(f.page().topRow(), 0);
        QCOMPARE(f.page().editColor(), Purple);
        QTest::keyClick(f.edit(), Qt::Key_Return);
        QVERIFY(f.browser()->source().isEmpty());
    }

    // A click copies the name into the box and colours it Navy but leaves the top row where it was
    // and shows no page; only the double click brings up sort.htm.
    void clickingAnItem_fillsTheEditWithoutScrolling_doubleClickShowsItsPage()
    {
        Fixture f;
        f.clickItem("sort");
        const int top = f.page().topRow();
        QCOMPARE(f.edit()->text(), QString("sort"));
        QCOMPARE(f.page().editColor(), Navy);
        QCOMPARE(f.page().topRow(), top);
        QVERIFY(f.browser()->source().isEmpty());
        f.doubleClickItem("sort");
        QCOMPARE(f.shownPage(), QString("sort.htm"));
        QVERIFY(f.browser()->toPlainText().contains("this sorts the LIST and returns the sorted list value"));
    }

    // print is shown by Return and open by the Display command. After these two, TBXItem37 steps
    // back to print and is then off while TBXItem38 comes on; TBXItem38 steps forward to open
    // again, and the box reads "open".
    void printAndOpen_showTheirPages_withBackAndForward()
    {
        Fixture f;
        f.type("print");
        QTest::keyClick(f.edit(), Qt::Key_Return);
        QCOMPARE(f.shownPage(), QString("print.htm"));
        QVERIFY(f.browser()->toPlainText().contains("Prints a string or a list of strings"));
        QCOMPARE(f.browser()->documentTitle(), QString("print"));   // the page is titled by its function
        QVERIFY(!f.item("TBXItem37")->isEnabled());
        NV_EXPECT_SCREENSHOT(nv::test::sidePanel(), "perl_functions_print");

        f.edit()->selectAll();
        f.type("open");
        QVERIFY(f.item("TBXItem39")->click());   // Display
        QCOMPARE(f.shownPage(), QString("open.htm"));
        QVERIFY(f.browser()->toPlainText().contains("Associates an internal FILEHANDLE with the external file specified by EXPR"));
        NV_EXPECT_SCREENSHOT(nv::test::sidePanel(), "perl_functions_open");

        QVERIFY(f.item("TBXItem37")->isEnabled());
        QVERIFY(!f.item("TBXItem38")->isEnabled());
        QVERIFY(f.item("TBXItem37")->click());
        QCOMPARE(f.shownPage(), QString("print.htm"));
        QVERIFY(!f.item("TBXItem37")->isEnabled());
        QVERIFY(f.item("TBXItem38")->isEnabled());
        QVERIFY(f.item("TBXItem38")->click());
        QCOMPARE(f.shownPage(), QString("open.htm"));
        QCOMPARE(f.edit()->text(), QString("open"));

        // Another page, then the earlier ones again: pages made once are reused.
        const QFileInfo made(nv::tempFolder() + "perlfunc/print.htm");
        QVERIFY(made.isFile());
        // The folder gives no read right to group or others, and each page in it gives neither
        // read nor write to group or others.
        QCOMPARE(QFileInfo(made.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        for (const QFileInfo& page : QDir(made.path()).entryInfoList(QDir::Files))
            QVERIFY2((page.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther))
                         == QFile::Permissions(),
                     qPrintable(page.filePath()));

        // The pages made go when the program ends.
        nv::test::mainWindow()->FormClose();
        QVERIFY(!QFileInfo::exists(made.path()));
    }

    // Pod::Html writes its cache file with a plain open: a link planted at its name is not written
    // through; the cache is made anew in its place, private.
    void linkAtTheCachesName_isNotWrittenThrough()
    {
        // The folder is made private before the link is planted, so the link sits where the
        // generator will write its cache file.
        Fixture f;
        const QString folder = nv::tempFolder() + "perlfunc";
        QVERIFY(nv::ensureTempFolder());
        QVERIFY(nv::ensurePrivateFolder(folder));
        const QString target = f.root.path() + "/elsewhere.tmp";
        {
            QFile victim(target);
            QVERIFY(victim.open(QIODevice::WriteOnly));
            QCOMPARE(victim.write("victim"), 6);
        }
        // The cache's name is a symbolic link to the victim file; after a page is made, the victim
        // must still hold its six bytes and the cache must be a private regular file.
        QVERIFY(QFile::link(target, folder + "/pod2htmd.tmp"));
        f.type("print");
        QTest::keyClick(f.edit(), Qt::Key_Return);
        QCOMPARE(f.shownPage(), QString("print.htm"));
        QFile victim(target);
        QVERIFY(victim.open(QIODevice::ReadOnly));
        QCOMPARE(victim.readAll(), QByteArray("victim"));
        const QFileInfo cache(folder + "/pod2htmd.tmp");
        QVERIFY(!cache.isSymLink());
        QVERIFY(cache.isFile());
        QCOMPARE(cache.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    // A link standing at a page's name in the program's page folder is the user's own only where no one
    // else can write that folder: there it is followed; in a folder others can write it is not shown as
    // the page (the page is made from the real documentation instead).
    void linkAtAPagesName_followedOnlyInTheUsersOwnFolder_data()
    {
        // The folder mode decides the outcome: 0700 is writable by the user alone, so the planted
        // link's secret page is shown; 01777 is writable by all, so the link is passed over and
        // print.htm is made from the real documentation.
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("followed");
        QTest::newRow("the user's own folder") << 0700 << true;
        QTest::newRow("a world-writable sticky folder") << 01777 << false;
    }
    void linkAtAPagesName_followedOnlyInTheUsersOwnFolder()
    {
        QFETCH(int, folderMode);
        QFETCH(bool, followed);
        Fixture f;
        const QString folder = f.exe + "/perlfunc";
        const QString target = f.root.path() + "/secret.htm";
        {
            QFile secret(target);
            QVERIFY(secret.open(QIODevice::WriteOnly));
            QCOMPARE(secret.write("<p>SECRET TEXT</p>"), 18);
        }
        QVERIFY(QFile::link(target, folder + "/print.htm"));
        // The mode is applied after the link is planted, so in the 01777 row the link already
        // stands in the shared folder when print is looked up.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
        f.type("print");
        QTest::keyClick(f.edit(), Qt::Key_Return);
        QCOMPARE(f.browser()->toPlainText().contains("SECRET TEXT"), followed);
        if (!followed) {
            QCOMPARE(f.shownPage(), QString("print.htm"));
            QVERIFY(f.browser()->toPlainText().contains("Prints a string or a list of strings"));
            // In the refused case the page shown comes from the temporary folder, not from the
            // executable's folder where the link stands.
            QCOMPARE(QFileInfo(f.browser()->source().toLocalFile()).path() + "/", nv::tempFolder() + "perlfunc/");
        }
        // The folder is set back to 0700 once the checks have passed.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    }

    // The pages made in the run folder are the program's own files, read without following a link: a
    // link standing at a made page's name is never shown as the page; the page is made anew in its place.
    void linkAtAMadePagesName_isNotShown()
    {
        Fixture f;
        const QString folder = nv::tempFolder() + "perlfunc";
        QVERIFY(nv::ensureTempFolder());
        QVERIFY(nv::ensurePrivateFolder(folder));
        const QString target = f.root.path() + "/secret3.htm";
        {
            QFile secret(target);
            QVERIFY(secret.open(QIODevice::WriteOnly));
            QCOMPARE(secret.write("<p>SECRET TEXT</p>"), 18);
        }
        // Here the link stands in the private folder of made pages, where the program writes its
        // own files; the page must still be made anew as a regular file, and the secret file is
        // left unchanged.
        QVERIFY(QFile::link(target, folder + "/print.htm"));
        f.type("print");
        QTest::keyClick(f.edit(), Qt::Key_Return);
        QVERIFY(!f.browser()->toPlainText().contains("SECRET TEXT"));
        QCOMPARE(f.shownPage(), QString("print.htm"));
        QVERIFY(f.browser()->toPlainText().contains("Prints a string or a list of strings"));
        const QFileInfo made(folder + "/print.htm");
        QVERIFY(!made.isSymLink());
        QVERIFY(made.isFile());
        QFile secret(target);
        QVERIFY(secret.open(QIODevice::ReadOnly));
        QCOMPARE(secret.readAll(), QByteArray("<p>SECRET TEXT</p>"));
        // Planted after the page was looked up: the browser shows nothing of it either.
        QVERIFY(QFile::remove(folder + "/print.htm"));
        QVERIFY(QFile::link(target, folder + "/print.htm"));
        QCOMPARE(f.browser()->source(), QUrl::fromLocalFile(folder + "/print.htm"));
        f.browser()->reload();
        QVERIFY(!f.browser()->toPlainText().contains("SECRET TEXT"));
    }

    // The browser reads a page it is sent to by the same rule: a link planted after the page was
    // looked up is shown as nothing.
    void browserRefusesALinkInAFolderOthersCanWrite()
    {
        // The first setSource reaches the secret only through a link in a folder with mode 01777
        // and shows nothing. The second names the secret file itself and shows it, so the refusal
        // follows from where the link stands, not from what the file holds.
        Fixture f;
        QTemporaryDir shared;
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        const QString target = f.root.path() + "/secret2.htm";
        {
            QFile secret(target);
            QVERIFY(secret.open(QIODevice::WriteOnly));
            QCOMPARE(secret.write("<p>SECRET TEXT</p>"), 18);
        }
        QVERIFY(QFile::link(target, shared.path() + "/page.htm"));
        f.browser()->setSource(QUrl::fromLocalFile(shared.path() + "/page.htm"));
        QVERIFY(!f.browser()->toPlainText().contains("SECRET TEXT"));
        f.browser()->setSource(QUrl::fromLocalFile(target));
        QVERIFY(f.browser()->toPlainText().contains("SECRET TEXT"));
    }

    // The quote-like operators' pages carry their section of perlop, not only a pointer to it.
    void quoteLikeOperators_showTheirPerlopSection_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("s///") << "s///" << "s.htm" << "Searches a string for a pattern, and if found, replaces";
        QTest::newRow("m//") << "m//" << "m.htm" << "Searches a string for a pattern match";
        QTest::newRow("tr///") << "tr///" << "tr.htm" << "Transliterates all occurrences of the characters";
        QTest::newRow("y///") << "y///" << "y.htm" << "Transliterates all occurrences of the characters";
        QTest::newRow("q//") << "q//" << "q.htm" << "A single-quoted, literal string";
        QTest::newRow("qq//") << "qq//" << "qq.htm" << "A double-quoted, interpolated string";
        QTest::newRow("qr//") << "qr//" << "qr.htm" << "This operator quotes (and possibly compiles)";
        QTest::newRow("qw//") << "qw//" << "qw.htm" << "Evaluates to a list of the words extracted";
        QTest::newRow("qx//") << "qx//" << "qx.htm" << "A string which is (possibly) interpolated and then executed";
    }
    // simplified() turns the page's line breaks into single spaces, so the expected sentences
    // match across wrapping. More than 200 characters means the page holds the section itself, not
    // just a short pointer to perlop.
    void quoteLikeOperators_showTheirPerlopSection()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QString, text);
        Fixture f;
        f.doubleClickItem(name);
        QCOMPARE(f.shownPage(), file);
        const QString shown = f.browser()->toPlainText().simplified();
        QVERIFY2(shown.contains(text), qPrintable(shown.left(400)));
        QVERIFY(shown.size() > 200);
    }

    // A link to another function (print's page names select) opens that function's page; Back returns.
    void linkToAnotherFunction_opensItsPage()
    {
        // The loop searches the fragments of print's page for the first anchor whose target starts
        // with "#select".
        Fixture f;
        f.type("print");
        QTest::keyClick(f.edit(), Qt::Key_Return);
        QCOMPARE(f.shownPage(), QString("print.htm"));
        QTextCursor link;
        for (QTextBlock b = f.browser()->document()->begin(); b.isValid() && link.isNull(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().anchorHref().startsWith("#select")) {
                    link = QTextCursor(f.browser()->document());
                    // The cursor goes one character into the fragment, so its rectangle lies
                    // inside the link rather than on its left edge; anchorAt then confirms the
                    // point is on "#select-FILEHANDLE" before the click.
                    link.setPosition(it.fragment().position() + 1);
                    break;
                }
        QVERIFY(!link.isNull());
        f.browser()->setTextCursor(link);
        f.browser()->ensureCursorVisible();
        const QPoint at = f.browser()->cursorRect(link).center();
        QCOMPARE(f.browser()->anchorAt(at), QString("#select-FILEHANDLE"));
        QTest::mouseClick(f.browser()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(f.shownPage(), QString("select.htm"));
        QVERIFY(f.browser()->toPlainText().contains("select FILEHANDLE"));
        // TBXItem37 steps back from the linked page to print.htm, so the link is counted as a page
        // in the history.
        QVERIFY(f.item("TBXItem37")->click());
        QCOMPARE(f.shownPage(), QString("print.htm"));
    }

    // Several list names lead to a page named after another name: setservent to getpwnam.htm,
    // shmread to shmwrite.htm, "-X" to X.htm, "tr///" to tr.htm. The box still shows the name that
    // was clicked.
    void mappedNames_showTheSharedPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("tr///") << "tr///" << "tr.htm" << "The transliteration operator";
        QTest::newRow("-X") << "-X" << "X.htm" << "-X FILEHANDLE";
        QTest::newRow("setservent") << "setservent" << "getpwnam.htm" << "getpwnam NAME";
        QTest::newRow("shmread") << "shmread" << "shmwrite.htm" << "shmwrite";
        QTest::newRow("getpwnam") << "getpwnam" << "getpwnam.htm" << "getpwnam NAME";
        QTest::newRow("m//") << "m//" << "m.htm" << "m//";
    }
    void mappedNames_showTheSharedPage()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QString, text);
        Fixture f;
        f.doubleClickItem(name);
        QCOMPARE(f.edit()->text(), name);
        QCOMPARE(f.shownPage(), file);
        QVERIFY2(f.browser()->toPlainText().contains(text), qPrintable(f.browser()->toPlainText().left(300)));
    }

    // None of these may produce a page: relative and absolute paths, shell separators,
    // substitution and backquotes, an option, a wrong case, a trailing blank, the generator's own
    // name and a name that is no function.
    void unsafeOrUnknownNames_reachNoPathAndNoProcess_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("parent folders") << "../../../../etc/passwd";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("shell command") << "print; touch MARK";
        QTest::newRow("substitution") << "$(touch MARK)";
        QTest::newRow("backquotes") << "`touch MARK`";
        QTest::newRow("option") << "--help";
        QTest::newRow("capital") << "Print";
        QTest::newRow("blank after") << "print ";
        QTest::newRow("generator itself") << "perlfunc_page";
        QTest::newRow("no function") << "frobnicate";
    }
    void unsafeOrUnknownNames_reachNoPathAndNoProcess()
    {
        QFETCH(QString, typed);
        Fixture f;
        // The working folder is moved into the test's root, so a "touch MARK" that a shell ran
        // would leave MARK there; it is set back before the checks.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(f.root.path());
        f.type(typed);
        QTest::keyClick(f.edit(), Qt::Key_Return);
        // Display is tried after Return, so both ways of asking for a page are covered for each
        // name.
        QVERIFY(f.item("TBXItem39")->click());
        QDir::setCurrent(cwd);
        QVERIFY(f.browser()->source().isEmpty());
        QVERIFY(f.browser()->toPlainText().isEmpty());
        QVERIFY(!QFileInfo::exists(f.root.path() + "/MARK"));
        QVERIFY(!QFileInfo::exists(f.exe + "/perlfunc/MARK"));
        // Nothing was made: no generator ran.
        QVERIFY(QDir(nv::tempFolder() + "perlfunc").entryList(QDir::Files).isEmpty());
        QVERIFY(f.prompts().shown().isEmpty());
    }

    void searchBox_keepsItsEditingKeys_whileAScriptIsOpen()
    {
        Fixture f;
        // The script is opened and changed at its start, leaving it unsaved, and the main window's
        // Select All is enabled at the same time.
        const QString path = f.write("s.pl", "print 1;\n");
        f.open(path);
        QVERIFY(nv::test::scriptWindow(0));
        Ide::type(0, "x");   // a change for Ctrl+S to save
        QVERIFY(f.command("All1")->isEnabled());   // Select All of the script would take Ctrl+A
        // With the side panel as the active window, Ctrl+A must select the box's "print" and not
        // the script, and Home with Delete edits only the box.
        QApplication::setActiveWindow(nv::test::sidePanel());
        f.type("print");
        QTest::keyClick(f.edit(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.edit()->selectedText(), QString("print"));
        QVERIFY(!f.editor(0)->hasSelectedText());
        QTest::keyClick(f.edit(), Qt::Key_Home);
        QTest::keyClick(f.edit(), Qt::Key_Delete);
        QCOMPARE(f.edit()->text(), QString("rint"));
        QCOMPARE(f.editor(0)->text(), QString("xprint 1;\n"));
        // A key the box does not edit with still reaches its command: Ctrl+S saves the script.
        QTest::keyClick(f.edit(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ide::bytesOf(path), QByteArray("xprint 1;\n"));
        QCOMPARE(f.edit()->text(), QString("rint"));
    }

    void altF_inTheSearchBox_dropsDownTheMainFileMenu()
    {
        Fixture f;
        nv::test::mainWindow()->show();
        QApplication::setActiveWindow(nv::test::sidePanel());
        f.type("pri");
        // Alt+F typed in the search box drops down the main window's File1 menu and adds no
        // character to the box; the menu is closed afterwards so no popup stays open.
        QTest::keyClick(f.edit(), Qt::Key_F, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString("File1"));
        QCOMPARE(f.edit()->text(), QString("pri"));
        menu->close();
    }

    // The 215 list names map onto 185 distinct page names. IsPerlFunctionPage accepts page names
    // such as "X" and "getpwnam" and refuses list names that only map onto another page, such as
    // "-X" and "setservent".
    void pageNames_are185()
    {
        QSet<QString> pages;
        for (const QString& name : nv::PerlFunctionNames())
            pages.insert(nv::PerlFunctionPageName(name));
        QCOMPARE(pages.size(), 185);
        for (const char* p : {"X", "m", "q", "qq", "qr", "qw", "qx", "s", "tr", "y", "shmwrite", "getpwnam"})
            QVERIFY(nv::IsPerlFunctionPage(p));
        QVERIFY(!nv::IsPerlFunctionPage("-X"));
        QVERIFY(!nv::IsPerlFunctionPage("setservent"));
    }
};

QTEST_MAIN(PerlFunctionsTest)
#include "tst_perlfunctions.moc"
