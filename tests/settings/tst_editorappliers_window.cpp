// The appliers in a real script window: File > New through the main window gives the new window the
// editor font, colour, options and Syntax files of the settings; a damaged scheme file shows the
// highlighter's message and the error number, and the window still opens with its own scheme; the
// main window's routines re-apply one group to an open window.
#include <QtTest>

#include "platform/ErrorBox.h"
#include "app/MainWindow.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "editor/ScriptEditor.h"
#include "platform/TempFolder.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "settings/EditorAppliers.h"
#include "editor/PerlLexer.h"

#include <Qsci/qscilexer.h>
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

namespace {

struct Program : nv::test::ProgramFixture {
    explicit Program(const QByteArray& schemeText = {}) : ProgramFixture(Options{.start = false})
    {
        if (!schemeText.isEmpty()) {
            QFile f(exe + "/Syntax/perl.sch");
            f.remove();
            if (f.open(QIODevice::WriteOnly)) f.write(schemeText);
        }
        start();
    }
    void clickNew() { QVERIFY(nv::test::mainWindow()->commands()->command(QStringLiteral("TBXItem1"))->click()); }
};

} // namespace

class EditorAppliersWindowTest : public QObject {
    Q_OBJECT
private slots:
    void newWindow_getsTheSettings()
    {
        Program p;
        nv::IdeSettings& s = nv::test::mainWindow()->settings();
        s.Font = QStringLiteral("Liberation Mono");
        s.Size = QStringLiteral("12");
        s.EdColor = QStringLiteral("clInfoBk");
        s.setOp(17, true);
        p.fakes.prompts->clearShown();
        p.clickNew();
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(w);
        QVERIFY2(p.fakes.prompts->messages().isEmpty(), qPrintable(p.fakes.prompts->messageTexts().join('|')));
        nv::ScriptEditor* e = w->editor();
        auto* lexer = qobject_cast<nv::PerlLexer*>(e->lexer());
        QVERIFY(lexer);
        QCOMPARE(lexer->defaultAttrFont().family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(lexer->defaultAttrFont().pointSize(), 12);
        QCOMPARE(nv::editorColor(e), nv::colorFromText(QStringLiteral("clInfoBk")));
        QCOMPARE(lexer->scheme(), nv::builtinPerlScheme());  // from "perl.sch"
        QCOMPARE(e->wrapMode(), QsciScintilla::WrapWord);
        QCOMPARE(nv::editorOptionSets(e), nv::editorOptionSetsFor(s.EditorFlags));
        // The five panes take the font (asked for, the pages not shown yet are made).
        QVERIFY(w->outputPane() && w->pagerPane() && w->queryStringPane() && w->inputFilePane() && w->formSourcePane());
        for (const QString& name : nv::editorFontPaneNames()) {
            QWidget* pane = w->findChild<QWidget*>(name);
            QVERIFY2(pane, qPrintable(name));
            if (auto* sci = qobject_cast<QsciScintilla*>(pane)) {
                if (QsciLexer* lexer = sci->lexer()) {
                    QCOMPARE(lexer->defaultFont().pointSize(), 12);
                } else {
                    QCOMPARE(int(sci->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 32UL)), 12);
                }
            } else {
                QCOMPARE(pane->font().pointSize(), 12);
                QCOMPARE(pane->font().family(), QStringLiteral("Liberation Mono"));
            }
        }

        // Ctrl+J in the window's editor expands a template from "perl.ctm".
        w->show();
        w->activateWindow();
        e->setFocus();
        e->moveCaret(e->lineCount() - 1, 0);
        QTest::keyClicks(e, QStringLiteral("until"));
        QTest::keyClick(e, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(e->lineText(e->caretLine()), QStringLiteral("until () {"));

        // A View toggle re-runs the options applier on the open window.
        s.setOp(17, false);
        nv::ApplyEditorOptions(0);
        QCOMPARE(e->wrapMode(), QsciScintilla::WrapNone);
        // A slot out of range changes nothing.
        s.setOp(17, true);
        nv::ApplyEditorOptions(10);
        nv::ApplyEditorOptions(-1);
        QCOMPARE(e->wrapMode(), QsciScintilla::WrapNone);
    }

    void damagedScheme_oneClearBox_windowStillOpens()
    {
        Program p("object Scheme\n  Name = \"Perl\"\n  object Block\n    UseKeywords = maybe\n  end\nend\n");
        p.fakes.prompts->clearShown();
        p.clickNew();
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(w);
        const auto boxes = p.fakes.prompts->messages();
        QCOMPARE(boxes.size(), 1);   // the clear message, without a second box of the bare number
        QVERIFY2(boxes[0].text.contains(p.exe + "/Syntax/perl.sch"), qPrintable(boxes[0].text));
        QCOMPARE(boxes[0].icon, nv::Prompts::Icon::Error);
        auto* lexer = qobject_cast<nv::PerlLexer*>(w->editor()->lexer());
        QVERIFY(lexer);
        QCOMPARE(lexer->scheme(), nv::builtinScriptWindowScheme());
        QCOMPARE(nv::editorTextStyles(w->editor()).size(), 25);
    }

    // Damaged Syntax files (one of them binary) are reported at the first window only: later windows
    // open without a box until a file changes. The binary bytes are shown as escapes, not as themselves.
    void damagedFiles_reportedOnce_untilChanged()
    {
        Program p("object Scheme\n  Name = \"Perl\"\n  object Block\n    UseKeywords = maybe\n  end\nend\n");
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile f(p.exe + "/Syntax/" + name);
            f.remove();
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        };
        static const char raw[] = "object TextStyles\n\x01\x02\x00\x1b[2J\x7f\x81 = \x00\x01\n\x00\xff\xfe\n";
        const QByteArray binary(raw, sizeof raw - 1);
        write("perl.rgb", binary);
        write("perl.ctm", "object CodeTemplates\n  object Template\n    Bad = \"\\q\"\n  end\nend\n");
        p.fakes.prompts->clearShown();
        p.clickNew();
        QVERIFY(nv::test::scriptWindow(0));
        const QStringList first = p.fakes.prompts->messageTexts();
        QCOMPARE(first.size(), 3);   // the scheme's message, the text styles' and the templates' numbers
        QVERIFY2(first.join('|').contains("perl.rgb"), qPrintable(first.join('|')));
        QVERIFY2(first.join('|').contains("perl.ctm"), qPrintable(first.join('|')));
        for (const QString& text : first)
            for (const QChar c : text)
                QVERIFY2(c.unicode() >= 0x20 || c == '\r' || c == '\n', qPrintable(QString::number(c.unicode())));
        QVERIFY2(first.join('|').contains("\\x01\\x02\\x00\\x1b[2J"), qPrintable(first.join('|')));

        p.fakes.prompts->clearShown();
        p.clickNew();
        p.clickNew();
        QVERIFY(nv::test::scriptWindow(2));
        QVERIFY2(p.fakes.prompts->messages().isEmpty(), qPrintable(p.fakes.prompts->messageTexts().join('|')));
        nv::LoadSyntaxScheme(1);
        nv::LoadTextStyles(1);
        nv::LoadCodeTemplates(1);
        QVERIFY2(p.fakes.prompts->messages().isEmpty(), qPrintable(p.fakes.prompts->messageTexts().join('|')));

        // A file written again (still damaged) is reported again, once.
        write("perl.rgb", binary + "more\n");
        p.clickNew();
        p.clickNew();
        QCOMPARE(p.fakes.prompts->messages().size(), 1);
        QVERIFY(p.fakes.prompts->messageTexts().constFirst().contains("perl.rgb"));
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshot_realScriptWindow()
    {
        Program p;
        nv::test::mainWindow()->settings().Font = QStringLiteral("Liberation Mono");
        nv::test::mainWindow()->settings().Size = QStringLiteral("11");
        p.clickNew();
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(w);
        nv::ScriptEditor* e = w->editor();
        e->loadText(QStringLiteral(
            "#!/usr/bin/perl -w\nuse strict;\nuse CGI;\n\nmy $q = CGI->new;\nmy @names = qw(alpha beta);  # shown below\n"
            "print $q->header('text/html');\nforeach my $name (@names) {\n    print \"<p>$name</p>\\n\";\n"
            "    printf STDERR \"%d\\n\", 0x1F + -3;\n}\nexit 0;\n"));
        e->setBreakPoint(8, true);
        e->setLineStyle(9, nv::LineStyle::ErrorLine);
        w->resize(760, 460);
        w->show();
        QTest::qWait(30);
        QVERIFY(!nv::test::saveScreenshot(w, QStringLiteral("script_window_appliers")).isEmpty());
    }
#endif
};

QTEST_MAIN(EditorAppliersWindowTest)
#include "tst_editorappliers_window.moc"
