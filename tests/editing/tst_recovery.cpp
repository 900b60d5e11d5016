// Recovery copies: a termination signal keeps the text of every modified script (the real handler,
// through its pipe), the next start offers each back, and a save or close discards the copy. Nothing
// is written into a script's own file without the user's word.
#include "FileFixture.h"

#include "editing/Recovery.h"
#include "editing/ScriptFileIO.h"

#include <csignal>

using filetest::Ide;

namespace {

QString offerText(const QString& path)
{
    return path + " was not saved when Norvane ended.\r\nOpen the unsaved text again?\r\n"
                  "(No discards it; Cancel keeps it for the next start.)";
}

QStringList copyFiles()
{
    return QDir(nv::recoveryFolder()).entryList({"*.copy"}, QDir::Files, QDir::Name);
}

// Moves the copies a first "run" left into the folder of the next one (each fixture has its own).
void carryCopies(const QString& fromFolder)
{
    QDir().mkpath(nv::recoveryFolder());
    for (const QString& name : QDir(fromFolder).entryList({"*.copy"}, QDir::Files))
        QVERIFY(QFile::rename(fromFolder + name, nv::recoveryFolder() + name));
}

// The ending after a signal, caught: records the signal instead of ending the test program.
struct CaughtEnd {
    QList<int> signals_;
    CaughtEnd()
    {
        nv::setRecoveryEndForTest([this](int sig) { signals_ << sig; });
    }
    ~CaughtEnd() { nv::setRecoveryEndForTest({}); }
};

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { nv::installRecovery(); }

    // Every termination signal: the modified scripts are kept (an unmodified one is not), the script
    // files stay as they were, the run files go; the next start offers each copy back.
    void signal_keepsModifiedScripts_nextStartOffersThemBack_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signal_keepsModifiedScripts_nextStartOffersThemBack()
    {
        QFETCH(int, sig);
        QString firstFolder;
        QString untitled;
        QTemporaryDir scripts;   // outlives both runs
        const QString a = scripts.path() + "/a.pl";
        const QString b = scripts.path() + "/b.pl";
        {
            Ide ide;
            QVERIFY(ide.click("Unix1"));
            for (const auto& [path, bytes] : {std::pair{a, QByteArray("caf\xe9;\n")}, std::pair{b, QByteArray("b;\n")}}) {
                QFile f(path);   // a.pl in Windows-1252
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
            ide.open(a);
            ide.open(b);
            TMF_Cod* fresh = Ide::newScript();
            QVERIFY(fresh);
            untitled = MF_Start->PathOfSlot(2);
            Ide::editor(0)->moveCaret(0, 0);
            Ide::type(0, "my ");
            Ide::type(2, "print 1;");
            QVERIFY(MF_Cod(0)->ScriptModified && !MF_Cod(1)->ScriptModified && MF_Cod(2)->ScriptModified);
            const QString newText = Ide::editor(2)->wholeText();   // the new script's start text, typed into
            QVERIFY(newText.startsWith("print 1;"));
            QVERIFY(nv::writeTempFile("Out10.txt", "output"));
            QVERIFY(nv::writeTempFile("OutExt.htm", "<p>page</p>"));

            CaughtEnd end;
            QVERIFY(::raise(sig) == 0);   // the real handler, the real pipe
            QTRY_COMPARE_WITH_TIMEOUT(end.signals_, QList<int>{sig}, 10000);

            QCOMPARE(copyFiles().size(), 2);
            const QList<nv::RecoveryCopy> copies = nv::readRecoveryCopies();
            QCOMPARE(copies.size(), 2);
            QCOMPARE(copies[0].path, a);
            QCOMPARE(copies[0].text, QString::fromUtf8("my caf\xc3\xa9;\n"));
            QCOMPARE(int(copies[0].encoding), int(nv::Encoding::Windows1252));
            QCOMPARE(int(copies[0].format), int(nv::LineEndFormat::Unix));
            QVERIFY(copies[0].stamp.valid);
            QCOMPARE(copies[1].path, untitled);
            QCOMPARE(copies[1].text, newText);
            QVERIFY(!copies[1].stamp.valid);
            // Nothing went into the scripts' files; the run files are gone; the shutdown ran.
            QCOMPARE(Ide::bytesOf(a), QByteArray("caf\xe9;\n"));
            QCOMPARE(Ide::bytesOf(b), QByteArray("b;\n"));
            QVERIFY(!QFileInfo::exists(nv::tempFolder() + "Out10.txt"));
            QVERIFY(!QFileInfo::exists(nv::tempFolder() + "OutExt.htm"));
            QVERIFY(MF_Start->shutdownDone());
            firstFolder = nv::recoveryFolder();
            // (This fixture's folder goes with it: the copies move to the next start's folder first.)
            const QString keep = QDir::tempPath() + "/carried";
            QDir(keep).removeRecursively();
            QDir().mkpath(keep);
            for (const QString& name : copyFiles())
                QVERIFY(QFile::rename(firstFolder + name, keep + "/" + name));
            firstFolder = keep + "/";
        }
        // The next start: the first copy opened again (Yes), the second discarded (No).
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        carryCopies(firstFolder);
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        nv::OfferRecoveredScripts();
        QCOMPARE(ide.prompts().messageTexts(), (QStringList{offerText(a), offerText(untitled)}));
        QCOMPARE(MF_Start->PathOfSlot(0), a);
        QCOMPARE(Ide::editor(0)->wholeText(), QString::fromUtf8("my caf\xc3\xa9;\n"));
        QVERIFY(MF_Cod(0)->ScriptModified);
        QVERIFY(!MF_Start->scriptSlots()[1].SlotInUse);
        QCOMPARE(copyFiles().size(), 1);   // the discarded one is gone, the opened one stays until saved
        QCOMPARE(Ide::bytesOf(a), QByteArray("caf\xe9;\n"));
        // Undo goes back to what the file holds.
        Ide::editor(0)->undo();
        QCOMPARE(Ide::editor(0)->wholeText(), QString::fromUtf8("caf\xc3\xa9;\n"));
        Ide::editor(0)->redo();
        // The user's save writes it in its own encoding, and the copy goes.
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ide::bytesOf(a), QByteArray("my caf\xe9;\n"));
        QVERIFY(copyFiles().isEmpty());
        QDir(firstFolder).removeRecursively();
    }

