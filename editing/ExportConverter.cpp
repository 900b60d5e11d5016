// Capturing an editor's styled text for the exporters and the printer.
#include "editing/ExportConverter.h"

#include "editor/PerlLexer.h"
#include "editor/ScriptEditor.h"

#include <Qsci/qsciscintillabase.h>

#include <cstdlib>

namespace nv {

namespace {

QColor fromBgr(long value)
{
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

StyleLook lookOf(ScriptEditor* editor, int style)
{
    StyleLook look;
    look.fore = fromBgr(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style));
    look.back = fromBgr(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style));
    // QScintilla hands Qt's font weight to Scintilla as a negative number, which Scintilla's own bold
    // query does not count as bold: read the weight itself, in either form.
    const long weight = editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETWEIGHT, style);
    look.bold = std::abs(weight) >= 600;
    look.italic = editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, style) != 0;
    look.underline = editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETUNDERLINE, style) != 0;
    const long size = editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, style);
    if (size > 0)
        look.pointSize = int(size);
    char name[256] = {};
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, static_cast<void*>(nullptr));
    if (length > 0 && length < long(sizeof name)) {
        editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, name);
        look.fontName = QString::fromUtf8(name, length).trimmed();
        if (look.fontName.startsWith(QLatin1Char('!')))
            look.fontName.remove(0, 1);
    }
    return look;
}

} // namespace

StyledDocument captureStyledText(ScriptEditor* editor, int from, int to)
{
    StyledDocument document;
    if (!editor)
        return document;
    const int length = int(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (to < 0 || to > length)
        to = length;
    if (from < 0)
        from = 0;
    if (from > to)
        from = to;
    // The highlighter styles lazily, only what was shown: style the rest now.
    PerlLexer::styleWholeText(editor);

    document.base = lookOf(editor, QsciScintillaBase::STYLE_DEFAULT);
    // bytes() adds the terminating NUL of Scintilla's buffer.
    const QByteArray bytes = editor->bytes(from, to).left(to - from);
    const int n = int(bytes.size());

    QList<StyledRun> line;
    QByteArray run;
    int runStyle = -1;
    WholeLineStyles styles(editor);   // a long line's unseen part in the styles of its text
    auto flushRun = [&] {
        if (!run.isEmpty()) {
            line.append(StyledRun{QString::fromUtf8(run), runStyle});
            if (!document.styles.count(runStyle))
                document.styles.emplace(runStyle, lookOf(editor, runStyle));
        }
        run.clear();
    };
    auto endLine = [&] {
        flushRun();
        document.lines.append(line);
        line.clear();
    };
    for (int i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\n') {
            endLine();
            if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
                ++i;
            continue;
        }
        // The bytes after a character's first byte go with it, whatever style they carry.
        const bool continuation = (static_cast<unsigned char>(c) & 0xc0) == 0x80;
        const int style = continuation && runStyle >= 0
                              ? runStyle
                              : styles.at(from + i);
        if (style != runStyle)
            flushRun();
        runStyle = style;
        run.append(c);
    }
    flushRun();
    if (!line.isEmpty() || document.lines.isEmpty())
        document.lines.append(line);
    return document;
}

QString htmlColor(const QColor& color)
{
    return color.name(QColor::HexRgb);
}

} // namespace nv
