// A start that cannot run says why. Whatever the command (Run/Continue, Debug, Syntax Check) and whether
// the interpreter is refused before the start or only when the keeper executes it, the script window
// shows the reason and "(exit code 127)" on its Std. Error tab, as the first row of the grid: never an
// empty window, never a blank row.
#include "RunFixture.h"
#include "support/LiveRun.h"

#include <QTabWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

Command* mainItem(const char* name)
{
    return nv::test::mainWindow()->commands()->command(QLatin1String(name));
}

// An executable file holding `text`.
QString executable(const QTemporaryDir& root, const QString& name, const QByteArray& text)
{
    const QString path = root.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return QString();
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class StartFailureTest : public QObject {
    Q_OBJECT
private slots:
    void interpreterThatCannotRun_saysWhy_data()
    {
        QTest::addColumn<QString>("command");     // the Run menu item
        QTest::addColumn<QByteArray>("perl");     // the configured interpreter's text
        QTest::addColumn<QString>("reason");      // in the first error row, after "Cannot run <perl>"
        QTest::addColumn<QString>("box");         // the start of the message box; "": none
        const QByteArray missing("#!/nonexistent/bin/perl-interp -w\nexit 0\n");
        const QString missingReason = ": its interpreter /nonexistent/bin/perl-interp (on its \"#!\" line) cannot "
                                      "be executed: No such file or directory (exit code 127)";
        // A file the kernel does not know how to execute: only the keeper finds out, after the start.
        const QByteArray noFormat("this is no program\n");
        const QString noFormatReason = ": Exec format error (exit code 127)";
        QTest::newRow("F9, #! interpreter missing") << "RunContinue1" << missing << missingReason << "Error: 1095";
        QTest::newRow("F5, #! interpreter missing") << "Run2" << missing << missingReason << "Error: 1112";
        QTest::newRow("F12, #! interpreter missing") << "SyntaxCheck1" << missing << missingReason << "Error: 1304";
        QTest::newRow("F9, refused when executed") << "RunContinue1" << noFormat << noFormatReason << "";
        QTest::newRow("F5, refused when executed") << "Run2" << noFormat << noFormatReason << "";
        QTest::newRow("F12, refused when executed") << "SyntaxCheck1" << noFormat << noFormatReason << "";
        // The error file holds the interpreter's name by its bytes: a folder name that is not UTF-8 is read
        // as the output panes read it, not as replacement characters.
        const QByteArray notUtf8("#!/nonexistent/caf\xe9/perl -w\nexit 0\n");
        const QString notUtf8Reason = QString::fromUtf8(": its interpreter /nonexistent/caf\u00e9/perl (on its \"#!\" line) "
                                                        "cannot be executed: No such file or directory (exit code 127)");
        QTest::newRow("F9, interpreter named by bytes not UTF-8") << "RunContinue1" << notUtf8 << notUtf8Reason
                                                                 << "Error: 1095";
    }
    void interpreterThatCannotRun_saysWhy()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, perl);
        QFETCH(QString, reason);
        QFETCH(QString, box);
        RunProgram p;
        const QString exe = executable(p.root, QStringLiteral("perl"), perl);
        QVERIFY(!exe.isEmpty());
        nv::test::mainWindow()->settings().Exe = exe;
        TMF_Cod* w = p.open(3, {"print \"hello\\n\";", "print \"more\\n\";"});
        w->setPage(TMF_Cod::PageScript);
        for (const char* name : {"RunContinue1", "Run2", "SyntaxCheck1", "TBXItem13", "TBXSubmenuItem1"})
            mainItem(name)->setEnabled(true);

        QVERIFY(mainItem(qPrintable(command))->click());
        QVERIFY(p.tickUntilIdle(3));

        const QStringList shown = p.fakes.prompts->messageTexts();
        if (box.isEmpty()) {
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join('|')));
        } else {
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].startsWith(box + "\r\n"), qPrintable(shown[0]));
        }
        const QStringList rows = RunProgram::errorRows(w);
        QVERIFY2(!rows.isEmpty() && rows.first() == "Cannot run " + exe + reason, qPrintable(rows.join('|')));
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdOutput));
        QCOMPARE(w->errorTabs()->currentIndex(), int(TMF_Cod::ErrorStdError));
        QCOMPARE(nv::test::runOf(3).SlotRunState, RunState::Idle);
        QVERIFY(!w->outputPane()->isReadOnly());
    }

    void perlFailingBeforeTheFirstLine_leavesNoBlankRow()
    {
        // perl itself refuses a switch before the redirecting line runs: its words are the grid's first row.
        RunProgram p;
        EnvModel::instance().set("PERL5OPT", "-Q");
        TMF_Cod* w = p.open(1, {"print 1;"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(1));
        EnvModel::instance().remove("PERL5OPT");
        const QStringList rows = RunProgram::errorRows(w);
        QVERIFY2(!rows.isEmpty() && rows.first().startsWith("Illegal switch in PERL5OPT: -Q"), qPrintable(rows.join('|')));
    }
};

QTEST_MAIN(StartFailureTest)
#include "tst_startfailure.moc"
