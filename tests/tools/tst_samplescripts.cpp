// Database > MySQL Script and MS Access Script on the real main window: the new windows' captions and
// their counters, the scripts' exact lines, that real perl compiles them (with stand-in modules where
// DBI or Win32::ODBC is not installed), the database folder, file name and password put into the
// Access script, the missing-file message, Cancel, and the full slot table.
#include "editing/FileFixture.h"

#include "app/SlotWindowAccess.h"
#include "forms/OdbcOptions.h"
#include "support/Screenshot.h"
#include "tools/SampleScripts.h"
#include "support/WaitBounds.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {

using filetest::Ide;

// perl -c on a text; a module perl does not have is replaced by an empty stand-in.
bool perlCompiles(const QString& text, QString* output)
{
    // Writes the text to a temporary sample.pl and runs "perl -c" on it with the stub folder added
    // by -I. Returns false if the file cannot be written or perl does not finish within
    // ProcessBound. Otherwise the merged output goes to *output and the result is whether perl
    // exited with 0.
    QTemporaryDir dir;
    const QString script = dir.path() + "/sample.pl";
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    f.close();
    QStringList args;
    // The Win32 subfolder must exist before Win32/ODBC.pm can be written, because QFile does not
    // create folders.
    QDir().mkpath(dir.path() + "/stub/Win32");
    for (const auto& [module, file, body] :
         {std::tuple{QString("DBI"), QString("DBI.pm"), QByteArray("package DBI; 1;\n")},
          std::tuple{QString("Win32::ODBC"), QString("Win32/ODBC.pm"), QByteArray("package Win32::ODBC; 1;\n")}}) {
        // perl -M<module> -e1 exits with 0 only when the module loads. Only then is no empty
        // package written for it.
        if (QProcess::execute("perl", {"-M" + module, "-e1"}) == 0)
            continue;
        QFile stub(dir.path() + "/stub/" + file);
        if (stub.open(QIODevice::WriteOnly))
            stub.write(body);
    }
    QProcess perl;
    perl.setProcessChannelMode(QProcess::MergedChannels);
    perl.start("perl", {"-I" + dir.path() + "/stub", "-c", script});
    if (!perl.waitForFinished(nv::test::ProcessBound))
        return false;
    *output = QString::fromUtf8(perl.readAll());
    return perl.exitCode() == 0;
}

// Carriage returns are dropped before splitting on line feeds. A text that ends with a line end
// therefore gives one trailing empty item, so 58 ended lines give 59 items.
QStringList linesOf(const QString& text)
{
    QString t = text;
    t.remove('\r');
    return t.split('\n');
}

// Input for the ODBC dialog. file and password are typed, ok picks OK or Cancel, and shown counts
// the times the hook saw the dialog.
struct Access {
    QString file;
    QString password;
    bool ok = true;
    int shown = 0;
};

// Hook for the ODBC options dialog. It captures a by reference, so a must outlive the click that
// shows the dialog.
void answerAccess(Ide& ide, Access& a)
{
    ide.prompts().setDialogHook([&a](QWidget* dialog) {
        auto* d = qobject_cast<TMF_ODBCOpt*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        ++a.shown;
        QTest::keyClicks(d->DCFileNameEdit1, a.file);
        QTest::keyClicks(d->Edit1, a.password);
        QTest::mouseClick(a.ok ? d->Button1 : d->Button2, Qt::LeftButton);
        return d->result();
    });
}

} // namespace

