// Files changed by other programs while they are open: Save asks before writing over the change, and an
// unedited script offers to reload when its window is activated.
#include "FileFixture.h"

#include "editing/ScriptFileIO.h"
#include "support/WaitBounds.h"

#include <cerrno>
#include <cstring>

using filetest::Ide;

namespace {

// Runs a shell command line with the real shell, as a user changing a file from a terminal would.
bool shell(const QString& command)
{
    QProcess sh;
    sh.start("/bin/sh", {"-c", command});
    return sh.waitForFinished(nv::test::ProcessBound) && sh.exitStatus() == QProcess::NormalExit && sh.exitCode() == 0;
}

QString quoted(const QString& path)
{
    return "'" + QString(path).replace("'", "'\\''") + "'";
}

QString overwriteQuestion(const QString& path)
{
    return path + " was changed by another program. Overwrite it?";
}

QString reloadQuestion(const QString& path)
{
    return path + " was changed by another program. Reload it?";
}

} // namespace

class ExternalChangesTest : public QObject {
    Q_OBJECT
private slots:
    // How the other program changed the file; each must be seen.
    void save_afterAnExternalChange_asks_data()
    {
        QTest::addColumn<QString>("change");   // shell command, %1 = the quoted path
        QTest::addColumn<QByteArray>("onDisk");
        QTest::newRow("line appended") << "echo appended >> %1" << QByteArray("1;\nappended\n");
        QTest::newRow("same size rewritten in place") << "printf '2;\\n' > %1" << QByteArray("2;\n");
        QTest::newRow("replaced by rename") << "printf '3;\\n' > %1.new && mv %1.new %1" << QByteArray("3;\n");
        // Only the change time tells this one: size, inode and modification time are as they were.
        QTest::newRow("same size rewritten, modification time set back")
            << "touch -r %1 %1.ref && printf '4;\\n' > %1 && touch -r %1.ref %1 && rm %1.ref" << QByteArray("4;\n");
    }
    void save_afterAnExternalChange_asks()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, onDisk);
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("ext.pl", "1;\n");
        ide.open(path);
        Ide::editor(0)->moveCaret(0, 2);
        Ide::type(0, "x ");   // a blank at the end of the caret line: a save trims it, a refused one does not
        QVERIFY(shell(change.arg(quoted(path))));
        QCOMPARE(Ide::bytesOf(path), onDisk);

        // No: the file stays as the other program left it and the edits stay, modified.
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ide.prompts().messageTexts(), QStringList{overwriteQuestion(path)});
        QCOMPARE(Ide::bytesOf(path), onDisk);
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QCOMPARE(Ide::editor(0)->lineText(0), QString("1;x "));

        // Yes: written; the next save of a further edit does not ask again.
        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ide.prompts().messageTexts(), QStringList{overwriteQuestion(path)});
        QCOMPARE(Ide::bytesOf(path), QByteArray("1;x\n"));
        QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
        ide.prompts().clearShown();
        Ide::type(0, "y");
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        QCOMPARE(Ide::bytesOf(path), QByteArray("1;xy\n"));
    }

    void save_unchangedFile_doesNotAsk()
    {
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("same.pl", "1;\n");
        ide.open(path);
        // Only read by another program, and its permissions changed: the content is what was read.
        QVERIFY(shell("cat " + quoted(path) + " > /dev/null && chmod 640 " + quoted(path)));
        Ide::type(0, "x");
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        QCOMPARE(Ide::bytesOf(path), QByteArray("x1;\n"));
    }

    void saveAll_changedFile_No_keepsItAndSavesTheOthers()
    {
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString a = ide.write("a.pl", "a;\n");
        const QString b = ide.write("b.pl", "b;\n");
        ide.open(a);
        ide.open(b);
        Ide::type(0, "x");
        Ide::type(1, "y");
        QVERIFY(shell("echo more >> " + quoted(a)));
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        nv::SaveAll1Click(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{overwriteQuestion(a)});
        QCOMPARE(Ide::bytesOf(a), QByteArray("a;\nmore\n"));
        QCOMPARE(Ide::bytesOf(b), QByteArray("yb;\n"));
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
    }

    // Closing with "Save changes?" Yes, then No to writing over the other program's change: the window
    // stays open with its edits, and the file stays as the other program left it.
    void close_saveYes_overwriteNo_keepsWindowAndFile()
    {
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("c.pl", "1;\n");
        ide.open(path);
        Ide::type(0, "x");
        QVERIFY(shell("echo theirs >> " + quoted(path)));
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);   // Save changes to c.pl?
        ide.prompts().pushMessageAnswer(nv::Prompts::No);    // ... Overwrite it?
        QTest::keyClick(Ide::editor(0), Qt::Key_F4, Qt::ControlModifier);
        Ide::flushDeletes();
        QCOMPARE(ide.prompts().messageTexts(), (QStringList{"Save changes to c.pl?", overwriteQuestion(path)}));
        QCOMPARE(ide.openCount(), 1);
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QCOMPARE(Ide::editor(0)->lineText(0), QString("x1;"));
        QCOMPARE(Ide::bytesOf(path), QByteArray("1;\ntheirs\n"));
    }

    void activation_uneditedScript_offersReload_keepsTheCaret()
    {
        Ide ide;
        const QString path = ide.write("r.pl", "line 0;\nline 1;\n");
        ide.open(path);
        Ide::editor(0)->moveCaret(1, 3);
        QVERIFY(shell("printf 'new 0;\\nnew 1 longer;\\nnew 2;\\n' > " + quoted(path)));
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        nv::test::scriptWindow(0)->FormActivate();
        QTRY_COMPARE(ide.prompts().messageTexts(), QStringList{reloadQuestion(path)});
        QCOMPARE(Ide::editor(0)->lineText(1), QString("new 1 longer;"));
        QCOMPARE(Ide::editor(0)->lineText(2), QString("new 2;"));
        QCOMPARE(Ide::editor(0)->caretLine(), 1);
        QCOMPARE(Ide::editor(0)->caretColumn(), 3);
        QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
        // The reloaded file is the one known now: an edit saves without a question.
        ide.prompts().clearShown();
        Ide::type(0, "#");
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        QVERIFY(Ide::bytesOf(path).contains("new#"));
    }

    void activation_reloadRefused_askedOnceAndSaveStillAsks()
    {
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("n.pl", "mine;\n");
        ide.open(path);
        QVERIFY(shell("echo theirs > " + quoted(path)));
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        nv::test::scriptWindow(0)->FormActivate();
        QTRY_COMPARE(ide.prompts().messageTexts().size(), 1);
        QCOMPARE(Ide::editor(0)->lineText(0), QString("mine;"));
        nv::test::scriptWindow(0)->FormActivate();
        QCoreApplication::processEvents();   // the offer comes after the activation event, if at all
        QCoreApplication::processEvents();
        QCOMPARE(ide.prompts().messageTexts().size(), 1);   // not again for the same change
        // The text still stems from the old file: saving over the change asks.
        Ide::type(0, "x");
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ide.prompts().messageTexts().last(), overwriteQuestion(path));
        QCOMPARE(Ide::bytesOf(path), QByteArray("theirs\n"));
    }

    // A folder put in place of the script: Yes to the offer fails with the reason, and the offer is not
    // made again for that same folder; once it changes, it is made again.
    void activation_folderInPlace_failedReloadIsNotOfferedAgain()
    {
        Ide ide;
        const QString path = ide.write("f.pl", "mine;\n");
        ide.open(path);
        QVERIFY(shell("rm " + quoted(path) + " && mkdir " + quoted(path)));
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        ide.prompts().pushMessageAnswer(nv::Prompts::Ok);
        nv::test::scriptWindow(0)->FormActivate();
        QTRY_COMPARE(ide.prompts().messageTexts().size(), 2);
        QCOMPARE(ide.prompts().messageTexts(),
                 (QStringList{reloadQuestion(path),
                              "Cannot open file\r\n" + path + ".\r\n" + QString::fromLocal8Bit(std::strerror(EISDIR))}));
        QCOMPARE(Ide::editor(0)->lineText(0), QString("mine;"));
        for (int i = 0; i < 3; ++i) {
            nv::test::scriptWindow(0)->FormActivate();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(ide.prompts().messageTexts().size(), 2);   // not again for the same folder
        // The folder changes: offered again.
        QVERIFY(shell("touch " + quoted(path + "/new") + " && touch -d '+1 hour' " + quoted(path)));
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        nv::test::scriptWindow(0)->FormActivate();
        QTRY_COMPARE(ide.prompts().messageTexts().size(), 3);
        QCOMPARE(ide.prompts().messageTexts().last(), reloadQuestion(path));
    }

    void activation_editedScript_offersNothing()
    {
        Ide ide;
        const QString path = ide.write("e.pl", "1;\n");
        ide.open(path);
        Ide::type(0, "x");
        QVERIFY(shell("echo other >> " + quoted(path)));
        nv::test::scriptWindow(0)->FormActivate();
        QCoreApplication::processEvents();   // the offer comes after the activation event, if at all
        QCoreApplication::processEvents();
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        QCOMPARE(Ide::editor(0)->lineText(0), QString("x1;"));
    }
};

QTEST_MAIN(ExternalChangesTest)
#include "tst_externalchanges.moc"
