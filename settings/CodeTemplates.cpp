/*
 * Keeps code templates: a fixed built-in list, conversion to and from ObjectText files, and
 * expansion of a template name typed left of the caret in a QsciScintilla editor. Loading is
 * strict: any unexpected object, property or bad value marks the file Damaged and returns no
 * templates. expandTemplate works on one line of text in character columns. wordLeftOfCaret reads
 * the name straight from the editor's bytes, and expandWordAs joins the two: it turns character
 * offsets into UTF-8 byte positions and replaces the name as one undo step. expandCodeTemplate and
 * expandChosenTemplate are the two ways in.
 */
#include "settings/CodeTemplates.h"

#include "editor/LongLines.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace nv {

using namespace ObjectText;

namespace {

// Each string in `code` becomes one code line, in order.
CodeTemplate tpl(const char* name, const char* description, std::initializer_list<const char*> code)
{
    CodeTemplate t;
    t.name = QString::fromLatin1(name);
    t.description = QString::fromLatin1(description);
    for (const char* line : code) t.code << QString::fromLatin1(line);
    return t;
}

// Letters, digits and "_" bound the name left of the caret, both in expandTemplate and in
// wordLeftOfCaret.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QString lineError(int line, const QString& what)
{
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

} // namespace

CodeTemplateList builtinCodeTemplates()
{
    // "|" marks where the caret goes, and an empty string is a blank line, which expandTemplate
    // leaves without indent.
    return {
        tpl("if", "if statement", {"if (|) {", "", "}"}),
        tpl("ife", "if else", {"if (|) {", "", "} else {", "", "}"}),
        tpl("unless", "unless statement", {"unless (|) {", "", "}"}),
        tpl("unlesse", "unless else", {"unless (|) {", "", "} else {", "", "}"}),
        tpl("while", "while statement", {"while (|) {", "", "}"}),
        tpl("whilec", "while continue", {"while (|) {", "", "} continue {", "", "}"}),
        tpl("until", "until statement", {"until (|) {", "", "}"}),
        tpl("foreach", "foreach statement", {"foreach | () {", "", "}"}),
        tpl("foreachc", "foreach continue", {"foreach | () {", "", "} continue {", "", "}"}),
        tpl("for", "for statement", {"for (|;;) {", "", "}"}),
    };
}

// Each template becomes a "Template" child holding Name, Description and one Code property per
// line, in that order. loadCodeTemplates reads the Code lines back in the same order.
QByteArray codeTemplatesToText(const CodeTemplateList& list)
{
    Object root;
    root.type = QStringLiteral("CodeTemplates");
    for (const CodeTemplate& t : list) {
        Object o;
        o.type = QStringLiteral("Template");
        addText(o, QStringLiteral("Name"), t.name);
        addText(o, QStringLiteral("Description"), t.description);
        for (const QString& line : t.code) addText(o, QStringLiteral("Code"), line);
        root.children.append(o);
    }
    return write(root, QStringLiteral("Norvane code templates: \"|\" in the code is where the caret goes"));
}

LoadResult<CodeTemplateList> loadCodeTemplates(const QString& path)
{
    LoadResult<CodeTemplateList> r;
    const LoadResult<Object> file = readFile(path);
    r.status = file.status;
    r.error = file.error;
    // A read failure passes its status and error through with an empty list.
    if (!file.ok()) return r;
    QString what;
    bool ok = file.value.type == QLatin1String("CodeTemplates");
    if (!ok) what = lineError(file.value.line, QStringLiteral("expected \"object CodeTemplates\""));
    if (ok && !file.value.properties.isEmpty()) {
        what = lineError(file.value.properties.first().line,
                         QStringLiteral("unknown property %1").arg(ObjectText::quoted(file.value.properties.first().name)));
        ok = false;
    }
    for (int i = 0; ok && i < file.value.children.size(); ++i) {
        const Object& o = file.value.children[i];
        // A Template may not hold nested objects. The error names the line of the first nested
        // one.
        if (o.type != QLatin1String("Template") || !o.children.isEmpty()) {
            const int line = o.type != QLatin1String("Template") ? o.line : o.children.first().line;
            what = lineError(line, QStringLiteral("unknown object"));
            ok = false;
            break;
        }
        CodeTemplate t;
        for (const Property& p : o.properties) {
            QString text;
            // A repeated Name or Description overwrites the earlier one.
            if (p.name == QLatin1String("Name")) ok = toText(p, &t.name, &what);
            else if (p.name == QLatin1String("Description")) ok = toText(p, &t.description, &what);
            else if (p.name == QLatin1String("Code")) {
                ok = toText(p, &text, &what);
                // The line is appended even when toText failed. The break that follows, and the
                // clearing at the end, drop it.
                t.code << text;
            } else {
                what = lineError(p.line, QStringLiteral("unknown property %1").arg(ObjectText::quoted(p.name)));
                ok = false;
            }
            if (!ok) break;
        }
        if (ok) r.value.append(t);
    }
    if (!ok) {
        r.status = LoadStatus::Damaged;
        r.error = QStringLiteral("\"%1\", %2").arg(path, what);
        r.value.clear();
    }
    return r;
}

bool saveCodeTemplates(const QString& path, const CodeTemplateList& list, QString* error)
{
    return writeFile(path, codeTemplatesToText(list), error);
}

int findCodeTemplate(const CodeTemplateList& list, const QString& name)
{
    // Exact, case-sensitive match. The first of duplicate names wins, and -1 means no match.
    for (int i = 0; i < list.size(); ++i)
        if (list[i].name == name) return i;
    return -1;
}

std::optional<TemplateExpansion> expandTemplate(const CodeTemplateList& list, const QString& lineText,
                                                int caretColumn, const QString& lineEnd)
{
    if (caretColumn < 0 || caretColumn > lineText.size()) return std::nullopt;
    int start = caretColumn;
    while (start > 0 && isWordChar(lineText[start - 1])) --start;
    // A caret right after a non-word character, or at column 0, has no name to expand.
    if (start == caretColumn) return std::nullopt;
    // The whole word must be a name, so "xif" does not expand as "if".
    const int index = findCodeTemplate(list, lineText.mid(start, caretColumn - start));
    if (index < 0) return std::nullopt;

    int indentEnd = 0;
    while (indentEnd < lineText.size() && (lineText[indentEnd] == QLatin1Char(' ') ||
                                           lineText[indentEnd] == QLatin1Char('\t')))
        ++indentEnd;
    const QString indent = lineText.left(std::min(indentEnd, start));

    TemplateExpansion e;
    e.wordStart = start;
    e.wordEnd = caretColumn;
    bool caretFound = false;
    const QStringList& code = list[index].code;
    for (int i = 0; i < code.size(); ++i) {
        QString line = code[i];
        // Lines after the first get the line end and the line's indent, but empty lines stay
        // empty. The first line continues whatever stands before the word.
        if (i > 0) {
            e.text += lineEnd;
            if (!line.isEmpty()) line.prepend(indent);
        }
        // Only the first "|" places the caret. Later bars stay in the text.
        const int bar = caretFound ? -1 : line.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            caretFound = true;
            e.caretLine = i;
            // For example, line "    if" with caret 6 gives start 4 and indent "    ". Then "if
            // (|) {" has bar 4, so caretColumn is 8, and the text becomes "if () {", "", "    }".
            // On later lines bar already counts the prepended indent.
            e.caretColumn = (i == 0 ? start : 0) + bar;
            line.remove(bar, 1);
        }
        e.text += line;
    }
    // With no bar, the caret goes to the end of the last line. That is start + size for a one-line
    // template, 0 for an empty last line, and otherwise the indent plus the line's length.
    if (!caretFound) {
        e.caretLine = std::max<int>(0, code.size() - 1);
        const QString last = code.isEmpty() ? QString() : code.last();
        e.caretColumn = (code.size() <= 1 ? start : (last.isEmpty() ? 0 : indent.size())) + last.size();
    }
    return e;
}

