// WholeLineStyles: a long line's unseen part read in the styles the highlighter gives its text.
#include "editor/LongLines.h"
#include "editor/PerlLexer.h"

#include <Qsci/qsciscintilla.h>

namespace nv {

int WholeLineStyles::at(long pos)
{
    using SB = QsciScintillaBase;
    // Masks to the low 8 bits; any style other than LongLineRestStyle is returned as Scintilla
    // stored it.
    const int style = int(m_editor->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(pos))) & 0xff;
    if (style != LongLineRestStyle)
        return style;
    const long line = m_editor->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long start = m_editor->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = m_editor->SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    auto* perl = qobject_cast<PerlLexer*>(m_editor->lexer());
    if (!perl)
        return 0;   // no highlighter of ours: the plain style
    // The line's styles are computed once and cached. They are recomputed when the position falls
    // on another line or the line's length has changed, since start and length are the cache key.
    if (start != m_lineStart || long(m_styles.size()) != end - start) {
        const char* text = reinterpret_cast<const char*>(
            m_editor->SendScintilla(SB::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
        if (!text)
            return 0;
        m_styles.assign(size_t(end - start), 0);
        // The state passed to the highlighter is the line state Scintilla holds for this line, or
        // 0 for the first line.
        const int state = line > 0 ? int(m_editor->SendScintilla(SB::SCI_GETLINESTATE, static_cast<unsigned long>(line))) : 0;
        perl->styleWholeLine(text, int(end - start), state, m_styles.data());
        m_lineStart = start;
    }
    // A position past the cached styles gives style 0.
    return pos - start < long(m_styles.size()) ? static_cast<unsigned char>(m_styles[size_t(pos - start)]) : 0;
}

} // namespace nv
