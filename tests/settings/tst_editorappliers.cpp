// The settings appliers on a script-window-like window: a ScriptEditor with its Perl highlighter and
// the panes that take the editor font. Fonts, colour, metrics, the three Syntax files with their
// error numbers, the colours the text styles give the editor, and a screenshot of the result.
#include <QtTest>

#include <cerrno>
#include <cstring>

#include "platform/ErrorBox.h"
#include "editor/ScriptEditor.h"
#include "editor/VclColors.h"
#include "settings/EditorAppliers.h"
#include "editor/PerlLexer.h"
#include "settings/SchemeFile.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <Qsci/qscilexerhtml.h>

#include <QPlainTextEdit>
#include <QGridLayout>

using namespace nv;
using SB = QsciScintillaBase;

namespace {

// The Syntax folder of the source tree. init copies its three files into a fresh program folder
// for every test.
const QString kShippedSyntax = QStringLiteral(NORVANE_SOURCE_DIR "/data/Syntax");

const char* const kScript =
    "#!/usr/bin/perl -w\n"
    "use strict;\n"
    "my @list = qw(alpha beta gamma);  # the names\n"
    "foreach my $item (@ARGV) {\n"
    "    print STDERR \"item: $item\\n\" if $item ne '';\n"
    "    $count += 0x1F + -3 * 2.5;\n"
    "    my $out = `ls -l $item`;\n"
    "}\n"
    "print \"done: $#list\\n\";\n";

// The defaults the start-up read gives.
IdeSettings defaultSettings(const QString& programFolder)
{
    // Ed1 to Ed5 feed the metrics test below: block indent, tab width, gutter width, edge column
    // and left margin.
    IdeSettings s;
    s.Ed1 = 2, s.Ed2 = 8, s.Ed3 = 32, s.Ed4 = 80, s.Ed5 = 4;
    // The eighteen editor flags, in EditorFlags order; the loop copies them one by one.
    const bool ops[18] = {true, false, true, true, true, true, true, false, true,
                          false, false, false, false, true, true, false, false, false};
    for (int i = 0; i < 18; ++i) s.EditorFlags[size_t(i)] = ops[i];
    s.Font = QStringLiteral("Courier New");
    s.Size = QStringLiteral("10");
    s.EdColor = QStringLiteral("clWindow");
    s.ProgramFolder = programFolder;
    return s;
}

// A window with the script window's editor and panes, shown offscreen.
struct Window {
    // window is the first member, so it is destroyed last. Its child panes outlive html unless the
    // destructor detaches the lexer first.
    QWidget window;
    ScriptEditor* editor;
    QsciScintilla* synEdit1;   // pager pane, no lexer
    QPlainTextEdit* memoEx1;   // query-string pane
    QsciScintilla* synEdit4;   // output pane with the HTML lexer
    QsciScintilla* synEdit2;
    QsciScintilla* synEdit3;
    // The HTML lexer lives in the struct because synEdit4 only points to it.
    QsciLexerHTML html;

    Window()
    {
        // Every editor and pane is a child of window, since targets() searches from that widget.
        auto* grid = new QGridLayout(&window);
        editor = new ScriptEditor(&window);
        editor->setObjectName(QStringLiteral("DCMemo1"));
        preparePerlEditor(editor);
        grid->addWidget(editor, 0, 0, 1, 5);
        synEdit1 = pane("SynEdit1");
        memoEx1 = new QPlainTextEdit(&window);
        memoEx1->setObjectName(QStringLiteral("MemoEx1"));
        synEdit4 = pane("SynEdit4");
        synEdit4->setLexer(&html);
        synEdit2 = pane("SynEdit2");
        synEdit3 = pane("SynEdit3");
        int col = 0;
        for (QWidget* w : {static_cast<QWidget*>(synEdit1), static_cast<QWidget*>(memoEx1), static_cast<QWidget*>(synEdit4),
                           static_cast<QWidget*>(synEdit2), static_cast<QWidget*>(synEdit3)}) {
            w->setMaximumHeight(40);
            grid->addWidget(w, 1, col++);
        }
        window.resize(720, 420);
        // The window is shown, activated and focused so that grabs of the viewport and key clicks
        // work on a laid-out, focused editor.
        editor->loadText(QString::fromLatin1(kScript));
        window.show();
        window.activateWindow();
        editor->setFocus();
    }
    // Detaching here keeps synEdit4 from pointing at html once html is destroyed, which happens
    // before window's children go.
    ~Window() { synEdit4->setLexer(nullptr); }