    // The copies kept at the session's end (the user may still cancel the logout): a close without
    // saving and a save each discard their script's copy; Cancel at the next start keeps it.
    void sessionEnd_copies_closeOrSaveDiscards_cancelKeeps()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        const QString b = ide.write("b.pl", "2;\n");
        ide.open(a);
        ide.open(b);
        Ide::type(0, "x");
        Ide::type(1, "y");
        QCOMPARE(nv::writeRecoveryCopies(), 2);
        QCOMPARE(copyFiles().size(), 2);
        // Written again (the user typed on): the same copy, updated.
        Ide::type(0, "z");
        QCOMPARE(nv::writeRecoveryCopies(), 2);
        QCOMPARE(copyFiles().size(), 2);
        QCOMPARE(nv::readRecoveryCopies().value(0).text, QString("xz1;\n"));
        // Close without saving: its copy goes.
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        MF_Cod(0)->close();
        QCOMPARE(copyFiles().size(), 1);
        QCOMPARE(nv::readRecoveryCopies().value(0).path, b);
        // A refused close keeps it; a save discards it.
        ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
        MF_Cod(1)->close();
        QCOMPARE(copyFiles().size(), 1);
        QVERIFY(nv::SaveSlot(1));
        QVERIFY(copyFiles().isEmpty());
        QCOMPARE(Ide::bytesOf(b), QByteArray("y2;\n"));

