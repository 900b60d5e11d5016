// A line of megabytes in the script editor and in the text panes: the pane shows its first part and
// leaves the rest unseen (a style that takes no room), so the line is never measured whole; the text
// keeps every byte of it, typing in it and around it works, and a line that becomes short again is
// shown whole.
#include <QtTest>

#include "editor/LongLines.h"
#include "editor/PerlLexer.h"
#include "editor/ScriptEditor.h"

#include "editor/HtmlLexer.h"
#include <Qsci/qsciscintilla.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

using SB = QsciScintillaBase;

namespace {

constexpr int LongBytes = 3 * 1024 * 1024;

// Three lines: a short one, one of LongBytes (multi-byte characters where `wide`, so that one of them
// stands across the bound), a short one.
QByteArray threeLines(bool wide)
{
    QByteArray text = "print 1;\nmy $s = '";
    const QByteArray piece = wide ? QByteArray("caf\xc3\xa9\xe2\x82\xac ") : QByteArray("word, $x{'k'} ");
    while (text.size() < LongBytes)
        text += piece;
    text += "';\nprint 2;\n";
    return text;
}

int styleAt(const QsciScintilla* pane, long pos)
{
    return int(pane->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(pos))) & 0xFF;   // a signed byte
}
long lineStart(const QsciScintilla* pane, int line)
{
    return pane->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}
long lineEnd(const QsciScintilla* pane, int line)
{
    return pane->SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}
QByteArray paneBytes(const QsciScintilla* pane)
{
    const long length = pane->SendScintilla(SB::SCI_GETLENGTH);
    QByteArray bytes(length + 1, '\0');
    pane->SendScintilla(SB::SCI_GETTEXT, static_cast<unsigned long>(length + 1), bytes.data());
    bytes.chop(1);
    return bytes;
}

// Where the shown part of line 1 ends: at the bound, or before it when a character stands across it.
long restStart(const QsciScintilla* pane)
{
    const QByteArray bytes = paneBytes(pane);
    const long start = lineStart(pane, 1);
    return start + nv::shownLineBytes(bytes.constData() + start, int(lineEnd(pane, 1) - start));
}

// The kinds of pane: the script editor with the Perl highlighter, a plain text pane, a pane with the
// HTML highlighter (the form's source, the output).
std::unique_ptr<QsciScintilla> makePane(const QString& kind)
{
    if (kind == "script") {
        auto editor = std::make_unique<nv::ScriptEditor>();
        editor->setHighlighter(new nv::PerlLexer(editor.get()));
        return editor;
    }
    auto pane = std::make_unique<QsciScintilla>();
    pane->setUtf8(true);
    if (kind == "html")
        pane->setLexer(new nv::HtmlLexer(pane.get()));   // the output and form source panes' highlighter
    nv::guardLongLines(pane.get());
    return pane;
}

// The note shown under a line.
QString annotation(QsciScintilla* pane, long line)
{
    QByteArray text(int(pane->SendScintilla(QsciScintillaBase::SCI_ANNOTATIONGETTEXT, static_cast<unsigned long>(line),
                                            static_cast<const char*>(nullptr))),
                    '\0');
    if (!text.isEmpty())
        pane->SendScintilla(QsciScintillaBase::SCI_ANNOTATIONGETTEXT, static_cast<unsigned long>(line), text.data());
    return QString::fromUtf8(text);
}

void load(QsciScintilla* pane, const QByteArray& text)
{
    if (auto* editor = qobject_cast<nv::ScriptEditor*>(pane))
        editor->loadUtf8(text);
    else
        pane->setText(QString::fromUtf8(text));
}

} // namespace

