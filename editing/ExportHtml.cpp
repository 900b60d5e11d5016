// The HTML exporter: a page with one CSS class per editor style and the text in a <pre> block.
// UTF-8, CR LF line ends.
#include "editing/ExportConverter.h"

namespace nv {

namespace {

// Every line end of the page, inside and outside the <pre> block, is CR LF.
const QString Crlf = QStringLiteral("\r\n");

// Replaces the four markup characters so that the text and the title cannot open a tag or end an
// attribute value. The reserve leaves room for an eighth more characters.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

// Strips the characters that could end the quoted name, the declaration, the rule or the style
// element, then adds a monospace fallback. For example, Cou"rier; becomes "Courier", monospace.
QString fontFamily(const QString& name)
{
    QString n = name;
    n.remove(QLatin1Char('"')).remove(QLatin1Char(';')).remove(QLatin1Char('}')).remove(QLatin1Char('<'));
    return QLatin1Char('"') + n + QStringLiteral("\", monospace");
}

// The colour is always written. Background, font and size are written only when they differ from
// the base, because body and pre already set those. Bold, italic and underline are written
// whenever they are set.
QString styleRule(const StyleLook& look, const StyleLook& base)
{
    QString rule = QStringLiteral("color: ") + htmlColor(look.fore) + QLatin1Char(';');
    if (look.back != base.back)
        rule += QStringLiteral(" background-color: ") + htmlColor(look.back) + QLatin1Char(';');
    if (look.fontName != base.fontName)
        rule += QStringLiteral(" font-family: ") + fontFamily(look.fontName) + QLatin1Char(';');
    if (look.pointSize != base.pointSize)
        rule += QStringLiteral(" font-size: %1pt;").arg(look.pointSize);
    if (look.bold)
        rule += QStringLiteral(" font-weight: bold;");
    if (look.italic)
        rule += QStringLiteral(" font-style: italic;");
    if (look.underline)
        rule += QStringLiteral(" text-decoration: underline;");
    return rule;
}

} // namespace

QByteArray HtmlConverter::convert(const StyledDocument& document) const
{
    const StyleLook& base = document.base;
    QString out;
    out += QStringLiteral("<!DOCTYPE html>") + Crlf;
    out += QStringLiteral("<html>") + Crlf + QStringLiteral("<head>") + Crlf;
    out += QStringLiteral("<meta charset=\"utf-8\">") + Crlf;
    out += QStringLiteral("<title>") + escaped(document.title) + QStringLiteral("</title>") + Crlf;
    out += QStringLiteral("<style type=\"text/css\">") + Crlf;
    out += QStringLiteral("body { background-color: ") + htmlColor(base.back) + QStringLiteral("; }") + Crlf;
    out += QStringLiteral("pre { font-family: ") + fontFamily(base.fontName)
           + QStringLiteral("; font-size: %1pt; color: ").arg(base.pointSize) + htmlColor(base.fore)
           + QStringLiteral("; tab-size: 8; }") + Crlf;
    // One .sN class for each style the runs use, in ascending style number, since the map is
    // ordered.
    for (const auto& [style, look] : document.styles)
        out += QStringLiteral(".s%1 { ").arg(style) + styleRule(look, base) + QStringLiteral(" }") + Crlf;
    out += QStringLiteral("</style>") + Crlf + QStringLiteral("</head>") + Crlf;
    out += QStringLiteral("<body>") + Crlf + QStringLiteral("<pre>");
    // Lines are joined by CR LF with none after the last, so </pre> follows the text directly.
    // Each run becomes a span of its style's class.
    for (qsizetype i = 0; i < document.lines.size(); ++i) {
        if (i > 0)
            out += Crlf;
        for (const StyledRun& run : document.lines.at(i))
            out += QStringLiteral("<span class=\"s%1\">").arg(run.style) + escaped(run.text) + QStringLiteral("</span>");
    }
    out += QStringLiteral("</pre>") + Crlf + QStringLiteral("</body>") + Crlf + QStringLiteral("</html>") + Crlf;
    // Encoded as UTF-8, matching the meta charset above.
    return out.toUtf8();
}

} // namespace nv
