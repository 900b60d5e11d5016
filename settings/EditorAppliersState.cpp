/*
 * Keeps one EditorLookState as a named direct child of each ScriptEditor and carries the
 * behaviours that the option sets and styles need beyond QScintilla's own switches. The
 * constructor defines the text indicators and filters events of both the editor and its viewport.
 * Key presses go to smartTab and the Ctrl+J template path; viewport events drive the overlay, the
 * double click and the press-inside-selection handling. Marker and text changes only mark the
 * line-style text colours as pending, and refreshLineText redoes them once, queued or at the next
 * viewport paint. Every behaviour reads m_options, so a new setOptions takes effect at the next
 * event.
 */
#include "settings/EditorAppliersState.h"

#include "editor/PerlLexer.h"
#include "editor/ScriptEditor.h"
#include "settings/EditorAppliers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace nv {

namespace {

using SB = QsciScintillaBase;

// Passed to showUserList and checked again in templateChosen, so user lists shown with other ids
// are ignored.
constexpr int kTemplateListId = 17;  // the user list of code templates

// Draws a line under every text line shown (the line separators); passes the mouse through.
class SeparatorOverlay final : public QWidget {
public:
    // A child of the viewport, so it is clipped to the text area. Mouse events pass through to the
    // editor, and with no system background the text under it stays visible.
    SeparatorOverlay(ScriptEditor* editor, QWidget* viewport) : QWidget(viewport), m_editor(editor)
    {
        setObjectName(QStringLiteral("LineSeparators"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        int left = 0;
        // The separators start right of margins 0 to 2, leaving the line numbers and symbol margin
        // clear.
        for (int m = 0; m < 3; ++m) left += m_editor->marginWidth(m);
        QPainter painter(this);
        painter.setPen(QColor(192, 192, 192));  // clSilver
        const long first = m_editor->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE);
        // One more than the full lines on screen, with the loop running to it inclusive, so a
        // partly shown bottom line also gets its separator.
        const long shown = m_editor->SendScintilla(SB::SCI_LINESONSCREEN) + 1;
        const int lineHeight = int(m_editor->SendScintilla(SB::SCI_TEXTHEIGHT, 0UL));
        for (long row = 0; row <= shown; ++row) {
            const long docLine = m_editor->SendScintilla(SB::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(first + row));
            if (docLine >= m_editor->lineCount()) break;
            const long pos = m_editor->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(docLine));
            const int top = int(m_editor->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, pos));
            const int rows = int(m_editor->SendScintilla(SB::SCI_WRAPCOUNT, static_cast<unsigned long>(docLine)));
            // The bottom pixel row of the line's last wrapped row: top 40, line height 15 and two
            // wrapped rows give y = 40 + 30 - 1 = 69. qMax counts every line as at least one row.
            const int y = top + lineHeight * qMax(1, rows) - 1;
            if (y < 0) continue;
            if (y > height()) break;
            painter.drawLine(left, y, width(), y);
        }
    }

private:
    ScriptEditor* m_editor;
};

void defineIndicator(ScriptEditor* e, int indicator, int style, bool under)
{
    e->SendScintilla(SB::SCI_INDICSETSTYLE, static_cast<unsigned long>(indicator), long(style));
    e->SendScintilla(SB::SCI_INDICSETUNDER, static_cast<unsigned long>(indicator), long(under));
}

void setIndicatorColor(ScriptEditor* e, int indicator, const QColor& color)
{
    e->SendScintilla(SB::SCI_INDICSETFORE, static_cast<unsigned long>(indicator), color);
}

} // namespace

