// ScriptEditor: construction, text, caret, change tracking, the shared overwrite flag, keys and look.
// Selection and editing operations are in ScriptEditorEditing.cpp, bookmarks and line styles in
// ScriptEditorMarkers.cpp.
#include "editor/ScriptEditor.h"
#include "editor/LineEnds.h"
#include "editor/LongLines.h"
#include "editor/PlainAccessible.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QSet>

#include <algorithm>

namespace nv {

namespace {

QList<ScriptEditor *> &liveEditors()
{
    static QList<ScriptEditor *> editors;
    return editors;
}

bool g_overwrite = false;

// The changes Scintilla reports to an editor. Changes are followed through the notifications sent
// before each insertion and deletion. For each one sent after it, QScintilla's accessibility layer
// counts the characters from the start of the text: a keystroke would cost more the farther the caret
// is from the top, and undoing a step of many actions (a Replace All) the square of the text. A
// notification passes when any of its flags is in the mask, so the flags that come with those (who
// made the change, undo and redo steps) are left out as well. The insertion of an undo or redo step
// that brings back lines whose break points went with them is let through on its own (onModified).
using SB = QsciScintillaBase;
// A text from which on a load leaves room for typing (see loadUtf8).
constexpr qsizetype LargeTextBytes = 1024 * 1024;

constexpr int QuietModEvents = SB::SC_MODEVENTMASKALL
                               & ~(SB::SC_MOD_INSERTTEXT | SB::SC_MOD_DELETETEXT | SB::SC_PERFORMED_USER
                                   | SB::SC_PERFORMED_UNDO | SB::SC_PERFORMED_REDO | SB::SC_MULTISTEPUNDOREDO
                                   | SB::SC_LASTSTEPINUNDOREDO | SB::SC_MULTILINEUNDOREDO | SB::SC_STARTACTION);

int digitCount(int n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

std::optional<QString> caretPositionText(int caretLine, int caretColumn)
{
    const qint64 line = qint64(caretLine) + 1;
    const qint64 column = qint64(caretColumn) + 1;
    int blanks = -1;
    if (line <= 9)
        blanks = 5;
    else if (line <= 99)
        blanks = 4;
    else if (line <= 999)
        blanks = 3;
    else if (line <= 9999)
        blanks = 2;
    else if (line <= 99999 && column <= 999)
        blanks = 1;
    else if (line <= 999999 && column <= 99)
        blanks = 0;
    if (blanks < 0)
        return std::nullopt;
    return QString(blanks, QLatin1Char(' ')) + QString::number(line) + QLatin1String(": ") + QString::number(column);
}

QString lineEndString(LineEndFormat format)
{
    switch (format) {
    case LineEndFormat::Mac: return QStringLiteral("\r");
    case LineEndFormat::Unix: return QStringLiteral("\n");
    case LineEndFormat::Windows: break;
    }
    return QStringLiteral("\r\n");
}

ScriptEditor::ScriptEditor(QWidget *parent)
    : QsciScintilla(parent)
{
    liveEditors().append(this);
    usePlainAccessible(this);
    m_bookmarkHandle.fill(-1);
    m_bookmarkColumn.fill(0);

    setUtf8(true);
    sci(SCI_SETEOLMODE, SC_EOL_LF);
    sci(SCI_SETPASTECONVERTENDINGS, 1);
    sci(SCI_SETSCROLLWIDTHTRACKING, 1);
    sci(SCI_SETSCROLLWIDTH, 1);
    sci(SCI_SETADDITIONALSELECTIONTYPING, 1);
    sci(SCI_SETMULTIPASTE, SC_MULTIPASTE_EACH);
    sci(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    setTabWidth(8);
    setIndentationsUseTabs(true);
    setIndentationWidth(0);   // indent by the tab width
    setAutoIndent(true);
    setSelectionBackgroundColor(QColor(0, 0, 128));
    setSelectionForegroundColor(Qt::white);
    updateVirtualSpace();

    m_textFont = QFont(QStringLiteral("Courier New"), 10);
    applyPlainStyles();
    setupMargins();
    setupMarkers();
    reserveKeys({});
    applyOverwrite(g_overwrite);

    guardLongLines(this);
    sci(SCI_SETMODEVENTMASK, QuietModEvents);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int, int, int, int, int, int) {
                onModified(type, position, text, length);
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { checkCaret(); });
    // The component's own caret report counts the column from the line's start at every move (a second
    // per key in a line of megabytes); caretMoved reports it here, and its brace matching is not used.
    disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    connect(this, &QsciScintilla::marginClicked, this, [this](int, int line, Qt::KeyboardModifiers) {
        moveCaret(line, 0);
        emit gutterClicked(line);
    });
}

ScriptEditor::~ScriptEditor()
{
    liveEditors().removeAll(this);
}

QVariant ScriptEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The caret's line (a stretch of it around the caret when it is long), the positions counted in it.
    const long caret = sci(SCI_GETCURRENTPOS);
    const int line = int(sci(SCI_LINEFROMPOSITION, uintptr_t(caret)));
    switch (query) {
    case Qt::ImSurroundingText: {
        const auto [from, to] = inputMethodStretch(line, caret);
        return textRange(from, to);
    }
    case Qt::ImCursorPosition:
        return charsBetween(inputMethodStretch(line, caret).first, caret);
    case Qt::ImAnchorPosition: {
        const auto [from, to] = inputMethodStretch(line, caret);
        const long anchor = sci(SCI_GETANCHOR);
        return charsBetween(from, anchor >= from && anchor <= to ? anchor : caret);
    }
    default:
        return QsciScintilla::inputMethodQuery(query);
    }
}

// ---- helpers ------------------------------------------------------------------------------------

long ScriptEditor::lineStartPos(int line) const
{
    return sci(SCI_POSITIONFROMLINE, line);
}

long ScriptEditor::lineEndPos(int line) const
{
    return sci(SCI_GETLINEENDPOSITION, line);
}

int ScriptEditor::charsBetween(long from, long to) const
{
    if (to <= from)
        return 0;
    return int(sci(SCI_COUNTCHARACTERS, from, to));
}

std::pair<long, int> ScriptEditor::positionOf(int line, int column) const
{
    line = qBound(0, line, lineCount() - 1);
    const long start = lineStartPos(line);
    if (column <= 0)
        return {start, 0};
    const long end = lineEndPos(line);
    if (end - start <= column) {   // the column is at or past the end even if every character is one byte
        const int chars = charsBetween(start, end);
        if (column >= chars)
            return {end, column - chars};
    }
    if (end - start == charsBetween(start, end))   // one byte per character
        return {start + column, 0};
    return {sci(SCI_POSITIONRELATIVE, start, column), 0};
}

TextPosition ScriptEditor::textPositionOf(long pos, int virtualSpace) const
{
    const int line = int(sci(SCI_LINEFROMPOSITION, pos));
    const long start = lineStartPos(line);
    int chars;
    if (m_counted.lineStart == start && m_counted.pos >= start && std::abs(pos - m_counted.pos) < pos - start)
        chars = pos >= m_counted.pos ? m_counted.chars + charsBetween(m_counted.pos, pos)
                                     : m_counted.chars - charsBetween(pos, m_counted.pos);
    else
        chars = charsBetween(start, pos);
    m_counted = {start, pos, chars};
    return {line, chars + virtualSpace};
}

std::pair<long, long> ScriptEditor::inputMethodStretch(int line, long pos) const
{
    constexpr long Around = 1024;
    const long start = lineStartPos(line);
    const long end = lineEndPos(line);
    long from = std::max(start, pos - Around);
    long to = std::min(end, pos + Around);
    // Moved onto a character's first byte (UTF-8 continuation bytes are 10xxxxxx).
    const auto inside = [this](long at) { return (sci(SCI_GETCHARAT, at) & 0xC0) == 0x80; };
    while (from > start && inside(from))
        --from;
    while (to < end && inside(to))
        ++to;
    return {from, to};
}

QString ScriptEditor::textRange(long from, long to) const
{
    if (to <= from)
        return {};
    QByteArray bytes(int(to - from) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, from, to, bytes.data());
    bytes.chop(1);
    return QString::fromUtf8(bytes);
}

void ScriptEditor::setSelectionPositions(long anchor, int anchorVirtual, long caret, int caretVirtual)
{
    // A column block would otherwise stay one: Scintilla keeps the selection's kind on SETSELECTION.
    if (sci(SCI_SELECTIONISRECTANGLE))
        sci(SCI_CLEARSELECTIONS);
    sci(SCI_SETSELECTION, caret, anchor);
    if (anchorVirtual > 0)
        sci(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, anchorVirtual);
    if (caretVirtual > 0)
        sci(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, caretVirtual);
}

void ScriptEditor::setCaret(const TextPosition &at, bool allowVirtual)
{
    auto [pos, virtualSpace] = positionOf(at.line, at.column);
    if (!allowVirtual)
        virtualSpace = 0;
    setSelectionPositions(pos, virtualSpace, pos, virtualSpace);
    sci(SCI_SCROLLCARET);
    sci(SCI_CHOOSECARETX);
}

// ---- text ---------------------------------------------------------------------------------------

void ScriptEditor::loadText(const QString &text)
{
    loadUtf8(normalisedLineEnds(text).toUtf8());
}

void ScriptEditor::loadUtf8(const QByteArray &bytes)
{
    m_loading = true;
    sci(SCI_MARKERDELETEALL, static_cast<unsigned long>(-1));
    m_removedBreakPoints.clear();
    // By its length: the text's own NUL bytes stay, and nothing counts the bytes again. The undo
    // history, emptied right after, keeps no copy of the text meanwhile.
    const bool collecting = sci(SCI_GETUNDOCOLLECTION) != 0;
    sci(SCI_SETUNDOCOLLECTION, 0);
    sci(SCI_CLEARALL);
    // Room for typing beside a large text: Scintilla leaves a gap of a few bytes after a load, so the
    // first keys typed would copy the whole text and its styles into a larger buffer (a stall of a
    // second in a text of tens of megabytes). The room it would make then is made now.
    if (bytes.size() >= LargeTextBytes)
        sci(SCI_ALLOCATE, static_cast<unsigned long>(bytes.size() + bytes.size() / 6));
    SendScintilla(SCI_APPENDTEXT, uintptr_t(bytes.size()), bytes.constData());
    sci(SCI_SETUNDOCOLLECTION, collecting ? 1 : 0);
    sci(SCI_EMPTYUNDOBUFFER);
    sci(SCI_SETSAVEPOINT);
    markLongLines(this);   // before the caret is placed: that lays out its line
    sci(SCI_GOTOPOS, 0);
    m_loading = false;
    m_editPending = false;
    m_bookmarkHandle.fill(-1);
    m_bookmarkColumn.fill(0);
    m_currentLineHandle = -1;
    updateLineNumberWidth();
    setTextModified(false);
    refreshUndoRedo();
    checkCaret();
}

QString ScriptEditor::wholeText() const
{
    return textRange(0, sci(SCI_GETLENGTH));
}

QByteArray ScriptEditor::wholeTextBytes() const
{
    const long length = sci(SCI_GETLENGTH);
    if (length <= 0)
        return {};
    // Copied around the document's gap, which stays where it is (no move of the text).
    QByteArray bytes(qsizetype(length) + 1, Qt::Uninitialized);
    SendScintilla(SCI_GETTEXTRANGE, 0, length, bytes.data());
    bytes.truncate(length);
    return bytes;
}

int ScriptEditor::lineCount() const
{
    return int(sci(SCI_GETLINECOUNT));
}

QString ScriptEditor::lineText(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    return textRange(lineStartPos(line), lineEndPos(line));
}

int ScriptEditor::lineLength(int line) const
{
    if (line < 0 || line >= lineCount())
        return 0;
    return charsBetween(lineStartPos(line), lineEndPos(line));
}

QString ScriptEditor::textWithLineEnds(LineEndFormat format) const
{
    QString text = normalisedLineEnds(wholeText());
    if (text.isEmpty())
        return text;
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    if (format != LineEndFormat::Unix)
        text.replace(QLatin1Char('\n'), lineEndString(format));
    return text;
}

// ---- caret and view -----------------------------------------------------------------------------

TextPosition ScriptEditor::caretPosition() const
{
    const long pos = sci(SCI_GETCURRENTPOS);
    const int main = int(sci(SCI_GETMAINSELECTION));
    return textPositionOf(pos, int(sci(SCI_GETSELECTIONNCARETVIRTUALSPACE, main)));
}

void ScriptEditor::moveCaret(int line, int column)
{
    setCaret({line, column}, m_caretBeyondEol);
    checkCaret();
}

int ScriptEditor::topLine() const
{
    return int(sci(SCI_DOCLINEFROMVISIBLE, sci(SCI_GETFIRSTVISIBLELINE)));
}

void ScriptEditor::setTopLine(int line)
{
    line = qBound(0, line, lineCount() - 1);
    sci(SCI_SETFIRSTVISIBLELINE, sci(SCI_VISIBLEFROMDOCLINE, line));
}

void ScriptEditor::setCaretBeyondLineEnd(bool allowed)
{
    m_caretBeyondEol = allowed;
    updateVirtualSpace();
}

void ScriptEditor::setSelectionBeyondLineEnd(bool allowed)
{
    m_selectionBeyondEol = allowed;
    updateVirtualSpace();
}

void ScriptEditor::updateVirtualSpace()
{
    sci(SCI_SETVIRTUALSPACEOPTIONS,
        (m_caretBeyondEol ? SCVS_USERACCESSIBLE : 0) | (m_selectionBeyondEol ? SCVS_RECTANGULARSELECTION : 0));
}

// ---- change tracking ----------------------------------------------------------------------------

// Scintilla reports each change from inside its own notification, before it places the caret. The edit
// is therefore announced once the operation is over: at the end of the key press or editing call that
// caused it, or from the event loop for changes from elsewhere (drag and drop, input methods).
void ScriptEditor::onModified(int type, long position, const char *text, long length)
{
    if (type & SC_MOD_INSERTTEXT) {   // asked for just before: an undo or redo step that may restore lines
        sci(SCI_SETMODEVENTMASK, QuietModEvents);
        if (type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO))
            breakPointsAfterRestore(position, text, length);
    }
    if ((type & SC_MOD_BEFOREINSERT) && (type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO))
        && mayRestoreBreakPoints(position, length))
        sci(SCI_SETMODEVENTMASK, QuietModEvents | SC_MOD_INSERTTEXT);
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    if (position < m_counted.pos)
        m_counted = {};
    emit textAboutToChange(position);
    if ((type & SC_MOD_BEFOREDELETE) && !m_loading)
        breakPointsBeforeDelete(position, length);
    if (m_loading || m_editPending)
        return;
    m_editPending = true;
    QMetaObject::invokeMethod(this, [this] { flushEdit(); checkCaret(); }, Qt::QueuedConnection);
}