    QsciScintilla* pane(const char* name)
    {
        auto* p = new QsciScintilla(&window);
        p->setObjectName(QString::fromLatin1(name));
        return p;
    }
    EditorTargets targets() { return findEditorTargets(&window); }
    PerlLexer* lexer() { return qobject_cast<PerlLexer*>(editor->lexer()); }

    int styleSize(QsciScintilla* e, int style) const
    {
        // SCI_STYLEGETSIZE gives the style's size in points.
        return int(e->SendScintilla(SB::SCI_STYLEGETSIZE, static_cast<unsigned long>(style)));
    }
    QColor styleBack(int style) const
    {
        // Scintilla returns colours as 0x00BBGGRR. For example, 0x0000FF splits into red 255,
        // green 0, blue 0.
        const long bgr = editor->SendScintilla(SB::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
        return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    }
    // The colour painted at the far right of a line (beyond its text).
    QColor lineBackground(int line)
    {
        // SCI_POINTYFROMPOSITION gives the top of the line. Adding half of SCI_TEXTHEIGHT samples
        // the line's middle, and 95% of the width lies past the end of any line of kScript.
        const QImage image = editor->viewport()->grab().toImage();
        const long pos = editor->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const int y = int(editor->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, pos));
        const int h = int(editor->SendScintilla(SB::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
        return image.pixelColor(image.width() * 95 / 100, y + h / 2);
    }
    QPoint pointIn(int line, int column)
    {
        const long start = editor->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long pos = start + column;
        const int x = int(editor->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, pos));
        const int y = int(editor->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, pos));
        const int h = int(editor->SendScintilla(SB::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
        return QPoint(x + 2, y + h / 2);
    }
};

QColor windowColour()
{
    // The colour the tests expect whenever EdColor names no usable colour.
    return VclColors::fromName(QStringLiteral("clWindow"));
}

bool copyShippedSyntax(const QString& programFolder)
{
    // QFile::copy never overwrites, so the folder must be new. init guarantees that by giving each
    // test its own subfolder.
    QDir().mkpath(programFolder + QStringLiteral("/Syntax"));
    for (const char* name : {"perl.sch", "perl.rgb", "perl.ctm"}) {
        const QString to = programFolder + QStringLiteral("/Syntax/") + QString::fromLatin1(name);
        if (!QFile::copy(kShippedSyntax + QLatin1Char('/') + QString::fromLatin1(name), to)) return false;
    }
    return true;
}

} // namespace

class EditorAppliersTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fonts_reachEveryTarget_data();
    void fonts_reachEveryTarget();
    void color_isEditorAndDefaultBackground_data();
    void color_isEditorAndDefaultBackground();
    void metrics_setIndentTabGutterMarginAndLeftIndent();
    void allSeven_withShippedFiles_reportNothing();
    void syntaxFiles_replaceSchemeStylesAndTemplates();
    void missingTextStyles_itsNumberWithTheReason();
    void damagedScheme_highlighterMessageOnly_builtinKept();
    void missingTemplates_builtinsStillExpand();
    void reorderedStyles_positionDecides();
    void ctrlJ_withoutName_listsTemplates();
    void lineStyles_paintTheirTextStyles();
    void searchMatch_usesItsStyle();
#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshot();
#endif

private:
    // One temporary directory for the whole run. init makes a numbered subfolder in it per test,
    // so a file removed or rewritten by one test never reaches the next.
    QTemporaryDir m_dir;
    QString m_folder;
    test::ScriptedPrompts* m_prompts = nullptr;
};

void EditorAppliersTest::init()
{
    // The fake prompts record each message box instead of showing it, so tests can check what
    // would have been reported.
    m_prompts = test::installFakes().prompts;
    static int n = 0;
    // The static counter numbers the folders prog1, prog2, and so on, one per test and per data
    // row.
    m_folder = m_dir.filePath(QStringLiteral("prog%1").arg(++n));
    QVERIFY(copyShippedSyntax(m_folder));
}

// The size text is read with blanks around it ignored. Text that is not a number, empty, zero or
// negative falls back to 10 points.
void EditorAppliersTest::fonts_reachEveryTarget_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("points");
    QTest::newRow("11") << "Liberation Mono" << "11" << 11;
    QTest::newRow("blanks around") << "Courier New" << " 14 " << 14;
    QTest::newRow("abc") << "Liberation Mono" << "abc" << 10;
    QTest::newRow("empty") << "Courier New" << "" << 10;
    QTest::newRow("zero") << "Courier New" << "0" << 10;
    QTest::newRow("negative") << "Courier New" << "-12" << 10;
}