EditorLookState::EditorLookState(ScriptEditor* editor)
    : QObject(editor), m_editor(editor), m_viewport(editor->viewport())
{
    setObjectName(QStringLiteral("EditorLookState"));
    color = colorFromText(colorName);
    font = QFont(QStringLiteral("Courier New"));
    font.setPointSize(10);
    // The options the editor has before the options applier first runs.
    m_options = baseEditorOptionSets();
    // Besides the base, six members start on; they hold until the first setOptions replaces the
    // whole set.
    for (EditorOption o : {EditorOption::LineNumbers, EditorOption::TripleClick, EditorOption::DrawMargin,
                           EditorOption::ColorSyntax, EditorOption::AutoIndent, EditorOption::GroupUndo})
        m_options.add(o);

    using I = std::initializer_list<int>;
    // The three line-style indicators and the search-match text indicator recolour the text
    // itself. SearchMatchBack is a box drawn under the text at full alpha for both fill and
    // outline.
    for (int i : I{EditorIndicators::BreakPointText, EditorIndicators::ErrorLineText,
                   EditorIndicators::CurrentLineText, EditorIndicators::SearchMatchText})
        defineIndicator(editor, i, SB::INDIC_TEXTFORE, false);
    defineIndicator(editor, EditorIndicators::SearchMatchBack, SB::INDIC_STRAIGHTBOX, true);
    editor->SendScintilla(SB::SCI_INDICSETALPHA, static_cast<unsigned long>(EditorIndicators::SearchMatchBack), 255L);
    editor->SendScintilla(SB::SCI_INDICSETOUTLINEALPHA, static_cast<unsigned long>(EditorIndicators::SearchMatchBack), 255L);

    // One filter serves both objects: eventFilter takes key presses from the editor and resize,
    // paint and mouse events from the viewport.
    editor->installEventFilter(this);
    m_viewport->installEventFilter(this);
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int, int, int, int, int, int) { onModified(position, type); });
    // Without grouped undo every edit is an undo step of its own: sealing the step after each edit
    // keeps Scintilla from merging the next one into it.
    connect(editor, &ScriptEditor::textEdited, this, [this] {
        if (!m_options.has(EditorOption::GroupUndo)) {
            m_editor->SendScintilla(SB::SCI_BEGINUNDOACTION);
            m_editor->SendScintilla(SB::SCI_ENDUNDOACTION);
        }
    });
    connect(editor, &QsciScintilla::userListActivated, this, &EditorLookState::templateChosen);
    applyStyleColors(nullptr);
}

EditorLookState* EditorLookState::find(const ScriptEditor* editor)
{
    if (!editor) return nullptr;
    // Found by the object name the constructor sets, among direct children only; if the two names
    // ever differ, of would make a second state.
    return editor->findChild<EditorLookState*>(QStringLiteral("EditorLookState"), Qt::FindDirectChildrenOnly);
}

EditorLookState* EditorLookState::of(ScriptEditor* editor)
{
    if (!editor) return nullptr;
    if (EditorLookState* s = find(editor)) return s;
    return new EditorLookState(editor);
}

void EditorLookState::setOptions(const EditorOptionSets& options)
{
    m_options = options;
    const bool separators = options.has(EditorOption::DrawLineSeparator);
    // The overlay is made only the first time separators are wanted, and afterwards only shown or
    // hidden. The QPointer turns null if the overlay is deleted, so a later call makes a new one.
    // The overlay is the context of the SCN_UPDATEUI connection, so that connection ends with it.
    if (separators && !m_separators) {
        m_separators = new SeparatorOverlay(m_editor, m_editor->viewport());
        placeOverlay();
        connect(m_editor, &QsciScintillaBase::SCN_UPDATEUI, m_separators.data(), [w = m_separators.data()] { w->update(); });
    }
    if (m_separators) {
        m_separators->setVisible(separators);
        if (separators) m_separators->raise();
    }
}

void EditorLookState::placeOverlay()
{
    if (m_separators) m_separators->setGeometry(m_viewport->rect());
}

void EditorLookState::applyStyleColors(PerlLexer* lexer)
{
    ScriptEditor* e = m_editor;
    for (const TextStyle& s : styles) {
        const QColor fore = s.foreground();
        const QColor back = s.background(color);
        // updateMemoColors picks which editor colours a style drives, and backgrounds are resolved
        // with the editor colour. The Text style also hands its background to the lexer when one
        // is given.
        switch (s.updateMemoColors) {
        case MemoColors::Selection:
            e->setSelectionForegroundColor(fore);
            e->setSelectionBackgroundColor(back);
            break;
        case MemoColors::SearchMatch:
            setIndicatorColor(e, EditorIndicators::SearchMatchText, fore);
            setIndicatorColor(e, EditorIndicators::SearchMatchBack, back);
            break;
        case MemoColors::Text:
            e->setTextColor(fore);
            e->setBackgroundColor(back);
            if (lexer) lexer->setDefaultAttrBack(back);
            break;
        case MemoColors::None:
            break;
        }
    }
    // These three lines take the style background as their line colour and the style foreground as
    // their text indicator colour; the text colour shows only where refreshLineText has filled the
    // indicator.
    const TextStyle breakPoint = textStyleAt(styles, TextStyleIndex::BreakPoint);
    const TextStyle errorLine = textStyleAt(styles, TextStyleIndex::ErrorLine);
    const TextStyle currentLine = textStyleAt(styles, TextStyleIndex::CurrentLine);
    e->setLineStyleColors(LineStyle::BreakPoint, breakPoint.background(color));
    e->setLineStyleColors(LineStyle::ErrorLine, errorLine.background(color));
    e->setCurrentLineColor(currentLine.background(color));
    setIndicatorColor(e, EditorIndicators::BreakPointText, breakPoint.foreground());
    setIndicatorColor(e, EditorIndicators::ErrorLineText, errorLine.foreground());
    setIndicatorColor(e, EditorIndicators::CurrentLineText, currentLine.foreground());
    e->viewport()->update();
}