void ScriptEditor::flushEdit()
{
    if (!m_editPending)
        return;
    m_editPending = false;
    updateLineNumberWidth();
    if (m_currentLineHandle >= 0)
        clearCurrentLineHighlight();
    if (!m_textModified) {
        m_textModified = true;
        emit textModifiedChanged(true);
    }
    emit textEdited();
    refreshUndoRedo();
}

void ScriptEditor::checkCaret()
{
    const TextPosition caret = caretPosition();
    if (caret == m_lastCaret)
        return;
    m_lastCaret = caret;
    emit caretMoved(caret.line, caret.column);
}

void ScriptEditor::refreshUndoRedo()
{
    const bool canUndo = sci(SCI_CANUNDO) != 0;
    const bool canRedo = sci(SCI_CANREDO) != 0;
    if (canUndo != m_canUndo) {
        m_canUndo = canUndo;
        emit undoAvailableChanged(canUndo);
    }
    if (canRedo != m_canRedo) {
        m_canRedo = canRedo;
        emit redoAvailableChanged(canRedo);
    }
}

void ScriptEditor::setTextModified(bool modified)
{
    if (modified == m_textModified)
        return;
    m_textModified = modified;
    emit textModifiedChanged(modified);
}

void ScriptEditor::undo()
{
    QsciScintilla::undo();
    sci(SCI_SETMODEVENTMASK, QuietModEvents);
    flushEdit();
    refreshUndoRedo();
    checkCaret();
}

