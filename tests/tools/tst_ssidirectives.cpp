// Perl > SSI on script windows made by File > New: each of the seven items types its directive at the
// caret (filling a line up to a caret beyond its end), leaves the caret between the quotation marks of
// an empty value, keeps a selection's text, and reports its own error number without an active script.
#include "editing/FileFixture.h"

#include "platform/ErrorBox.h"
#include "tools/SsiDirectives.h"

namespace {

using filetest::Ide;

} // namespace

class SsiDirectivesTest : public QObject {
    Q_OBJECT
private slots:
    void directives_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("back");
        QTest::newRow("Exec") << "Exec1" << "<!--#exec cgi=\"\"-->" << 4;
        QTest::newRow("Cmd") << "Cmd1" << "<!--#exec cmd=\"\"-->" << 4;
        QTest::newRow("Date Local") << "Datelocal1" << "<!--#echo var=\"DATE_LOCAL\" -->" << 0;
        QTest::newRow("Date GMT") << "Dategmt1" << "<!--#echo var=\"DATE_GMT\" -->" << 0;
        QTest::newRow("Last Modified") << "LastModified1" << "<!--#flastmod file=\"\"-->" << 4;
        QTest::newRow("File Size") << "FileSize1" << "<!--#fsize file=\"\"-->" << 4;
        QTest::newRow("Include File") << "IncludeFile1" << "<!--#include file=\"\"-->" << 4;
    }
    void directives()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(int, back);
        Ide ide;
        TMF_Cod* w = newScript(ide, "first\n\nlast");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        // On an empty line at column 0.
        e->moveCaret(1, 0);
        QVERIFY(ide.command("SSI1")->isEnabled());
        QVERIFY(ide.click(item));
        QCOMPARE(e->wholeText(), "first\n" + text + "\nlast");
        QCOMPARE(e->caretPosition(), (nv::TextPosition{1, int(text.size()) - back}));
        QVERIFY(w->ScriptModified);
        // In the middle of a line: the rest of the line follows the directive.
        e->moveCaret(2, 2);
        QVERIFY(ide.click(item));
        QCOMPARE(e->lineText(2), "la" + text + "st");
        QCOMPARE(e->caretPosition(), (nv::TextPosition{2, 2 + int(text.size()) - back}));
        QVERIFY(ide.prompts().messageTexts().isEmpty());
    }

    void caretBeyondLineEnd_fillsTheLine()
    {
        Ide ide;
        TMF_Cod* w = newScript(ide, "a\n\nb");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->moveCaret(1, 6);
        QVERIFY(ide.click("IncludeFile1"));
        QCOMPARE(e->lineText(1), QString("      <!--#include file=\"\"-->"));
        QCOMPARE(e->caretPosition(), (nv::TextPosition{1, 25}));
        // Typing goes between the quotation marks.
        QTest::keyClicks(e, "footer.html");
        QCOMPARE(e->lineText(1), QString("      <!--#include file=\"footer.html\"-->"));
    }

    void selection_textStays_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("caret moved back") << "Exec1";
        QTest::newRow("caret after the directive") << "Datelocal1";
    }
    void selection_textStays()
    {
        QFETCH(QString, item);
        Ide ide;
        TMF_Cod* w = newScript(ide, "abc def");
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->select(0, 0, 0, 3);   // "abc", caret after it
        QVERIFY(ide.click(item));
        QVERIFY(e->wholeText().startsWith("abc<!--#"));
        QVERIFY(e->wholeText().endsWith("--> def"));
        QVERIFY(e->hasSelection());
    }

    void noActiveScript_eachItemsOwnError_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("error");
        QTest::newRow("Exec") << "Exec1" << 1184;
        QTest::newRow("Cmd") << "Cmd1" << 1185;
        QTest::newRow("Date Local") << "Datelocal1" << 1186;
        QTest::newRow("Date GMT") << "Dategmt1" << 1187;
        QTest::newRow("Last Modified") << "LastModified1" << 1188;
        QTest::newRow("File Size") << "FileSize1" << 1189;
        QTest::newRow("Include File") << "IncludeFile1" << 1190;
    }
    void noActiveScript_eachItemsOwnError()
    {
        QFETCH(QString, item);
        QFETCH(int, error);
        Ide ide;
        nv::test::mainWindow()->show();
        // The items are disabled without a script; the handler is reached as if they were not.
        ide.command("SSI1")->setEnabled(true);
        ide.command(item)->setEnabled(true);
        QVERIFY(ide.click(item));
        QCOMPARE(ide.prompts().messageTexts(), QStringList{nv::errorCodeText(error)});
    }
};

QTEST_MAIN(SsiDirectivesTest)
#include "tst_ssidirectives.moc"
