// The Input Files page: adding files through the page's toolbar and the file dialog, the duplicate
// question, removing rows, viewing, editing and saving a listed file in the pane under the grid, and the
// list reaching a real perl run as its arguments.
#include "run/RunFixture.h"

#include "scriptwin/InputFilesPage.h"
#include "support/LiveRun.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>

using namespace nv;
using namespace nv::test;

namespace {

// Clicks the tool button that shows the window's item on one of its toolbars, as a user does.
void clickButton(TMF_Cod* w, const char* name)
{
    Command* c = w->item(QLatin1String(name));
    QVERIFY2(c, name);
    // Without this pass the toolbar may not yet have made a widget for an item its current mode
    // shows, and widgetForAction would find nothing.
    QApplication::processEvents();   // the toolbar lays out the items its mode shows
    // Each toolbar is searched for each view of the command, and the first button found is
    // clicked. A button that exists but is hidden fails rather than being skipped, because a user
    // could not click it. A QVERIFY2 or QFAIL failure here returns only from this helper; the test
    // is marked failed, but the calling slot goes on.
    for (QToolBar* bar : {w->TBXToolbar4.get(), w->TBXToolbar2.get()}) {
        for (QAction* a : c->views()) {
            if (QWidget* button = bar->widgetForAction(a)) {
                QVERIFY2(button->isVisible(), name);
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button shows ") + QLatin1String(name)));
}

// Rows are counted from 1 as the grid shows them and turned into 0-based indices. A row with no
// header item gives an empty string, so the blank row of an empty list reads as empty.
QString numberCell(TMF_Cod* w, int row)
{
    // The number is the vertical header's text, e.g. " 1" with its leading space, not a column of
    // the table.
    const QTableWidgetItem* item = w->inputFilesGrid()->verticalHeaderItem(row - 1);
    return item ? item->text() : QString();
}

// Column and row are both 1-based here, so cell(w, 2, 1) reads the path column of the first row.
QString cell(TMF_Cod* w, int column, int row)
{
    const QTableWidgetItem* item = w->inputFilesGrid()->item(row - 1, column - 1);
    return item ? item->text() : QString();
}

// The grid as "number|file|path" per row.
QStringList gridRows(TMF_Cod* w)
{
    // An empty list still has one blank row, which comes out as "||"; that is how an empty grid is
    // recognised in the checks below.
    QStringList rows;
    for (int r = 1; r <= w->inputFilesGrid()->rowCount(); ++r)
        rows << numberCell(w, r) + "|" + cell(w, 1, r) + "|" + cell(w, 2, r);
    return rows;
}

// Clicks the centre of the row's first cell in the viewport, so selection goes through the grid's
// own mouse handling.
void clickRow(TMF_Cod* w, int row)
{
    QTableWidget* g = w->inputFilesGrid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, 0)).center());
}

void doubleClickRow(TMF_Cod* w, int row)
{
    QTableWidget* g = w->inputFilesGrid();
    const QPoint at = g->visualRect(g->model()->index(row - 1, 0)).center();
    // mouseDClick sends only the double-click event, so a plain click comes first to give the
    // press and release a real double click starts with.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields "<missing>" rather than empty bytes. A deleted file
    // therefore never compares equal to an expected empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One window on the Input Files page, plus a folder for the files the page lists. Each test slot
// builds its own, so no state passes between slots.
struct Page {
    RunProgram p;
    TMF_Cod* w = nullptr;
    QString dir;

    // The default script prints its arguments joined by '|', which lets the run tests read the
    // list back from the output.
    explicit Page(const QStringList& script = {"", "print join('|', @ARGV), \"\\n\";"})
    {
        // The folder lies under the run fixture's root, so the files go away with that fixture.
        dir = p.root.path() + "/in";
        QDir().mkpath(dir);
        w = p.open(3, script);
        w->resize(640, 420);
        // The page is chosen and then the Input Files button is clicked like a user would, so the
        // grid and its toolbar are the ones on screen.
        w->setPage(TMF_Cod::PageStdInput);
        clickButton(w, "TBXItem33");   // Input Files
    }
    // Parent folders are made first, so names such as "sub/b b.txt" work. A failed write is not
    // reported, and the path is returned either way.
    QString file(const QString& name, const QByteArray& bytes = "data\n")
    {
        const QString path = dir + "/" + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        return path;
    }
    // The path is queued as the fake file dialog's answer, then Add is clicked. An empty path
    // stands for a cancelled dialog, and a path that does not exist stands for a typed name.
    void add(const QString& path)
    {
        p.fakes.prompts->pushFile(path);
        clickButton(w, "TBXItem13");
    }
    bool enabled(const char* name) { return w->item(QLatin1String(name))->isEnabled(); }
    QStringList messages() { return p.fakes.prompts->messageTexts(); }
};

} // namespace

class InputFilesTest : public QObject {
    Q_OBJECT
private slots:
    void newWindow_listIsEmptyWithCommandsDisabled()
    {
        Page t;
        QCOMPARE(t.w->inputPages()->currentIndex(), int(TMF_Cod::InputFiles));
        // A new window shows one blank row rather than no rows, yet the list counts as empty.
        QCOMPARE(gridRows(t.w), QStringList{"||"});
        QVERIFY(InputFileListEmpty(t.w));
        QVERIFY(t.enabled("TBXItem13"));
        QVERIFY(!t.enabled("TBXItem12"));
        QVERIFY(!t.enabled("TBXItem5"));
        QVERIFY(!t.enabled("TBXItem4"));
    }

