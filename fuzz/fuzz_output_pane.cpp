// What a script prints, any bytes, through the panes that show it: read in chunks into the tail of the
// output file and edited into an output pane with its HTML highlighter (lines appended, the unfinished
// last line replaced, the first lines trimmed) and styled after each read from where its styling
// stopped, as a paint styles it, then the whole text styled and painted; the same bytes in the
// pager pane (no highlighter) and opened as a script in the editor with its Perl highlighter. Nothing
// may end the program, and the output pane holds as many lines as the tail counts.
//
// The first two bytes choose the shape of the run: the size of the chunks the output arrives in, and
// the bounds of the tail (so that trims happen); the rest is the output.
#include "fuzz/FuzzCheck.h"

#include "editor/HtmlLexer.h"
#include "editor/LongLines.h"
#include "editor/PerlLexer.h"
#include "editor/PlainAccessible.h"
#include "editor/ScriptEditor.h"
#include "platform/UserTextFile.h"
#include "process/RunOutputTail.h"
#include "run/OutputPaneView.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QByteArray>

#include <algorithm>
#include <memory>

namespace {

using SB = QsciScintillaBase;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "fuzz_output_pane";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A text pane as the script window makes them: UTF-8, cut long lines, the plain accessible.
std::unique_ptr<QsciScintilla> textPane()
{
    auto pane = std::make_unique<QsciScintilla>();
    pane->setUtf8(true);
    pane->resize(640, 400);
    nv::usePlainAccessible(pane.get());
    nv::guardLongLines(pane.get());
    return pane;
}

// Styles the whole text and paints the pane at its start and at its end.
void styleAndPaint(QsciScintilla* pane)
{
    pane->SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
    // (A pane without a highlighter styles nothing.)
    FUZZ_CHECK(!pane->lexer() || pane->SendScintilla(SB::SCI_GETENDSTYLED) == pane->SendScintilla(SB::SCI_GETLENGTH));
    pane->setFirstVisibleLine(0);
    pane->grab();
    pane->setFirstVisibleLine(std::max(0, pane->lines() - 1));
    pane->grab();
}

void outputPane(const QByteArray& bytes, qint64 chunk, int maxLines, qint64 maxBytes)
{
    auto pane = textPane();
    nv::HtmlLexer lexer;
    pane->setLexer(&lexer);
    nv::RunOutputTail tail(maxLines, maxBytes);
    nv::PaneTailView view(pane.get());
    for (qint64 at = 0; at < bytes.size(); at += chunk) {
        tail.add(bytes.mid(at, chunk), 0, view);
        // What a paint after the read styles: from where the styling stopped (the edits of the read
        // keep what they did not touch styled) to the text's end.
        pane->SendScintilla(SB::SCI_COLOURISE, static_cast<unsigned long>(pane->SendScintilla(SB::SCI_GETENDSTYLED)), -1L);
        FUZZ_CHECK(pane->lines() == std::max(1, tail.viewLines()));
    }
    styleAndPaint(pane.get());
    // The highlighting switched off and on again styles the whole text anew.
    pane->setLexer(nullptr);
    pane->setLexer(&lexer);
    styleAndPaint(pane.get());
    pane->setLexer(nullptr);
}

void pagerPane(const QByteArray& bytes)
{
    auto pane = textPane();
    const QByteArray text = nv::RunOutputTail::decodeLine(bytes).toUtf8();
    pane->SendScintilla(SB::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.constData());
    styleAndPaint(pane.get());
}

void scriptEditor(const QByteArray& bytes)
{
    nv::ScriptEditor editor;
    editor.resize(640, 400);
    auto* lexer = new nv::PerlLexer(&editor);
    editor.setHighlighter(lexer);
    editor.loadText(nv::decodeUserText(bytes).text);
    lexer->styleWholeText();
    FUZZ_CHECK(editor.SendScintilla(SB::SCI_GETENDSTYLED) == editor.SendScintilla(SB::SCI_GETLENGTH));
    editor.grab();
    editor.setFirstVisibleLine(std::max(0, editor.lines() - 1));
    editor.grab();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    application();
    if (size < 2)
        return 0;
    // Chunks of 1 byte to 64 KB (the run monitor reads 64 KB at a time), but at most about 4,000 of them.
    const qint64 bodySize = qint64(size) - 2;
    const qint64 chunk = std::max<qint64>(qint64(1) << (data[0] % 17), bodySize / 4096 + 1);
    const int maxLines = 8 << (2 * (data[1] % 8));
    const qint64 maxBytes = qint64(1024) << (data[1] / 8 % 13);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(bodySize));
    outputPane(bytes, chunk, maxLines, maxBytes);
    pagerPane(bytes);
    scriptEditor(bytes);
    return 0;
}
