// The encoding of a saved script: a script keeps the encoding it was read in and every byte the user did
// not edit (binary data after __DATA__ included); a character the encoding cannot hold is a question
// before the file becomes UTF-8, and No or Cancel leave the file and the window's Modified mark as they
// were. Every way a script is written (Save, Save As, Save All, the close question) asks it.
#include "editing/FileFixture.h"

using filetest::Ide;
using nv::Prompts;

namespace {

const QString Arrow = QString::fromUtf8("\xe2\x86\x92");   // U+2192, not in Windows-1252

// A Windows-1252 script with binary data after __DATA__: every byte but CR (a line end of the saving
// format), the five bytes the code page leaves undefined and NUL among them.
QByteArray latinScript()
{
    QByteArray bytes = "print \"caf\xe9 \x80\\n\";\n__DATA__\n";
    for (int i = 0; i < 1022; ++i) {
        const char b = char((i * 37 + i / 256) & 0xff);
        bytes += b == '\r' ? '\x8d' : b;
    }
    bytes += '\n';
    return bytes;
}

// UTF-8 but for one stray byte: read as Windows-1252.
const QByteArray StrayByte = "print \"caf\xc3\xa9\\n\"; # \xff\n";
const QByteArray Utf8Script = "print \"caf\xc3\xa9\\n\";\n";

// Types at the caret with real key presses; characters outside ASCII as a keyboard layout gives them.
void typeText(nv::ScriptEditor* editor, const QString& text)
{
    editor->setFocus();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(editor, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The file's bytes with the typed text put in at the end of its first line.
QByteArray withTyped(const QByteArray& file, const QByteArray& typed)
{
    QByteArray out = file;
    return out.insert(file.indexOf('\n'), typed);
}

// How the script is written.
enum class Way { CtrlS, SaveAll, SaveAsOverItself, CloseQuestion };

} // namespace

Q_DECLARE_METATYPE(Way)

class SaveEncodingTest : public QObject {
    Q_OBJECT
private slots:
    void save_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("answer");        // to the encoding question; 0: none may be asked
        QTest::addColumn<QByteArray>("saved");  // the file afterwards ("" : the text as UTF-8)

        const QByteArray latin = latinScript();
        const QString arrow = QStringLiteral("# ") + Arrow;
        QTest::newRow("Windows-1252, fitting characters: untouched bytes stay")
            << latin << QString::fromUtf8("# \xc3\xa9\xe2\x82\xac") << Way::CtrlS << 0 << withTyped(latin, "# \xe9\x80");
        QTest::newRow("Windows-1252, arrow, No") << latin << arrow << Way::CtrlS << int(Prompts::No) << latin;
        QTest::newRow("Windows-1252, arrow, box closed") << latin << arrow << Way::CtrlS << int(Prompts::Cancel) << latin;
        QTest::newRow("Windows-1252, arrow, Yes") << latin << arrow << Way::CtrlS << int(Prompts::Yes) << QByteArray();
        QTest::newRow("Windows-1252, arrow, Save All, No") << latin << arrow << Way::SaveAll << int(Prompts::No) << latin;
        QTest::newRow("Windows-1252, arrow, Save As, No")
            << latin << arrow << Way::SaveAsOverItself << int(Prompts::No) << latin;
        QTest::newRow("Windows-1252, arrow, close question, No")
            << latin << arrow << Way::CloseQuestion << int(Prompts::No) << latin;
        QTest::newRow("Windows-1252, arrow, close question, Yes")
            << latin << arrow << Way::CloseQuestion << int(Prompts::Yes) << QByteArray();
        QTest::newRow("UTF-8 with a stray byte, fitting character: not doubled")
            << StrayByte << QString::fromUtf8("\xc3\xa9") << Way::CtrlS << 0 << withTyped(StrayByte, "\xe9");
        QTest::newRow("UTF-8 with a stray byte, arrow, No") << StrayByte << arrow << Way::CtrlS << int(Prompts::No)
                                                           << StrayByte;
        QTest::newRow("UTF-8, arrow: no question")
            << Utf8Script << arrow << Way::CtrlS << 0 << withTyped(Utf8Script, "# \xe2\x86\x92");
    }
    void save()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, typed);
        QFETCH(Way, way);
        QFETCH(int, answer);
        QFETCH(QByteArray, saved);
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("latin.pl", file);
        ide.open(path);
        nv::ScriptEditor* editor = Ide::editor(0);
        editor->moveCaret(0, editor->lineLength(0));
        typeText(editor, typed);
        const QString text = editor->wholeText();
        QVERIFY(text.contains(typed));

        ide.prompts().clearShown();
        // The answers in the order the questions come: the command's own first, then the encoding's.
        if (way == Way::CloseQuestion)
            ide.prompts().pushMessageAnswer(Prompts::Yes);   // "Save changes to latin.pl?"
        if (way == Way::SaveAsOverItself) {
            ide.prompts().pushSaveFile(path);
            ide.prompts().pushMessageAnswer(Prompts::Yes);   // "... already exists. Replace it?"
        }
        if (answer)
            ide.prompts().pushMessageAnswer(answer);
        switch (way) {
        case Way::CtrlS:
            QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
            break;
        case Way::SaveAll:
            QVERIFY(ide.click("SaveAll1"));
            break;
        case Way::SaveAsOverItself:
            QVERIFY(ide.click("SaveAs1"));
            break;
        case Way::CloseQuestion:
            nv::test::scriptWindow(0)->close();
            break;
        }
        QCOMPARE(ide.prompts().unusedAnswers(), 0);

        const QString question = QStringLiteral("latin.pl is saved in Windows-1252, which has no '") + Arrow
            + QStringLiteral("'. Save it as UTF-8? Other characters of the file change too.");
        const bool asked = ide.prompts().messageTexts().contains(question);
        QCOMPARE(asked, answer != 0);
        if (saved.isEmpty()) {
            // Yes: the whole file in UTF-8, the text as it was typed.
            const QByteArray bytes = Ide::bytesOf(path);
            QVERIFY(bytes.startsWith("print \"caf\xc3\xa9 \xe2\x82\xac\\n\";# \xe2\x86\x92\n"));
            QCOMPARE(QString::fromUtf8(bytes), text + (text.endsWith('\n') ? "" : "\n"));
            return;
        }
        QVERIFY2(Ide::bytesOf(path) == saved, "the file's bytes differ");
        if (answer != 0) {
            // No or Cancel: nothing written, the script still modified and open.
            QVERIFY(nv::test::scriptWindow(0));
            QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
            QCOMPARE(nv::test::scriptWindow(0)->statusText(1), QString(" Modified"));
            QCOMPARE(editor->wholeText(), text);
        } else {
            QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
        }
    }

    // After Yes the script is a UTF-8 script: the next save asks nothing and writes UTF-8.
    void yes_makesTheScriptUtf8()
    {
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("latin.pl", "# caf\xe9\n");
        ide.open(path);
        nv::ScriptEditor* editor = Ide::editor(0);
        editor->moveCaret(0, editor->lineLength(0));
        typeText(editor, Arrow);
        ide.prompts().pushMessageAnswer(Prompts::Yes);
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ide::bytesOf(path), QByteArray("# caf\xc3\xa9\xe2\x86\x92\n"));
        typeText(editor, QStringLiteral("x"));
        ide.prompts().clearShown();
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        QCOMPARE(Ide::bytesOf(path), QByteArray("# caf\xc3\xa9\xe2\x86\x92x\n"));
    }
};

QTEST_MAIN(SaveEncodingTest)
#include "tst_saveencoding.moc"
