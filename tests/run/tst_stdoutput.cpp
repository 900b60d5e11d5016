// The Std. Output page: saving the output text (extension rules, errors, Save enabling), the popup
// menus while a run is in progress, the input line's caption and its Enter key, "As Text" and the
// colouring switch.
#include "RunFixture.h"

#include "scriptwin/StdOutputPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>
#include "support/SmallDisk.h"
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace nv;
using namespace nv::test;

namespace {

// Makes the pane writable before setting the text, so text can be placed even where a test left
// the pane read-only; the pane stays writable afterwards.
void setOutput(TMF_Cod* w, const QString& text)
{
    w->outputPane()->setReadOnly(false);
    w->outputPane()->setText(text);
}

// An unreadable file yields the marker "<missing>" rather than empty bytes, so a missing file
// never compares equal to expected empty contents.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Registered below as the handler for "file" URLs, so QDesktopServices hands each URL to the open
// slot, which records it instead of launching a program; the slot name must match the "open"
// string given to setUrlHandler.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

class StdOutputTest : public QObject {
    Q_OBJECT
private slots:
    // Filter 1 adds ".htm" and filters 0 and 2 add ".txt". A name with a dot anywhere is kept as
    // given: "/out/page.out" stays, and so does "/out/dir.d/page", whose only dot is in the folder
    // name.
    void savePath_extensionRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("saved");
        QTest::newRow("HTML filter, no dot") << "/out/page" << 1 << "/out/page.htm";
        QTest::newRow("text filter, no dot") << "/out/page" << 0 << "/out/page.txt";
        QTest::newRow("all files, no dot") << "/out/page" << 2 << "/out/page.txt";
        QTest::newRow("own extension kept") << "/out/page.out" << 1 << "/out/page.out";
        QTest::newRow("dot in folder name") << "/out/dir.d/page" << 1 << "/out/dir.d/page";
    }
    void savePath_extensionRules()
    {
        QFETCH(QString, name);
        QFETCH(int, filter);
        QFETCH(QString, saved);
        QCOMPARE(OutputSavePath(name, filter), saved);
    }

