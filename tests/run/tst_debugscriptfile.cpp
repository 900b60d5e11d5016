// Debug sessions with the real perl and perl5db.pl keep the breakpoints on the script also while the
// debugger stands in a module the script called: a breakpoint set or cleared there acts on the script, a
// line perl refuses loses its mark, a stop on the line of the last stop brings the caret back, a script
// that dies shows its message in the pager, and a "-d" on the "#!" line makes Run/Continue debug.
#include "DebugKeys.h"
#include "RunFixture.h"

#include "run/DebugConsole.h"
#include "run/DebugCurrentLine.h"
#include "run/DebugSession.h"
#include "process/DebuggerPty.h"
#include "run/RunService.h"
#include "support/LiveRun.h"
#include "support/WaitBounds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

void enterLine(TMF_Cod* w, const QString& line)
{
    QLineEdit* edit = w->inputLine()->lineEdit();
    QTest::keyClicks(edit, line);
    QTest::keyClick(edit, Qt::Key_Return);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A script beside lib/Mod.pm that calls Mod->new on line 5.
QStringList scriptCallingModule(const QString& lib)
{
    return {
        "#!/usr/bin/perl",                        // 1
        "use strict;",                            // 2
        "use lib '" + lib + "';",                 // 3
        "use Mod;",                               // 4
        "my $o = Mod->new;",                      // 5
        "my $x = 1;",                             // 6
        "print \"a\\n\";",                        // 7
        "print \"b\\n\";",                        // 8
        "print \"end\\n\";",                      // 9
    };
}

const QByteArray Module = "package Mod;\n"     // 1
                          "use strict;\n"      // 2
                          "sub new {\n"        // 3
                          "    my $class = shift;\n"   // 4
                          "    my $self = {};\n"       // 5
                          "    return bless $self, $class;\n"   // 6
                          "}\n"
                          "1;\n";

// What the debugger's "L b" lists for the file: the lines that hold a breakpoint.
QList<int> listedBreakpoints(const QString& pane, const QString& file)
{
    QList<int> lines;
    bool inFile = false;
    int line = 0;
    static const QRegularExpression prompt("^\\s*DB<+\\d+>+\\s*");
    for (QString text : pane.split('\n')) {
        text.remove(prompt);   // the debugger's prompts go to the pager once the script ran
        if (text.endsWith(':') && !text.startsWith(' '))
            inFile = text.chopped(1).endsWith(file);
        static const QRegularExpression numbered("^\\s*(\\d+):\\t");
        if (const QRegularExpressionMatch m = numbered.match(text); m.hasMatch())
            line = m.captured(1).toInt();
        if (inFile && text.trimmed().startsWith("break if") && line > 0)
            lines.append(line);
    }
    return lines;
}

} // namespace

class DebugScriptFileTest : public QObject {
    Q_OBJECT
private slots:
    // F5, F7 into Mod::new, then a breakpoint set (or one set before cleared) on the Script page: F9 acts
    // on the script's lines, not the module's; "L b" shows what perl holds.
    void breakpointChangedInsideAModule_actsOnTheScript_data()
    {
        QTest::addColumn<QString>("folder");        // the script's folder under the temporary one
        QTest::addColumn<QList<int>>("before");      // marked before the start (1-based)
        QTest::addColumn<int>("toggled");            // toggled while in the module
        QTest::addColumn<int>("stop");               // where F9 stops then
        QTest::newRow("set") << "scripts" << QList<int>{} << 7 << 7;
        QTest::newRow("cleared") << "scripts" << QList<int>{7, 8} << 7 << 8;
        QTest::newRow("set, a folder with a blank") << "my scripts" << QList<int>{} << 7 << 7;
        QTest::newRow("cleared, a folder with a blank") << "my scripts" << QList<int>{7, 8} << 7 << 8;
    }
    void breakpointChangedInsideAModule_actsOnTheScript()
    {
        QFETCH(QString, folder);
        QFETCH(QList<int>, before);
        QFETCH(int, toggled);
        QFETCH(int, stop);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString home = dir.path() + "/" + folder;
        QVERIFY(QDir().mkpath(home + "/lib"));
        QVERIFY(writeFile(home + "/lib/Mod.pm", Module));
        const QString path = home + "/h.pl";
        RunProgram program;
        TMF_Cod* w = program.openSaved(0, path, scriptCallingModule(home + "/lib"));
        QVERIFY(w);
        for (int line : before)
            toggleAt(w, line);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());   // F5
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 5; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(mainItem("TBXItem14")->click());   // F7
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("Mod.pm:4)"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 0);

        w->setPage(TMF_Cod::PageScript);
        toggleAt(w, toggled);
        QList<int> marked;
        for (int line : w->editor()->breakPointLines())
            marked.append(line + 1);
        QCOMPARE(marked, QList<int>{stop});

