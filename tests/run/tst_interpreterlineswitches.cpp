// The switches of a script's "#!" line as perl reads them: each line of the table is also given to the
// real perl, with the switches found here on its command line, to show that perl takes the line as this
// reading does (it refuses what is refused here and accepts the rest, "-T" included).
#include "run/InterpreterLineSwitches.h"
#include "support/WaitBounds.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace nv;

// Both tests read one table: one checks interpreterLineSwitches against its columns, the other
// starts the real perl with the switches found and a script that begins with the same line, so the
// table is checked against perl as well as against the reader.
class InterpreterLineSwitchesTest : public QObject {
    Q_OBJECT
private slots:
    void switches_data()
    {
        // The "#!" line exactly as it stands in the script, blanks, tabs and a trailing CR
        // included.
        QTest::addColumn<QString>("line");
        // The switches to give perl on its command line, each split off its cluster and led by its
        // own '-'.
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QStringList>("ignored");
        // The first switch perl refuses on a "#!" line, or empty when perl refuses none; switches
        // after it are read no further.
        QTest::addColumn<QString>("refused");
        const QStringList none;
        // A line with no switches gives empty lists and an empty refusal.
        QTest::newRow("no switches") << "#!/usr/bin/perl" << none << none << "";
        QTest::newRow("taint") << "#!/usr/bin/perl -T" << QStringList{"-T"} << none << "";
        QTest::newRow("cluster") << "#!/usr/bin/perl -wT" << QStringList{"-w", "-T"} << none << "";
        QTest::newRow("two clusters") << "#!/usr/bin/perl -w -t" << QStringList{"-w", "-t"} << none << "";
        QTest::newRow("blanks before #!") << "  #!/usr/bin/perl -W" << QStringList{"-W"} << none << "";
        QTest::newRow("env") << "#!/usr/bin/env perl -X" << QStringList{"-X"} << none << "";
        QTest::newRow("versioned name") << "#!/usr/local/bin/perl5.36.0 -w" << QStringList{"-w"} << none << "";
        QTest::newRow("perl in the folder") << "#!/opt/perl/bin/cgi-runner -w" << QStringList{"-w"} << none << "";
        QTest::newRow("not perl") << "#!/bin/sh -x" << none << none << "";
        QTest::newRow("perl6") << "#!/usr/bin/perl6 -w" << none << none << "";
        QTest::newRow("not a #! line") << "# /usr/bin/perl -w" << none << none << "";
        QTest::newRow("no '-'") << "#!/usr/bin/perl w" << none << none << "";
        QTest::newRow("a comment ends them") << "#!/usr/bin/perl -w # and -T" << QStringList{"-w"} << none << "";
        QTest::newRow("a tab ends them") << "#!/usr/bin/perl -w\t-T" << QStringList{"-w"} << none << "";
        QTest::newRow("'-' in a cluster ends them") << "#!/usr/bin/perl -w-T" << QStringList{"-w"} << none << "";
        QTest::newRow("CR at the end") << "#!/usr/bin/perl -T\r" << QStringList{"-T"} << none << "";
        QTest::newRow("unicode") << "#!/usr/bin/perl -CSD -w" << QStringList{"-CSD", "-w"} << none << "";
        QTest::newRow("unicode number") << "#!/usr/bin/perl -C7" << QStringList{"-C7"} << none << "";
        QTest::newRow("-s -l -0") << "#!/usr/bin/perl -s -l -0777" << QStringList{"-s", "-l", "-0777"} << none << "";
        // "-l015w": -l takes the octal digits 015 as its argument, and the w left over becomes a
        // switch of its own.
        QTest::newRow("-l with octal, then w") << "#!/usr/bin/perl -l015w" << QStringList{"-l015", "-w"} << none << "";
        // "-00777": -0 takes at most three digits, so "-0077" is kept, and the 7 left over reads
        // as "-7", a switch perl does not know.
        QTest::newRow("-0 takes three digits at most") << "#!/usr/bin/perl -00777" << QStringList{"-0077"} << none
                                                       << "-7";
        QTest::newRow("-i takes the cluster") << "#!/usr/bin/perl -i.orig -w" << QStringList{"-i.orig", "-w"} << none
                                              << "";
        // After -i the cluster ends at the blank, and the next word still counts as a cluster
        // though it has no '-'.
        QTest::newRow("-i, then a switch without '-'") << "#!/usr/bin/perl -i.bak w" << QStringList{"-i.bak", "-w"}
                                                       << none << "";
        QTest::newRow("-n -a -F") << "#!/usr/bin/perl -naF:" << QStringList{"-n", "-a", "-F:"} << none << "";
        // The folder of -I runs on over the blank up to " -w".
        QTest::newRow("-I with a blank") << "#!/usr/bin/perl -I/tmp/a b -w" << QStringList{"-I/tmp/a b", "-w"}
                                         << none << "";
        // A blank between -I and its folder is dropped, so the folder joins the switch.
        QTest::newRow("-I apart") << "#!/usr/bin/perl -I /tmp/lib" << QStringList{"-I/tmp/lib"} << none << "";
        QTest::newRow("-c -U") << "#!/usr/bin/perl -cU" << QStringList{"-c", "-U"} << none << "";
        QTest::newRow("-D") << "#!/usr/bin/perl -Dx -w" << QStringList{"-Dx", "-w"} << none << "";
        // -v makes perl print its version and stop, so the T after it is not read.
        QTest::newRow("-v ends them") << "#!/usr/bin/perl -vT" << QStringList{"-v"} << none << "";
        QTest::newRow("-d takes no part") << "#!/usr/bin/perl -dw" << QStringList{"-w"} << QStringList{"-d"} << "";
        // In "-dt" the t is the debugger's, so the pair is ignored together and no -t is given to
        // perl.
        QTest::newRow("-dt: the t is the debugger's") << "#!/usr/bin/perl -dt" << QStringList() << QStringList{"-dt"} << "";
        QTest::newRow("-dt, then a cluster") << "#!/usr/bin/perl -dt -w" << QStringList{"-w"} << QStringList{"-dt"}
                                             << "";
        // With a letter after "dt" the t is read as a switch, so -d alone is ignored and -t and -w
        // are kept.
        QTest::newRow("-dtw: -d, -t and -w") << "#!/usr/bin/perl -dtw" << QStringList{"-t", "-w"} << QStringList{"-d"}
                                             << "";
        QTest::newRow("-d:Module takes no part") << "#!/usr/bin/perl -d:Trace -T" << QStringList{"-T"}
                                                 << QStringList{"-d:Trace"} << "";
        QTest::newRow("-u takes no part") << "#!/usr/bin/perl -uw" << QStringList{"-w"} << QStringList{"-u"} << "";
        // The -w after a refused -M is not read, so only the -T before it is kept.
        QTest::newRow("-M is too late") << "#!/usr/bin/perl -T -Mstrict -w" << QStringList{"-T"} << none
                                        << "-Mstrict";
        QTest::newRow("-m is too late") << "#!/usr/bin/perl -mPOSIX" << none << none << "-mPOSIX";
        QTest::newRow("-e") << "#!/usr/bin/perl -e" << none << none << "-e";
        QTest::newRow("-E") << "#!/usr/bin/perl -wE" << QStringList{"-w"} << none << "-E";
        QTest::newRow("-x") << "#!/usr/bin/perl -x" << none << none << "-x";
        QTest::newRow("-S") << "#!/usr/bin/perl -S" << none << none << "-S";
        QTest::newRow("-V") << "#!/usr/bin/perl -V" << none << none << "-V";
        QTest::newRow("-f") << "#!/usr/bin/perl -f" << none << none << "-f";
        // -0 with no octal digit after it stays "-0", and the x that follows is read as -x, which
        // perl refuses on a "#!" line.
        QTest::newRow("-0x: perl reads no hex there") << "#!/usr/bin/perl -0x1F" << QStringList{"-0"} << none << "-x";
        QTest::newRow("-I without a folder") << "#!/usr/bin/perl -I" << none << none << "-I";
        QTest::newRow("unknown letter") << "#!/usr/bin/perl -q" << none << none << "-q";
    }
    void switches()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, switches);
        QFETCH(QStringList, ignored);
        QFETCH(QString, refused);
        // Each of the table's lines is read on its own; the script form is checked below.
        const InterpreterLineSwitches found = interpreterLineSwitches(line);
        QCOMPARE(found.switches, switches);
        QCOMPARE(found.ignored, ignored);
        QCOMPARE(found.refused, refused);
        // A plain -d asks for perl's debugger; a module after it runs without one.
        QCOMPARE(found.debugger, ignored.contains("-d") || ignored.contains("-dt"));
        // Given the script's lines as a list, with the "#!" line first, the switches must come out
        // the same as for the line alone.
        QCOMPARE(interpreterLineSwitches(QStringList{line, "print 1;"}).switches, switches);
    }

    // perl, given the line's switches on its command line and the line itself in the script, takes the line
    // as read here: it refuses what is refused, and accepts the rest without a word (a "-T" missing from
    // the command line would make it refuse the script).
    void perlTakesTheLineAsRead_data() { switches_data(); }
    void perlTakesTheLineAsRead()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, switches);
        QFETCH(QStringList, ignored);
        QFETCH(QString, refused);
        // A line with -d runs in a debug session, whose perl has its own -d: given so here, without stopping.
        const bool debugger = ignored.contains("-d") || ignored.contains("-dt");
        if (!ignored.isEmpty() && !debugger)
            QSKIP("perl itself would run a debugger module or dump core for this line");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile script(dir.filePath("s.pl"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script is the table's line followed by a print of "ran"; write must report at least
        // one byte written.
        QVERIFY(script.write((line + "\nprint qq{ran\\n};\n").toUtf8()) > 0);
        script.close();
        QProcess perl;
        perl.setWorkingDirectory(dir.path());
        // With the null device as input, a line with -n reads end of file at once instead of
        // waiting for input.
        perl.setStandardInputFile(QProcess::nullDevice());
        if (debugger) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // NonStop=1 makes perl's debugger run the script through without stopping for
            // commands.
            env.insert("PERLDB_OPTS", "NonStop=1");
            perl.setProcessEnvironment(env);
        }
        // -d comes first, then the line's switches, then the script; perl checks the "#!" line's
        // switches against these, so a -T left off here would make it refuse the script.
        perl.start(QStringLiteral("perl"), (debugger ? QStringList{"-d"} : QStringList()) + switches + QStringList{script.fileName()});
        QVERIFY(perl.waitForFinished(nv::test::ProcessBound));
        const QString err = QString::fromLocal8Bit(perl.readAllStandardError());
        // Phrases of perl's own error messages; if any one of them appears on Std. Error, perl has
        // refused the line.
        const QStringList refusals{"on #! line", "Too late for", "Unrecognized switch", "No directory specified",
                                   "must also be used on the command line"};
        bool perlRefused = false;
        for (const QString& r : refusals)
            perlRefused = perlRefused || err.contains(r);
        // perl must refuse exactly when the table names a refused switch, and its message must
        // then name that switch, for example "-Mstrict" in "Too late for".
        QVERIFY2(perlRefused == !refused.isEmpty(), qPrintable(err));
        if (!refused.isEmpty())
            QVERIFY2(err.contains(refused), qPrintable(err));
    }
};

QTEST_MAIN(InterpreterLineSwitchesTest)
#include "tst_interpreterlineswitches.moc"
