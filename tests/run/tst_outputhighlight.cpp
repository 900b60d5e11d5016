// No output ends the program: a script printing random bytes (and the short byte runs that made
// QScintilla's HTML lexer abort) is shown in the real output pane, which styles and paints all of it;
// the pane's HTML highlighter colours markup as before; the form source pane and a binary file opened as
// a script are highlighted to their end as well.
#include "RunFixture.h"

#include "editor/HtmlLexer.h"
#include "editor/ScriptEditor.h"
#include "run/RunService.h"
#include "run/RunSlots.h"
#include "scriptwin/StdOutputPage.h"
#include "support/LiveRun.h"

#include <Qsci/qsciscintilla.h>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

using SB = QsciScintillaBase;

long length(QsciScintilla* pane)
{
    return pane->SendScintilla(SB::SCI_GETLENGTH);
}

// Styles all of the pane's text as a full recolouring does, then paints it at its start and its end.
void styleAllAndPaint(QsciScintilla* pane)
{
    pane->SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
    pane->setFirstVisibleLine(0);
    pane->grab();
    pane->setFirstVisibleLine(std::max(0, pane->lines() - 1));
    pane->grab();
}

int styleAt(QsciScintilla* pane, long pos)
{
    return int(pane->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(pos))) & 0xFF;
}

// The style of the first byte of `what` in the pane's text.
int styleOf(QsciScintilla* pane, const QByteArray& text, const char* what)
{
    const qsizetype at = text.indexOf(what);
    return at < 0 ? -1 : styleAt(pane, at);
}

QByteArray paneBytes(QsciScintilla* pane)
{
    const long n = length(pane);
    QByteArray bytes(n + 1, '\0');
    pane->SendScintilla(SB::SCI_GETTEXT, static_cast<unsigned long>(n + 1), bytes.data());
    bytes.chop(1);
    return bytes;
}

} // namespace

class OutputHighlightTest : public QObject {
    Q_OBJECT
private slots:
    // Output the old highlighter aborted on, printed by the real perl and read by the run monitor.
    void run_anyBytes_styledAndPaintedWhole_data()
    {
        QTest::addColumn<QString>("print");
        QTest::newRow("random bytes, 1 MB") << "srand(11); print map { chr(int(rand(256))) } 1 .. 1_000_000;";
        QTest::newRow("server script tags") << "print \"<%<%?><!\\n<% x %>\\n<?php ?>\\n<![CDATA[ ]]>\\n\" for 1 .. 3;";
        QTest::newRow("NUL and control bytes") << "print \"<a\\0 b='\\x01\\r'>\\x1b[1m\\0\\n\" for 1 .. 1000;";
    }
    void run_anyBytes_styledAndPaintedWhole()
    {
        QFETCH(QString, print);
        RunProgram p;
        TMF_Cod* w = p.open(4, {"", "binmode STDOUT;", print, "print \"\\n<b>LAST</b>\\n\";"});
        w->show();
        RunContinueClick(nv::test::liveRun());
        QTRY_VERIFY_WITH_TIMEOUT(nv::test::runOf(4).SlotRunState == RunState::Idle && !nv::test::runOf(4).OutputPolled,
                                 60000);
        QsciScintilla* pane = w->outputPane();
        QCOMPARE(OutputPaneLines(w).last(), QString("<b>LAST</b>"));
        QVERIFY(qobject_cast<HtmlLexer*>(pane->lexer()));
        styleAllAndPaint(pane);
        QCOMPARE(pane->SendScintilla(SB::SCI_GETENDSTYLED), length(pane));
        QVERIFY(paneBytes(pane).endsWith("\n<b>LAST</b>"));

        // Highlighting off and on again styles it all anew.
        QVERIFY(w->item("TBXItem7")->click());
        QVERIFY(!pane->lexer());
        QVERIFY(w->item("TBXItem7")->click());
        QCOMPARE(pane->lexer(), w->SynHTMLSyn2);
        styleAllAndPaint(pane);
        QCOMPARE(pane->SendScintilla(SB::SCI_GETENDSTYLED), length(pane));
    }

