// The printer and print options kept with each editor, and the page rendering of a styled document.
#include "editing/PrintScript.h"

#include "editing/ExportConverter.h"
#include "editor/ScriptEditor.h"
#include "platform/LongOperation.h"
#include "platform/UserTextFile.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>

#include <functional>
#include <memory>

namespace nv {

namespace {

// Lives as a child of its editor, so the settings go when the window closes.
class PrintState final : public QObject {
public:
    // The object name is what stateOf searches for among the editor's direct children.
    explicit PrintState(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("nvPrintState"));
    }
    // Starts with the PrintOptions defaults, so the first print of an editor has only progress
    // turned on.
    PrintOptions options;
    QPrinter printer{QPrinter::HighResolution};
};

// Finds the state kept as a direct child of the editor, or makes one parented to it so the next
// call finds the same one. A null editor gets a single static state with no parent, shared by
// every such call.
PrintState* stateOf(ScriptEditor* editor)
{
    static PrintState fallback(nullptr);
    if (!editor)
        return &fallback;
    auto* state = editor->findChild<PrintState*>(QStringLiteral("nvPrintState"), Qt::FindDirectChildrenOnly);
    return state ? state : new PrintState(editor);
}

// A point size of zero or below falls back to 10, and the TypeWriter hint asks for a fixed-width
// face when the named font is not available.
QFont fontOf(const StyleLook& look)
{
    QFont font(look.fontName);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(look.pointSize > 0 ? look.pointSize : 10);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(look.underline);
    return font;
}

} // namespace

PrintOptions& editorPrintOptions(ScriptEditor* editor)
{
    return stateOf(editor)->options;
}

QPrinter& editorPrinter(ScriptEditor* editor)
{
    return stateOf(editor)->printer;
}

namespace {

// Renders the document onto a paged device of the resolution given (a printer, or a PDF made in memory);
// cancel stops a printer's job.
bool renderDocument(QPagedPaintDevice& printer, int resolution, const std::function<void()>& cancel,
                    const StyledDocument& document, const PrintOptions& options, int firstLineNumber)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The printable rectangle in device pixels, moved to the origin, so every coordinate below is
    // relative to the printable area.
    const QRectF page = printer.pageLayout().paintRectPixels(resolution).translated(
        -printer.pageLayout().paintRectPixels(resolution).topLeft());
    StyleLook baseLook = document.base;
    // The base font is kept plain so the line height, the gutter and the header do not depend on
    // the base style's emphasis.
    baseLook.bold = baseLook.italic = baseLook.underline = false;
    const QFont baseFont(fontOf(baseLook), &printer);
    const QFontMetricsF metrics(baseFont, &printer);
    const qreal lineHeight = metrics.lineSpacing();
    // Converts millimetres to device pixels. For example, 10 mm at 1200 dpi gives 10 * 1200 / 25.4
    // ≈ 472 pixels.
    const qreal margin = options.leftMargin * resolution / 25.4;

    // With a header, text starts two line heights down on each page, leaving room for the title
    // row and its rule.
    qreal top = 0;
    if (options.headerAndPageNumbers)
        top = lineHeight * 2;
    const int lastNumber = firstLineNumber + int(document.lines.size()) - 1;
    const QString numberPattern = QString(QString::number(lastNumber).size(), QLatin1Char('9'));
    const qreal gutter = options.lineNumbers ? metrics.horizontalAdvance(numberPattern + QStringLiteral("  ")) : 0;
    const qreal textLeft = margin + gutter;
    // The text column is never narrower than four average characters, even when the margin and
    // gutter take the whole page width.
    const qreal textWidth = qMax<qreal>(page.width() - textLeft, metrics.averageCharWidth() * 4);

    // The program answers its events while it prints; the progress box, where asked for, comes after a
    // moment.
    LongOperation work(QStringLiteral("Printing..."), QStringLiteral("Print"),
                       options.showProgress ? LongOperation::Box::AfterAMoment : LongOperation::Box::None);