void ScriptEditor::redo()
{
    QsciScintilla::redo();
    sci(SCI_SETMODEVENTMASK, QuietModEvents);
    flushEdit();
    refreshUndoRedo();
    checkCaret();
}

void ScriptEditor::cut()
{
    {
        OpenedUnseen open(this);   // the unseen part of a long line goes too
        QsciScintilla::cut();
    }
    flushEdit();
    checkCaret();
}

void ScriptEditor::paste()
{
    {
        OpenedUnseen open(this);   // a selection pasted over goes whole
        QsciScintilla::paste();
    }
    flushEdit();
    checkCaret();
}

// ---- the overwrite flag -------------------------------------------------------------------------

bool ScriptEditor::overwrite()
{
    return g_overwrite;
}

void ScriptEditor::setOverwrite(bool on)
{
    if (on == g_overwrite)
        return;
    g_overwrite = on;
    const QList<ScriptEditor *> editors = liveEditors();
    for (ScriptEditor *editor : editors) {
        editor->applyOverwrite(on);
        emit editor->overwriteChanged(on);
    }
}

void ScriptEditor::applyOverwrite(bool on)
{
    setOverwriteMode(on);
    sci(SCI_SETCARETSTYLE, on ? CARETSTYLE_BLOCK : CARETSTYLE_LINE);
}