    // The pane's colours by what the markup is: tags teal, attributes and symbols navy, values blue,
    // comments gray, entities olive, text black; a comment and a quoted value go on over line ends.
    void outputPane_coloursMarkup()
    {
        RunProgram p;
        TMF_Cod* w = p.open(4, {""});
        QsciScintilla* pane = w->outputPane();
        const QByteArray page = "<p class=\"a\nb\" width=10 id=x>t &amp; u</p><!-- c\nd --> v<br/>";
        pane->setText(QString::fromUtf8(page));
        pane->SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
        QCOMPARE(styleOf(pane, page, "<p"), int(HtmlLexer::Tag));
        QCOMPARE(styleOf(pane, page, "class"), int(HtmlLexer::Attribute));
        QCOMPARE(styleOf(pane, page, "="), int(HtmlLexer::OtherInTag));
        QCOMPARE(styleOf(pane, page, "\"a"), int(HtmlLexer::DoubleQuoted));
        QCOMPARE(styleOf(pane, page, "b\""), int(HtmlLexer::DoubleQuoted));
        QCOMPARE(styleOf(pane, page, "10"), int(HtmlLexer::Number));
        QCOMPARE(styleOf(pane, page, "x>"), int(HtmlLexer::Value));
        QCOMPARE(styleOf(pane, page, ">t"), int(HtmlLexer::Tag));
        QCOMPARE(styleOf(pane, page, "t &"), int(HtmlLexer::Default));
        QCOMPARE(styleOf(pane, page, "&amp;"), int(HtmlLexer::Entity));
        QCOMPARE(styleOf(pane, page, "d -->"), int(HtmlLexer::Comment));
        QCOMPARE(styleOf(pane, page, " v"), int(HtmlLexer::Default));
        QCOMPARE(styleOf(pane, page, "/>"), int(HtmlLexer::TagEnd));
        QCOMPARE(pane->lexer()->color(HtmlLexer::Tag), QColor(0x00, 0x80, 0x80));
        QCOMPARE(pane->lexer()->color(HtmlLexer::Attribute), QColor(0x00, 0x00, 0x80));
        QCOMPARE(pane->lexer()->color(HtmlLexer::DoubleQuoted), QColor(0x00, 0x00, 0xFF));
        QCOMPARE(pane->lexer()->color(HtmlLexer::Comment), QColor(0x80, 0x80, 0x80));
        QCOMPARE(pane->lexer()->color(HtmlLexer::Entity), QColor(0x80, 0x80, 0x00));
    }