    int pageNumber = 1;
    qreal y = top;
    // Draws the header on the current page. Save and restore leave the font and pen as the text
    // drawing expects them.
    auto startPage = [&] {
        if (!options.headerAndPageNumbers)
            return;
        painter.save();
        painter.setFont(baseFont);
        painter.setPen(Qt::black);
        const QRectF header(0, 0, page.width(), lineHeight);
        painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, document.title);
        painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1").arg(pageNumber));
        painter.drawLine(QPointF(0, lineHeight * 1.4), QPointF(page.width(), lineHeight * 1.4));
        painter.restore();
    };
    startPage();

    for (qsizetype i = 0; i < document.lines.size(); ++i) {
        // On a stop, the painter is ended first, then the cancel callback runs: it aborts the
        // printer's job, or marks the PDF as stopped.
        if (!work.step(i, document.lines.size())) {
            painter.end();
            cancel();
            return false;
        }
        QString text;
        QList<QTextLayout::FormatRange> formats;
        for (const StyledRun& run : document.lines.at(i)) {
            // Formats are built only for syntax or colour printing, and only for runs whose style
            // is known. Other text keeps the base font.
            if (options.syntaxPrint || options.colour) {
                const auto look = document.styles.find(run.style);
                if (look != document.styles.end()) {
                    QTextLayout::FormatRange range;
                    range.start = int(text.size());
                    range.length = int(run.text.size());
                    if (options.syntaxPrint)
                        range.format.setFont(QFont(fontOf(look->second), &printer));
                    // Without colour, syntax printing still gets the highlighter's fonts, but
                    // drawn in black.
                    range.format.setForeground(options.colour ? look->second.fore : QColor(Qt::black));
                    formats.append(range);
                }
            }
            text += run.text;
        }
        QTextLayout layout(text, baseFont, &printer);
        QTextOption textOption;
        textOption.setWrapMode(options.lineWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        // Tab stops every eight space widths of the base font.
        textOption.setTabStopDistance(metrics.horizontalAdvance(QLatin1Char(' ')) * 8);
        layout.setTextOption(textOption);
        layout.setFormats(formats);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // Without wrapping, a huge width keeps each script line on one layout line, and the
            // clip rectangle below cuts it at the page edge.
            line.setLineWidth(options.lineWrap ? textWidth : 1e9);
        }
        layout.endLayout();

        for (int l = 0; l < layout.lineCount(); ++l) {
            QTextLine line = layout.lineAt(l);
            // Each row is at least the base line height. Larger styled fonts make it taller,
            // smaller ones never shrink it.
            const qreal height = qMax(line.height(), lineHeight);
            // A new page starts only if this row is not the first on its page, so a row taller
            // than the page prints alone instead of breaking pages forever.
            if (y + height > page.height() && y > top) {
                if (!printer.newPage()) {
                    painter.end();
                    return false;
                }
                ++pageNumber;
                y = top;
                startPage();
            }
            // Only the first row of a wrapped line gets its number, right-aligned one average
            // character short of the gutter's end.
            if (l == 0 && options.lineNumbers) {
                painter.setFont(baseFont);
                painter.setPen(Qt::black);
                painter.drawText(QRectF(margin, y, gutter - metrics.averageCharWidth(), height),
                                 Qt::AlignRight | Qt::AlignTop, QString::number(firstLineNumber + i));
            }
            painter.save();
            painter.setPen(Qt::black);
            painter.setClipRect(QRectF(textLeft, y, textWidth, height));
            // Subtracting the line's own position places its row at the text column's left edge
            // and the current height.
            line.draw(&painter, QPointF(textLeft, y) - line.position());
            painter.restore();
            y += height;
        }
        // A line that produced no layout rows still moves down by one line height, keeping the
        // numbering and spacing of blank lines.
        if (layout.lineCount() == 0)
            y += lineHeight;
    }
    return painter.end();
}

} // namespace

bool printDocument(QPrinter& printer, const StyledDocument& document, const PrintOptions& options,
                   int firstLineNumber)
{
    // Rendered at the printer's own resolution; a cancel aborts the print job.
    return renderDocument(printer, printer.resolution(), [&printer] { printer.abort(); }, document, options,
                          firstLineNumber);
}

QString printDocumentToFile(const QPrinter& printer, const QString& path, const StyledDocument& document,
                            const PrintOptions& options, int firstLineNumber, bool* cancelled)
{
    *cancelled = false;
    // The PDF is built in this buffer, so nothing reaches the path unless the whole document was
    // made.
    QBuffer pdf;
    if (!pdf.open(QIODevice::WriteOnly))
        return pdf.errorString();
    {
        QPdfWriter writer(&pdf);
        // The writer takes the printer's PDF version, resolution, page layout, title and creator,
        // so the file matches what the printer would have produced.
        writer.setPdfVersion(printer.pdfVersion());
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        bool stopped = false;
        // stopped tells a user's cancel (no error text, *cancelled set) apart from a page that
        // could not be made.
        if (!renderDocument(writer, printer.resolution(), [&stopped] { stopped = true; }, document, options,
                            firstLineNumber)) {
            *cancelled = stopped;
            return stopped ? QString() : QStringLiteral("The page could not be made.");
        }
    }   // the writer finishes the file when it goes
    // The buffer is closed only after the writer's scope has ended, so its data holds the finished
    // file.
    pdf.close();
    return writeUserFile(path, pdf.data());   // the one writer of the user's files
}

} // namespace nv
