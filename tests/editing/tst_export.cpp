// File > Export to > HTML File... and Rich Text Format... through the real menu items: the documents
// carry the editor's colours and fonts, escape what their format must escape, keep non-ASCII text and
// end lines with CR LF; the dialogs start in the stored folder, then in the folder of the last export;
// the extension rule (only the file name's own "." counts); the whole script is exported even with a selection.
#include "editing/ExportCommands.h"
#include "editing/FileFixture.h"
#include "platform/ErrorBox.h"

#include <Qsci/qsciscintillabase.h>
#include <QRegularExpression>

using filetest::Ide;
using filetest::editing;

namespace {

const QByteArray Script = "#!/usr/bin/perl\r\n"
                          "# a < b & c \xe2\x80\x94 caf\xc3\xa9\r\n"
                          "print \"x<y & z\\n\";\r\n"
                          "sub f { return '\xc3\xbc'; }\r\n";

QString colorOfStyle(nv::ScriptEditor* editor, int style)
{
    const long v = editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style);
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff)).name();
}

int styleAtText(nv::ScriptEditor* editor, const QByteArray& needle)
{
    const int at = int(editor->bytes(0, int(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH))).indexOf(needle));
    return at < 0 ? -1 : int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, at));
}

// The text of an RTF body as a reader shows it: groups' control words dropped, "\par" a line end,
// escaped characters and \u escapes decoded.
QString rtfBodyText(const QByteArray& rtf)
{
    QString text;
    qsizetype i = rtf.indexOf("\\pard");
    if (i < 0)
        return QStringLiteral("<no body>");
    i = rtf.indexOf("\r\n", i) + 2;
    while (i < rtf.size()) {
        const char c = rtf.at(i);
        if (c == '{' || c == '}' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            text += QLatin1Char(c);
            ++i;
            continue;
        }
        const char next = i + 1 < rtf.size() ? rtf.at(i + 1) : 0;
        if (next == '\\' || next == '{' || next == '}') {
            text += QLatin1Char(next);
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        while (j < rtf.size() && QChar::isLetter(rtf.at(j)))
            ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        while (k < rtf.size() && (rtf.at(k) == '-' || QChar::isDigit(rtf.at(k))))
            ++k;
        const int number = rtf.mid(j, k - j).toInt();
        if (k < rtf.size() && rtf.at(k) == ' ')
            ++k;
        if (word == "par")
            text += QLatin1Char('\n');
        else if (word == "tab")
            text += QLatin1Char('\t');
        else if (word == "u") {
            text += QChar(ushort(short(number)));
            ++k;   // the "?" for readers without Unicode
        }
        i = k;
    }
    return text;
}

bool onlyCrLfLineEnds(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n' && (i == 0 || bytes.at(i - 1) != '\r'))
            return false;
        if (bytes.at(i) == '\r' && (i + 1 >= bytes.size() || bytes.at(i + 1) != '\n'))
            return false;
    }
    return bytes.contains("\r\n");
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void html_carriesColoursEscapesAndUtf8()
    {
        Ide ide;
        ide.open(ide.write("s.pl", Script));
        nv::ScriptEditor* editor = Ide::editor(0);
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        const QString out = ide.files + "/page";
        ide.prompts().pushSaveFile(out);
        QVERIFY(ide.command("HTMLDocument1")->isEnabled());
        QVERIFY(ide.click("HTMLDocument1"));
        const nv::test::ScriptedPrompts::Shown& dialog = ide.prompts().last();
        QCOMPARE(dialog.kind, nv::test::ScriptedPrompts::Kind::SaveFile);
        QVERIFY(dialog.request.filter.startsWith("HTML Files (*.html *.htm)"));
        QVERIFY(ide.prompts().messages().isEmpty());

        const QByteArray html = Ide::bytesOf(out + ".html");
        QVERIFY2(html.startsWith("<!DOCTYPE html>\r\n"), html.left(40).constData());
        QVERIFY(onlyCrLfLineEnds(html));
        QVERIFY(html.contains("<meta charset=\"utf-8\">"));
        QVERIFY(html.contains("<title>s.pl</title>"));
        // Escaping: the raw characters never reach the page.
        QVERIFY(html.contains("# a &lt; b &amp; c"));
        QVERIFY(html.contains("x&lt;y &amp; z"));
        QVERIFY(!html.contains("a < b"));
        QVERIFY(!html.contains("x<y"));
        // Non-ASCII text as UTF-8.
        QVERIFY(html.contains("\xe2\x80\x94 caf\xc3\xa9"));
        QVERIFY(html.contains("\xc3\xbc"));
        // Colours: the comment is gray and italic as the scheme says; the keyword has the colour the
        // editor shows it in; the two differ.
        const int commentStyle = styleAtText(editor, "# a");
        const int keywordStyle = styleAtText(editor, "print");
        QVERIFY(commentStyle >= 0 && keywordStyle >= 0 && commentStyle != keywordStyle);
        const QString text = QString::fromUtf8(html);
        const QRegularExpression commentRule(QStringLiteral("\\.s%1 \\{ color: #808080;[^}]*font-style: italic;").arg(commentStyle));
        QVERIFY2(text.contains(commentRule), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral(".s%1 { color: %2;").arg(keywordStyle).arg(colorOfStyle(editor, keywordStyle))));
        QVERIFY(colorOfStyle(editor, keywordStyle) != QStringLiteral("#808080"));
        QVERIFY(text.contains(QStringLiteral("<span class=\"s%1\">print</span>").arg(keywordStyle)));
        QVERIFY(text.contains(QStringLiteral("<span class=\"s%1\"># a &lt; b &amp; c").arg(commentStyle)));
        // Keywords are bold in the scheme, and so on the page; the comment is not.
        QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETWEIGHT, keywordStyle) != 400);
        const QRegularExpression keywordRule(QStringLiteral("\\.s%1 \\{[^}]*font-weight: bold;").arg(keywordStyle));
        QVERIFY2(text.contains(keywordRule), qPrintable(text));
        const QRegularExpression commentBold(QStringLiteral("\\.s%1 \\{[^}]*font-weight: bold;").arg(commentStyle));
        QVERIFY(!text.contains(commentBold));
    }

    void rtf_carriesColourTableEscapesAndUnicode()
    {
        Ide ide;
        ide.open(ide.write("s.pl", Script));
        nv::ScriptEditor* editor = Ide::editor(0);
        const QString out = ide.files + "/doc";
        ide.prompts().pushSaveFile(out);
        QVERIFY(ide.click("RichTextFormat1"));
        QVERIFY(ide.prompts().last().request.filter.startsWith("Rich Text Format (*.rtf)"));
        const QByteArray rtf = Ide::bytesOf(out + ".rtf");
        QVERIFY2(rtf.startsWith("{\\rtf1\\ansi"), rtf.left(40).constData());
        QVERIFY(rtf.endsWith("}\r\n"));
        QVERIFY(onlyCrLfLineEnds(rtf));
        for (const char c : rtf)
            QVERIFY2(static_cast<unsigned char>(c) < 0x80, "an RTF file is 7-bit");
        // Braces and backslashes of the text are escaped; non-ASCII as \u escapes.
        // Braces and backslashes of the text are escaped, non-ASCII text written as \u escapes: read
        // back, the body is the script's text.
        QVERIFY(rtf.contains("\\{") && rtf.contains("\\}") && rtf.contains("z\\\\n"));
        QVERIFY(rtf.contains("\\u8212?") && rtf.contains("caf\\u233?") && rtf.contains("\\u252?"));
        QCOMPARE(rtfBodyText(rtf), QString::fromUtf8(Script).replace("\r\n", "\n"));
        // Four lines, each closed by \par and CR LF.
        QCOMPARE(rtf.count("\\par\r\n"), 4);

        // The colour table holds the comment's gray, and the comment's run uses it in italics.
        const QByteArray table = rtf.mid(rtf.indexOf("{\\colortbl ;"), rtf.indexOf('}', rtf.indexOf("{\\colortbl")) - rtf.indexOf("{\\colortbl"));
        const QList<QByteArray> entries = table.mid(table.indexOf(';') + 1).split(';');
        const int gray = int(entries.indexOf("\\red128\\green128\\blue128")) + 1;
        QVERIFY2(gray > 0, table.constData());
        const QRegularExpression commentRun(QStringLiteral("\\{[^{}]*\\\\cf%1[^{}]*\\\\i # a <").arg(gray));
        QVERIFY2(QString::fromLatin1(rtf).contains(commentRun), rtf.constData());
        // The keyword's run is bold, the comment's is not.
        QVERIFY2(QString::fromLatin1(rtf).contains(QRegularExpression(QStringLiteral("\\{[^{}]*\\\\b[^{}]*print\\}"))),
                 rtf.constData());
        QVERIFY(!QString::fromLatin1(rtf).contains(QRegularExpression(QStringLiteral("\\\\b[^{}]*# a <"))));
        QVERIFY(styleAtText(editor, "# a") >= 0);
    }

    void extensionRule_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("html, no dot") << "HTMLDocument1" << "plain/out" << "plain/out.html";
        QTest::newRow("html, own extension") << "HTMLDocument1" << "plain/out.htm" << "plain/out.htm";
        QTest::newRow("html, any extension") << "HTMLDocument1" << "plain/out.txt" << "plain/out.txt";
        QTest::newRow("html, dot in folder") << "HTMLDocument1" << "dir.v2/out" << "dir.v2/out.html";
        QTest::newRow("html, hidden name") << "HTMLDocument1" << "plain/.out" << "plain/.out";
        QTest::newRow("rtf, no dot") << "RichTextFormat1" << "plain/out" << "plain/out.rtf";
        QTest::newRow("rtf, dot in folder") << "RichTextFormat1" << "dir.v2/out" << "dir.v2/out.rtf";
    }
    void extensionRule()
    {
        QFETCH(QString, item);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        Ide ide;
        ide.open(ide.write("s.pl", Script));
        QDir().mkpath(ide.files + "/plain");
        QDir().mkpath(ide.files + "/dir.v2");
        ide.prompts().pushSaveFile(ide.files + "/" + chosen);
        QVERIFY(ide.click(item));
        QVERIFY2(QFileInfo::exists(ide.files + "/" + written), qPrintable(written));
        const QStringList all = QDir(ide.files + "/" + QFileInfo(written).path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(all, QStringList{QFileInfo(written).fileName()});
    }

    void existingFile_isReplaced_andWholeScriptExportedDespiteSelection()
    {
        Ide ide;
        ide.open(ide.write("s.pl", Script));
        const QString out = ide.write("old.html", "old content that is longer than nothing");
        Ide::editor(0)->setSelection(2, 0, 2, 5);   // "print"
        QVERIFY(Ide::editor(0)->hasSelectedText());
        ide.prompts().pushSaveFile(out);
        QVERIFY(ide.click("HTMLDocument1"));
        const QByteArray html = Ide::bytesOf(out);
        QVERIFY(!html.contains("old content"));
        QVERIFY(html.contains("#!/usr/bin/perl"));
        QVERIFY(html.contains("return"));
        QVERIFY(ide.prompts().messages().isEmpty());
    }

    void dialogFolder_storedFirst_thenFolderOfLastExport()
    {
        Ide ide;
        editing().dialogs.htmlExportFolder.clear();
        editing().dialogs.rtfExportFolder.clear();
        const QString stored = ide.files + "/stored";
        const QString first = ide.files + "/first";
        QDir().mkpath(stored);
        QDir().mkpath(first);
        ide.store().write("\\EditorDir", "Save4", stored);
        ide.store().write("\\EditorDir", "Save5", "-");
        nv::test::mainWindow()->setExportFolderRtf(ide.files);   // the RTF dialog keeps its own folder
        ide.open(ide.write("s.pl", Script));

        ide.prompts().pushSaveFile(first + "/a.html");
        QVERIFY(ide.click("HTMLDocument1"));
        QCOMPARE(ide.prompts().last().request.folder, stored);
        QCOMPARE(editing().dialogs.htmlExportFolder, first);
        ide.prompts().pushSaveFile({});   // cancelled: nothing written, folder stays
        QVERIFY(ide.click("HTMLDocument1"));
        QCOMPARE(ide.prompts().last().request.folder, first);
        QCOMPARE(nv::test::mainWindow()->exportFolderHtml(), first);   // what the exit write stores
        QCOMPARE(QDir(first).entryList(QDir::Files), QStringList{"a.html"});

        ide.prompts().pushSaveFile({});
        QVERIFY(ide.click("RichTextFormat1"));
        QCOMPARE(ide.prompts().last().request.folder, ide.files);   // "-" means none
        QVERIFY(editing().dialogs.rtfExportFolder.isEmpty());
        editing().dialogs.htmlExportFolder.clear();
    }

    void unwritableTarget_isReported_andLeavesNoFile()
    {
        Ide ide;
        ide.open(ide.write("s.pl", Script));
        const QString out = ide.files + "/missing/sub/x.html";
        ide.prompts().pushSaveFile(out);
        QVERIFY(ide.click("HTMLDocument1"));
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(ide.prompts().messages().size(), 1);
        QVERIFY(ide.prompts().messages().first().text.contains(out));
        QCOMPARE(editing().dialogs.htmlExportFolder, ide.files + "/missing/sub");   // already set
        editing().dialogs.htmlExportFolder.clear();
    }

    void noScript_commandsDisabled_handlersReportTheirNumbers()
    {
        Ide ide;
        for (const char* name : {"HTMLDocument1", "RichTextFormat1", "Print1"})
            QVERIFY2(!ide.command(name)->isEnabled(), name);
        nv::HTMLDocument1Click(editing());
        nv::RichTextFormat1Click(editing());
        nv::Print1Click(*nv::test::mainWindow());
        QCOMPARE(ide.prompts().messageTexts(),
                 (QStringList{nv::errorCodeText(1294), nv::errorCodeText(1296), nv::errorCodeText(1151)}));
    }
};

QTEST_MAIN(ExportTest)
#include "tst_export.moc"
