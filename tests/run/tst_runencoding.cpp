// A run, a syntax check and a debug session give perl the script's bytes as its file holds them, or as a
// save would write them: a Windows-1252 script runs in Windows-1252, a UTF-8 one in UTF-8, and a byte
// order mark stays at the start of the copy. Text the script's encoding cannot hold is asked about first,
// with the save's question; No starts nothing.
#include "RunFixture.h"

#include "editing/FileService.h"
#include "editing/ScriptFileIO.h"
#include "editor/ScriptTextFormat.h"
#include "run/RunFiles.h"

#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What perl printed, without the pre-written blank line a run file holds until the script writes.
QByteArray printed(int slot)
{
    return readAll(outFilePath(slot));
}

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

// Prints a word and the length of another: the bytes and the count tell how perl read the script.
// In a BEGIN block, so a syntax check prints it too.
QByteArray latinScript()
{
    return "BEGIN { binmode STDOUT; print \"caf\xE9 \", length(\"na\xEFve\"), \"\\n\"; }\n";
}
QByteArray utf8Script()
{
    return "BEGIN { binmode STDOUT; print \"caf\xC3\xA9 \", length(\"na\xC3\xAFve\"), \"\\n\"; }\n";
}

struct EncodedRun : RunProgram {
    QTemporaryDir dir;

    // The script file opened as the user opens it (File > Open), in slot 0, the active script.
    TMF_Cod* openFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        if (!writeBytes(path, bytes))
            return nullptr;
        OpenScriptFile(ProgramFixture::editing(), OpenMode::Path, path);
        const int slot = slotOf(name);
        if (slot < 0)
            return nullptr;
        readyToRun(slot);
        if (Command* c = nv::test::mainWindow()->commands()->command(QStringLiteral("SyntaxCheck1")))
            c->setEnabled(true);
        TMF_Cod* w = scriptWindow(slot);
        w->show();
        QApplication::setActiveWindow(w);
        return w;
    }
};

} // namespace

class RunEncodingTest : public QObject {
    Q_OBJECT
private slots:
    void runAndCheck_givePerlTheScriptsOwnBytes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("expected");
        for (const auto& [key, name] : {std::pair{int(Qt::Key_F9), "F9"}, std::pair{int(Qt::Key_F12), "F12"}}) {
            QTest::addRow("%s windows-1252", name) << key << latinScript() << QByteArray("caf\xE9 5\n");
            QTest::addRow("%s utf-8", name) << key << utf8Script() << QByteArray("caf\xC3\xA9 6\n");
            QTest::addRow("%s utf-8 with a byte order mark", name)
                << key << ByteOrderMark + utf8Script() << QByteArray("caf\xC3\xA9 6\n");
        }
    }
    void runAndCheck_givePerlTheScriptsOwnBytes()
    {
        QFETCH(int, key);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, expected);
        EncodedRun p;
        QVERIFY(p.dir.isValid());
        TMF_Cod* w = p.openFile(QStringLiteral("latin.pl"), file);
        QVERIFY(w);
        const int slot = w->SlotIndex;
        QTest::keyClick(w->editor(), Qt::Key(key));
        QVERIFY(p.tickUntilIdle(slot));
        QCOMPARE(printed(slot), expected);
        // Nothing on standard error but the check's verdict.
        const QStringList rows = RunProgram::errorRows(w);
        if (key == Qt::Key_F12)
            QVERIFY2(rows.size() == 1 && rows.first().endsWith(QLatin1String("syntax OK")), qPrintable(rows.join('|')));
        else
            QCOMPARE(rows, QStringList());
        // The copy starts as the file does: with the mark when it has one, and nowhere else.
        const QByteArray copy = readAll(tempScriptPath(slot));
        QCOMPARE(copy.startsWith(ByteOrderMark), file.startsWith(ByteOrderMark));
        QCOMPARE(copy.count(ByteOrderMark), file.count(ByteOrderMark));
        QVERIFY(p.prompts().messages().isEmpty());
    }

    // A Windows-1252 script holding a character that code page has no byte for: the start asks the
    // save's question. No starts nothing and keeps the script's encoding (a save asks again); Yes runs
    // the script as UTF-8, and its saves are UTF-8 from then on.
    void textTheEncodingCannotHold_isAskedAboutFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(Prompts::No);
        QTest::newRow("Yes") << int(Prompts::Yes);
    }
    void textTheEncodingCannotHold_isAskedAboutFirst()
    {
        QFETCH(int, answer);
        EncodedRun p;
        QVERIFY(p.dir.isValid());
        TMF_Cod* w = p.openFile(QStringLiteral("latin.pl"), latinScript());
        QVERIFY(w);
        const int slot = w->SlotIndex;
        QCOMPARE(scriptEncoding(w->editor()), Encoding::Windows1252);
        // The user types an arrow into a comment at the end of the script.
        w->editor()->setCursorPosition(1, 0);
        QTest::keyClicks(w->editor(), QStringLiteral("# "));
        // A key whose text is the arrow (as a keyboard layout that has it gives it).
        QTest::sendKeyEvent(QTest::Press, w->editor(), Qt::Key_unknown, QStringLiteral("\u2192"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w->editor(), Qt::Key_unknown, QStringLiteral("\u2192"), Qt::NoModifier);
        QVERIFY(w->editor()->wholeText().contains(QStringLiteral("# \u2192")));
        QVERIFY(writeBytes(outFilePath(slot), "earlier output\n"));

        p.prompts().pushMessageAnswer(answer);
        QTest::keyClick(w->editor(), Qt::Key_F9);
        QCOMPARE(p.prompts().messages().size(), 1);
        const auto box = p.prompts().messages().constFirst();
        QCOMPARE(box.text, QStringLiteral("latin.pl is saved in Windows-1252, which has no '\u2192'. Run it as UTF-8, "
                                          "and save it as UTF-8 from now on? Other characters of the file change too."));
        QCOMPARE(box.buttons, int(Prompts::Yes | Prompts::No));
        if (answer == Prompts::No) {
            QVERIFY(!p.process(slot));
            QCOMPARE(runOf(slot).SlotRunState, RunState::Idle);
            QCOMPARE(printed(slot), QByteArray("earlier output\n"));
            QCOMPARE(scriptEncoding(w->editor()), Encoding::Windows1252);
            return;
        }
        QVERIFY(p.tickUntilIdle(slot));
        QCOMPARE(printed(slot), QByteArray("caf\xC3\xA9 6\n"));
        QVERIFY(readAll(tempScriptPath(slot)).endsWith("# \xE2\x86\x92"));
        QCOMPARE(scriptEncoding(w->editor()), Encoding::Utf8);
        // The next run asks nothing: the script is UTF-8 now.
        QTest::keyClick(w->editor(), Qt::Key_F9);
        QVERIFY(p.tickUntilIdle(slot));
        QCOMPARE(p.prompts().messages().size(), 1);
        QCOMPARE(printed(slot), QByteArray("caf\xC3\xA9 6\n"));
    }
};

QTEST_MAIN(RunEncodingTest)
#include "tst_runencoding.moc"