// ---- keys ---------------------------------------------------------------------------------------

void ScriptEditor::reserveKeys(const QList<QKeySequence> &keys)
{
    QSet<int> reserved;
    for (const QKeySequence &key : keys)
        if (!key.isEmpty())
            reserved.insert(key[0].toCombined());
    const QList<QsciCommand *> commands = standardCommands()->commands();
    for (QsciCommand *command : commands) {
        // Insert switches the overwrite flag of all editors (keyPressEvent), never one editor alone.
        if (command->command() == QsciCommand::EditToggleOvertype) {
            command->setKey(0);
            command->setAlternateKey(0);
            continue;
        }
        if (command->key() && reserved.contains(command->key()))
            command->setKey(0);
        if (command->alternateKey() && reserved.contains(command->alternateKey()))
            command->setAlternateKey(0);
    }
}

void ScriptEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Insert && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        setOverwrite(!g_overwrite);
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
    flushEdit();
    checkCaret();
}

void ScriptEditor::mouseReleaseEvent(QMouseEvent *event)
{
    QsciScintilla::mouseReleaseEvent(event);
    checkCaret();
}

// ---- look ---------------------------------------------------------------------------------------

void ScriptEditor::applyPlainStyles()
{
    if (lexer())
        return;
    const QByteArray family = m_textFont.family().toUtf8();
    SendScintilla(SCI_STYLESETFONT, uintptr_t(STYLE_DEFAULT), family.constData());
    const qreal points = m_textFont.pointSizeF() > 0 ? m_textFont.pointSizeF() : 10.0;
    sci(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, long(points * int(SC_FONT_SIZE_MULTIPLIER)));
    sci(SCI_STYLESETBOLD, STYLE_DEFAULT, m_textFont.bold());
    sci(SCI_STYLESETITALIC, STYLE_DEFAULT, m_textFont.italic());
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, m_textColor);
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, m_backgroundColor);
    sci(SCI_STYLECLEARALL);
    defineLongLineRestStyle(this);
    applyMarginLook();
}