void EditorAppliersTest::fonts_reachEveryTarget()
{
    QFETCH(QString, font);
    QFETCH(QString, size);
    QFETCH(int, points);
    Window w;
    IdeSettings s = defaultSettings(m_folder);
    s.Font = font;
    s.Size = size;
    // Style 5 of a pane gets red (0x0000FF in BGR) first, to show that applying fonts changes
    // sizes but leaves a pane's own colours.
    w.synEdit1->SendScintilla(SB::SCI_STYLESETFORE, 5UL, 0x0000FFL);  // a pane's own colours stay
    applyEditorFonts(w.targets(), s);
    QCOMPARE(w.synEdit1->SendScintilla(SB::SCI_STYLEGETFORE, 5UL), 0x0000FFL);
    QCOMPARE(w.styleSize(w.synEdit1, 5), points);

    QCOMPARE(w.lexer()->defaultAttrFont().family(), font);
    QCOMPARE(w.lexer()->defaultAttrFont().pointSize(), points);
    // Every token style: the face and size of the editor font, its own weight.
    const int reserved = w.lexer()->styleForFontId(8);
    QCOMPARE(w.styleSize(w.editor, reserved), points);
    QCOMPARE(w.styleSize(w.editor, w.lexer()->styleForFontId(0)), points);
    // QScintilla passes the Qt font weight, negated, as the style's weight.
    QVERIFY(std::abs(int(w.editor->SendScintilla(SB::SCI_STYLEGETWEIGHT, static_cast<unsigned long>(reserved)))) >= 600);
    QCOMPARE(w.styleSize(w.editor, SB::STYLE_LINENUMBER), points);
    QCOMPARE(editorFont(w.editor).pointSize(), points);
    // Text style entries 13 to 16 take the editor font's name and size. Entry 1 keeps 10 until a
    // later applier refreshes it.
    for (int index : {13, 14, 15, 16}) {
        QCOMPARE(editorTextStyles(w.editor)[index].fontName, font);
        QCOMPARE(editorTextStyles(w.editor)[index].fontSize, points);
    }
    QCOMPARE(editorTextStyles(w.editor)[1].fontSize, 10);  // refreshed later, by the styles or the colour
    // The panes.
    QCOMPARE(w.styleSize(w.synEdit1, SB::STYLE_DEFAULT), points);
    QCOMPARE(w.styleSize(w.synEdit2, SB::STYLE_DEFAULT), points);
    QCOMPARE(w.styleSize(w.synEdit3, SB::STYLE_DEFAULT), points);
    QCOMPARE(w.memoEx1->font().pointSize(), points);
    QCOMPARE(w.memoEx1->font().family(), font);
    QCOMPARE(w.html.font(QsciLexerHTML::Tag).pointSize(), points);
    QCOMPARE(w.html.font(QsciLexerHTML::Tag).family(), font);
    QCOMPARE(w.styleSize(w.synEdit4, QsciLexerHTML::Tag), points);
    QVERIFY(m_prompts->shown().isEmpty());
}

// "$00BBGGRR" text is read blue-green-red, so "$00FFFF00" gives (0, 255, 255). Decimal 12345678 is
// 0xBC614E, giving red 0x4E, green 0x61, blue 0xBC. Unknown names, empty text and clNone all fall
// back to clWindow.
void EditorAppliersTest::color_isEditorAndDefaultBackground_data()
{
    QTest::addColumn<QString>("edColor");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("clYellow") << "clYellow" << QColor(255, 255, 0);
    QTest::newRow("$00BBGGRR") << "$00FFFF00" << QColor(0, 255, 255);
    QTest::newRow("decimal") << "12345678" << QColor(0x4E, 0x61, 0xBC);
    QTest::newRow("clWindow") << "clWindow" << windowColour();
    QTest::newRow("no colour") << "clNoSuchColour" << windowColour();
    QTest::newRow("empty") << "" << windowColour();
    QTest::newRow("clNone") << "clNone" << windowColour();
}

