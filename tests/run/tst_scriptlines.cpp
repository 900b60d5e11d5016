// What runs is what the editor shows: every editor line runs, is checked and is debugged with the
// editor's line numbers (a "#!" line 1 is a comment whose switches reach perl's command line), and $0 names the
// saved script before its code compiles, so FindBin and dirname($0) point beside the script. The copy's
// lines carry the saved script's name too: __FILE__, caller, warn and die name it (a name perl's "#line"
// cannot carry leaves the copy's own), and a double-click on such a message still reaches its line.
#include "RunFixture.h"

#include "run/ErrorLineJump.h"
#include "run/SyntaxCheck.h"
#include "support/LiveRun.h"
#include "platform/NativePath.h"
#include "support/WaitBounds.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCheckBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

class ScriptLinesTest : public QObject {
    Q_OBJECT
private slots:
    void firstLine_runs_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("output");
        QTest::newRow("statement alone") << QStringList{"print \"hello\\n\";"} << "hello";
        QTest::newRow("statement then more") << QStringList{"print 'a';", "print 'b';"} << "ab";
        QTest::newRow("use strict on line 1") << QStringList{"use strict;", "my $x = 'ok';", "print $x;"} << "ok";
        QTest::newRow("interpreter line") << QStringList{"#!/usr/bin/perl", "print 'body';"} << "body";
        // The "#!" line's switches reach perl on its command line: a "-T" script runs tainted.
        QTest::newRow("interpreter line with -T") << QStringList{"#!/usr/bin/perl -T", "print 'taint ', ${^TAINT};"}
                                                  << "taint 1";
        QTest::newRow("comment line 1") << QStringList{"# guestbook", "print __LINE__;"} << "2";
    }
    void firstLine_runs()
    {
        QFETCH(QStringList, script);
        QFETCH(QString, output);
        RunProgram p;
        nv::test::mainWindow()->settings().Warn = false;
        TMF_Cod* w = p.open(0, script, QStringLiteral("lines.pl"));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        QCOMPARE(RunProgram::output(w), output);
        QCOMPARE(RunProgram::errorRows(w), QStringList());
    }

    void lineNumbers_areTheEditors_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("line");
        QTest::newRow("die on line 1") << QStringList{"die 'first';", "print 2;"} << "first at mine.cgi line 1." << 1;
        QTest::newRow("die on line 3") << QStringList{"use strict;", "my $n = 2;", "die \"n=$n\";"}
                                       << "n=2 at mine.cgi line 3." << 3;
        QTest::newRow("die after #! line") << QStringList{"#!/usr/bin/perl", "", "die 'third';"}
                                           << "third at mine.cgi line 3." << 3;
    }
    void lineNumbers_areTheEditors()
    {
        QFETCH(QStringList, script);
        QFETCH(QString, row);
        QFETCH(int, line);
        RunProgram p;
        TMF_Cod* w = p.open(1, script, QStringLiteral("mine.cgi"));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(1));
        const QStringList rows = RunProgram::errorRows(w);
        QVERIFY2(rows.contains(row), qPrintable(rows.join('|')));
        // The error row still takes the user to that editor line.
        QCOMPARE(ErrorRowLine(row, nv::test::runOf(1).files().tempScriptName, w->windowTitle()), line);
        QVERIFY(JumpToErrorLine(nv::test::liveRun(), w, line));
        QCOMPARE(w->editor()->caretLine(), line - 1);
    }

    void syntaxCheck_readsLineOne()
    {
        RunProgram p;
        nv::test::mainWindow()->settings().Warn = false;
        TMF_Cod* w = p.open(2, {"use strict;", "$undeclared = 5;"}, QStringLiteral("strict.pl"));
        SyntaxCheckClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        const QStringList rows = RunProgram::errorRows(w);
        QVERIFY2(!rows.isEmpty() && rows.first().startsWith("Global symbol \"$undeclared\" requires explicit package name"),
                 qPrintable(rows.join('|')));
        QVERIFY2(rows.first().endsWith("at strict.pl line 2."), qPrintable(rows.first()));
        QVERIFY(rows.contains("strict.pl had compilation errors."));
        QVERIFY(!rows.join('\n').contains("syntax OK"));
    }

    void dataSection_readsExactlyTheEditorsRecords_data()
    {
        // The script file's bytes, and whether a debug session runs it (Debug, then Run/Continue).
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("output");
        const QByteArray code = "my @r = <DATA>; my $n = $.;\n"
                                "print scalar(@r), \"|$n|\", join('|', map { s/\\n\\z//r } @r),"
                                " ($r[-1] =~ /\\n\\z/ ? '|nl' : '|no-nl');\n";
        for (const char* marker : {"__DATA__", "__END__"}) {
            const QByteArray m(marker);
            QTest::addRow("%s, LF", marker) << code + m + "\none\ntwo\n" << false << "2|2|one|two|nl";
            QTest::addRow("%s, CR LF", marker) << QByteArray(code + m + "\none\ntwo\n").replace("\n", "\r\n") << false
                                               << "2|2|one|two|nl";
            QTest::addRow("%s, no final line break", marker) << code + m + "\none\ntwo" << false << "2|2|one|two|no-nl";
        }
        QTest::newRow("#! line, LF") << "#!/usr/bin/perl\n" + code + "__END__\none\ntwo\n" << false << "2|2|one|two|nl";
        QTest::newRow("empty last record kept") << code + "__END__\none\n\n" << false << "2|2|one||nl";
        QTest::newRow("debug session, LF") << code + "__DATA__\none\ntwo\n" << true << "2|2|one|two|nl";
        QTest::newRow("debug session, CR LF") << QByteArray(code + "__DATA__\none\ntwo\n").replace("\n", "\r\n") << true
                                              << "2|2|one|two|nl";
    }
    void dataSection_readsExactlyTheEditorsRecords()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, debug);
        QFETCH(QString, output);
        RunProgram p;
        nv::test::mainWindow()->settings().Warn = false;
        QTemporaryDir home;
        const QString path = home.path() + "/data.pl";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        TMF_Cod* w = RunProgram::openScript(path);
        QVERIFY(w);
        const int k = w->SlotIndex;
        p.readyToRun(k);
        if (debug) {
            for (const char* name : {"TBXItem13", "Run2"})
                nv::test::mainWindow()->commands()->command(QLatin1String(name))->setEnabled(true);
            QVERIFY(nv::test::mainWindow()->commands()->command("Run2")->click());   // F5
            QVERIFY(p.tickUntil([&] { return nv::test::runOf(k).LastDebugLine == 1 + file.startsWith("#!"); }, nv::test::ProcessBound));
            RunContinueClick(nv::test::liveRun());
            QVERIFY2(p.tickUntil([&] { return RunProgram::output(w).contains(output); }, nv::test::ProcessBound),
                     qPrintable(RunProgram::output(w)));
            StopClick(nv::test::liveRun());
            return;
        }
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(k));
        QCOMPARE(RunProgram::errorRows(w), QStringList());
        QCOMPARE(RunProgram::output(w), output);
    }

    void dollarZero_namesTheSavedScript_data()
    {
        QTest::addColumn<QString>("folderName");
        QTest::newRow("plain folder") << "cgi-bin";
        QTest::newRow("blank and quote in the folder") << "my 'cgi' bin";
    }
    void dollarZero_namesTheSavedScript()
    {
        QFETCH(QString, folderName);
        RunProgram p;
        QTemporaryDir home;
        const QString folder = QDir(home.path()).absoluteFilePath(folderName);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/guestbook.cgi";
        TMF_Cod* w = p.openSaved(3, path,
                                 {"use FindBin;", "use File::Basename;",
                                  "open(my $fh, '>>', \"$FindBin::Bin/guestbook.txt\") or die \"open: $!\";",
                                  "print $fh \"entry\\n\"; close $fh;",
                                  "print \"bin=$FindBin::Bin\\n\", \"zero=$0\\n\", \"dir=\", dirname($0), \"\\n\";"});
        QVERIFY(w);
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(3));
        QCOMPARE(RunProgram::errorRows(w), QStringList());
        QCOMPARE(RunProgram::output(w),
                 QString("bin=%1\nzero=%2\ndir=%1").arg(QFileInfo(folder).canonicalFilePath(), path));
        // The data lands beside the script, not in the run folder.
        QVERIFY(QFile::exists(folder + "/guestbook.txt"));
        QVERIFY(!QFile::exists(p.temp + "guestbook.txt"));
    }

    // A script whose file name is not UTF-8 (written by another system in Windows-1252): $0 and the
    // name perl gives its lines are the file's own bytes, so FindBin finds its folder and -e $0 the file.
    void nameNotUtf8_dollarZeroAndLineNames_areTheFilesBytes()
    {
        RunProgram p;
        QTemporaryDir home;
        const QByteArray native = QFile::encodeName(home.path()) + "/caf\xe9 cgi.pl";
        const QStringList lines{"use FindBin;",
                                "print -e $0 ? \"found\\n\" : \"missing\\n\";",
                                "print \"$FindBin::Script\\n\";",
                                "print -e __FILE__ ? \"file found\\n\" : \"file missing\\n\";",
                                "warn \"here\\n\";", "warn \"at\";"};
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray text = lines.join('\n').toUtf8() + '\n';
        QCOMPARE(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
        ::close(fd);
        const auto remove = qScopeGuard([&] { ::unlink(native.constData()); });   // a name QDir does not list
        const QString path = pathFromNativeBytes(native);
        // Shown decoded as Windows-1252, opened by its bytes.
        QCOMPARE(shownPath(path), QFile::decodeName(QFile::encodeName(home.path())) + QString::fromUtf8("/caf\u00e9 cgi.pl"));
        QCOMPARE(nativePath(path), native);
        TMF_Cod* w = p.placeScript(6, path.mid(path.lastIndexOf('/') + 1), lines.join('\n'), path);
        p.readyToRun(6);
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(6));
        QCOMPARE(RunProgram::output(w), QString::fromUtf8("found\ncaf\u00e9 cgi.pl\nfile found"));
        QCOMPARE(RunProgram::errorRows(w).value(1), "at at " + shownPath(path) + " line 6.");
        // A double-click on that row shows the script at line 6.
        QTableWidget* grid = w->errorGrid();
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        QCOMPARE(w->editor()->caretLine(), 5);
    }

    void fileAndMessages_nameTheSavedScript_andTheGridJumps_data()
    {
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<bool>("named");   // the copy's lines carry the script's name
        QTest::newRow("plain folder") << "cgi-bin" << true;
        QTest::newRow("blank and quote in the folder") << "my 'cgi' bin" << true;
        QTest::newRow("double quote in the folder") << "say\"hi\"" << true;
        // perl's "#line" cannot name a file with both: the copy keeps its own name, the grid its caption.
        QTest::newRow("double quote and blank") << "say \"hi\"" << false;
    }
    void fileAndMessages_nameTheSavedScript_andTheGridJumps()
    {
        QFETCH(QString, folderName);
        QFETCH(bool, named);
        RunProgram p;
        QTemporaryDir home;
        const QString folder = QDir(home.path()).absoluteFilePath(folderName);
        QVERIFY(QDir().mkpath(folder));
        QFile helper(folder + "/helper.pl");
        QVERIFY(helper.open(QIODevice::WriteOnly));
        helper.write("sub helped { 'helped' } 1;\n");
        helper.close();
        const QString path = folder + "/guest.cgi";
        TMF_Cod* w = p.openSaved(2, path,
                                 {"#!/usr/bin/perl", "use File::Basename;", "do(dirname(__FILE__) . '/helper.pl');",
                                  "print 'file=', __FILE__, \"\\n\", defined &helped ? helped() : 'alone', \"\\n\";",
                                  "sub where { my @c = caller; print \"caller=$c[1]:$c[2]\\n\" }", "where();",
                                  "warn 'careful';", "die 'stopped';"});
        QVERIFY(w);
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        const QString file = named ? path : p.temp + "temp3.cgi";
        const QString shown = named ? path : QStringLiteral("guest.cgi");   // the grid shows the caption for the copy
        // The file beside the script is found through __FILE__ when the copy's lines carry its name.
        QVERIFY2(RunProgram::output(w) == QString("file=%1\n%2\ncaller=%1:6").arg(file, named ? "helped" : "alone"),
                 qPrintable(RunProgram::output(w) + "|" + RunProgram::errorRows(w).join('|')));
        QCOMPARE(RunProgram::errorRows(w),
                 (QStringList{QString("careful at %1 line 7.").arg(shown), QString("stopped at %1 line 8.").arg(shown)}));

        // A double-click on "die"'s row shows the script at line 8.
        QTableWidget* grid = w->errorGrid();
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        QCOMPARE(w->editor()->caretLine(), 7);
        QCOMPARE(w->editor()->currentLineHighlight(), 7);
    }

    void errorsOfAUsedModule_jumpOnlyToTheScriptsOwnLine()
    {
        // A module beside the script (found through __FILE__) that does not compile: its own row names
        // the module and leads nowhere; the row that names the script's "use" line leads there, also when
        // the module has the script's file name.
        RunProgram p;
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.path() + "/lib"));
        QFile module(home.path() + "/lib/shop.pm");
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.write("package shop;\n\nmy $x = ;\n1;\n");
        module.close();
        const QString path = home.path() + "/shop.pm";
        TMF_Cod* w = p.openSaved(6, path,
                                 {"use strict;", "use File::Basename;", "use lib dirname(__FILE__) . '/lib';", "",
                                  "use shop;", "print 'never';"});
        QVERIFY(w);
        SyntaxCheckClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(6));
        const QStringList rows = RunProgram::errorRows(w);
        const qsizetype moduleRow = rows.indexOf("syntax error at " + home.path() + "/lib/shop.pm line 3, near \"= ;\"");
        const qsizetype scriptRow = rows.indexOf("BEGIN failed--compilation aborted at " + path + " line 5.");
        QVERIFY2(moduleRow >= 0 && scriptRow >= 0, qPrintable(rows.join('|')));

        QTableWidget* grid = w->errorGrid();
        const auto doubleClick = [grid](int row) {
            grid->scrollToItem(grid->item(row, 0));
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        };
        doubleClick(int(moduleRow));
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdOutput));
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        doubleClick(int(scriptRow));
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        QCOMPARE(w->editor()->caretLine(), 4);
    }

    void dollarZero_ofAnUntitledScript_isTheTemporaryCopy()
    {
        RunProgram p;
        TMF_Cod* w = p.open(4, {"print $0;"}, QStringLiteral("Untitled1"));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(4));
        QCOMPARE(RunProgram::output(w), p.temp + "temp5.cgi");
    }

    void syntaxCheck_seesTheSavedScriptsFolder()
    {
        // A check compiles "use lib" with $FindBin::Bin: a module beside the script is found.
        RunProgram p;
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.path() + "/lib"));
        QFile module(home.path() + "/lib/Guest.pm");
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.write("package Guest; sub hello { 'hi' } 1;\n");
        module.close();
        TMF_Cod* w = p.openSaved(5, home.path() + "/check.pl",
                                 {"use strict;", "use FindBin;", "use lib \"$FindBin::Bin/lib\";", "use Guest;",
                                  "print Guest::hello();"});
        QVERIFY(w);
        SyntaxCheckClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(5));
        QCOMPARE(RunProgram::errorRows(w), QStringList{"check.pl syntax OK"});
    }
};

QTEST_MAIN(ScriptLinesTest)
#include "tst_scriptlines.moc"