    void add_fillsRowOneThenAppendsNumberedRows()
    {
        Page t;
        const QString a = t.file("a.txt");
        const QString b = t.file("sub/b b.txt");
        t.add(a);
        // The name column holds only the file name, and the path column holds its folder with a
        // trailing slash.
        QCOMPARE(gridRows(t.w), QStringList{" 1|a.txt|" + t.dir + "/"});
        QVERIFY(t.enabled("TBXItem12"));
        QVERIFY(t.enabled("TBXItem5"));
        // The dialog started in the page's folder, and the next add starts where this file was.
        QCOMPARE(t.p.fakes.prompts->last().request.fileName, QString());
        QCOMPARE(t.w->OpenDialog4.initialDir, t.dir);
        t.add(b);
        // The second dialog opens in the folder of the file added before it.
        QCOMPARE(t.p.fakes.prompts->last().request.folder, t.dir);
        QCOMPARE(gridRows(t.w), (QStringList{" 1|a.txt|" + t.dir + "/", " 2|b b.txt|" + t.dir + "/sub/"}));
        QCOMPARE(InputFilePaths(t.w), (QStringList{a, b}));
        // The next start folder has no trailing slash, unlike the grid's path column.
        QCOMPARE(t.w->OpenDialog4.initialDir, t.dir + "/sub");
        QVERIFY(t.messages().isEmpty());
    }

    void addSameFile_asksWithItsNumber_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rows");
        QTest::newRow("Yes adds it again") << int(Prompts::Yes) << 3;
        QTest::newRow("No keeps the list") << int(Prompts::No) << 2;
    }
    void addSameFile_asksWithItsNumber()
    {
        QFETCH(int, answer);
        QFETCH(int, rows);
        Page t;
        const QString a = t.file("a.txt");
        const QString b = t.file("b.txt");
        // b is added before a, so a sits in row 2 and the question must name No. 2, not 1.
        t.add(b);
        t.add(a);
        t.p.fakes.prompts->pushMessageAnswer(answer);
        t.add(a);
        QCOMPARE(t.messages(), QStringList{"The file is under No. 2. To add?"});
        QCOMPARE(t.p.fakes.prompts->messages().first().buttons, int(Prompts::Yes | Prompts::No));
        QCOMPARE(t.w->inputFilesGrid()->rowCount(), rows);
        // Only the Yes answer appends a third row, numbered " 3" like the others.
        if (rows == 3)
            QCOMPARE(gridRows(t.w).last(), " 3|a.txt|" + t.dir + "/");
    }