void EditorAppliersTest::color_isEditorAndDefaultBackground()
{
    QFETCH(QString, edColor);
    QFETCH(QColor, expected);
    Window w;
    IdeSettings s = defaultSettings(m_folder);
    s.EdColor = edColor;
    applyEditorColor(w.targets(), s);
    QCOMPARE(w.lexer()->defaultAttrBack(), expected);
    QCOMPARE(editorColor(w.editor), expected);
    QCOMPARE(w.styleBack(SB::STYLE_DEFAULT), expected);
    QCOMPARE(w.styleBack(w.lexer()->styleForFontId(8)), expected);
    QCOMPARE(w.lineBackground(1), expected);
    // Styles that follow the editor colour take it.
    QCOMPARE(colorFromText(editorTextStyles(w.editor)[1].color), expected);
    QCOMPARE(colorFromText(editorTextStyles(w.editor)[13].color), QColor(255, 0, 0));  // its own
    QVERIFY(m_prompts->shown().isEmpty());
}

void EditorAppliersTest::metrics_setIndentTabGutterMarginAndLeftIndent()
{
    Window w;
    IdeSettings s = defaultSettings(m_folder);
    // Each value differs from defaultSettings, so every comparison below proves its setting was
    // applied.
    s.Ed1 = 3, s.Ed2 = 4, s.Ed3 = 20, s.Ed4 = 60, s.Ed5 = 7;
    applyEditorOptions(w.targets(), s);
    applyEditorMetrics(w.targets(), s);
    QCOMPARE(w.editor->blockIndent(), 3);
    QCOMPARE(w.editor->tabWidth(), 4);
    QCOMPARE(w.editor->marginWidth(1), 20);
    QCOMPARE(w.editor->edgeColumn(), 60);
    // Ed5 becomes Scintilla's left text margin, in pixels.
    QCOMPARE(int(w.editor->SendScintilla(SB::SCI_GETMARGINLEFT)), 7);
    // Indenting a block uses the block indent.
    w.editor->select(1, 0, 2, 0);
    w.editor->indentSelectedLines();
    QCOMPARE(w.editor->lineText(1), QStringLiteral("   use strict;"));
}

void EditorAppliersTest::allSeven_withShippedFiles_reportNothing()
{
    Window w;
    const IdeSettings s = defaultSettings(m_folder);
    // The shipped Syntax files hold the built-in scheme, templates and 25 text styles, so a full
    // apply yields exactly those, with no message.
    applyAllEditorSettings(&w.window, 0, s);
    QVERIFY2(m_prompts->shown().isEmpty(), qPrintable(m_prompts->messageTexts().join(QLatin1Char('|'))));
    QCOMPARE(w.lexer()->scheme(), builtinPerlScheme());
    QCOMPARE(editorCodeTemplates(w.editor), builtinCodeTemplates());
    QCOMPARE(editorTextStyles(w.editor).size(), 25);
    QCOMPARE(editorOptionSets(w.editor), editorOptionSetsFor(s.EditorFlags));
}