void EditorLookState::refreshStyles(PerlLexer* lexer)
{
    for (TextStyle& s : styles) {
        if (s.useMemoColor) s.color = colorName;
        if (s.useMemoFont) {
            s.fontStyle = FontStyle{font.bold(), font.italic(), font.underline(), font.strikeOut()};
        }
        s.fontName = font.family();
        // QFont::pointSize gives -1 for a font sized in pixels, so 10 points is used then.
        s.fontSize = font.pointSize() > 0 ? font.pointSize() : 10;
    }
    applyStyleColors(lexer);
}

// ---- the text colour of the line styles ----------------------------------------------------------

void EditorLookState::onModified(int position, int type)
{
    // Marker changes always schedule a refresh. Inserts and deletes do so only while some line
    // text is coloured, which keeps plain typing free of refreshes.
    if (type & SB::SC_MOD_CHANGEMARKER) {
        scheduleLineText();
        return;
    }
    // Text typed into a marked line takes the line's text colour too.
    if ((type & (SB::SC_MOD_BEFOREINSERT | SB::SC_MOD_BEFOREDELETE)) && m_lineTextShown) scheduleLineText();
    Q_UNUSED(position);
}

void EditorLookState::scheduleLineText()
{
    // However many changes come before the event loop runs, only one queued refresh follows. A
    // viewport paint in between runs it early and clears the flag, and the queued call then
    // refreshes once more.
    if (m_lineTextPending) return;
    m_lineTextPending = true;
    QMetaObject::invokeMethod(this, [this] { refreshLineText(); }, Qt::QueuedConnection);
}

void EditorLookState::refreshLineText()
{
    m_lineTextPending = false;
    ScriptEditor* e = m_editor;
    // The whole document is cleared first, so lines that lost their style also lose the colour.
    const long length = e->SendScintilla(SB::SCI_GETLENGTH);
    using I = std::initializer_list<int>;
    for (int i : I{EditorIndicators::BreakPointText, EditorIndicators::ErrorLineText, EditorIndicators::CurrentLineText}) {
        e->SendScintilla(SB::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(i));
        e->SendScintilla(SB::SCI_INDICATORCLEARRANGE, 0UL, length);
    }
    m_lineTextShown = false;
    auto fill = [&](int indicator, int line) {
        const long from = e->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long to = e->SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        // Empty lines are skipped, and the range stops at the line end position, so line-end
        // characters stay uncoloured. m_lineTextShown records whether any range was filled, for
        // onModified.
        if (to <= from) return;
        e->SendScintilla(SB::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
        e->SendScintilla(SB::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from), to - from);
        m_lineTextShown = true;
    };
    for (int line : e->linesWithStyle(LineStyle::BreakPoint)) fill(EditorIndicators::BreakPointText, line);
    for (int line : e->linesWithStyle(LineStyle::ErrorLine)) fill(EditorIndicators::ErrorLineText, line);
    // The current-line highlight uses the error text colour when it is drawn in the error-line
    // style, and otherwise the current-line colour.
    if (const int line = e->currentLineHighlight(); line >= 0)
        fill(e->currentLineHighlightStyle() == LineStyle::ErrorLine ? EditorIndicators::ErrorLineText
                                                                     : EditorIndicators::CurrentLineText, line);
}

// ---- behaviours of the option sets ---------------------------------------------------------------