void ScriptEditor::applyMarginLook()
{
    setMarginsFont(m_textFont);
    setMarginsForegroundColor(Qt::black);
    setMarginsBackgroundColor(palette().color(QPalette::Button));
    updateLineNumberWidth(true);
}

void ScriptEditor::setTextFont(const QFont &font)
{
    m_textFont = font;
    if (lexer())
        applyMarginLook();
    else
        applyPlainStyles();
}

void ScriptEditor::setTextColor(const QColor &color)
{
    m_textColor = color;
    applyPlainStyles();
}

void ScriptEditor::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    applyPlainStyles();
}

void ScriptEditor::setHighlighter(QsciLexer *lexer)
{
    setLexer(lexer);
    defineLongLineRestStyle(this);
    if (lexer)
        applyMarginLook();
    else
        applyPlainStyles();
}

void ScriptEditor::setupMargins()
{
    setMarginType(0, NumberMargin);
    setMarginType(1, SymbolMargin);
    setMarginWidth(2, 0);
    setMarginSensitivity(0, true);
    setMarginSensitivity(1, true);
    setMarginMarkerMask(0, 0);
    sci(SCI_SETMARGINLEFT, 0, 4);   // the left indent of the text
    setGutterWidth(m_gutterWidth);
    updateLineNumberWidth(true);
}