    void addSameNameElsewhereOrOtherCase_asksNothing()
    {
        Page t;
        // The duplicate question compares whole paths with case kept. The same name in another
        // folder, and the same folder with another case, both go in without a question.
        t.add(t.file("x/data.txt"));
        t.add(t.file("y/data.txt"));
        t.add(t.file("x/DATA.txt"));
        QVERIFY(t.messages().isEmpty());
        QCOMPARE(t.w->inputFilesGrid()->rowCount(), 3);
        QCOMPARE(numberCell(t.w, 3), QString(" 3"));
    }

    void add_cancelledOrMissingFile_changesNothingSilently()
    {
        Page t;
        // None of these three changes the grid or shows a message, and Remove stays disabled
        // because the list is still empty.
        t.add(QString());                      // cancelled
        t.add(t.dir + "/typed-but-absent.txt");
        t.add(t.dir);                          // a folder is no file
        QCOMPARE(gridRows(t.w), QStringList{"||"});
        QVERIFY(t.messages().isEmpty());
        QVERIFY(!t.enabled("TBXItem12"));
    }

    void add_pathLength_limitIs1024_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1024") << 1024 << true;
        QTest::newRow("1025") << 1025 << false;
    }
    void add_pathLength_limitIs1024()
    {
        QFETCH(int, length);
        QFETCH(bool, accepted);
        Page t;
        // Nested folders of 200 characters, then a name that brings the path to the length.
        QString path = t.dir;
        // Folders of 200 'd's are added while more than 250 characters remain, then one last name
        // fills the rest. No single name grows past about 250 characters. For example, with a
        // 40-character folder the path grows to 241, 442, 643 and 844, and then "/" plus 179 'f's
        // brings it to 1024.
        while (length - path.size() > 250)
            path += "/" + QString(200, QChar('d'));
        path += "/" + QString(length - path.size() - 1, QChar('f'));
        QCOMPARE(path.size(), length);
        // The file must exist, because a missing file is dropped silently. The only message left
        // is then the length check.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        t.add(path);
        if (accepted) {
            QVERIFY(t.messages().isEmpty());
            QCOMPARE(InputFilePaths(t.w), QStringList{path});
        } else {
            QCOMPARE(t.messages(), QStringList{"Length should be no more than 1024 symbols."});
            // The refusal is shown with the error icon, and nothing is added.
            QCOMPARE(t.p.fakes.prompts->messages().first().icon, Prompts::Icon::Error);
            QVERIFY(InputFileListEmpty(t.w));
        }
    }

    void remove_movesRowsBelowUpAndRenumbers()
    {
        Page t;
        const QString a = t.file("a.txt"), b = t.file("b.txt"), c = t.file("c.txt");
        t.add(a);
        t.add(b);
        t.add(c);
        // A real click selects row 2, so Remove acts on the selection a user makes.
        clickRow(t.w, 2);
        QCOMPARE(SelectedInputFileRow(t.w), 2);
        clickButton(t.w, "TBXItem12");
        QCOMPARE(gridRows(t.w), (QStringList{" 1|a.txt|" + t.dir + "/", " 2|c.txt|" + t.dir + "/"}));
        QVERIFY(t.messages().isEmpty());
        // Removing the last row keeps a selection in the list.
        clickRow(t.w, 2);
        clickButton(t.w, "TBXItem12");
        QCOMPARE(InputFilePaths(t.w), QStringList{a});
        QVERIFY(SelectedInputFileRow(t.w) == 1);
        // The only file leaves the blank row and the commands disabled.
        clickButton(t.w, "TBXItem12");
        QCOMPARE(gridRows(t.w), QStringList{"||"});
        QVERIFY(!t.enabled("TBXItem12"));
        QVERIFY(!t.enabled("TBXItem5"));
        QVERIFY(t.messages().isEmpty());
    }

    void remove_errorCases_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("error");
        // Each case expects its own number inside the error text; the grid must be unchanged
        // afterwards either way.
        QTest::newRow("empty list") << 0 << 1284;
        QTest::newRow("no row selected") << 2 << 1285;
    }
    void remove_errorCases()
    {
        QFETCH(int, files);
        QFETCH(int, error);
        Page t;
        for (int i = 0; i < files; ++i)
            t.add(t.file(QString("f%1.txt").arg(i)));
        const QStringList before = gridRows(t.w);
        // Clearing the current cell leaves no row selected.
        t.w->inputFilesGrid()->setCurrentCell(-1, -1);
        // The handler is called directly, not through the button, because the button is disabled
        // on an empty list and a click there would do nothing.
        RemoveInputFileClick(t.w);
        QCOMPARE(t.messages(), QStringList{"\r\n   Error: " + QString::number(error) + "     "});
        QCOMPARE(gridRows(t.w), before);
    }

    void edit_loadsFileAndSaveKeepsItsLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("LF") << QByteArray("one\ntwo\n") << QByteArray("Xone\ntwo\n");
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QByteArray("Xone\r\ntwo\r\n");
        QTest::newRow("CR") << QByteArray("one\rtwo\r") << QByteArray("Xone\rtwo\r");
        QTest::newRow("Windows-1252 stays") << QByteArray("caf\xe9\nzwei\n") << QByteArray("Xcaf\xe9\nzwei\n");
    }
    void edit_loadsFileAndSaveKeepsItsLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        Page t;
        const QString path = t.file("in.txt", bytes);
        t.add(path);
        // Listing a file shows the pane read-only; only Edit makes it writable.
        QVERIFY(t.w->inputFilePane()->isReadOnly());
        clickRow(t.w, 1);
        clickButton(t.w, "TBXItem5");
        QVERIFY(!t.w->inputFilePane()->isReadOnly());
        QCOMPARE(t.w->EditedInputFile, path);
        // "one\ntwo\n" shows as two lines: the pane holds no final line end, yet Save writes it
        // back along with the file's own line-end style.
        QCOMPARE(t.w->inputFilePane()->lines(), 2);
        QVERIFY(!t.enabled("TBXItem4"));
        t.w->show();
        t.w->inputFilePane()->setFocus();
        // Home keeps the caret at the start of its line, so the saved bytes show X at the very
        // front of the file.
        QTest::keyClick(t.w->inputFilePane(), Qt::Key_Home);
        QTest::keyClicks(t.w->inputFilePane(), "X");
        QVERIFY(t.enabled("TBXItem4"));
        clickButton(t.w, "TBXItem4");
        QCOMPARE(bytesOf(path), saved);
        QVERIFY(!t.enabled("TBXItem4"));
        QVERIFY(t.messages().isEmpty());
    }

    // An input file is read by the link rule of every document: listed through the folder owner's link in
    // a sticky folder that leads to the user's private file, Edit shows an error box naming the link and
    // where it leads, and nothing of that file in the pane; into a file of the link's owner it is shown.
    void edit_throughTheFolderOwnersLink_data()
    {
        QTest::addColumn<bool>("intoOwnersFile");
        QTest::newRow("into the user's file") << false;
        QTest::newRow("into his own file") << true;
    }
    void edit_throughTheFolderOwnersLink()
    {
        QFETCH(bool, intoOwnersFile);
        // Giving a link another owner needs lchown as root, so without root the case is skipped
        // rather than failed.
        if (::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        Page t;
        const QString victim = t.file("home/private.txt", "PRIVATE TEXT\n");
        // In the second row the target gets the same owner id as the folder and the link. The link
        // then leads into a file its own owner holds, and it is read.
        if (intoOwnersFile)
            QCOMPARE(::chown(QFile::encodeName(victim).constData(), 65534, 65534), 0);
        const QString shared = t.dir + "/shared";
        QVERIFY(QDir().mkpath(shared));
        const QByteArray nativeShared = QFile::encodeName(shared);
        QCOMPARE(::chown(nativeShared.constData(), 65534, 65534), 0);
        // 01777 makes the folder writable by everyone with the sticky bit set, the kind of folder
        // the refusal names.
        QCOMPARE(::chmod(nativeShared.constData(), 01777), 0);
        const QString link = shared + "/in.txt";
        QVERIFY(QFile::link(victim, link));
        // lchown changes the owner of the link itself, not of the file it leads to.
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        t.add(link);
        clickRow(t.w, 1);
        clickButton(t.w, "TBXItem5");
        if (intoOwnersFile) {
            QCOMPARE(t.w->EditedInputFile, link);
            QVERIFY(t.w->inputFilePane()->text().contains("PRIVATE TEXT"));
            QVERIFY(t.messages().isEmpty());
        } else {
            // On refusal no file counts as being edited and none of the target's text reaches the
            // pane.
            QVERIFY(t.w->EditedInputFile.isEmpty());
            QVERIFY(!t.w->inputFilePane()->text().contains("PRIVATE TEXT"));
            QVERIFY(!t.messages().isEmpty());
            QVERIFY2(t.messages().last().contains(link + " is another user's link in " + shared
                                                  + ", a folder other users can write; it leads to " + victim
                                                  + ", which the link's owner does not own. Nothing was read."),
                     qPrintable(t.messages().last()));
        }
        ::chmod(nativeShared.constData(), 0700);
    }

    // Typing a character the file's encoding has no byte for: Save asks first. No leaves the file
    // byte for byte as it was and Save on; Yes writes UTF-8. A file untouched in its other bytes keeps
    // them (a UTF-8 file with one stray byte is not encoded twice, a byte order mark stays).
    void edit_characterOutsideTheEncoding_asksBeforeSaving_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typed");
        // When no answer is queued, no question may appear at all.
        QTest::addColumn<int>("answer");   // -1: no question
        QTest::addColumn<QByteArray>("saved");
        // The file holds bytes e9 and 80, which Windows-1252 has characters for. In the Yes row
        // they come back re-encoded as UTF-8: c3 a9 and e2 82 ac.
        const QByteArray cp1252("name=caf\xe9\nprice=10\x80\n");
        const QString arrow = QString(" ") + QChar(0x2192);
        QTest::newRow("Windows-1252, No") << cp1252 << arrow << int(nv::Prompts::No) << cp1252;
        QTest::newRow("Windows-1252, Yes") << cp1252 << arrow << int(nv::Prompts::Yes)
                                           << QByteArray("name=caf\xc3\xa9\nprice=10\xe2\x82\xac \xe2\x86\x92\n");
        // é exists in Windows-1252, so it is saved as the single byte e9 with no question.
        QTest::newRow("Windows-1252, a character it holds") << cp1252 << QString(" \u00e9") << -1
                                                            << QByteArray("name=caf\xe9\nprice=10\x80 \xe9\n");
        // The ff byte is not valid UTF-8, so the file is read as Windows-1252. No then writes
        // every byte back as it was, and c3 a9 is not encoded a second time.
        QTest::newRow("UTF-8 with a stray byte, No") << QByteArray("caf\xc3\xa9\n\xff\n") << arrow << int(nv::Prompts::No)
                                                     << QByteArray("caf\xc3\xa9\n\xff\n");
        // Text typed at the document end lands before the final line end, because the pane does
        // not hold that line end: " x" comes out between ff and the last newline.
        QTest::newRow("UTF-8 with a stray byte, ASCII typed") << QByteArray("caf\xc3\xa9\n\xff\n") << QString(" x") << -1
                                                              << QByteArray("caf\xc3\xa9\n\xff x\n");
        // UTF-8 holds the arrow, so there is no question, and the byte order mark stays at the
        // front.
        QTest::newRow("UTF-8 with a byte order mark") << QByteArray("\xef\xbb\xbf" "a=1\n") << arrow << -1
                                                      << QByteArray("\xef\xbb\xbf" "a=1 \xe2\x86\x92\n");
    }
    void edit_characterOutsideTheEncoding_asksBeforeSaving()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QByteArray, saved);
        Page t;
        const QString path = t.file("input1252.txt", bytes);
        t.add(path);
        clickRow(t.w, 1);
        clickButton(t.w, "TBXItem5");
        t.w->show();
        t.w->inputFilePane()->setFocus();
        // Goes to the end of the text before typing, so every row's typed text lands in the same
        // place.
        t.w->inputFilePane()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);   // the caret to the text's end
        // Key_unknown with text makes each character arrive as typed input rather than as a named
        // key a shortcut could catch.
        for (const QChar c : typed)   // typed as a keyboard gives it: a key with its text
            QTest::sendKeyEvent(QTest::Click, t.w->inputFilePane(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QVERIFY(t.enabled("TBXItem4"));
        if (answer >= 0)
            t.p.fakes.prompts->pushMessageAnswer(answer);
        clickButton(t.w, "TBXItem4");
        QCOMPARE(bytesOf(path), saved);
        if (answer < 0) {
            QVERIFY(t.messages().isEmpty());
            QVERIFY(!t.enabled("TBXItem4"));
            return;
        }
        // The message names only the file name, not its folder, and the character that
        // Windows-1252 lacks.
        QCOMPARE(t.messages(), QStringList{"input1252.txt is saved in Windows-1252, which has no '" + QString(QChar(0x2192))
                                           + "'. Save it as UTF-8? Other characters of the file change too."});
        // After Yes the file is saved, so Save turns off. After No the pane is still changed, so
        // Save stays on.
        QCOMPARE(t.enabled("TBXItem4"), answer != nv::Prompts::Yes);
        // Either way the pane keeps the arrow; No does not take the typed text back.
        QVERIFY(t.w->inputFilePane()->text().contains(QChar(0x2192)));
    }

    // A file larger than the pane holds is refused before it is read, with its size and the limit.
    void edit_largeFile_refusedAtOnce()
    {
        Page t;
        const QString a = t.file("a.txt", "first\n");
        const QString huge = t.file("huge.txt", "");
        // 2200 × 1024 × 1024 = 2306867200 bytes, more than the 536870912-byte (512 × 1024 × 1024)
        // limit the message states.
        QVERIFY(QFile::resize(huge, qint64(2200) * 1024 * 1024));
        t.add(a);
        t.add(huge);
        // A small file is loaded first, so the checks can show that the refused file leaves the
        // pane and the edited file as they were.
        clickRow(t.w, 1);
        clickButton(t.w, "TBXItem5");
        clickRow(t.w, 2);
        clickButton(t.w, "TBXItem5");
        QCOMPARE(t.messages(), QStringList{"Cannot open file\r\n" + huge
                                           + ".\r\nThe file is 2306867200 bytes; the editors hold files up to 536870912 bytes (512 MB)."});
        QCOMPARE(t.w->inputFilePane()->text(), QString("first"));
        QCOMPARE(t.w->EditedInputFile, a);
    }

    void edit_missingFile_reportsAndKeepsPane()
    {
        Page t;
        const QString a = t.file("a.txt", "first\n");
        const QString b = t.file("b.txt");
        t.add(a);
        t.add(b);
        clickRow(t.w, 1);
        clickButton(t.w, "TBXItem5");
        // The file is deleted after it is listed, so the failure comes when Edit opens it. The
        // message ends in the system text for ENOENT.
        QFile::remove(b);
        clickRow(t.w, 2);
        clickButton(t.w, "TBXItem5");
        QCOMPARE(t.messages(), QStringList{"Cannot open file\r\n" + b + ".\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT))});
        QCOMPARE(t.w->inputFilePane()->text(), QString("first"));
        QCOMPARE(t.w->EditedInputFile, a);
    }

    void save_fileGone_reportsAndIsNotCreated()
    {
        Page t;
        const QString a = t.file("a.txt", "first\n");
        t.add(a);
        clickRow(t.w, 1);
        clickButton(t.w, "TBXItem5");
        // The pane text is "first" with no line end, so the append gives "firstmore".
        t.w->inputFilePane()->append("more");
        QVERIFY(t.enabled("TBXItem4"));
        QFile::remove(a);
        clickButton(t.w, "TBXItem4");
        QCOMPARE(t.messages(), QStringList{"Cannot save file\r\n" + a + ".\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT))});
        // A save whose file has gone does not make it again. Save stays on and the pane keeps its
        // text, so nothing typed is lost.
        QVERIFY(!QFileInfo::exists(a));
        QVERIFY(t.enabled("TBXItem4"));
        QCOMPARE(t.w->inputFilePane()->text(), QString("firstmore"));
    }

    void remove_leavesLoadedFileInPane()
    {
        Page t;
        const QString a = t.file("a.txt", "kept\n");
        t.add(a);
        clickRow(t.w, 1);
        clickButton(t.w, "TBXItem5");
        // Removing the listed row does not unload the pane or clear the edited path.
        clickButton(t.w, "TBXItem12");
        QVERIFY(InputFileListEmpty(t.w));
        QCOMPARE(t.w->inputFilePane()->text(), QString("kept"));
        QCOMPARE(t.w->EditedInputFile, a);
    }

    void doubleClick_loadsRowButNothingOnEmptyList()
    {
        Page t;
        // On the blank row of an empty list a double click loads nothing and says nothing.
        doubleClickRow(t.w, 1);   // the blank row of the empty list
        QVERIFY(t.messages().isEmpty());
        QVERIFY(t.w->inputFilePane()->isReadOnly());
        QVERIFY(t.w->EditedInputFile.isEmpty());
        const QString a = t.file("a.txt", "alpha\n");
        t.add(a);
        // On a listed row a double click loads it just as Edit does.
        doubleClickRow(t.w, 1);
        QCOMPARE(t.w->EditedInputFile, a);
        QCOMPARE(t.w->inputFilePane()->text(), QString("alpha"));
    }

    void popup_undoTakesBackTwoSteps()
    {
        Page t;
        t.add(t.file("a.txt", "x\n"));
        clickRow(t.w, 1);
        clickButton(t.w, "TBXItem5");
        QsciScintilla* pane = t.w->inputFilePane();
        // The undo buffer is emptied after loading, so the loaded text is no undo step and only
        // the three typed words count.
        pane->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        t.w->show();
        pane->setFocus();
        QTest::keyClick(pane, Qt::Key_End);
        // Each word is grouped as one undo action, giving exactly three steps.
        for (const char* word : {"AA", "BB", "CC"}) {   // three undo steps
            pane->beginUndoAction();
            QTest::keyClicks(pane, word);
            pane->endUndoAction();
        }
        const QString typed = pane->text();
        // Called before the popup's items are read, so their enabled states match the pane at that
        // moment.
        InputFilePanePopup(t.w);
        QVERIFY(t.w->item("Undo4")->isEnabled());
        QVERIFY(!t.w->item("Cut5")->isEnabled());   // nothing selected
        t.w->item("Undo4")->click();
        QCOMPARE(typed, QString("xAABBCC"));
        // One Undo click takes back both BB and CC, two steps, leaving "xAA".
        QCOMPARE(pane->text(), QString("xAA"));
        // Select All, then Cut: the popup's items act on the pane.
        t.w->item("SelectAll6")->click();
        // The popup is opened again after Select All, so Cut sees the new selection and turns on.
        InputFilePanePopup(t.w);
        QVERIFY(t.w->item("Cut5")->isEnabled());
        t.w->item("Cut5")->click();
        QCOMPARE(pane->text(), QString());
        QVERIFY(!QApplication::clipboard()->text().isEmpty());
    }

    // Ctrl+C and Ctrl+V in the pane act on the pane, not on the script of the window.
    void paneClipboardKeys_actOnThePane()
    {
        Page t;
        // The script editor gets its own text, so any key that reached it instead of the pane
        // would show here.
        t.w->editor()->loadText("script text");
        t.add(t.file("a.txt", "pane\n"));
        clickRow(t.w, 1);
        clickButton(t.w, "TBXItem5");
        t.w->show();
        QsciScintilla* pane = t.w->inputFilePane();
        pane->setFocus();
        pane->selectAll();
        // The clipboard is cleared first, so its text after Ctrl+C can only have come from the
        // pane.
        QApplication::clipboard()->clear();
        QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("pane"));
        QTest::keyClick(pane, Qt::Key_End);
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pane->text(), QString("panepane"));
        QCOMPARE(t.w->editor()->text(), QString("script text"));
        // Pasting counts as an edit, so Save for the input file turns on.
        QVERIFY(t.enabled("TBXItem4"));
    }

    void readOnlyPane_popupOffersOnlyWhatAViewerCan()
    {
        Page t;
        // With no file loaded the pane is a viewer, so Select All is off too, not only the items
        // that change text.
        InputFilePanePopup(t.w);
        for (const char* name : {"Undo4", "Cut5", "Paste5", "Delete5", "SelectAll6"})
            QVERIFY2(!t.w->item(QLatin1String(name))->isEnabled(), name);
    }

    void listedFiles_reachTheRunAsArguments()
    {
        // The added script line prints every line of the files named in @ARGV, so the output shows
        // both the arguments and the files' contents.
        Page t({"", "print join('|', @ARGV), \"\\n\";", "print while <>;"});
        const QString a = t.file("with blank.txt", "first\n");
        // A blank, an apostrophe and double quotes in the names show that each path reaches perl
        // whole, as one argument.
        const QString b = t.file("it's \"quoted\".txt", "second\n");
        t.add(a);
        t.add(b);
        RunContinueClick(nv::test::liveRun());
        QVERIFY(t.p.tickUntilIdle(3));
        QCOMPARE(RunProgram::output(t.w), a + "|" + b + "\nfirst\nsecond");
        // Removing the first file: the next run gets only the second.
        t.w->setPage(TMF_Cod::PageStdInput);
        clickRow(t.w, 1);
        clickButton(t.w, "TBXItem12");
        RunContinueClick(nv::test::liveRun());
        QVERIFY(t.p.tickUntilIdle(3));
        QCOMPARE(RunProgram::output(t.w), b + "\nsecond");
    }

    void emptyListOrOtherMode_passesNoArgument()
    {
        // The script prints only how many arguments it got, so "0" means none were passed.
        Page t({"", "print scalar(@ARGV);"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(t.p.tickUntilIdle(3));
        QCOMPARE(RunProgram::output(t.w), QString("0"));
        t.w->setPage(TMF_Cod::PageStdInput);
        t.add(t.file("a.txt"));
        // The list is kept on the page but not passed while another mode is chosen.
        clickButton(t.w, "TBXItem35");   // Query Editor: the list stays, but is not passed
        RunContinueClick(nv::test::liveRun());
        QVERIFY(t.p.tickUntilIdle(3));
        QCOMPARE(RunProgram::output(t.w), QString("0"));
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    // Two files are listed and the first is loaded, so the picture shows the grid and the pane
    // filled.
    void screenshot_inputFilesPage()
    {
        Page t;
        t.add(t.file("customers.csv", "id;name\r\n1;Ann\r\n2;Bob\r\n"));
        t.add(t.file("orders/march.txt"));
        clickRow(t.w, 1);
        clickButton(t.w, "TBXItem5");
        t.w->show();
        // The window must be shown on screen before the screenshot is taken.
        QVERIFY(QTest::qWaitForWindowExposed(t.w));
        NV_EXPECT_SCREENSHOT(t.w, "scriptwin_inputfiles");
    }
#endif
};

// QTEST_MAIN provides the QApplication that the clipboard, toolbars and widgets above need.
QTEST_MAIN(InputFilesTest)
#include "tst_inputfiles.moc"