    // Each line is written ending in LF, the last one too: "a\nb" becomes "a\nb\n". The saved name
    // is remembered, the dialog's next start folder becomes that file's folder, and Save stays
    // disabled until the pane changes.
    void saveAs_writesLfLines_andDisablesSave()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        setOutput(w, "a\nb");
        QVERIFY(w->item("TBXItem9")->isEnabled());
        // Queues the answer for the next save dialog: this path, with filter index 1 chosen.
        p.fakes.prompts->pushSaveFile(p.root.filePath("page.htm"), 1);
        QVERIFY(w->item("TBXItem8")->click());
        QCOMPARE(fileBytes(p.root.filePath("page.htm")), QByteArray("a\nb\n"));
        QCOMPARE(w->OutputFileName, p.root.filePath("page.htm"));
        QCOMPARE(w->SaveDialog3.initialDir, p.root.path());
        QVERIFY(!w->item("TBXItem9")->isEnabled());
        // Any change of the pane enables Save again.
        w->outputPane()->append("c");
        QVERIFY(w->item("TBXItem9")->isEnabled());
    }

    // Save with no known file opens the dialog. A failed write reports code 1224 with the system's
    // reason, leaves the name empty and keeps Save enabled.
    void save_writesToKnownFile_elseAsks()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        setOutput(w, "one");
        // No file yet: the dialog; a failing write is 1224.
        p.fakes.prompts->pushSaveFile(p.root.filePath("missing/folder/x.txt"));
        QVERIFY(w->item("TBXItem9")->click());
        // The reason is the text for ENOENT, because the chosen folder does not exist.
        const QString gone = QString::fromLocal8Bit(std::strerror(ENOENT));
        QCOMPARE(p.fakes.prompts->messageTexts(),
                 QStringList{"\r\n   Error: 1224     \r\nCannot save file\r\n" + p.root.filePath("missing/folder/x.txt") + ".\r\n" + gone});
        QVERIFY(w->OutputFileName.isEmpty());
        QVERIFY(w->item("TBXItem9")->isEnabled());

        p.fakes.prompts->pushSaveFile(p.root.filePath("x.txt"));
        QVERIFY(w->item("TBXItem9")->click());
        QCOMPARE(w->OutputFileName, p.root.filePath("x.txt"));
        setOutput(w, "two");
        QVERIFY(w->item("TBXItem9")->click());   // no dialog now
        QCOMPARE(fileBytes(p.root.filePath("x.txt")), QByteArray("two\n"));
        // Every queued dialog answer has been taken.
        QCOMPARE(p.fakes.prompts->unusedAnswers(), 0);

        // The file went away: the next Save asks again.
        QFile::remove(p.root.filePath("x.txt"));
        setOutput(w, "three");
        p.fakes.prompts->pushSaveFile(QString());   // cancelled
        QVERIFY(w->item("TBXItem9")->click());
        // The last prompt being a save dialog shows that Save asked again once the remembered file
        // had gone.
        QCOMPARE(p.fakes.prompts->last().kind, ScriptedPrompts::Kind::SaveFile);

        // Save As failing: 1222, the name stays.
        p.fakes.prompts->pushSaveFile(p.root.filePath("missing/y.txt"));
        QVERIFY(w->item("TBXItem8")->click());
        QCOMPARE(p.fakes.prompts->messageTexts().last(),
                 "\r\n   Error: 1222     \r\nCannot save file\r\n" + p.root.filePath("missing/y.txt") + ".\r\n" + gone);
        // A failed Save As reports 1222 and keeps the name from the last good save.
        QCOMPARE(w->OutputFileName, p.root.filePath("x.txt"));
    }

    // Save As over an existing file on a full disk: the error with its reason, the old file whole.
    void saveAs_fullDisk_reportsAndKeepsTheOldFile()
    {
        // The old file is written first, then the disk is filled, so the 20000 'o' characters plus
        // LF cannot fit. The folder listing then proves no temporary file was left beside "filler"
        // and "out.txt", and the old 30000 bytes are unchanged.
        nv::test::SmallDisk disk;
        SMALL_DISK_OR_SKIP(disk);
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        setOutput(w, QString(20000, 'o'));
        const QString path = disk.path() + "/out.txt";
        const QByteArray old(30000, 'x');
        QVERIFY(disk.fill("out.txt", old));
        disk.fillUp();
        p.fakes.prompts->pushSaveFile(path);
        QVERIFY(w->item("TBXItem8")->click());
        QCOMPARE(p.fakes.prompts->messageTexts(),
                 QStringList{"\r\n   Error: 1222     \r\nCannot save file\r\n" + path + ".\r\n"
                             + QString::fromLocal8Bit(std::strerror(ENOSPC))});
        QVERIFY(fileBytes(path) == old);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "out.txt"}));
        QVERIFY(w->item("TBXItem9")->isEnabled());
    }

    // Save As onto a link in a sticky folder: another user's link is refused with its name and where it
    // leads, and the file it leads to stays as it was; the user's own link is followed. (Another user's
    // link is made with lchown: root only.)
    void saveAs_linkInAStickyFolder_data()
    {
        QTest::addColumn<bool>("others");
        QTest::newRow("another user's link") << true;
        QTest::newRow("my link") << false;
    }
    // The target file holds "mine\n". The folder gets mode 01777, writable by all with the sticky
    // bit. Changing the link's owner to 65534:65534 makes it another user's link, which only root
    // can do, so that row skips otherwise.
    void saveAs_linkInAStickyFolder()
    {
        QFETCH(bool, others);
        if (others && ::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        setOutput(w, "output");
        const QString victim = p.root.filePath("profile");
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("mine\n"), 5);
        }
        const QString shared = p.root.filePath("shared");
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString link = shared + "/out.txt";
        QVERIFY(QFile::link(victim, link));
        if (others)
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        p.fakes.prompts->pushSaveFile(link);
        // A Yes is queued in case the save asks whether to replace the file, so the test never
        // waits on an unanswered question.
        p.fakes.prompts->pushMessageAnswer(nv::Prompts::Yes);   // a question to replace it, if asked
        QVERIFY(w->item("TBXItem8")->click());
        // Whether refused or followed, the link itself stays a link and nothing else appears in
        // the shared folder.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"out.txt"});
        if (!others) {
            QCOMPARE(fileBytes(victim), QByteArray("output\n"));
            return;
        }
        QCOMPARE(fileBytes(victim), QByteArray("mine\n"));
        const QString box = p.fakes.prompts->messageTexts().value(p.fakes.prompts->messageTexts().size() - 1);
        QVERIFY2(box.endsWith(link + " is another user's link in " + shared + ", a folder other users can write; it leads to "
                              + victim + ", which the link's owner does not own. Nothing was written."),
                 qPrintable(box));
        QVERIFY(w->item("TBXItem9")->isEnabled());
        ::chmod(QFile::encodeName(shared).constData(), 0700);
    }

    // Emitting aboutToShow makes each menu update its items as it would before opening. While the
    // output pane is read-only, every listed item is disabled, the pager's items included. Once it
    // is writable, Copy2 still depends on a selection in the pager, which here has none.
    void popups_disabledWhilePaneReadOnly()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        setOutput(w, "text");
        w->outputPane()->selectAll();
        w->pagerPane()->setText("pager");
        w->outputPane()->setReadOnly(true);
        emit w->PopupMenus[3]->aboutToShow();
        emit w->PopupMenus[7]->aboutToShow();
        for (const char* name : {"Undo2", "Cut2", "Copy3", "Paste2", "Delete2", "SelectAll3", "Copy2", "SelectAll2", "Clear1"})
            QVERIFY2(!w->item(name)->isEnabled(), name);
        w->outputPane()->setReadOnly(false);
        emit w->PopupMenus[3]->aboutToShow();
        emit w->PopupMenus[7]->aboutToShow();
        for (const char* name : {"Cut2", "Copy3", "Delete2", "SelectAll3", "SelectAll2", "Clear1"})
            QVERIFY2(w->item(name)->isEnabled(), name);
        QVERIFY(!w->item("Copy2")->isEnabled());   // nothing selected in the pager
        // Clear1 empties the pager and leaves it read-only.
        QVERIFY(w->item("Clear1")->click());
        QVERIFY(w->pagerPane()->text().isEmpty());
        QVERIFY(w->pagerPane()->isReadOnly());
    }

    // The undo buffer is emptied first, so the text set up front cannot be undone. Three grouped
    // steps add "a", "b" and "c"; one click on Undo2 takes back two of them, leaving "a".
    void undo_takesBackTwoSteps()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        setOutput(w, "");
        w->outputPane()->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        for (const char* step : {"a", "b", "c"}) {
            w->outputPane()->beginUndoAction();
            w->outputPane()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
            w->outputPane()->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1, step);
            w->outputPane()->endUndoAction();
        }
        QVERIFY(w->outputPane()->isUndoAvailable());
        QVERIFY(w->item("Undo2")->click());
        QCOMPARE(w->outputPane()->text(), QString("a"));
    }

    // With the box unchecked, the caption ends in "+" when the line ends in a backslash and "|"
    // otherwise. With the box checked, the caption set by hand stays whatever the text is.
    void inputLine_captionFollowsBackslash_andEnterClicksButton()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        w->show();
        w->setPage(TMF_Cod::PageStdOutput);
        w->inputTargetBox()->setChecked(false);
        w->inputLine()->setEditText("b 12 \\");
        QCOMPARE(w->inputTargetBox()->text(), QString("  Debugger: +"));
        w->inputLine()->setEditText("b 12");
        QCOMPARE(w->inputTargetBox()->text(), QString("  Debugger: |"));
        w->inputTargetBox()->setChecked(true);
        w->inputTargetBox()->setText("  Interactive I/O:");
        w->inputLine()->setEditText("x\\");
        QCOMPARE(w->inputTargetBox()->text(), QString("  Interactive I/O:"));

        // Return in the input line emits the button's clicked signal only while the button is
        // enabled: 0 clicks, then 1.
        QSignalSpy clicked(w->enterButton(), &QPushButton::clicked);
        w->enterButton()->setEnabled(false);
        QTest::keyClick(w->inputLine()->lineEdit(), Qt::Key_Return);
        QCOMPARE(clicked.count(), 0);
        w->enterButton()->setEnabled(true);
        QTest::keyClick(w->inputLine()->lineEdit(), Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    // The grid's default column width follows the pane's width less 28: 400 gives 372. The check
    // retries because the layout settles after the resize.
    void errorGridColumn_fillsLowerPane()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        w->resize(700, 500);
        w->show();
        w->setPage(TMF_Cod::PageStdOutput);
        w->errorTabs()->resize(400, 120);
        QTRY_COMPARE(w->errorGrid()->horizontalHeader()->defaultSectionSize(), 400 - 28);
    }

    // The handler is removed before any check, so a failing comparison cannot leave it installed.
    // The page copy drops the header up to its blank line and ends lines with CRLF: "Content-type:
    // text/html\n\n<p>x</p>" becomes "\r\n<p>x</p>\r\n".
    void externalBrowser_opensPageCopy()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        setOutput(w, "Content-type: text/html\n\n<p>x</p>");
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        QVERIFY(w->item("TBXItem6")->click());
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(p.temp + "OutExt.htm")});
        QCOMPARE(fileBytes(p.temp + "OutExt.htm"), QByteArray("\r\n<p>x</p>\r\n"));
        QCOMPARE(w->outputViews()->currentIndex(), int(TMF_Cod::OutputAsText));   // the view does not change
    }

    // A new page starts with its lexer. The first click removes it, and the second puts back the
    // same SynHTMLSyn2 object rather than a new one.
    void highlightSwitch_turnsLexerOff()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {""});
        QVERIFY(w->outputPane()->lexer());
        QVERIFY(w->item("TBXItem7")->click());
        QVERIFY(!w->outputPane()->lexer());
        QVERIFY(w->item("TBXItem7")->click());
        QCOMPARE(w->outputPane()->lexer(), w->SynHTMLSyn2);
    }
};

QTEST_MAIN(StdOutputTest)
#include "tst_stdoutput.moc"