void ScriptEditor::updateLineNumberWidth(bool force)
{
    const int digits = m_lineNumbers ? qMax(2, digitCount(lineCount())) : 0;
    if (!force && digits == m_lineNumberDigits)
        return;
    m_lineNumberDigits = digits;
    if (!m_lineNumbers) {
        setMarginWidth(0, 0);
        return;
    }
    const QByteArray sample(digits + 1, '9');
    const long width = SendScintilla(SCI_TEXTWIDTH, uintptr_t(STYLE_LINENUMBER), sample.constData());
    setMarginWidth(0, int(width) + 4);
}

void ScriptEditor::setLineNumbersVisible(bool visible)
{
    m_lineNumbers = visible;
    updateLineNumberWidth(true);
}

void ScriptEditor::setGutterWidth(int pixels)
{
    m_gutterWidth = qMax(0, pixels);
    setMarginWidth(1, m_gutterWidth);
}

void ScriptEditor::setTabStop(int width)
{
    setTabWidth(width > 0 ? width : 8);
}

void ScriptEditor::setKeepTabs(bool keep)
{
    setIndentationsUseTabs(keep);
}

void ScriptEditor::setWordWrap(bool on)
{
    setWrapMode(on ? WrapWord : WrapNone);
    // The component sets the layout cache with the wrap mode: without wrapping to the caret's line alone,
    // so that painting any other line lays out a long caret line again (a second for a line of
    // megabytes). Every visible line keeps its layout (wrapped lines keep the component's cache).
    if (!on)
        sci(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
}

void ScriptEditor::setShowSpecialSymbols(bool on)
{
    m_specialSymbols = on;
    setWhitespaceVisibility(on ? WsVisible : WsInvisible);
    viewport()->update();
}

// With special symbols shown, a pilcrow follows each line end and "_" marks the end of the text. Only
// the lines on screen are drawn.
void ScriptEditor::paintEvent(QPaintEvent *event)
{
    QsciScintilla::paintEvent(event);
    if (!m_specialSymbols)
        return;
    QPainter painter(viewport());
    int margins = 0;
    for (int m = 0; m < 3; ++m)
        margins += marginWidth(m);
    painter.setClipRect(QRect(margins, 0, viewport()->width() - margins, viewport()->height()));
    painter.setFont(m_textFont);
    painter.setPen(QColor(128, 128, 128));
    const int ascent = QFontMetrics(m_textFont).ascent();
    const int last = lineCount() - 1;
    const int firstShown = topLine();
    const int lastShown = qMin(last, int(sci(SCI_DOCLINEFROMVISIBLE, sci(SCI_GETFIRSTVISIBLELINE) + sci(SCI_LINESONSCREEN) + 1)));
    for (int line = firstShown; line <= lastShown; ++line) {
        const long end = lineEndPos(line);
        const int x = int(sci(SCI_POINTXFROMPOSITION, 0, end));
        const int y = int(sci(SCI_POINTYFROMPOSITION, 0, end));
        painter.drawText(QPoint(x + 1, y + ascent), line == last ? QStringLiteral("_") : QString(QChar(0x00B6)));
    }
}

}  // namespace nv
