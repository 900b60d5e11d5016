// The Projects page with the real side panel, main window and script windows: New Project, Open
// Project, Add and Remove File, the byte layout of the ".ppr" records, opening a project's file into a
// script window, dragging rows, and the numbered errors.
#include <QtTest>

#include "platform/AtomicWrite.h"

#include "editing/FileFixture.h"
#include "platform/NativePath.h"
#include "platform/TextCodec.h"
#include "sidepanel/ProjectFile.h"
#include "sidepanel/ProjectsPage.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/SmallDisk.h"

#include <QRegularExpression>
#include <QTableWidget>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using filetest::Ide;

namespace {

// A record as the program writes it: the path, a NUL, zeros up to byte 1024.
QByteArray record(const QByteArray& path, char filler = '\0')
{
    // The record is 1025 bytes: the path from byte 0, a NUL right after it, the filler up to byte
    // 1023, and a NUL at byte 1024. For "/a/b.pl" that is bytes 0 to 6 for the path, a NUL at 7,
    // and filler from 8 to 1023. A path must be shorter than 1024 bytes for its NUL to fall before
    // the last byte.
    QByteArray r(1025, filler);
    std::copy(path.begin(), path.end(), r.begin());
    r[path.size()] = '\0';
    r[1024] = '\0';
    return r;
}

struct Fixture : Ide {
    // One entry per open request made from the page, as "routine mode file name", for example
    // "OpenScriptFile 2 s.cgi".
    QStringList opened;

    Fixture()
    {
        nv::test::createSidePanel();
        nv::test::sidePanel()->SelectPanelPage(TMF_Sub::ProjectsPage);
        // The observer replaces the page's opening with a record of the request, so the tests can
        // check which routine and mode a file was sent to.
        nv::projectsPage(nv::test::sidePanel())->setOpenObserver([this](const QString& routine, int mode, const QString& path) {
            opened << QString("%1 %2 %3").arg(routine).arg(mode).arg(QFileInfo(path).fileName());
        });
        // Prompts shown while the panel was created are cleared, so a test counts only its own.
        prompts().clearShown();
    }
    ~Fixture()
    {
        // The observer captures this fixture, so it is removed here; otherwise the panel would
        // keep a callable that points at a destroyed fixture.
        if (nv::ProjectsPage* page = nv::projectsPage(nv::test::sidePanel()))
            page->setOpenObserver({});
    }
    nv::ProjectsPage& page() { return *nv::projectsPage(nv::test::sidePanel()); }
    QTableWidget* grid() { return nv::test::sidePanel()->StringGrid1(); }
    nv::Command* item(const QString& name) { return nv::test::sidePanel()->Commands->command(name); }
    bool clickItem(const QString& name) { return item(name)->click(); }