class SampleScriptsTest : public QObject {
    Q_OBJECT
private slots:
    void mySql_captionsCountAndText()
    {
        Ide ide;
        nv::test::mainWindow()->show();
        // Two clicks open two windows, which slotOf finds by their captions ending in 1 and 2.
        QVERIFY(ide.click("MySQLScript1"));
        QVERIFY(ide.click("MySQLScript1"));
        const int first = Ide::slotOf("MySQL Script1");
        QVERIFY(first >= 0);
        QVERIFY(Ide::slotOf("MySQL Script2") >= 0);
        TMF_Cod* w = nv::test::scriptWindow(first);
        QVERIFY(!w->ScriptModified);
        const QStringList lines = linesOf(w->editor()->wholeText());
        QCOMPARE(lines.size(), 59);   // 58 lines, each ended
        QCOMPARE(lines.first(), QString("#!/usr/bin/perl"));
        QCOMPARE(lines[14], QString("$dbdriver  = \"mysql\";"));
        // The opening comments say how to get the modules on this system: the module names as Perl
        // spells them, package commands, no other system's paths or tools.
        const QString comments = lines.mid(2, 7).join('\n');
        for (const QString& line : lines.mid(2, 7))
            QVERIFY2(line.startsWith('#'), qPrintable(line));
        QVERIFY(comments.contains("DBI and DBD::mysql"));
        QVERIFY(comments.contains("apt-get install libdbi-perl libdbd-mysql-perl"));
        for (const char* other : {"Windows", "C:\\", ".bat", "ppm", ".exe"})
            QVERIFY2(!comments.contains(QLatin1String(other)), other);
        QCOMPARE(lines[20], QString("$tablename = \"testnorvane\";"));
        QCOMPARE(lines[29], QString(21, ' ') + "$username, $password) || die print \"Can't connect\";");
        QCOMPARE(lines[57], QString("$dbh->disconnect;"));
        QCOMPARE(lines[58], QString());
        for (int k = 14; k <= 20; ++k)
            QCOMPARE(lines[k].indexOf('='), 11);
        // Every line ends with CR LF.
        const QString raw = nv::mySqlSampleScript();
        // 58 CR LF pairs and 58 line feeds together mean no line ends with a bare line feed.
        QCOMPARE(raw.count("\r\n"), 58);
        QCOMPARE(raw.count('\n'), 58);
        QString out;
        // On failure QVERIFY2 prints perl's output.
        QVERIFY2(perlCompiles(raw, &out), qPrintable(out));
        NV_EXPECT_SCREENSHOT(w, "mysql_sample_script");
    }

