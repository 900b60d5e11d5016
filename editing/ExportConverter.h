#pragma once
// The exporters: an editor's text with the colours and fonts it shows, captured once as a styled
// document, and one converter per document format (HTML, RTF) that turns it into a file's bytes.
// The printer reads the same styled document.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <map>
#include <memory>

namespace nv {

class ScriptEditor;

// How one editor style paints its text.
struct StyleLook {
    QColor fore = Qt::black;
    QColor back = Qt::white;
    QString fontName = QStringLiteral("Courier New");
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const StyleLook&) const = default;
};

// A stretch of one line's text in one style.
struct StyledRun {
    QString text;
    int style = 0;
};

struct StyledDocument {
    QString title;                       // the script's file name (the window caption)
    StyleLook base;                      // the editor's default style: font and page colour
    std::map<int, StyleLook> styles;     // every style used by a run
    QList<QList<StyledRun>> lines;       // the text, line by line, without line ends
};

// Captures the editor's text from character position `from` to `to` (Scintilla byte positions;
// -1 for the end) with the styles its highlighter gives, styling first what was not yet styled.
StyledDocument captureStyledText(ScriptEditor* editor, int from = 0, int to = -1);

// One document format.
class DocumentConverter {
public:
    virtual ~DocumentConverter() = default;
    // The whole file's bytes.
    virtual QByteArray convert(const StyledDocument& document) const = 0;
};

class HtmlConverter final : public DocumentConverter {
public:
    QByteArray convert(const StyledDocument& document) const override;
};

class RtfConverter final : public DocumentConverter {
public:
    QByteArray convert(const StyledDocument& document) const override;
};

// "#rrggbb".
QString htmlColor(const QColor& color);

} // namespace nv