    // The error numbers shown so far.
    QList<int> errors()
    {
        QList<int> out;
        // Only messages carrying "Error: " and digits yield a number. "\r\n   Error: 1266 ..."
        // gives 1266, while a plain message such as the length warning is ignored.
        static const QRegularExpression re(QStringLiteral("Error: (\\d+)"));
        for (const QString& t : prompts().messageTexts())
            if (auto m = re.match(t); m.hasMatch())
                out << m.captured(1).toInt();
        return out;
    }
    // The grid as text, one "number|name|folder" per row.
    QStringList rows()
    {
        QStringList out;
        for (int r = 0; r < grid()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c)
                cells << (grid()->item(r, c) ? grid()->item(r, c)->text() : QString());
            out << cells.join('|');
        }
        return out;
    }
    QString newProject(const QString& name)
    {
        // The queued answer stands in for the save dialog, and the returned path is whatever
        // project is current afterwards; when the new project is refused, as with 1264, that is
        // still the previous one.
        prompts().pushSaveFile(files + "/" + name);
        clickItem("TBXItem26");
        return nv::test::sidePanel()->CurrentProjectPath;
    }
    void add(const QString& path)
    {
        prompts().pushFile(path);
        clickItem("TBXItem28");
    }
    // Writes the records straight into a file under the test's files folder, bypassing the page,
    // to open later.
    QString projectWith(const QString& name, const QList<QByteArray>& records)
    {
        QByteArray bytes;
        for (const QByteArray& r : records)
            bytes += r;
        return write(name, bytes);
    }
    // Rows are numbered from 1, as in the grid's number column; column 1 is the one that holds the
    // name.
    void selectRow(int row) { grid()->setCurrentCell(row - 1, 1); }
    void doubleClickRow(int row)
    {
        selectRow(row);
        QWidget* vp = grid()->viewport();
        const QPoint at = grid()->visualRect(grid()->model()->index(row - 1, 1)).center();
        QTest::mouseClick(vp, Qt::LeftButton, {}, at);
        // After the click, press, double click and release are sent directly to the viewport at
        // the same point, so the grid receives a complete double click on that row.
        QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &press);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &dbl);
        QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(vp, &release);
    }
    // Drags row `from` by its number cell onto row `to` with the mouse.
    void dragRow(int from, int to)
    {
        QWidget* vp = grid()->viewport();
        // The drag starts on the number cell of row `from` and ends on that of row `to`, with the
        // left button held through the move.
        const QPointF a = grid()->visualRect(grid()->model()->index(from - 1, 0)).center();
        const QPointF b = grid()->visualRect(grid()->model()->index(to - 1, 0)).center();
        QMouseEvent press(QEvent::MouseButtonPress, a, vp->mapToGlobal(a), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &press);
        QMouseEvent move(QEvent::MouseMove, b, vp->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, b, vp->mapToGlobal(b), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(vp, &release);
    }
};

} // namespace