void EditorAppliersTest::syntaxFiles_replaceSchemeStylesAndTemplates()
{
    SyntaxScheme scheme = builtinPerlScheme();
    // Entry 4 of the font table is the comment style. clRed must come out as 0x0000FF in
    // Scintilla's BGR order.
    scheme.fontTable[4].fontColor = QStringLiteral("clRed");  // comments
    QVERIFY(saveScheme(SyntaxFiles::path(m_folder, SyntaxFiles::Scheme), scheme));
    TextStyleList styles = builtinTextStyles();
    styles[13].color = QStringLiteral("clBlue");
    QVERIFY(saveTextStyles(SyntaxFiles::path(m_folder, SyntaxFiles::TextStyles), styles));
    // The template file replaces the built-in list entirely: "pr" expands and "if" is left as
    // typed.
    CodeTemplateList templates = {{QStringLiteral("pr"), QStringLiteral("print line"), {QStringLiteral("print \"|\\n\";")}}};
    QVERIFY(saveCodeTemplates(SyntaxFiles::path(m_folder, SyntaxFiles::CodeTemplates), templates));

    Window w;
    applyAllEditorSettings(&w.window, 2, defaultSettings(m_folder));
    QVERIFY(m_prompts->shown().isEmpty());
    QCOMPARE(w.lexer()->scheme(), scheme);
    const long comment = w.editor->SendScintilla(SB::SCI_STYLEGETFORE, static_cast<unsigned long>(w.lexer()->styleForFontId(4)));
    QCOMPARE(comment, 0x0000FFL);
    w.editor->setBreakPoint(3, true);
    // QTRY_COMPARE retries until the repaint shows the break-point background.
    QTRY_COMPARE(w.lineBackground(3), QColor(0, 0, 255));
    // Ctrl+J expands the template from the file; the built-in "if" is gone.
    w.editor->moveCaret(8, w.editor->lineLength(8));
    w.editor->insertText(QStringLiteral("\npr"));
    QTest::keyClick(w.editor, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(w.editor->lineText(9), QStringLiteral("print \"\\n\";"));
    // Column 7 is just inside the quotes: "print \"" is seven characters.
    QCOMPARE(w.editor->caretPosition(), (TextPosition{9, 7}));
    w.editor->moveCaret(9, w.editor->lineLength(9));
    w.editor->insertText(QStringLiteral("\nif"));
    QTest::keyClick(w.editor, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(w.editor->lineText(10), QStringLiteral("if"));
}

void EditorAppliersTest::missingTextStyles_itsNumberWithTheReason()
{
    // Only the text styles file is gone. The message joins error code 1030, CRLF, the path and the
    // system's reason for ENOENT, and the other two files still load.
    QVERIFY(QFile::remove(SyntaxFiles::path(m_folder, SyntaxFiles::TextStyles)));
    Window w;
    applyAllEditorSettings(&w.window, 3, defaultSettings(m_folder));
    QCOMPARE(m_prompts->messageTexts(),
             QStringList{errorCodeText(1030) + "\r\nCannot open \"" + SyntaxFiles::path(m_folder, SyntaxFiles::TextStyles)
                         + "\": " + QString::fromLocal8Bit(std::strerror(ENOENT))});
    QCOMPARE(w.lexer()->scheme(), builtinPerlScheme());  // the file's, not the window's own
    QCOMPARE(editorCodeTemplates(w.editor), builtinCodeTemplates());
    // The text styles fall back to the built-in list, whose entry 15 is "Marked Block".
    QCOMPARE(editorTextStyles(w.editor)[15].name, QStringLiteral("Marked Block"));
}

void EditorAppliersTest::damagedScheme_highlighterMessageOnly_builtinKept()
{
    const QString path = SyntaxFiles::path(m_folder, SyntaxFiles::Scheme);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The scheme text ends inside an unclosed string, so the file cannot be parsed.
    f.write("object Scheme\n  Name = \"Perl\n");
    f.close();
    Window w;
    applyAllEditorSettings(&w.window, 0, defaultSettings(m_folder));
    // The clear message alone: no second box with the bare number after it.
    const auto boxes = m_prompts->messages();
    // Exactly one error box with an OK button names the file. The lexer then uses
    // builtinScriptWindowScheme, not the Perl scheme from the files.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].text.contains(path), qPrintable(boxes[0].text));
    QCOMPARE(boxes[0].icon, Prompts::Icon::Error);
    QCOMPARE(boxes[0].buttons, int(Prompts::Ok));
    QCOMPARE(w.lexer()->scheme(), builtinScriptWindowScheme());
    // The window still works: text, highlighting, the other settings.
    QCOMPARE(editorTextStyles(w.editor).size(), 25);
    w.editor->moveCaret(1, 0);
    QTest::keyClicks(w.editor, QStringLiteral("print "));
    QCOMPARE(w.editor->lineText(1), QStringLiteral("print use strict;"));
}

void EditorAppliersTest::missingTemplates_builtinsStillExpand()
{
    // Missing templates give message 1046 in the same form as the text styles' 1030, and the
    // built-in "if" still expands.
    QVERIFY(QFile::remove(SyntaxFiles::path(m_folder, SyntaxFiles::CodeTemplates)));
    Window w;
    applyAllEditorSettings(&w.window, 9, defaultSettings(m_folder));
    QCOMPARE(m_prompts->messageTexts(),
             QStringList{errorCodeText(1046) + "\r\nCannot open \"" + SyntaxFiles::path(m_folder, SyntaxFiles::CodeTemplates)
                         + "\": " + QString::fromLocal8Bit(std::strerror(ENOENT))});
    w.editor->moveCaret(8, w.editor->lineLength(8));
    w.editor->insertText(QStringLiteral("\nif"));
    QTest::keyClick(w.editor, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(w.editor->lineText(9), QStringLiteral("if () {"));
    // Column 4 is "if (", where "|" stood.
    QCOMPARE(w.editor->caretPosition(), (TextPosition{9, 4}));
}

void EditorAppliersTest::ctrlJ_withoutName_listsTemplates()
{
    Window w;
    applyAllEditorSettings(&w.window, 0, defaultSettings(m_folder));
    w.editor->moveCaret(8, w.editor->lineLength(8));
    // "wh" names no template, so Ctrl+J opens a list of the templates starting with it instead of
    // expanding.
    w.editor->insertText(QStringLiteral("\n    wh"));
    QTest::keyClick(w.editor, Qt::Key_J, Qt::ControlModifier);
    QVERIFY(w.editor->isListActive());
    QCOMPARE(w.editor->lineText(9), QStringLiteral("    wh"));
    // "while" and "whilec" are listed; Return takes the first.
    QTest::keyClick(w.editor, Qt::Key_Return);
    QVERIFY(!w.editor->isListActive());
    QCOMPARE(w.editor->lineText(9), QStringLiteral("    while () {"));
    QCOMPARE(w.editor->lineText(11), QStringLiteral("    }"));
    // Four blanks plus "while (" put the caret at column 11. The closing brace two lines down
    // takes the same four blanks.
    QCOMPARE(w.editor->caretPosition(), (TextPosition{9, 11}));
    // One undo step gives back the typed word.
    w.editor->undo();
    QCOMPARE(w.editor->lineText(9), QStringLiteral("    wh"));
}

void EditorAppliersTest::reorderedStyles_positionDecides()
{
    TextStyleList styles = builtinTextStyles();
    // Style entries are read by position, not by name, so the break-point line takes Marked
    // Block's navy.
    styles.swapItemsAt(13, 15);  // "Marked Block" now stands where the break point style is read
    QVERIFY(saveTextStyles(SyntaxFiles::path(m_folder, SyntaxFiles::TextStyles), styles));
    Window w;
    applyAllEditorSettings(&w.window, 0, defaultSettings(m_folder));
    QVERIFY(m_prompts->shown().isEmpty());
    w.editor->setBreakPoint(2, true);
    QTRY_COMPARE(w.lineBackground(2), QColor(0, 0, 128));  // navy
    QCOMPARE(editorTextStyles(w.editor)[13].name, QStringLiteral("Marked Block"));
}

void EditorAppliersTest::lineStyles_paintTheirTextStyles()
{
    Window w;
    applyAllEditorSettings(&w.window, 0, defaultSettings(m_folder));
    w.editor->setBreakPoint(2, true);
    w.editor->setLineStyle(4, LineStyle::ErrorLine);
    w.editor->setCurrentLineHighlight(6);
    QTRY_COMPARE(w.lineBackground(2), QColor(255, 0, 0));
    QCOMPARE(w.lineBackground(4), QColor(128, 0, 0));
    QCOMPARE(w.lineBackground(6), QColor(0, 128, 0));
    QCOMPARE(w.lineBackground(5), windowColour());
    // Their text is window-coloured: the text-colour indicators lie over exactly those lines.
    auto on = [&](int indicator, int line) {
        const long pos = w.editor->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + 2;
        return w.editor->SendScintilla(SB::SCI_INDICATORVALUEAT, static_cast<unsigned long>(indicator), pos) != 0;
    };
    QVERIFY(on(EditorIndicators::BreakPointText, 2));
    QVERIFY(on(EditorIndicators::ErrorLineText, 4));
    QVERIFY(on(EditorIndicators::CurrentLineText, 6));
    QVERIFY(!on(EditorIndicators::BreakPointText, 3));
    // The text indicators draw in the window colour, given as the VCL colour value.
    const long fore = w.editor->SendScintilla(SB::SCI_INDICGETFORE, static_cast<unsigned long>(EditorIndicators::ErrorLineText));
    QCOMPARE(fore, long(VclColors::valueFromColor(windowColour())));
    // Taking the break point away takes its text colour too.
    w.editor->setBreakPoint(2, false);
    QTRY_VERIFY(!on(EditorIndicators::BreakPointText, 2));
    QCOMPARE(w.lineBackground(2), windowColour());
}

void EditorAppliersTest::searchMatch_usesItsStyle()
{
    TextStyleList styles = builtinTextStyles();
    // Entry 16 is the search match style. Its clYellow background and clRed text come out as
    // 0x00FFFF and 0x0000FF in BGR.
    styles[16].color = QStringLiteral("clYellow");
    styles[16].fontColor = QStringLiteral("clRed");
    QVERIFY(saveTextStyles(SyntaxFiles::path(m_folder, SyntaxFiles::TextStyles), styles));
    Window w;
    applyAllEditorSettings(&w.window, 0, defaultSettings(m_folder));
    highlightSearchMatch(w.editor, 3, 8, 2);  // "my" of line 3
    const long at = w.editor->SendScintilla(SB::SCI_POSITIONFROMLINE, 3UL) + 8;
    QVERIFY(w.editor->SendScintilla(SB::SCI_INDICATORVALUEAT, static_cast<unsigned long>(EditorIndicators::SearchMatchBack), at));
    QVERIFY(!w.editor->SendScintilla(SB::SCI_INDICATORVALUEAT, static_cast<unsigned long>(EditorIndicators::SearchMatchBack), at + 2));
    QCOMPARE(w.editor->SendScintilla(SB::SCI_INDICGETFORE, static_cast<unsigned long>(EditorIndicators::SearchMatchBack)), 0x00FFFFL);
    QCOMPARE(w.editor->SendScintilla(SB::SCI_INDICGETFORE, static_cast<unsigned long>(EditorIndicators::SearchMatchText)), 0x0000FFL);
    // Clearing removes the background indicator the highlight set.
    clearSearchMatches(w.editor);
    QVERIFY(!w.editor->SendScintilla(SB::SCI_INDICATORVALUEAT, static_cast<unsigned long>(EditorIndicators::SearchMatchBack), at));
}

#ifdef NORVANE_SCREENSHOT_TOOL
// Built only with NORVANE_SCREENSHOT_TOOL. It applies a non-default font, colour and edge column,
// marks lines, a bookmark, a selection and a search match, fills both panes, and saves an image.
void EditorAppliersTest::screenshot()
{
    Window w;
    IdeSettings s = defaultSettings(m_folder);
    s.Font = QStringLiteral("Liberation Mono");
    s.Size = QStringLiteral("11");
    s.EdColor = QStringLiteral("$00F0FFFF");  // a pale yellow
    s.setOp(7, true);
    s.Ed4 = 60;
    applyAllEditorSettings(&w.window, 0, s);
    QVERIFY(m_prompts->shown().isEmpty());
    w.editor->setBreakPoint(4, true);
    w.editor->setLineStyle(6, LineStyle::ErrorLine);
    w.editor->setCurrentLineHighlight(5);
    w.editor->setBookmark(1, 2, 0);
    w.editor->select(2, 3, 2, 8);
    highlightSearchMatch(w.editor, 8, 0, 5);
    w.memoEx1->setPlainText(QStringLiteral("name=value&x=1"));
    w.synEdit4->setText(QStringLiteral("<html><body><b>done</b></body></html>"));
    // The short wait lets queued painting run before the window is grabbed.
    QTest::qWait(20);
    QVERIFY(!test::saveScreenshot(&w.window, QStringLiteral("editor_appliers")).isEmpty());
}
#endif

// QTEST_MAIN creates the application object that the widgets in every test need.
QTEST_MAIN(EditorAppliersTest)
#include "tst_editorappliers.moc"
