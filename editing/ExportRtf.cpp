// The RTF exporter: a font table and a colour table from the editor's styles, one group per run,
// "\par" and CR LF after every line. The file is 7-bit: other characters are written as "\u" escapes
// (code units of UTF-16, signed, each followed by "?" for readers without Unicode).
#include "editing/ExportConverter.h"

#include <QStringList>

namespace nv {

namespace {

const QByteArray Crlf = QByteArrayLiteral("\r\n");

QByteArray rtfText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            // Other control characters have no place in the text.
        } else {
            out += "\\u" + QByteArray::number(int(short(u))) + '?';
        }
    }
    return out;
}

QByteArray fontName(const QString& name)
{
    QString n = name;
    n.remove(QLatin1Char(';'));
    return rtfText(n);
}

} // namespace

QByteArray RtfConverter::convert(const StyledDocument& document) const
{
    const StyleLook& base = document.base;
    QStringList fonts{base.fontName};
    QList<QColor> colors{base.fore, base.back};
    auto fontIndex = [&](const QString& name) {
        qsizetype i = fonts.indexOf(name);
        if (i < 0) {
            fonts.append(name);
            i = fonts.size() - 1;
        }
        return int(i);
    };
    auto colorIndex = [&](const QColor& color) {
        qsizetype i = colors.indexOf(color);
        if (i < 0) {
            colors.append(color);
            i = colors.size() - 1;
        }
        return int(i) + 1;   // entry 0 of the table is the automatic colour
    };
    std::map<int, QByteArray> codes;
    for (const auto& [style, look] : document.styles) {
        QByteArray code = "\\f" + QByteArray::number(fontIndex(look.fontName));
        code += "\\fs" + QByteArray::number(look.pointSize * 2);
        code += "\\cf" + QByteArray::number(colorIndex(look.fore));
        if (look.back != base.back) {
            const QByteArray back = QByteArray::number(colorIndex(look.back));
            code += "\\chcbpat" + back + "\\cb" + back;
        }
        if (look.bold)
            code += "\\b";
        if (look.italic)
            code += "\\i";
        if (look.underline)
            code += "\\ul";
        codes.emplace(style, code + ' ');
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0" + Crlf;
    out += "{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fmodern\\fcharset0 " + fontName(fonts.at(i)) + ";}";
    out += "}" + Crlf;
    out += "{\\colortbl ;";
    for (const QColor& c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
               + QByteArray::number(c.blue()) + ';';
    out += "}" + Crlf;
    out += "{\\info{\\title " + rtfText(document.title) + "}}" + Crlf;
    out += "\\viewkind4\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134" + Crlf;
    out += "\\pard\\plain\\f0\\fs" + QByteArray::number(base.pointSize * 2) + "\\cf1" + Crlf;
    for (const QList<StyledRun>& line : document.lines) {
        // Neighbouring runs that look the same share one group.
        QByteArray openCode;
        bool open = false;
        for (const StyledRun& run : line) {
            const auto found = codes.find(run.style);
            const QByteArray code = found != codes.end() ? found->second : QByteArray();
            if (!open || code != openCode) {
                if (open)
                    out += '}';
                out += '{' + code;
                openCode = code;
                open = true;
            }
            out += rtfText(run.text);
        }
        if (open)
            out += '}';
        out += "\\par" + Crlf;
    }
    out += '}' + Crlf;
    return out;
}

} // namespace nv