class ProjectsTest : public QObject {
    Q_OBJECT
private slots:
    void newProject_addFiles_reopen_roundTrip()
    {
        Fixture f;
        const QString a = f.write("a.cgi", "print 1;\n");
        const QString b = f.write("sub/b.pl", "print 2;\n");
        const QString project = f.newProject("site");
        // "site" gets the ".ppr" extension, and a new project is an empty file; Add File is
        // enabled, while Remove stays off until a file is listed.
        QCOMPARE(project, f.files + "/site.ppr");
        QCOMPARE(f.bytesOf(project), QByteArray());
        QVERIFY(f.item("TBXItem28")->isEnabled());
        QVERIFY(!f.item("TBXItem29")->isEnabled());
        QCOMPARE(f.grid()->toolTip(), QString("Project: site"));

        f.add(a);
        f.add(b);
        QCOMPARE(f.errors(), QList<int>());
        const QByteArray bytes = f.bytesOf(project);
        // Each Add File appends one 1025-byte record holding the UTF-8 path; the grid splits it
        // into the file name and its folder, keeping the folder's trailing slash.
        QCOMPARE(bytes, record(a.toUtf8()) + record(b.toUtf8()));
        QCOMPARE(f.rows(), (QStringList{" 1|a.cgi|" + f.files + "/", " 2|b.pl|" + f.files + "/sub/"}));
        QVERIFY(f.item("TBXItem29")->isEnabled());
        QVERIFY(f.item("TBXSubmenuItem2")->isEnabled());

        // The panel's next start reopens it; reading changes no byte.
        nv::test::destroySidePanel();
        // The store keeps the last project's path, and the next panel reopens it from there
        // without changing a byte of the file.
        QCOMPARE(f.store().read("\\Additional\\Project", "LastNVPRJ"), project);
        nv::test::createSidePanel();
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, project);
        QCOMPARE(f.rows(), (QStringList{" 1|a.cgi|" + f.files + "/", " 2|b.pl|" + f.files + "/sub/"}));
        QCOMPARE(f.bytesOf(project), bytes);
    }

    void newProject_names_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        // An extension is added only when the name has none: "a.ppr.bak" and "B.PPR" are kept as
        // typed.
        QTest::newRow("no extension") << "test" << "test.ppr";
        QTest::newRow(".ppr inside") << "a.ppr.bak" << "a.ppr.bak";
        QTest::newRow("upper case") << "B.PPR" << "B.PPR";
    }
    void newProject_names()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        Fixture f;
        QCOMPARE(f.newProject(typed), f.files + "/" + file);
        QVERIFY(QFileInfo(f.files + "/" + file).isFile());
        // The save dialog opens in the Projects folder under the program folder, with the project
        // filter.
        QCOMPARE(f.prompts().shown().first().request.folder, nv::test::mainWindow()->settings().ProgramFolder + "/Projects");
        QCOMPARE(f.prompts().shown().first().request.filter, QString("Norvane Project Files (*.ppr)"));
    }

    void newProject_existing_reports1264_andKeepsOpenProject()
    {
        Fixture f;
        const QString first = f.newProject("one");
        f.write("two.ppr", "keep");
        f.newProject("two");
        // A name already taken reports 1264; the open project stays current and the existing file
        // keeps its four bytes.
        QCOMPARE(f.errors(), QList<int>{1264});
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, first);
        QCOMPARE(f.bytesOf(f.files + "/two.ppr"), QByteArray("keep"));
    }

    void openProject_recordCounts_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("damaged");
        // 2050 bytes hold two whole records; 2051 still counts as two, with the extra byte
        // ignored. 1024 or a single byte is less than one record and is reported as damaged; an
        // empty file is a valid project with no files.
        QTest::newRow("2050 bytes") << 2050 << 2 << false;
        QTest::newRow("2051 bytes") << 2051 << 2 << false;
        QTest::newRow("1024 bytes: damaged") << 1024 << 0 << true;
        QTest::newRow("1 byte: damaged") << 1 << 0 << true;
        QTest::newRow("empty") << 0 << 0 << false;
    }
    void openProject_recordCounts()
    {
        QFETCH(int, size);
        QFETCH(int, files);
        QFETCH(bool, damaged);
        Fixture f;
        QByteArray bytes = f.write("x.pl", "1;").toUtf8();
        // The records are filled with 'z' after their NUL, so the truncated copies still end
        // mid-record in the odd sizes.
        QByteArray r = record(bytes, 'z');
        QByteArray content = (r + r + r).left(size);
        const QString project = f.write("c.ppr", content);
        f.prompts().pushFile(project);
        f.clickItem("TBXItem27");
        if (damaged) {
            // Not one whole record: reported as damaged, with its size; no project is opened.
            QCOMPARE(f.errors().size(), 1);
            QVERIFY2(f.prompts().messageTexts().last().endsWith(
                         QStringLiteral("The project file is damaged: it holds %1 bytes, less than one record of 1025 bytes.").arg(size)),
                     qPrintable(f.prompts().messageTexts().last()));
            QVERIFY(nv::test::sidePanel()->CurrentProjectPath.isEmpty());
            QCOMPARE(f.bytesOf(project), content);
            return;
        }
        QCOMPARE(f.errors(), QList<int>());
        QCOMPARE(f.page().fileCount(), files);
        // An empty project still shows one row in the grid, hence the max with 1.
        QCOMPARE(f.grid()->rowCount(), std::max(files, 1));
        QCOMPARE(f.item("TBXItem29")->isEnabled(), files > 0);
        QVERIFY(f.item("TBXItem28")->isEnabled());
    }

    void openProject_windows1252Path_andJunkAfterNul_survive()
    {
        Fixture f;
        const QString cafe = f.write(QString::fromUtf8("caf\xc3\xa9.pl"), "1;");
        // The stored path is the Windows-1252 form of café, and the second record carries 'J' junk
        // after its NUL.
        const QByteArray ansi = nv::TextCodec::toWindows1252(cafe);
        const QByteArray junk = record("/no/such/old.pl", 'J');
        const QString project = f.projectWith("old.ppr", {record(ansi, 'q'), junk, record("/x/y.pl", 'k')});
        const QByteArray before = f.bytesOf(project);
        // The two numbers are the errors OpenProject reports for a missing and for an unreadable
        // file, as openProject_missing_and_unreadable shows.
        nv::OpenProject(nv::test::sidePanel(), project, 1257, 1256);
        QCOMPARE(f.page().rowPath(1), cafe);
        // Removing row 2 copies the other records byte for byte.
        f.page().RemoveProjectEntry(2);
        QCOMPARE(f.errors(), QList<int>());
        // Removing row 2 keeps the first record (bytes 0 to 1024) and the third (from byte 2050)
        // unchanged, fillers included.
        QCOMPARE(f.bytesOf(project), before.left(1025) + before.mid(2050));
        QCOMPARE(f.rows(), (QStringList{" 1|" + QFileInfo(cafe).fileName() + "|" + f.files + "/", " 2|y.pl|/x/"}));
    }

    void openProject_missing_and_unreadable()
    {
        Fixture f;
        nv::OpenProject(nv::test::sidePanel(), f.files + "/gone.ppr", 1257, 1256);
        QCOMPARE(f.errors(), QList<int>{1257});
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, QString());

        const QString project = f.projectWith("unreadable.ppr", {record("/a/b.pl")});
        // Only the owner's write right is left, so the open fails and 1256 is reported.
        QFile(project).setPermissions(QFile::WriteOwner);
        filetest::WithoutFolderOverride noRoot;
        f.prompts().clearShown();
        f.prompts().pushFile(project);
        f.clickItem("TBXItem27");
        QCOMPARE(f.errors(), QList<int>{1256});
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, QString());
    }

    // A project that may be read but not written is opened for reading only: it is listed.
    void openProject_readOnly_isListed()
    {
        Fixture f;
        const QString project = f.projectWith("ro.ppr", {record("/a/b.pl"), record("/a/c.cgi")});
        QVERIFY(QFile(project).setPermissions(QFile::ReadOwner));
        filetest::WithoutFolderOverride noRoot;
        {
            // When this process can still write the file, the read-only case cannot be set up, and
            // the test is skipped.
            QFile probe(project);
            if (probe.open(QIODevice::ReadWrite))
                QSKIP("this process may write read-only files");
        }
        f.prompts().pushFile(project);
        f.clickItem("TBXItem27");
        QCOMPARE(f.errors(), QList<int>());
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, project);
        QCOMPARE(f.rows(), (QStringList{" 1|b.pl|/a/", " 2|c.cgi|/a/"}));
    }

    void addFile_errors()
    {
        Fixture f;
        const QString a = f.write("a.pl", "1;");
        // Without a project, Add is disabled; a project file that has gone reports 1268.
        QVERIFY(!f.item("TBXItem28")->isEnabled());
        // The project file is deleted behind the panel's back, so the next Add File reports 1268;
        // the chosen file's folder still becomes the last folder opened.
        const QString gone = f.newProject("gone");
        QFile::remove(gone);
        f.add(a);
        QCOMPARE(f.errors(), QList<int>{1268});
        QCOMPARE(nv::LastOpenFolder(), f.files);
        const QString project = f.newProject("p");
        f.prompts().clearShown();
        f.add(f.files + "/missing.pl");
        QCOMPARE(f.errors(), QList<int>{1267});
        // 1024 characters fit with the NUL at byte 1024; 1025 are refused.
        const QString dir = f.files + "/";
        // The folder part plus 'n's make exactly 1024 characters; with a 40-character folder that
        // is 984 'n's. One more character is refused before anything is written.
        QString longName = dir + QString(1024 - dir.size(), 'n');
        QCOMPARE(longName.size(), 1024);
        f.prompts().clearShown();
        f.add(longName + "x");
        QCOMPARE(f.prompts().messageTexts(), QStringList{"Length should be no more than 1024 symbols."});
        QCOMPARE(f.bytesOf(project), QByteArray());
        // A 1024-character path fills bytes 0 to 1023 of its record, which leaves byte 1024 for
        // the NUL.
        QVERIFY(nv::project::recordFor(longName).at(1024) == '\0');
        QCOMPARE(nv::project::recordFor(longName).left(1024), longName.toUtf8());
    }

    // A project on a full disk: Add File names the project and the system's reason beside its number,
    // and leaves no part of a record behind.
    void addFile_fullDisk_namesFileAndReason()
    {
        Fixture f;
        nv::test::SmallDisk disk;
        SMALL_DISK_OR_SKIP(disk);
        const QString a = f.write("a.pl", "1;");
        f.prompts().pushSaveFile(disk.path() + "/full");
        f.clickItem("TBXItem26");
        const QString project = nv::test::sidePanel()->CurrentProjectPath;
        QCOMPARE(project, disk.path() + "/full.ppr");
        // The project exists before the disk is filled, so the failure comes from the write of the
        // record, not from creating the file.
        disk.fillUp();
        f.prompts().clearShown();
        f.add(a);
        // The message names the project file and the system's text for ENOSPC after the number
        // 1266, and the file is left empty.
        QCOMPARE(f.prompts().messageTexts(),
                 QStringList{"\r\n   Error: 1266     \r\nCannot save file\r\n" + project + ".\r\n"
                             + QString::fromLocal8Bit(std::strerror(ENOSPC))});
        QCOMPARE(f.bytesOf(project), QByteArray());
    }

    // A write that fails part way through (as a full disk would, after any number of bytes): the project
    // file stays byte for byte as it was, never with part of a record, and the user is told why.
    void addFile_failedWrite_leavesTheProjectAsItWas_data()
    {
        // 0 fails before anything is written; 500 fails inside the first record, which is being
        // written again; 1325 fails 300 bytes into the new record. The project must come out
        // unchanged in every case.
        QTest::addColumn<qint64>("failAfter");
        QTest::newRow("before the first byte") << qint64(0);
        QTest::newRow("inside the old record") << qint64(500);
        QTest::newRow("inside the new record") << qint64(1025 + 300);
    }
    void addFile_failedWrite_leavesTheProjectAsItWas()
    {
        QFETCH(qint64, failAfter);
        Fixture f;
        const QString a = f.write("a.pl", "1;");
        const QString b = f.write("b.pl", "2;");
        const QString project = f.newProject("p");
        f.add(a);
        const QByteArray before = f.bytesOf(project);
        QCOMPARE(before.size(), 1025);
        f.prompts().clearShown();
        nv::setWriteFailureAfterBytesForTest(failAfter);
        f.add(b);
        // Failures are switched off again before the checks, so the retry below writes normally.
        nv::setWriteFailureAfterBytesForTest(-1);
        QCOMPARE(f.prompts().messageTexts(),
                 QStringList{"\r\n   Error: 1266     \r\nCannot save file\r\n" + project + ".\r\n"
                             + QString::fromLocal8Bit(std::strerror(EIO))});
        QCOMPARE(f.bytesOf(project), before);
        // No leftover file whose name contains ".nvsave-" remains in the folder after the failed
        // write.
        QCOMPARE(QDir(f.files).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(".nvsave-"), QStringList());
        // The same Add File once the disk takes it again.
        f.prompts().clearShown();
        f.add(b);
        QCOMPARE(f.errors(), QList<int>());
        QCOMPARE(f.bytesOf(project).size(), 2050);
    }

    void addFile_duplicate_asks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("records");
        // Re-adding a.pl asks about row 1: Yes writes a third record, No keeps two. A.pl counted
        // as a different file, so it raised no question.
        QTest::newRow("yes") << int(nv::Prompts::Yes) << 3;
        QTest::newRow("no") << int(nv::Prompts::No) << 2;
    }
    void addFile_duplicate_asks()
    {
        QFETCH(int, answer);
        QFETCH(int, records);
        Fixture f;
        const QString a = f.write("a.pl", "1;"), upper = f.write("A.pl", "1;");
        const QString project = f.newProject("p");
        f.add(a);
        f.add(upper);   // another case is another file
        QCOMPARE(f.prompts().messageTexts(), QStringList());
        f.prompts().pushMessageAnswer(answer);
        f.add(a);
        QCOMPARE(f.prompts().messageTexts(), QStringList{"The file is under No. 1. To add?"});
        QCOMPARE(f.bytesOf(project).size(), records * 1025);
        QCOMPARE(f.grid()->rowCount(), records);
    }

    void removeFile_onlyFile_leavesEmptyProject()
    {
        Fixture f;
        const QString project = f.newProject("p");
        f.add(f.write("a.pl", "1;"));
        f.selectRow(1);
        f.clickItem("TBXItem29");
        QCOMPARE(f.errors(), QList<int>());
        QVERIFY(QFileInfo(project).isFile());
        // Removing the only file leaves an empty but existing project file, a single blank row,
        // and the Remove and Open commands off; a second removal has nothing left to remove and
        // reports 1248.
        QCOMPARE(f.bytesOf(project), QByteArray());
        QCOMPARE(f.rows(), QStringList{"||"});
        QVERIFY(!f.item("TBXItem29")->isEnabled());
        QVERIFY(!f.item("TBXSubmenuItem2")->isEnabled());
        // Nothing left to remove.
        f.page().RemoveProjectEntry(1);
        QCOMPARE(f.errors(), QList<int>{1248});
    }

    void dragRow_rewritesRecords_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("order");
        // The dragged row lands at the target's place and the rows in between shift by one: 3 to 1
        // gives 3, 1, 2; 1 to 3 gives 2, 3, 1.
        QTest::newRow("3 to 1") << 3 << 1 << QList<int>{3, 1, 2};
        QTest::newRow("1 to 3") << 1 << 3 << QList<int>{2, 3, 1};
        QTest::newRow("2 to 3") << 2 << 3 << QList<int>{1, 3, 2};
    }
    void dragRow_rewritesRecords()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, order);
        Fixture f;
        nv::test::sidePanel()->show();
        // Each record gets its own filler, so the expected bytes show that whole records were
        // moved, not rebuilt.
        const QList<QByteArray> recs = {record("/p/one.pl", '1'), record("/p/two.pl", '2'), record("/p/three.pl", '3')};
        const QString project = f.projectWith("m.ppr", recs);
        nv::OpenProject(nv::test::sidePanel(), project, 1257, 1256);
        f.dragRow(from, to);
        QCOMPARE(f.errors(), QList<int>());
        QByteArray expected;
        QStringList names;
        const QStringList all = {"one.pl", "two.pl", "three.pl"};
        // For the order {3, 1, 2} the expected bytes are recs[2], recs[0], recs[1], and the rows
        // are renumbered " 1|three.pl|/p/" and so on.
        for (int k : order) {
            expected += recs[k - 1];
            names << QString(" %1|%2|/p/").arg(names.size() + 1).arg(all[k - 1]);
        }
        QCOMPARE(f.bytesOf(project), expected);
        QCOMPARE(f.rows(), names);
    }

    void rowMoved_errors()
    {
        Fixture f;
        const QString project = f.projectWith("m.ppr", {record("/p/a.pl"), record("/p/b.pl")});
        nv::OpenProject(nv::test::sidePanel(), project, 1257, 1256);
        // A move onto its own row reports 1263. Once the file is gone, the moves 2 to 1 and 1 to 2
        // report 1260 and 1262 in that order, a removal reports 1255, and Add File is switched
        // off.
        f.page().StringGrid1RowMoved(2, 2);
        QCOMPARE(f.errors(), QList<int>{1263});
        QFile::remove(project);
        f.prompts().clearShown();
        f.page().StringGrid1RowMoved(2, 1);
        f.page().StringGrid1RowMoved(1, 2);
        QCOMPARE(f.errors(), (QList<int>{1260, 1262}));
        f.prompts().clearShown();
        f.page().RemoveProjectEntry(1);
        QCOMPARE(f.errors(), QList<int>{1255});
        QVERIFY(!f.item("TBXItem28")->isEnabled());
    }

    void doubleClick_opensByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("call");
        // The extension picks the routine and mode, compared by exact case: ".HTM" goes to a form
        // and ".mrb" to a query, while ".Html" matches neither and opens as a script. With
        // TBXItem30 checked, the routine or mode changes, as the "current" rows show.
        QTest::newRow("script") << "s.cgi" << false << "OpenScriptFile 2 s.cgi";
        QTest::newRow("script, current") << "s.cgi" << true << "OpenFromSidePanel 2 s.cgi";
        QTest::newRow("form") << "f.HTM" << false << "OpenFromSidePanel 4 f.HTM";
        QTest::newRow("form, current") << "f.shtml" << true << "OpenFromSidePanel 3 f.shtml";
        QTest::newRow("query") << "q.mrb" << false << "OpenFromSidePanel 6 q.mrb";
        QTest::newRow("mixed case is a script") << "f.Html" << false << "OpenScriptFile 2 f.Html";
    }
    void doubleClick_opensByExtension()
    {
        QFETCH(QString, name);
        QFETCH(bool, current);
        QFETCH(QString, call);
        Fixture f;
        nv::test::sidePanel()->show();
        const QString file = f.write(name, "print \"hi\\n\";\n");
        f.newProject("p");
        f.add(file);
        f.item("TBXItem30")->setChecked(current);
        f.doubleClickRow(1);
        QCOMPARE(f.opened, QStringList{call});
    }

    void doubleClick_script_opensScriptWindow()
    {
        Fixture f;
        nv::test::sidePanel()->show();
        const QString file = f.write("hello.cgi", "print \"hello\\n\";\n");
        f.newProject("p");
        f.add(file);
        f.doubleClickRow(1);
        QCOMPARE(f.openCount(), 1);
        int slot = -1;
        // A real script window is opened; the slot in use is found by scanning all the slots.
        for (int k = 0; k < TMF_Cod::SlotCount; ++k)
            if (nv::test::mainWindow()->scriptSlots()[size_t(k)].SlotInUse)
                slot = k;
        QVERIFY(slot >= 0);
        QCOMPARE(Fixture::editor(slot)->text(), QString("print \"hello\\n\";\n"));
    }

    // A file whose name is stored, and exists, in Windows-1252 bytes: shown as text, opened, edited and
    // saved by those very bytes.
    void doubleClick_windows1252Name_opensAndSavesByItsBytes()
    {
        Fixture f;
        nv::test::sidePanel()->show();
        // Unix1 is clicked before the file is made.
        QVERIFY(f.click("Unix1"));
        const QByteArray folder = QFile::encodeName(f.files);
        const QByteArray name = folder + "/caf\xe9.pl";
        {
            // The file is created through ::open with the raw bytes, so its name holds 0xE9 where
            // UTF-8 would need two bytes, and no file exists under the UTF-8 form.
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "print 1;\n", 9), ssize_t(9));
            ::close(fd);
        }
        const QString shown = f.files + QString::fromUtf8("/caf\xc3\xa9.pl");
        QVERIFY(!QFileInfo::exists(shown));   // no file by the UTF-8 form of the name
        const QString project = f.projectWith("old.ppr", {record(name)});
        nv::OpenProject(nv::test::sidePanel(), project, 1257, 1256);
        // The row keeps the stored bytes for opening and saving, and gives the UTF-8 form only for
        // display.
        QCOMPARE(nv::nativePath(f.page().rowPath(1)), name);
        QCOMPARE(nv::shownPath(f.page().rowPath(1)), shown);
        f.doubleClickRow(1);
        QCOMPARE(f.prompts().messageTexts(), QStringList{});
        QCOMPARE(f.openCount(), 1);
        QCOMPARE(Fixture::editor(0)->text(), QString("print 1;\n"));
        Fixture::editor(0)->moveCaret(0, 0);
        Fixture::type(0, "#");
        QTest::keyClick(Fixture::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.prompts().messageTexts(), QStringList{});
        QFile byBytes;
        // The saved file is read back through the byte name, which confirms the save went to the
        // very file that was opened.
        const int fd = ::open(name.constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        QVERIFY(byBytes.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(byBytes.readAll(), QByteArray("#print 1;\n"));
        QVERIFY(!QFileInfo::exists(shown));   // nothing written under another name
        ::unlink(name.constData());   // QTemporaryDir cannot name it
    }

    void openButton_usesCheckedMode()
    {
        Fixture f;
        const QString file = f.write("page.txt", "x");
        f.newProject("p");
        f.add(file);
        // TBXItem33 sets the mode of the Open command, which its hint then names; opening through
        // it sends mode 6.
        f.clickItem("TBXItem33");
        QCOMPARE(f.item("TBXSubmenuItem2")->hint(), QString("Open as Query File"));
        f.selectRow(1);
        f.clickItem("TBXSubmenuItem2");
        QCOMPARE(f.opened, QStringList{"OpenFromSidePanel 6 page.txt"});
    }

    void doubleClick_deletedFile_asksAndRemoves()
    {
        Fixture f;
        nv::test::sidePanel()->show();
        const QString a = f.write("a.pl", "1;"), b = f.write("b.pl", "2;");
        const QString project = f.newProject("p");
        f.add(a);
        f.add(b);
        QFile::remove(a);
        f.prompts().pushMessageAnswer(nv::Prompts::Yes);
        f.doubleClickRow(1);
        // Yes to the question removes row 1 from the file and the grid, leaving b.pl's record
        // alone, and nothing is opened.
        QCOMPARE(f.prompts().messageTexts(), QStringList{"Cannot open file\r\n" + a + ". Remove file from project?"});
        QCOMPARE(f.bytesOf(project), record(b.toUtf8()));
        QCOMPARE(f.rows(), QStringList{" 1|b.pl|" + f.files + "/"});
        QCOMPARE(f.opened, QStringList());
    }

    void hint_isNameUpToFirstDot()
    {
        Fixture f;
        const QString project = f.write("my.project.ppr", "");
        nv::OpenProject(nv::test::sidePanel(), project, 1257, 1256);
        // The hint takes the file name only up to its first dot, so "my.project.ppr" gives "my".
        QCOMPARE(f.grid()->toolTip(), QString("Project: my"));
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshot_projectsPage()
    {
        Fixture f;
        const QString project = f.newProject("website");
        for (const char* n : {"index.cgi", "forms/contact.html", "lib/Util.pm", "queries/search.mrb"})
            f.add(f.write(n, "1;\n"));
        nv::test::sidePanel()->show();
        // The pointer rests on the grid, not on a page button.
        QCursor::setPos(f.grid()->viewport()->mapToGlobal(QPoint(60, 30)));
        QApplication::processEvents();
        f.selectRow(2);
        // Selecting a row puts that file's full path in the status text.
        QCOMPARE(nv::test::sidePanel()->StatusText(), f.files + "/forms/contact.html");
        QVERIFY(!nv::test::saveScreenshot(nv::test::sidePanel(), "sidepanel_projects").isEmpty());
        Q_UNUSED(project);
    }
#endif
};

QTEST_MAIN(ProjectsTest)
#include "tst_projects.moc"
