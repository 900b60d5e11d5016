// The "Print Selection" dialog of File > Print: the file to print, the editor's print options and the
// printer setup; OK prints the script (or its selected block) with the options chosen.
#include "editing/ExportConverter.h"
#include "editing/PrintScript.h"

#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <Qsci/qsciscintillabase.h>

namespace nv {

namespace {

QCheckBox* addBox(QVBoxLayout* layout, const char* name, const QString& caption, bool checked)
{
    // The box is added to a layout already set on the dialog, so the dialog takes ownership and
    // deletes it when the dialog on the stack goes.
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

} // namespace

// Returns false without printing when there is no editor, when the dialog or the printer setup is
// cancelled, or when printing fails or is stopped.
bool printFromDialog(ScriptEditor* editor, const QString& fileName)
{
    if (!editor)
        return false;
    // Both are references into the state kept with this editor, so assigning to kept below changes
    // what the next print of this editor starts from.
    PrintOptions& kept = editorPrintOptions(editor);
    QPrinter& printer = editorPrinter(editor);
    const bool hasSelection = editor->hasSelectedText();

    QDialog dialog(editor->window());
    dialog.setObjectName(QStringLiteral("PrintSelection"));
    dialog.setWindowTitle(QStringLiteral("Print Selection"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* file = new QLabel(QStringLiteral("File: ") + fileName);
    file->setObjectName(QStringLiteral("FileLabel"));
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(file);
    // The selected-block box starts checked only when there is a selection; without one it is also
    // disabled below.
    QCheckBox* selected = addBox(layout, "SelectedBlock", QStringLiteral("&Print selected block"), hasSelection);
    selected->setEnabled(hasSelection);
    QCheckBox* header = addBox(layout, "HeaderBox", QStringLiteral("&Header and page numbers"), kept.headerAndPageNumbers);
    QCheckBox* numbers = addBox(layout, "LineNumbersBox", QStringLiteral("&Line numbers"), kept.lineNumbers);
    QCheckBox* syntax = addBox(layout, "SyntaxBox", QStringLiteral("&Syntax print"), kept.syntaxPrint);
    QCheckBox* wrap = addBox(layout, "WrapBox", QStringLiteral("Line &wrap"), kept.lineWrap);
    QCheckBox* colour = addBox(layout, "ColorBox", QStringLiteral("&Color"), kept.colour);
    QCheckBox* progress = addBox(layout, "ProgressBox", QStringLiteral("Print p&rogress"), kept.showProgress);
    auto* form = new QFormLayout;
    auto* margin = new QSpinBox;
    margin->setObjectName(QStringLiteral("LeftMargin"));
    margin->setRange(0, 100);
    margin->setSuffix(QStringLiteral(" mm"));
    margin->setValue(kept.leftMargin);
    form->addRow(QStringLiteral("Left &margin:"), margin);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* setup = buttons->addButton(QStringLiteral("Printer Se&tup..."), QDialogButtonBox::ActionRole);
    setup->setObjectName(QStringLiteral("SetupButton"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The setup button works on the editor's kept printer, not on a copy, so whatever that prompt
    // changes stays with the editor even if Print Selection is then cancelled.
    QObject::connect(setup, &QPushButton::clicked, &dialog, [&printer] { prompts().print(printer); });

    // Any close other than OK returns here, before the kept options are touched.
    if (prompts().execDialog(&dialog) != QDialog::Accepted)
        return false;

    PrintOptions chosen;
    // Requiring the box to be enabled means that without a selection the whole script prints.
    chosen.selectedBlock = selected->isEnabled() && selected->isChecked();
    chosen.headerAndPageNumbers = header->isChecked();
    chosen.lineNumbers = numbers->isChecked();
    chosen.syntaxPrint = syntax->isChecked();
    chosen.lineWrap = wrap->isChecked();
    chosen.colour = colour->isChecked();
    chosen.showProgress = progress->isChecked();
    chosen.leftMargin = margin->value();
    // The options are kept as soon as OK is pressed, before the printer is checked, so a later
    // cancel in the printer prompt still keeps them.
    kept = chosen;
    kept.selectedBlock = false;   // offered anew with each print, from the selection of the moment

    // A printer that is not set up yet (no printer chosen, or none installed and no file named to
    // print into) is chosen first.
    const bool unusable = printer.outputFormat() == QPrinter::NativeFormat
                              ? !printer.isValid()
                              : printer.outputFileName().isEmpty();
    if (unusable) {
        // Declining the printer prompt prints nothing and returns false.
        if (!prompts().print(printer))
            return false;
    }

    // 0 to -1 with a first line of 1 is the range passed when the whole script prints.
    int from = 0;
    int to = -1;
    int firstLine = 1;
    if (chosen.selectedBlock) {
        from = int(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
        to = int(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
        firstLine = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, from)) + 1;
    }
    StyledDocument document = captureStyledText(editor, from, to);
    document.title = fileName;
    // The printer's document name is also read as the PDF title when printing into a file.
    printer.setDocName(fileName);
    // Printing into a file: the library would write it by name; it is made in memory and written as
    // every file of the user's is.
    if (const QString path = printer.outputFileName(); !path.isEmpty()) {
        // Set only when the user stopped the work, in which case the error is empty and no box is
        // shown.
        bool cancelled = false;
        const QString error = printDocumentToFile(printer, path, document, chosen, firstLine, &cancelled);
        if (!error.isEmpty())
            showError(QStringLiteral("Printing failed.\r\nCannot create file \"") + path + QStringLiteral("\". ") + error);
        return error.isEmpty() && !cancelled;
    }
    // Also false when the user stops the progress box, because rendering then aborts the printer.
    if (!printDocument(printer, document, chosen, firstLine)) {
        // An aborted printer means the user cancelled, so only other failures report that the
        // printer could not be started.
        if (printer.printerState() != QPrinter::Aborted)
            showError(QStringLiteral("Printing failed.\r\nThe printer \"") + printer.printerName()
                      + QStringLiteral("\" could not be started."));
        return false;
    }
    return true;
}

} // namespace nv