    // Markup is what a browser reads as markup: a quote outside a tag is text, a quote opens a value only
    // after "=", a '<' starts a tag only before a letter (after one it does, up to the tag's '>'), and
    // the text of a script or a textarea is text up to its own end tag. In the output pane and in the
    // form page's source pane, also when the text arrives in pieces.
    void panes_readMarkupAsABrowserDoes_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("probe");   // the style of its first byte, where it first stands
        QTest::addColumn<int>("style");
        auto row = [](const char* name, const QByteArray& page, const QByteArray& probe, HtmlLexer::Style style) {
            QTest::addRow("%s: %s", name, probe.constData()) << page << probe << int(style);
        };
        const QByteArray quoted = "print 'x<y' and more;\nnext 'line\n<p>t</p>\n";
        row("a quote in the text", quoted, "'x", HtmlLexer::Default);
        row("'<' before a letter starts a tag", quoted, "<y", HtmlLexer::Tag);
        row("a quote in a tag's name is part of it", quoted, "' and", HtmlLexer::Tag);
        row("a quote before no '=' is part of a name", quoted, "'line", HtmlLexer::Attribute);
        row("the tag ends at its '>', the text goes on", quoted, "t</p>", HtmlLexer::Default);
        row("the tag ends at its '>', the text goes on", quoted, "</p>", HtmlLexer::Tag);
        const QByteArray lone = "if a < b 'c\nd' <= e; & f\n<b>g</b>";
        row("'<' before no letter", lone, "< b", HtmlLexer::Default);
        row("'<' before no letter", lone, "'c", HtmlLexer::Default);
        row("'<' before no letter", lone, "d'", HtmlLexer::Default);
        row("'<' before no letter", lone, "<=", HtmlLexer::Default);
        row("'<' before no letter", lone, "<b", HtmlLexer::Tag);
        const QByteArray values = "<a b'c=\"d\" e='f\ng' h=i'j k>l 'm";
        row("values", values, "b'c", HtmlLexer::Attribute);
        row("values", values, "\"d", HtmlLexer::DoubleQuoted);
        row("values", values, "g'", HtmlLexer::SingleQuoted);
        row("values", values, "i'j", HtmlLexer::Value);
        row("values", values, "k>", HtmlLexer::Attribute);
        row("values", values, "l 'm", HtmlLexer::Default);
        row("values", values, "'m", HtmlLexer::Default);
        const QByteArray script = "<script>if (a<b && c>'d') x = \"</p>\";\n'</SCRIPT ><p>q";
        row("a script", script, "b &&", HtmlLexer::Default);
        row("a script", script, "'d", HtmlLexer::Default);
        row("a script", script, "</p>", HtmlLexer::Default);
        row("a script", script, "</SCRIPT", HtmlLexer::Tag);
        row("a script", script, "<p>", HtmlLexer::Tag);
        row("a script", script, "q", HtmlLexer::Default);
        const QByteArray escaped = "<script><!--<script>'</script>\n'--></script>z";
        row("a script's escaped part", escaped, "'</script>", HtmlLexer::Default);
        row("a script's escaped part", escaped, "--></script>", HtmlLexer::Default);
        row("a script's escaped part", escaped, "</script>z", HtmlLexer::Tag);
        row("a script's escaped part", escaped, "z", HtmlLexer::Default);
        const QByteArray textarea = "<textarea><b>'x &amp;</textarea>y";
        row("a textarea", textarea, "<b>", HtmlLexer::Default);
        row("a textarea", textarea, "&amp;", HtmlLexer::Entity);
        row("a textarea", textarea, "</textarea>", HtmlLexer::Tag);
        row("a comment closed by --!>", "<!-- a --!>b 'c", "--!>", HtmlLexer::Comment);
        row("a comment closed by --!>", "<!-- a --!>b 'c", "b '", HtmlLexer::Default);
        row("an empty comment", "<!-->x '", "x", HtmlLexer::Default);
        row("a bogus comment to its '>'", "<?php echo '>'; ?>", "'>", HtmlLexer::Comment);
        row("a bogus comment to its '>'", "<?php echo '>'; ?>", "';", HtmlLexer::Default);
        row("a doctype", "<!DOCTYPE html PUBLIC \"-//W3C\">x", "\"-//", HtmlLexer::DoubleQuoted);
        row("a doctype", "<!DOCTYPE html PUBLIC \"-//W3C>x", "x", HtmlLexer::Default);
        row("an end tag's '<' before a blank", "</ x>y", " x", HtmlLexer::Comment);
        row("an end tag's '<' before a blank", "</ x>y", "y", HtmlLexer::Default);
    }
    void panes_readMarkupAsABrowserDoes()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, probe);
        QFETCH(int, style);
        RunProgram p;
        TMF_Cod* w = p.open(4, {""});
        for (QsciScintilla* pane : {w->outputPane(), w->formSourcePane()}) {
            QVERIFY(qobject_cast<HtmlLexer*>(pane->lexer()));
            pane->setText(QString::fromUtf8(page));
            pane->SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
            QCOMPARE(styleOf(pane, page, probe.constData()), style);
            // The same text arriving a line at a time, styled after each line as a paint styles it.
            pane->SendScintilla(SB::SCI_CLEARALL);
            const QList<QByteArray> lines = page.split('\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QByteArray piece = i > 0 ? '\n' + lines[i] : lines[i];
                pane->SendScintilla(SB::SCI_APPENDTEXT, static_cast<unsigned long>(piece.size()), piece.constData());
                pane->SendScintilla(SB::SCI_COLOURISE, static_cast<unsigned long>(pane->SendScintilla(SB::SCI_GETENDSTYLED)), -1L);
            }
            QCOMPARE(styleOf(pane, page, probe.constData()), style);
        }
    }

    // A binary file opened as a script, and the same bytes as the form page's source: highlighted to
    // their end.
    void binaryText_inEditorAndSourcePane_styledWhole()
    {
        RunProgram p;
        TMF_Cod* w = p.open(4, {""});
        QByteArray bytes = "<%<%?><!\n";
        quint32 seed = 5;
        for (int i = 0; i < 300000; ++i) {
            seed = seed * 1103515245u + 12345u;
            bytes += char(seed >> 23);
        }
        const QString text = QString::fromLatin1(bytes);
        ScriptEditor* editor = w->editor();
        editor->loadText(text);
        styleAllAndPaint(editor);
        QCOMPARE(editor->SendScintilla(SB::SCI_GETENDSTYLED), length(editor));

        QsciScintilla* source = w->formSourcePane();
        QVERIFY(qobject_cast<HtmlLexer*>(source->lexer()));
        const QByteArray utf8 = text.toUtf8();
        source->SendScintilla(SB::SCI_CLEARALL);
        source->SendScintilla(SB::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
        styleAllAndPaint(source);
        QCOMPARE(source->SendScintilla(SB::SCI_GETENDSTYLED), length(source));
    }
};

QTEST_MAIN(OutputHighlightTest)
#include "tst_outputhighlight.moc"
