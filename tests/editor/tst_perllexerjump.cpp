// The Perl highlighter on a jump far past the styled text (Ctrl+End in a large file): it styles the lines
// to be shown, not the text before them, and the background styling then puts right what the guess at
// their start got wrong; asked for the whole text (export, bracket search), it styles all of it at once.
#include <QtTest>

#include "editor/PerlLexer.h"
#include "editor/ScriptEditor.h"
#include "support/WaitBounds.h"

#include <Qsci/qsciscintilla.h>

using nv::PerlLexer;
using SB = QsciScintillaBase;

namespace {

constexpr int Lines = 60000;
constexpr int HereDocLine = Lines - 400;   // "print <<END;": its body runs to the end of the text

QString bigScript()
{
    QString text;
    text.reserve(Lines * 16);
    for (int i = 0; i < HereDocLine; ++i)
        text += i % 10 == 0 ? QStringLiteral("# c\n") : QStringLiteral("my $v = 1;\n");
    text += QStringLiteral("print <<END;\n");
    for (int i = HereDocLine + 1; i < Lines; ++i)
        text += QStringLiteral("text line\n");
    return text;
}

// The style a here-document's body takes, from a text small enough to be styled whole.
int hereDocBodyStyle()
{
    nv::ScriptEditor ed;
    auto* lexer = new PerlLexer(&ed);
    ed.setHighlighter(lexer);
    ed.loadText(QStringLiteral("print <<END;\ntext line\n"));
    ed.SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
    return int(ed.SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(
        ed.SendScintilla(SB::SCI_POSITIONFROMLINE, 1UL))));
}

struct Editor {
    nv::ScriptEditor ed;
    PerlLexer* lexer = new PerlLexer(&ed);
    Editor()
    {
        ed.setHighlighter(lexer);
        ed.resize(700, 400);
        ed.loadText(bigScript());
        ed.show();
        ed.grab();
    }
    int styleAt(int pos) const { return int(ed.SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(pos))); }
    int lineStart(int line) const { return int(ed.SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))); }
    int lineStyle(int line) const { return styleAt(lineStart(line)); }
};

} // namespace

class PerlLexerJumpTest : public QObject {
    Q_OBJECT
private slots:
    void jumpToTheEnd_stylesWhatItShows_thenTheRestInTheBackground()
    {
        Editor e;
        const int comment = e.lineStyle(0);
        const int hereDocBody = hereDocBodyStyle();
        QVERIFY(comment != e.lineStyle(1));

        const qint64 before = e.lexer->linesLexed();
        e.ed.SendScintilla(SB::SCI_DOCUMENTEND);
        e.ed.grab();
        const qint64 lexed = e.lexer->linesLexed() - before;
        QVERIFY2(lexed > 0 && lexed < 1000, qPrintable(QString::number(lexed)));
        // The lines shown are styled, as code: nothing before them was read yet ...
        QVERIFY(e.lineStyle(Lines - 2) != hereDocBody);
        // ... the text between was not.
        QVERIFY(e.lineStyle(Lines / 2) != comment);

        // The background styles the rest in slices and corrects the here-document's body on screen.
        QTRY_COMPARE_WITH_TIMEOUT(e.lineStyle(Lines / 2), comment, nv::test::ProcessBound);
        QTRY_COMPARE_WITH_TIMEOUT(e.lineStyle(Lines - 2), hereDocBody, nv::test::ProcessBound);
        QCOMPARE(e.lineStyle(HereDocLine + 1), hereDocBody);
        QCOMPARE(e.lineStyle(HereDocLine - 10), comment);
    }

    void wholeTextAsked_afterAJump_isStyledAtOnce()
    {
        Editor e;
        const int comment = e.lineStyle(0);
        e.ed.SendScintilla(SB::SCI_DOCUMENTEND);
        e.ed.grab();
        PerlLexer::styleWholeText(&e.ed);
        QCOMPARE(e.lineStyle(Lines / 2), comment);
        QCOMPARE(e.lineStyle(Lines - 2), hereDocBodyStyle());
        QCOMPARE(int(e.ed.SendScintilla(SB::SCI_GETENDSTYLED)), int(e.ed.SendScintilla(SB::SCI_GETLENGTH)));
    }

    // An edit while the background styling runs moves what is still to be styled with the text.
    void editDuringTheBackground_keepsTheStylesRight()
    {
        Editor e;
        const int comment = e.lineStyle(0);
        e.ed.SendScintilla(SB::SCI_DOCUMENTEND);
        e.ed.grab();
        e.ed.SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(e.lineStart(100)), "# more\n# more\n");
        e.ed.grab();
        QTRY_COMPARE_WITH_TIMEOUT(e.lineStyle(Lines), hereDocBodyStyle(), nv::test::ProcessBound);
        QCOMPARE(e.lineStyle(101), comment);
        QCOMPARE(e.lineStyle(Lines / 2 + 2), comment);   // line Lines / 2 before the two were added
    }
};

QTEST_MAIN(PerlLexerJumpTest)
#include "tst_perllexerjump.moc"