// Smart tab: Tab goes to the start of the next word of the nearest non-blank line above. False when
// that line gives no place right of the caret (Tab then does what it always does).
bool EditorLookState::smartTab()
{
    ScriptEditor* e = m_editor;
    if (e->hasSelection() || e->isReadOnly()) return false;
    const TextPosition caret = e->caretPosition();
    // Only the nearest non-blank line above counts: the loop returns on it and never looks higher.
    for (int line = caret.line - 1; line >= 0; --line) {
        const QString above = e->lineText(line);
        if (above.trimmed().isEmpty()) continue;
        int column = caret.column;
        // Columns index the QString of the line above. Skip the rest of the word at the caret
        // column, then the blanks after it. Caret 0 under "    foo bar" skips four blanks and
        // inserts four spaces; caret 5 skips "oo" and one blank to column 8 and inserts three.
        if (column >= above.size()) return false;
        while (column < above.size() && !above[column].isSpace()) ++column;
        while (column < above.size() && above[column].isSpace()) ++column;
        if (column >= above.size() || column <= caret.column) return false;
        e->insertText(QString(column - caret.column, QLatin1Char(' ')));
        return true;
    }
    return false;
}

// ---- Ctrl+J without a template name left of the caret: the list of templates -------------------------

QString EditorLookState::wordLeftOfCaret() const
{
    return nv::wordLeftOfCaret(*m_editor).text;
}

// The templates whose name starts with the word left of the caret (all when none does), each shown
// with its description.
void EditorLookState::showTemplateList()
{
    if (templates.isEmpty() || m_editor->isReadOnly()) return;
    const QString prefix = wordLeftOfCaret();
    m_listItems.clear();
    m_listTemplates.clear();
    // Pass 0 keeps the names that start with the prefix, and an empty prefix matches all of them.
    // Only when pass 0 finds nothing does pass 1 list every template. m_listTemplates keeps each
    // item's template index, row for row.
    for (int pass = 0; pass < 2 && m_listItems.isEmpty(); ++pass) {
        for (int i = 0; i < templates.size(); ++i) {
            if (pass == 0 && !templates[i].name.startsWith(prefix)) continue;
            m_listItems << templates[i].name + QStringLiteral("  ") + templates[i].description;
            m_listTemplates << i;
        }
    }
    m_editor->showUserList(kTemplateListId, m_listItems);
}

// The chosen template's name replaces the word left of the caret, and is expanded.
void EditorLookState::templateChosen(int id, const QString& item)
{
    // Looks the item text up in the list last shown, so when two items are equal the first one's
    // template is used. The id test and the bound check drop other user lists and templates
    // removed since the list was shown.
    const int row = m_listItems.indexOf(item);
    if (id != kTemplateListId || row < 0 || m_listTemplates[row] >= templates.size()) return;
    expandChosenTemplate(*m_editor, templates[m_listTemplates[row]]);
}

bool EditorLookState::eventFilter(QObject* watched, QEvent* event)
{
    ScriptEditor* e = m_editor;
    if (watched == e && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Ctrl+J is always consumed: it expands the template named left of the caret, or else
        // offers the list.
        if (key->key() == Qt::Key_J && mods == Qt::ControlModifier) {
            if (!expandCodeTemplate(*e, templates)) showTemplateList();
            return true;
        }
        // The result of smartTab decides what happens: true swallows the Tab, and false lets
        // Scintilla handle it as usual.
        if (key->key() == Qt::Key_Tab && mods == Qt::NoModifier && m_options.has(EditorOption::SmartTab))
            return smartTab();
        return false;
    }
    if (watched != m_viewport) return false;
    switch (event->type()) {
    case QEvent::Resize:
        placeOverlay();
        break;
    case QEvent::Paint:
        // A pending line-text refresh runs before this paint, so the frame already shows the new
        // colours.
        if (m_lineTextPending) refreshLineText();
        break;
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_options.has(EditorOption::DblClickLine)) break;
        const int line = e->lineAt(mouse->position().toPoint());
        if (line < 0) break;
        // Selects up to the start of the next line, so the line end is included; the last line
        // ends at its length instead. Returning true keeps Scintilla's own double-click selection
        // from running.
        if (line + 1 < e->lineCount()) e->select(line, 0, line + 1, 0);
        else e->select(line, 0, line, e->lineLength(line));
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier ||
            !m_options.has(EditorOption::DisableDrag) || !e->hasSelection() || e->isBlockSelection())
            break;
        const QPoint p = mouse->position().toPoint();
        // Away from text this gives -1, which fails the selection test below.
        const long pos = e->SendScintilla(SB::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(p.x()), long(p.y()));
        const long from = e->SendScintilla(SB::SCI_GETSELECTIONSTART);
        const long to = e->SendScintilla(SB::SCI_GETSELECTIONEND);
        // A press inside the selection would start dragging it: drop the selection first, so the
        // press places the caret as anywhere else.
        if (pos >= from && pos < to) e->SendScintilla(SB::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace nv
