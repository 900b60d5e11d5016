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