class LongLinesTest : public QObject {
    Q_OBJECT
private slots:
    void longLine_isShownInPartAndHeldWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("wide");
        for (const char* kind : {"script", "text", "html"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, ASCII").arg(kind))) << QString(kind) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, multi-byte").arg(kind))) << QString(kind) << true;
        }
    }
    void longLine_isShownInPartAndHeldWhole()
    {
        QFETCH(QString, kind);
        QFETCH(bool, wide);
        const QByteArray text = threeLines(wide);
        std::unique_ptr<QsciScintilla> pane = makePane(kind);
        pane->resize(600, 300);
        load(pane.get(), text);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        pane->grab();   // painted: what a paint styles is styled

        QCOMPARE(paneBytes(pane.get()), text);
        QCOMPARE(pane->SendScintilla(SB::SCI_STYLEGETVISIBLE, static_cast<unsigned long>(nv::LongLineRestStyle)), 0L);
        const long rest = restStart(pane.get());
        QVERIFY(rest - lineStart(pane.get(), 1) <= nv::LongLineShownBytes);
        QVERIFY(rest - lineStart(pane.get(), 1) > nv::LongLineShownBytes - 4);
        QVERIFY((static_cast<unsigned char>(paneBytes(pane.get()).at(rest)) & 0xC0) != 0x80);   // no character cut
        QVERIFY(styleAt(pane.get(), rest - 1) != nv::LongLineRestStyle);
        QCOMPARE(styleAt(pane.get(), rest), nv::LongLineRestStyle);
        QCOMPARE(styleAt(pane.get(), lineEnd(pane.get(), 1) - 1), nv::LongLineRestStyle);
        QVERIFY(styleAt(pane.get(), lineStart(pane.get(), 2)) != nv::LongLineRestStyle);
        // A note under the cut line says that only its start is shown; the short lines have none.
        QVERIFY(annotation(pane.get(), 1).contains("only its start is shown"));
        QVERIFY(annotation(pane.get(), 0).isEmpty());
        QVERIFY(annotation(pane.get(), 2).isEmpty());
        // The pane is no wider than its shown text: the scroll width was never the whole line's.
        QVERIFY(pane->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, lineEnd(pane.get(), 1))
                < pane->SendScintilla(SB::SCI_TEXTWIDTH, 32UL, "W") * nv::LongLineShownBytes * 4);

        // Typed at the line's start and inside its unseen part: the text keeps every byte, the rest stays unseen.
        pane->setFocus();
        pane->SendScintilla(SB::SCI_GOTOPOS, static_cast<unsigned long>(lineStart(pane.get(), 1)));
        QTest::keyClicks(pane.get(), "ab");
        const long inside = lineEnd(pane.get(), 1) - 10;
        pane->SendScintilla(SB::SCI_GOTOPOS, static_cast<unsigned long>(inside));
        QTest::keyClicks(pane.get(), "cd");
        pane->grab();
        QByteArray expected = text;
        expected.insert(int(inside - 2), "cd");   // "ab" came before it
        expected.insert(int(lineStart(pane.get(), 1)), "ab");
        QCOMPARE(paneBytes(pane.get()), expected);
        QCOMPARE(styleAt(pane.get(), restStart(pane.get())), nv::LongLineRestStyle);
        QCOMPARE(styleAt(pane.get(), inside + 1), nv::LongLineRestStyle);
        QCOMPARE(styleAt(pane.get(), lineEnd(pane.get(), 1) - 1), nv::LongLineRestStyle);

        // Made short again, the line is shown whole.
        const long cutFrom = lineStart(pane.get(), 1) + 100;
        pane->SendScintilla(SB::SCI_DELETERANGE, static_cast<unsigned long>(cutFrom), lineEnd(pane.get(), 1) - cutFrom);
        pane->SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(cutFrom), "';");
        pane->grab();
        QCOMPARE(lineEnd(pane.get(), 1) - lineStart(pane.get(), 1), 102L);
        for (long pos = lineStart(pane.get(), 1); pos < lineEnd(pane.get(), 1); ++pos)
            QVERIFY2(styleAt(pane.get(), pos) != nv::LongLineRestStyle, qPrintable(QString::number(pos - lineStart(pane.get(), 1))));
        QVERIFY(annotation(pane.get(), 1).isEmpty());
    }

    // The highlighter attached again (Options, the highlighting switch) resets every style: the unseen
    // part stays unseen.
    void highlighterChanged_restStaysUnseen()
    {
        QsciScintilla pane;
        pane.setUtf8(true);
        nv::guardLongLines(&pane);
        auto* html = new nv::HtmlLexer(&pane);
        pane.setLexer(html);
        pane.resize(600, 300);
        pane.setText(QString::fromUtf8(threeLines(false)));
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.setLexer(nullptr);
        pane.grab();
        QCOMPARE(pane.SendScintilla(SB::SCI_STYLEGETVISIBLE, static_cast<unsigned long>(nv::LongLineRestStyle)), 0L);
        QCOMPARE(styleAt(&pane, lineEnd(&pane, 1) - 1), nv::LongLineRestStyle);
        pane.setLexer(html);
        pane.grab();
        QCOMPARE(pane.SendScintilla(SB::SCI_STYLEGETVISIBLE, static_cast<unsigned long>(nv::LongLineRestStyle)), 0L);
        QCOMPARE(styleAt(&pane, lineEnd(&pane, 1) - 1), nv::LongLineRestStyle);
    }
    // The lines after a cut line are highlighted as they are after the line shown whole: a string or a
    // here-document that opens or closes in the unseen part does so for the highlighter too.
    void linesAfterACutLine_areHighlightedAsAfterTheWholeLine_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("q{} closing in the unseen part") << QByteArray("my $y = q{") << QByteArray("};")
                                                        << QByteArray("print length($y), \"\\n\";\n# note\n");
        QTest::newRow("string opening in the unseen part") << QByteArray("my $y = 'a") << QByteArray("' . \"open")
                                                           << QByteArray("still a string\";\nprint 1;\n");
        QTest::newRow("here-document named in the unseen part") << QByteArray("print '") << QByteArray("', <<END;")
                                                                << QByteArray("print 'in the document';\nEND\nprint 2;\n");
        QTest::newRow("comment") << QByteArray("print 1; # ") << QByteArray(" q{") << QByteArray("print 2;\n");
    }
    void linesAfterACutLine_areHighlightedAsAfterTheWholeLine()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, tail);
        QFETCH(QByteArray, after);
        // The styles of the lines after the first, with a first line of `run` letters.
        const auto stylesAfter = [&](int run) {
            nv::ScriptEditor editor;
            editor.setHighlighter(new nv::PerlLexer(&editor));
            editor.resize(600, 300);
            editor.loadUtf8(head + QByteArray(run, 'a') + tail + "\n" + after);
            editor.show();
            if (!QTest::qWaitForWindowExposed(&editor))
                return QList<int>{-1};
            editor.grab();
            nv::PerlLexer::styleWholeText(&editor);
            QList<int> styles;
            for (long pos = lineStart(&editor, 1); pos < editor.SendScintilla(SB::SCI_GETLENGTH); ++pos)
                styles << styleAt(&editor, pos);
            if (run > nv::LongLineShownBytes && styleAt(&editor, lineEnd(&editor, 0) - 1) != nv::LongLineRestStyle)
                return QList<int>{-2};   // the line was not cut
            return styles;
        };
        const QList<int> whole = stylesAfter(100);
        QCOMPARE(stylesAfter(3 * nv::LongLineShownBytes), whole);
    }

    // Where the caret stands in the unseen part of a line, the note under the line shows the text
    // around it (a selection in brackets), and follows what a key changes there; elsewhere the note
    // is the one line it was.
    void caretInTheUnseenPart_noteShowsTheTextAroundIt()
    {
        nv::ScriptEditor editor;
        editor.setHighlighter(new nv::PerlLexer(&editor));
        editor.resize(600, 300);
        const QByteArray run(40000, 'a');
        editor.loadUtf8("my $y = q{" + run + " needle tail};\nprint 1;\n");
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
        editor.grab();
        const QString plain = annotation(&editor, 0);
        QVERIFY(plain.contains("only its start is shown"));
        QVERIFY(!plain.contains('\n'));

        const int needle = 10 + run.size() + 1;
        editor.select(0, needle, 0, needle + 6);   // as Find selects a match
        editor.grab();
        QTRY_VERIFY(annotation(&editor, 0).startsWith(plain + "\n"));
        QVERIFY2(annotation(&editor, 0).contains("aaaa [needle] tail};"), qPrintable(annotation(&editor, 0)));
        // The same beside the caret: the note is out of sight while the view shows the shown part's end.
        QTRY_VERIFY(editor.SendScintilla(SB::SCI_CALLTIPACTIVE));
        QTest::keyClicks(&editor, "pin");
        editor.grab();
        QTRY_VERIFY2(annotation(&editor, 0).contains("aaaa pin| tail};"), qPrintable(annotation(&editor, 0)));
        QTest::keyClick(&editor, Qt::Key_Backspace);
        editor.grab();
        QTRY_VERIFY2(annotation(&editor, 0).contains("aaaa pi| tail};"), qPrintable(annotation(&editor, 0)));
        QTest::keyClick(&editor, Qt::Key_Left);
        editor.grab();
        QTRY_VERIFY2(annotation(&editor, 0).contains("aaaa p|i tail};"), qPrintable(annotation(&editor, 0)));
        QCOMPARE(editor.wholeTextBytes(), "my $y = q{" + run + " pi tail};\nprint 1;\n");
        // Out of the unseen part: the note is its one line again.
        QTest::keyClick(&editor, Qt::Key_Down);
        editor.grab();
        QTRY_COMPARE(annotation(&editor, 0), plain);
        QCOMPARE(editor.caretLine(), 1);
        QTRY_VERIFY(!editor.SendScintilla(SB::SCI_CALLTIPACTIVE));
    }

    // Keys typed at the start of the line after a long one stay on their line: the unseen end of the
    // long line is neither opened nor marked again (that costs the whole long line at each key).
    void keysAtTheStartOfTheNextLine_leaveTheLongLineAlone_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("letters") << int(Qt::Key_X);
        QTest::newRow("Backspace (joins the lines)") << int(Qt::Key_Backspace);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
    }
    void keysAtTheStartOfTheNextLine_leaveTheLongLineAlone()
    {
        QFETCH(int, key);
        nv::ScriptEditor editor;
        editor.setHighlighter(new nv::PerlLexer(&editor));
        editor.resize(600, 300);
        const QByteArray run(40000, 'a');
        editor.loadUtf8("my $y = q{" + run + " tail};\nprint 1;\n");
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
        editor.moveCaret(1, 0);
        editor.grab();
        const long longEnd = lineEnd(&editor, 0);
        bool touched = false;
        connect(&editor, &QsciScintillaBase::SCN_MODIFIED, &editor,
                [&](int position, int type, const char*, int, int, int, int, int, int, int) {
                    if ((type & SB::SC_MOD_CHANGESTYLE) && position < longEnd)
                        touched = true;
                });
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(&editor, Qt::Key(key), Qt::NoModifier, key == Qt::Key_X ? 'x' : 0);
            if (key == Qt::Key_Backspace)
                break;
        }
        editor.grab();
        QCoreApplication::processEvents();
        const QByteArray expected = key == Qt::Key_X ? "my $y = q{" + run + " tail};\nxxxprint 1;\n"
                                  : key == Qt::Key_Delete ? "my $y = q{" + run + " tail};\nnt 1;\n"
                                                          : "my $y = q{" + run + " tail};print 1;\n";
        QCOMPARE(editor.wholeTextBytes(), expected);
        if (key != Qt::Key_Backspace)
            QVERIFY2(!touched, "the long line's styles were changed");
        QCOMPARE(styleAt(&editor, longEnd - 1), nv::LongLineRestStyle);
    }

    // The tip beside a caret in the unseen part is a window of its own, over every other: it is shown
    // only while the editor has the keyboard focus in its active window, goes when that ends, comes
    // back with the focus, and never takes a click or the focus itself.
    void caretInTheUnseenPart_tipOnlyWhileTheEditorHasTheFocus_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("another window becomes the active one") << "another window";
        QTest::newRow("another control of the window takes the focus") << "another control";
        QTest::newRow("the window is hidden") << "hidden";
        QTest::newRow("the window is minimised") << "minimised";
    }
    void caretInTheUnseenPart_tipOnlyWhileTheEditorHasTheFocus()
    {
        QFETCH(QString, how);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* editor = new nv::ScriptEditor;
        auto* box = new QLineEdit;
        column->addWidget(editor);
        column->addWidget(box);
        editor->setHighlighter(new nv::PerlLexer(editor));
        window.resize(600, 300);
        const QByteArray run(40000, 'a');
        editor->loadUtf8("my $y = q{" + run + " needle tail};\nprint 1;\n");
        QWidget other;
        other.resize(200, 100);
        const auto activate = [](QWidget* w) {
            w->show();
            w->raise();
            w->activateWindow();
            QApplication::setActiveWindow(w);
            return QTest::qWaitForWindowActive(w);
        };
        QVERIFY(activate(&window));
        editor->setFocus();
        editor->select(0, 10 + run.size() + 1, 0, 10 + run.size() + 7);   // as Find selects a match
        editor->grab();
        // The tip's window (Scintilla makes one for each tip it shows), while it is on the screen.
        const auto shownTip = [editor]() -> QWidget* {
            for (QWidget* child : editor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isWindow() && child->inherits("QsciSciCallTip") && child->isVisible())
                    return child;
            return nullptr;
        };
        QTRY_VERIFY(shownTip());
        QVERIFY(editor->SendScintilla(SB::SCI_CALLTIPACTIVE));
        QVERIFY(shownTip()->windowFlags() & Qt::WindowTransparentForInput);
        QVERIFY(shownTip()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(shownTip()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(shownTip()->windowHandle() && (shownTip()->windowHandle()->flags() & Qt::WindowTransparentForInput));

        if (how == "another window")
            QVERIFY(activate(&other));
        else if (how == "another control")
            box->setFocus();
        else if (how == "hidden")
            window.hide();
        else
            window.showMinimized();
        QTRY_VERIFY(!shownTip());
        QVERIFY(!editor->SendScintilla(SB::SCI_CALLTIPACTIVE));
        // Repaints and caret notes meanwhile do not bring it back.
        editor->grab();
        QCoreApplication::processEvents();
        QVERIFY(!shownTip());

        // Back in the editor, with the caret where it was: the tip is back.
        if (how == "minimised")
            window.showNormal();
        QVERIFY(activate(&window));
        editor->setFocus();
        QTRY_VERIFY(shownTip());
        QVERIFY(shownTip()->windowFlags() & Qt::WindowTransparentForInput);
    }
};

QTEST_MAIN(LongLinesTest)
#include "tst_longlines.moc"