        // perl holds exactly the marked lines for the script.
        enterLine(w, "L b");
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("break if"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY2(program.tickUntil([&] { return listedBreakpoints(w->pagerPane()->text(), "h.pl") == QList<int>{stop}; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));

        RunContinueClick(nv::test::liveRun());   // F9
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == stop; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QCOMPARE(w->editor()->currentLineHighlight(), stop - 1);
        QVERIFY(!program.output(w).contains(stop == 7 ? "a" : "b"));
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return program.output(w).contains("end"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        StopClick(nv::test::liveRun());
        QVERIFY(fakes().prompts->messages().isEmpty());
    }

    // A line perl refuses loses its mark, whether set before the start or during the session, also
    // while the debugger stands in the module.
    void notBreakableLine_losesItsMark_data()
    {
        QTest::addColumn<bool>("beforeStart");
        QTest::addColumn<QString>("folder");
        QTest::newRow("set before the start") << true << "scripts";
        QTest::newRow("set in the module") << false << "scripts";
        QTest::newRow("set in the module, a folder with a blank") << false << "my scripts";
    }
    void notBreakableLine_losesItsMark()
    {
        QFETCH(bool, beforeStart);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString home = dir.path() + "/" + folder;
        QVERIFY(QDir().mkpath(home + "/lib"));
        QVERIFY(writeFile(home + "/lib/Mod.pm", Module));
        RunProgram program;
        QStringList script = scriptCallingModule(home + "/lib");
        script.insert(6, "# a comment");   // line 7: perl cannot stop there
        TMF_Cod* w = program.openSaved(0, home + "/h.pl", script);
        QVERIFY(w);
        if (beforeStart) {
            toggleAt(w, 7);
            toggleAt(w, 8);
        }
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 5; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        if (!beforeStart) {
            QVERIFY(mainItem("TBXItem14")->click());
            QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("Mod.pm:4)"); }, nv::test::ProcessBound),
                     qPrintable(w->pagerPane()->text()));
            toggleAt(w, 7);
            toggleAt(w, 8);
        }
        QVERIFY2(program.tickUntil([&] { return w->editor()->breakPointLines() == QList<int>{7}; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(w->pagerPane()->text().contains("Line 7") && w->pagerPane()->text().contains("not breakable."));
        // The refused line does not come back with the next change of the marks.
        toggleAt(w, 9);
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("b ") && nv::test::runOf(0).SessionBreakLines == QList<int>{8, 9}; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QCOMPARE(w->editor()->breakPointLines(), (QList<int>{7, 8}));
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 8; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        StopClick(nv::test::liveRun());
    }

    // A breakpoint inside a loop: each stop on it brings the caret back and shows the line, also after
    // the user went elsewhere in the script.
    void stopOnTheLineOfTheLastStop_movesTheCaretAgain()
    {
        QStringList script{"my $n = 0;"};
        for (int i = 0; i < 200; ++i)
            script.append(QStringLiteral("$n += %1;").arg(i));
        script.append({"for my $i (1 .. 3) {", "    $n += $i;", "}", "print \"n=$n\\n\";"});
        const int loopLine = int(script.size()) - 2;   // "    $n += $i;"
        RunProgram program;
        TMF_Cod* w = program.open(0, script);
        w->resize(600, 300);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->setPage(TMF_Cod::PageScript);
        toggleAt(w, loopLine);
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == loopLine; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        for (int round = 0; round < 2; ++round) {
            w->setPage(TMF_Cod::PageScript);
            w->editor()->moveCaret(0, 0);
            w->editor()->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0);
            RunContinueClick(nv::test::liveRun());
            QVERIFY2(program.tickUntil([&] { return w->editor()->caretLine() == loopLine - 1; }, nv::test::ProcessBound),
                     qPrintable(w->pagerPane()->text()));
            QCOMPARE(w->editor()->currentLineHighlight(), loopLine - 1);
            const int first = int(w->editor()->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
            const int shown = int(w->editor()->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
            QVERIFY2(first <= loopLine - 1 && loopLine - 1 < first + shown, qPrintable(QString::number(first)));
        }
        StopClick(nv::test::liveRun());
    }

    // A script that dies under the debugger: its message stands in the pager before the debugger says
    // that the script ended, as on the debugger's terminal.
    void scriptThatDies_showsItsMessageInThePager()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, {"print \"a\\n\";", "warn \"careful\\n\";", "die \"boom here\\n\";", "print \"never\\n\";"});
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 1; }, nv::test::ProcessBound));
        RunContinueClick(nv::test::liveRun());
        const auto shown = [&] {
            const QString pane = w->pagerPane()->text();
            const qsizetype boom = pane.indexOf("boom here");
            return boom >= 0 && pane.indexOf(ScriptEndedText()) > boom && pane.indexOf("careful") < boom
                && pane.indexOf("careful") >= 0;
        };
        QVERIFY2(program.tickUntil(shown, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
        QCOMPARE(w->pagerPane()->text().count("boom here"), 1);
        // Only once, also when the pager changes again.
        enterLine(w, "p 1+1");
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("2"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(!w->pagerPane()->text().contains("boom here"));
        StopClick(nv::test::liveRun());
    }

    // perl starts its debugger for a "-d" on the "#!" line: so does Run/Continue, standing at the first
    // statement; "-dt" is the same (its "t" means threads, not taint warnings).
    void runContinue_ofAScriptWithDashD_debugsIt_data()
    {
        QTest::addColumn<QString>("hashBang");
        QTest::newRow("-d") << "#!/usr/bin/perl -d";
        QTest::newRow("-dt") << "#!/usr/bin/perl -dt";
        QTest::newRow("-wd") << "#!/usr/bin/perl -wd";
    }
    void runContinue_ofAScriptWithDashD_debugsIt()
    {
        QFETCH(QString, hashBang);
        RunProgram program;
        TMF_Cod* w = program.open(0, {hashBang, "print \"taint=${^TAINT}\\n\";", "print \"end\\n\";"});
        enableDebugCommands();
        RunContinueClick(nv::test::liveRun());
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Debugging);
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 2; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(!program.output(w).contains("taint"));
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return program.output(w).contains("end"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(program.output(w).contains("taint=0"));
        StopClick(nv::test::liveRun());
    }
};

QTEST_MAIN(DebugScriptFileTest)
#include "tst_debugscriptfile.moc"