        // Cancel at the offer keeps a copy for a later start.
        Ide::type(1, "w");
        QCOMPARE(nv::writeRecoveryCopies(), 1);
        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::Cancel);
        nv::OfferRecoveredScripts();
        QCOMPARE(ide.prompts().messageTexts(), QStringList{offerText(b)});
        QCOMPARE(copyFiles().size(), 1);
    }

    // The file was changed by another program, or deleted, after the text was kept: the recovered
    // script asks before a save writes over the change, and offers to write a deleted file again.
    void recovered_fileChangedOrDeletedSince_saveAsksFirst()
    {
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString a = ide.write("a.pl", "1;\n");
        const QString gone = ide.write("gone.pl", "2;\n");
        ide.open(a);
        ide.open(gone);
        Ide::type(0, "x");
        Ide::type(1, "y");
        QCOMPARE(nv::writeRecoveryCopies(), 2);
        // As at a new start: the windows go (their copies stay), the files change behind them.
        nv::setRecoveryEndForTest([](int) {});
        const QStringList kept = copyFiles();
        for (const QString& name : kept)
            QFile::copy(nv::recoveryFolder() + name, nv::recoveryFolder() + name + ".keep");
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        MF_Cod(0)->close();
        MF_Cod(1)->close();
        for (const QString& name : kept)
            QVERIFY(QFile::rename(nv::recoveryFolder() + name + ".keep", nv::recoveryFolder() + name));
        nv::setRecoveryEndForTest({});
        ide.write("a.pl", "changed;\n");
        QVERIFY(QFile::remove(gone));

        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        nv::OfferRecoveredScripts();
        QCOMPARE(ide.prompts().messageTexts(), (QStringList{offerText(a), offerText(gone)}));
        QCOMPARE(Ide::editor(0)->wholeText(), QString("x1;\n"));
        QCOMPARE(Ide::editor(1)->wholeText(), QString("y2;\n"));
        QCOMPARE(MF_Start->PathOfSlot(1), gone);
        QCOMPARE(MF_Cod(1)->windowTitle(), QString("gone.pl"));

        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        QVERIFY(!nv::SaveSlot(0));
        QCOMPARE(ide.prompts().messageTexts().value(0), a + " was changed by another program. Overwrite it?");
        QCOMPARE(Ide::bytesOf(a), QByteArray("changed;\n"));

        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        QVERIFY(nv::SaveSlot(1));
        QCOMPARE(ide.prompts().messageTexts(), QStringList{gone + " no longer exists. Save it again there?"});
        QCOMPARE(Ide::bytesOf(gone), QByteArray("y2;\n"));
    }

    // What is not a copy of ours, or a damaged one, is neither offered nor removed.
    void damagedCopies_areNotOfferedAndStay_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another file") << QByteArray("hello\n\nworld");
        QTest::newRow("no path") << QByteArray("Norvane recovery copy 1\nencoding UTF-8\n\ntext");
        QTest::newRow("broken stamp") << QByteArray("Norvane recovery copy 1\npath /x.pl\nstamp 1 2\n\ntext");
        QTest::newRow("header cut off") << QByteArray("Norvane recovery copy 1\npath /x.pl\n");
    }
    void damagedCopies_areNotOfferedAndStay()
    {
        QFETCH(QByteArray, bytes);
        Ide ide;
        QDir().mkpath(nv::recoveryFolder());
        QFile f(nv::recoveryFolder() + "1-2-3.copy");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        nv::OfferRecoveredScripts();
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        QVERIFY(!MF_Start->scriptSlots()[0].SlotInUse);
        QCOMPARE(copyFiles(), QStringList{"1-2-3.copy"});
    }

    // A copy's own format: every path byte and every character of the text come back.
    void copyBytes_roundTrip()
    {
        nv::RecoveryCopy copy;
        copy.path = QFile::decodeName("/tmp/odd\nname \xff/caf\xe9.pl");
        copy.caption = "caf\u00e9.pl";
        copy.encoding = nv::Encoding::Windows1252;
        copy.format = nv::LineEndFormat::Mac;
        copy.stamp.valid = true;
        copy.stamp.device = 1;
        copy.stamp.inode = 2;
        copy.stamp.size = 3;
        copy.stamp.mtimeNs = 4;
        copy.stamp.ctimeNs = 5;
        copy.stamp.digest = QByteArray("\x00\x01\xff", 3);
        copy.text = QString("line\n\nlast \u20ac\n") + QChar(0) + "nul";
        nv::RecoveryCopy back;
        QVERIFY(nv::parseRecoveryCopy(nv::recoveryCopyBytes(copy), &back));
        QCOMPARE(QFile::encodeName(back.path), QFile::encodeName(copy.path));
        QCOMPARE(back.caption, copy.caption);
        QCOMPARE(int(back.encoding), int(copy.encoding));
        QCOMPARE(int(back.format), int(copy.format));
        QVERIFY(back.stamp == copy.stamp);
        QCOMPARE(back.text, copy.text);
    }
};

QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