CaretWord wordLeftOfCaret(QsciScintilla& editor)
{
    using SB = QsciScintillaBase;
    CaretWord w;
    const long caret = editor.SendScintilla(SB::SCI_GETCURRENTPOS);
    const long line = editor.SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    w.lineStart = editor.SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // from and to equal caret, so each early return gives an empty word.
    w.from = w.to = caret;
    // A caret beyond the line's end has blanks on its left.
    if (editor.SendScintilla(SB::SCI_GETSELECTIONNCARETVIRTUALSPACE, editor.SendScintilla(SB::SCI_GETMAINSELECTION)) > 0)
        return w;
    // Read from the text itself, a long line's unseen part too: the last bytes before the caret first,
    // the whole start of the line when the word reaches further back.
    const auto wordIn = [&](long from) {
        const char* bytes = reinterpret_cast<const char*>(
            editor.SendScintilla(SB::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), caret - from));
        const QString text = bytes ? QString::fromUtf8(bytes, qsizetype(caret - from)) : QString();
        qsizetype start = text.size();
        while (start > 0 && isWordChar(text[start - 1])) --start;
        w.text = text.mid(start);
        w.from = caret - long(w.text.toUtf8().size());
        return start > 0 || from == w.lineStart;
    };
    constexpr long Tail = 256;
    // Only the last 256 bytes are read first, so a long line is not read in full for a short word.
    long from = std::max(w.lineStart, caret - Tail);
    // A character's first byte.
    while (from > w.lineStart
           && (static_cast<unsigned char>(editor.SendScintilla(SB::SCI_GETCHARAT, static_cast<unsigned long>(from))) & 0xC0) == 0x80)
        --from;
    // The word filled the whole tail, so it is read again from the line start.
    if (!wordIn(from)) wordIn(w.lineStart);
    return w;
}

