/*
 * Edits a list of lines in one text memo and shows how many lines it holds. setLines joins the
 * lines with line breaks, and line and lineCount split the memo text again, ignoring one empty
 * trailing line. Each text change and each show refreshes the line-count label, which turns red
 * above 100 lines.
 */
#include "scriptwin/DropDownLineEditor.h"
#include "platform/WindowFrame.h"

#include "help/HelpSystem.h"
#include "ui_DropDownMenuEditorLines.h"

#include <QPalette>
#include <QTextBlock>

TMF_KeysValues::TMF_KeysValues(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TMF_KeysValues>())
{
    ui_->setupUi(this);
    setWindowFlags(nv::fixedDialogFlags());
    connect(ui_->Memo1, &QPlainTextEdit::textChanged, this, &TMF_KeysValues::Memo1Change);
    connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Button3, &QPushButton::clicked, this, &TMF_KeysValues::Button3Click);
    // Runs once so the label is filled before any text is set.
    Memo1Change();
}

TMF_KeysValues::~TMF_KeysValues() = default;

void TMF_KeysValues::setLines(const QStringList& lines)
{
    ui_->Memo1->setValue(lines.join(QLatin1Char('\n')));
}

QString TMF_KeysValues::line(int i) const
{
    const QString text = ui_->Memo1->value();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // For "a\nb\n", split gives three pieces but lineCount is 2, so line(2) returns an empty
    // string.
    return i >= 0 && i < lineCount() ? lines.at(i) : QString();
}

int TMF_KeysValues::lineCount() const
{
    // An empty last line after a final line break does not count.
    const QString text = ui_->Memo1->value();
    if (text.isEmpty())
        return 0;
    // Example: "a\nb" gives 2; "a\nb\n" counts 3, then drops to 2.
    int n = int(text.count(QLatin1Char('\n'))) + 1;
    if (text.endsWith(QLatin1Char('\n')))
        --n;
    return n;
}

void TMF_KeysValues::Memo1Change()
{
    const int n = lineCount();
    ui_->Label1->setText(n == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(n));
    QPalette pal = ui_->Label1->palette();
    // Above 100 lines the label is red; otherwise it takes the dialog's own text colour.
    pal.setColor(QPalette::WindowText, n > 100 ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    ui_->Label1->setPalette(pal);
}

void TMF_KeysValues::Button3Click()
{
    // The help topic depends on the window title: "Edit Choices" opens 8005, and any other title
    // opens 8006.
    nv::help::showTopic(windowTitle() == QLatin1String("Edit Choices") ? QStringLiteral("8005")
                                                                        : QStringLiteral("8006"));
}

void TMF_KeysValues::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Memo1Change();
}