    void access_folderFileAndPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "secret";
        QTest::newRow("blanks kept") << "  two words ";
        QTest::newRow("empty") << "";
        // A single quote and backslashes test that the password survives inside a single-quoted
        // Perl string.
        QTest::newRow("quote and backslash") << "it's a \\ pass\\";
    }
    void access_folderFileAndPassword()
    {
        QFETCH(QString, password);
        Ide ide;
        nv::test::mainWindow()->show();
        const QString db = ide.write("data/People.mdb", "x");
        Access a{db, password};
        answerAccess(ide, a);
        QVERIFY(ide.click("MSAccessScript1"));
        QCOMPARE(a.shown, 1);
        QVERIFY(ide.prompts().messages().isEmpty());
        const int slot = Ide::slotOf("MS Access Script1");
        QVERIFY(slot >= 0);
        const QString text = nv::test::scriptWindow(slot)->editor()->wholeText();
        const QStringList lines = linesOf(text);
        QCOMPARE(lines.size(), 66);
        QCOMPARE(lines[9], "$Dir = '" + ide.files + "/data';");
        QCOMPARE(lines[10], QString("$DBase = 'People.mdb';"));
        QCOMPARE(lines[19], QString(24, ' ') + "\"DBQ=$Dir\\\\$DBase\",");
        QCOMPARE(lines[64], QString("$db->Close();"));
        QString out;
        QVERIFY2(perlCompiles(text, &out), qPrintable(out));
        // The Perl string holds exactly what was typed.
        QProcess perl;
        perl.start("perl", {"-e", lines[12] + " print $password;"});
        QVERIFY(perl.waitForFinished(nv::test::ProcessBound));
        QCOMPARE(QString::fromUtf8(perl.readAllStandardOutput()), password);
    }

    // For a missing database file, an error with a CR LF between text and path is shown. The
    // window still opens with empty $Dir and $DBase, and the password kept.
    void access_missingFile_reportsAndStillOpens()
    {
        Ide ide;
        nv::test::mainWindow()->show();
        const QString missing = ide.files + "/none.mdb";
        Access a{missing, "pw"};
        answerAccess(ide, a);
        QVERIFY(ide.click("MSAccessScript1"));
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"Cannot open file\r\n" + missing});
        QCOMPARE(ide.prompts().last().icon, nv::Prompts::Icon::Error);
        const int slot = Ide::slotOf("MS Access Script1");
        QVERIFY(slot >= 0);
        const QStringList lines = linesOf(nv::test::scriptWindow(slot)->editor()->wholeText());
        QCOMPARE(lines[9], QString("$Dir = '';"));
        QCOMPARE(lines[10], QString("$DBase = '';"));
        QCOMPARE(lines[12], QString("$password = 'pw';"));
    }

    // Cancel in the ODBC dialog opens no window. The two kinds of script are then each captioned
    // with number 1, so their counters are separate.
    void access_cancelCountsNothing_andKindsCountApart()
    {
        Ide ide;
        nv::test::mainWindow()->show();
        Access a{"", "", false};
        answerAccess(ide, a);
        QVERIFY(ide.click("MSAccessScript1"));
        QCOMPARE(a.shown, 1);
        QCOMPARE(ide.openCount(), 0);
        QVERIFY(ide.prompts().messages().isEmpty());
        QVERIFY(ide.click("MySQLScript1"));
        a.ok = true;
        QVERIFY(ide.click("MSAccessScript1"));   // empty name: reported, opened
        QVERIFY(Ide::slotOf("MySQL Script1") >= 0);
        QVERIFY(Ide::slotOf("MS Access Script1") >= 0);
    }

    // Checks the ODBC dialog's captions and browse button inside an immediately called lambda. A
    // failing check therefore still reaches the Esc, which closes the dialog without opening a
    // window.
    void access_dialogLook()
    {
        Ide ide;
        bool checked = false;
        ide.prompts().setDialogHook([&](QWidget* dialog) {
            auto* d = qobject_cast<TMF_ODBCOpt*>(dialog);
            if (!d)
                return int(QDialog::Rejected);
            [&] {
                QCOMPARE(d->objectName(), QString("MF_ODBCOpt"));
                QCOMPARE(d->windowTitle(), QString("ODBC MS Access"));
                QCOMPARE(d->Label1->text(), QString("File name:"));
                QCOMPARE(d->Label2->text(), QString("Password:"));
                QVERIFY(d->Button1->isEnabled());
                QCOMPARE(d->Button1->text(), QString("OK"));
                QCOMPARE(d->Button2->text(), QString("Cancel"));
                QCOMPARE(d->Button3->text(), QString("Help"));
                // The browse button fills the file name.
                ide.prompts().pushFile("/tmp/chosen.mdb");
                d->BrowseAction->trigger();
                QCOMPARE(d->DCFileNameEdit1->text(), QString("/tmp/chosen.mdb"));
                QVERIFY(ide.prompts().last().request.filter.contains("*.mdb"));
                NV_EXPECT_SCREENSHOT(d, "odbc_ms_access");
                checked = true;
            }();
            QTest::keyClick(d->Edit1, Qt::Key_Escape);
            return d->result();
        });
        QVERIFY(ide.click("MSAccessScript1"));
        QVERIFY(checked);
        QCOMPARE(ide.openCount(), 0);
    }

    // Ten windows from TBXItem1 fill the slot table, so the next window is refused with a message.
    // After one window is closed, the next window is expected to be captioned 2, not 1: the
    // refused attempt still used number 1.
    void fullSlotTable_skipsANumber()
    {
        Ide ide;
        nv::test::mainWindow()->show();
        for (int k = 0; k < 10; ++k)
            QVERIFY(ide.click("TBXItem1"));
        QCOMPARE(ide.openCount(), 10);
        QVERIFY(ide.click("MySQLScript1"));
        QCOMPARE(ide.openCount(), 10);
        QVERIFY(ide.prompts().messageTexts().contains("At present you can work\r\nwith 10 scripts only."));
        QVERIFY(nv::test::mainWindow()->slotWindows().close(0));
        // flushDeletes runs before counting so the closed window no longer counts as open.
        Ide::flushDeletes();
        QCOMPARE(ide.openCount(), 9);
        QVERIFY(ide.click("MySQLScript1"));
        QVERIFY(Ide::slotOf("MySQL Script2") >= 0);
        QCOMPARE(Ide::slotOf("MySQL Script1"), -1);
    }
};

QTEST_MAIN(SampleScriptsTest)
#include "tst_samplescripts.moc"