namespace {

// Inserted line breaks follow the editor's own EOL mode.
QString lineEndOf(const QsciScintilla& editor)
{
    return editor.eolMode() == QsciScintilla::EolWindows ? QStringLiteral("\r\n")
           : editor.eolMode() == QsciScintilla::EolMac   ? QStringLiteral("\r")
                                                         : QStringLiteral("\n");
}

// Replaces the word left of the caret by the expansion of `name` from `list`, as one undo step.
bool expandWordAs(QsciScintilla& editor, const CodeTemplateList& list, const CaretWord& word, const QString& name)
{
    using SB = QsciScintillaBase;
    // The line as the expansion reads it: its leading blanks (before the word), then the name.
    QString indent;
    // The indent is read byte by byte, and only ASCII spaces and tabs count.
    for (long pos = word.lineStart; pos < word.from; ++pos) {
        const char c = char(editor.SendScintilla(SB::SCI_GETCHARAT, static_cast<unsigned long>(pos)));
        if (c != ' ' && c != '\t') break;
        indent += QLatin1Char(c);
    }
    const QString line = indent + name;
    const std::optional<TemplateExpansion> e = expandTemplate(list, line, int(line.size()), lineEndOf(editor));
    // The name must be found whole after the indent. A chosen name such as "a-b" would put
    // wordStart after "-", so nothing is inserted.
    if (!e || e->wordStart != indent.size()) return false;
    // Where the caret goes, as an offset into the inserted text.
    const QString eol = lineEndOf(editor);
    const QStringList lines = e->text.split(eol);
    // On the first line the inserted text starts at the word, so wordStart is subtracted. In the
    // earlier example, 8 - 4 gives offset 4. Each earlier line adds its length plus the EOL.
    qsizetype caret = e->caretLine == 0 ? e->caretColumn - e->wordStart : e->caretColumn;
    for (int i = 0; i < e->caretLine && i < lines.size(); ++i) caret += lines[i].size() + eol.size();
    const QByteArray bytes = e->text.toUtf8();
    // Scintilla positions are bytes, so the character offset becomes the UTF-8 length of that
    // prefix.
    const long caretPos = word.from + long(e->text.left(caret).toUtf8().size());
    // The replacement and the caret move undo together.
    editor.beginUndoAction();
    {
        // The word may stand in a long line's unseen part, which Scintilla otherwise keeps from deletion.
        OpenedUnseen open(&editor, word.from, word.to);
        editor.SendScintilla(SB::SCI_SETTARGETRANGE, static_cast<unsigned long>(word.from), word.to);
        // The byte length is passed explicitly, so the replacement is not cut short at a NUL byte.
        editor.SendScintilla(SB::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    }
    editor.SendScintilla(SB::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caretPos));
    // The new column becomes the one kept on vertical moves, and the caret is scrolled into view.
    editor.SendScintilla(SB::SCI_CHOOSECARETX);
    editor.SendScintilla(SB::SCI_SCROLLCARET);
    editor.endUndoAction();
    return true;
}

} // namespace

bool expandCodeTemplate(QsciScintilla& editor, const CodeTemplateList& list)
{
    if (editor.isReadOnly()) return false;
    const CaretWord word = wordLeftOfCaret(editor);
    // Nothing happens unless the word left of the caret is a known template name.
    if (word.text.isEmpty() || findCodeTemplate(list, word.text) < 0) return false;
    return expandWordAs(editor, list, word, word.text);
}

bool expandChosenTemplate(QsciScintilla& editor, const CodeTemplate& chosen)
{
    if (editor.isReadOnly() || chosen.name.isEmpty()) return false;
    // The chosen template is expanded under its own name, whatever word stands left of the caret.
    // That word is replaced, and when it is empty the text is inserted at the caret.
    return expandWordAs(editor, {chosen}, wordLeftOfCaret(editor), chosen.name);
}

} // namespace nv
