#include "settings/CodeTemplates.h"

#include <Qsci/qsciscintilla.h>

namespace nv {

using namespace ObjectText;

namespace {

CodeTemplate tpl(const char* name, const char* description, std::initializer_list<const char*> code)
{
    CodeTemplate t;
    t.name = QString::fromLatin1(name);
    t.description = QString::fromLatin1(description);
    for (const char* line : code) t.code << QString::fromLatin1(line);
    return t;
}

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
        if (o.type != QLatin1String("Template") || !o.children.isEmpty()) {
            const int line = o.type != QLatin1String("Template") ? o.line : o.children.first().line;
            what = lineError(line, QStringLiteral("unknown object"));
            ok = false;
            break;
        }
        CodeTemplate t;
        for (const Property& p : o.properties) {
            QString text;
            if (p.name == QLatin1String("Name")) ok = toText(p, &t.name, &what);
            else if (p.name == QLatin1String("Description")) ok = toText(p, &t.description, &what);
            else if (p.name == QLatin1String("Code")) {
                ok = toText(p, &text, &what);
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
    if (start == caretColumn) return std::nullopt;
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
        if (i > 0) {
            e.text += lineEnd;
            if (!line.isEmpty()) line.prepend(indent);
        }
        const int bar = caretFound ? -1 : line.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            caretFound = true;
            e.caretLine = i;
            e.caretColumn = (i == 0 ? start : 0) + bar;
            line.remove(bar, 1);
        }
        e.text += line;
    }
    if (!caretFound) {
        e.caretLine = std::max<int>(0, code.size() - 1);
        const QString last = code.isEmpty() ? QString() : code.last();
        e.caretColumn = (code.size() <= 1 ? start : (last.isEmpty() ? 0 : indent.size())) + last.size();
    }
    return e;
}

bool expandCodeTemplate(QsciScintilla& editor, const CodeTemplateList& list)
{
    if (editor.isReadOnly()) return false;
    int line = 0, column = 0;
    editor.getCursorPosition(&line, &column);
    QString text = editor.text(line);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    const QString eol = editor.eolMode() == QsciScintilla::EolWindows ? QStringLiteral("\r\n")
                        : editor.eolMode() == QsciScintilla::EolMac   ? QStringLiteral("\r")
                                                                      : QStringLiteral("\n");
    const std::optional<TemplateExpansion> e = expandTemplate(list, text, column, eol);
    if (!e) return false;
    editor.beginUndoAction();
    editor.setSelection(line, e->wordStart, line, e->wordEnd);
    editor.replaceSelectedText(e->text);
    editor.setCursorPosition(line + e->caretLine, e->caretColumn);
    editor.endUndoAction();
    return true;
}

} // namespace nv
