/*
 * The input-files page of the script window: the grid StringGrid3 lists files as a name and a
 * folder, and the pane SynEdit2 opens one of them for editing. Add puts a chosen file into the
 * grid, asking first when the same name and folder are already there. Remove drops the selected
 * row. Edit, or a double click, reads the selected file, and Save writes it back. Edit stores the
 * file's line end, encoding and byte order mark as window properties, and Save reads them back. A
 * grid with one row whose number is blank stands for an empty list, so the grid keeps at least one
 * row. AttachInputFilesPage binds the commands once per window and sets up the grid and pane when
 * the page is built.
 */
#include "scriptwin/InputFilesPage.h"

#include "editor/LongLines.h"
#include "platform/ErrorBox.h"
#include "platform/UserTextFile.h"
#include "forms/ScriptItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/NativePath.h"
#include "platform/Prompts.h"
#include "platform/TextCodec.h"
#include "scriptwin/ScriptWindow.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QPalette>
#include <QTableWidget>

namespace nv {
namespace {

// Set on the window by AttachInputFilesPage, so a second call binds nothing twice.
const char* const AttachedProperty = "nvInputFilesAttached";
const char* const LineEndProperty = "nvInputFileLineEnd";     // "\r", "\n" or "\r\n"
const char* const EncodingProperty = "nvInputFileEncoding";   // int(Encoding)
// The byte order mark flag of the edited file, stored by Edit and handed back to saveUserText by
// Save.
const char* const ByteOrderMarkProperty = "nvInputFileByteOrderMark";

// Null when the window has no Toolbars; callers pass the result to setEnabled, which ignores null.
Command* toolbarItem(const TMF_Cod* w, const char* name)
{
    return w->Toolbars ? w->Toolbars->command(QLatin1String(name)) : nullptr;
}

// Popup table 4 holds the pane's menu commands; attachInputFilesControls hooks the matching
// popupMenu(4).
Command* popupItem(const TMF_Cod* w, const char* name)
{
    return w->PopupTables[4] ? w->PopupTables[4]->command(QLatin1String(name)) : nullptr;
}

void setEnabled(Command* c, bool on)
{
    if (c)
        c->setEnabled(on);
}

// The list's two commands that need a file in it: "Remove Input File" and "Edit Input File".
void enableListCommands(TMF_Cod* w, bool on)
{
    setEnabled(toolbarItem(w, scriptitem::InputFileRemove), on);
    setEnabled(toolbarItem(w, scriptitem::InputFileEdit), on);
}

// A cell with no item reads as an empty string, so rows made by insertRow compare as blank.
QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Reuses the cell's item or gives the grid a new one, which the table then owns.
void setCell(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// The vertical header item carries the row number; a blank one on row 0 marks the list empty.
void setNumberCell(QTableWidget* grid, int row, const QString& text)
{
    if (QTableWidgetItem* item = grid->verticalHeaderItem(row))
        item->setText(text);
    else
        grid->setVerticalHeaderItem(row, new QTableWidgetItem(text));
}

// The full path of grid row r (1..n): its Path cell followed by its File cell.
QString rowPath(const TMF_Cod* w, int row)
{
    // Add stores the folder with its trailing slash, so "C:/in/" + "a.txt" gives the full path.
    const QString folder = cellText(w->StringGrid3, row - 1, 1);
    return folder + cellText(w->StringGrid3, row - 1, 0);
}

bool canPaste(QsciScintilla* pane)
{
    // Scintilla's SCI_CANPASTE answer; nonzero when a paste would insert text.
    return pane->SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0;
}

// The pane answers only the keys of a plain viewer: arrows, Page Up/Down, Home and End (to the start and
// end of the text), Insert, Delete, Backspace, Enter, Tab, and Ctrl+X/C/V.
void restrictKeys(QsciScintilla* pane)
{
    QsciCommandSet* set = pane->standardCommands();
    // Clearing every default key and alternate key first leaves only the bindings made below.
    set->clearKeys();
    set->clearAlternateKeys();
    // An alternate of 0 means the command gets no second key.
    const auto bind = [set](QsciCommand::Command command, int key, int alternate = 0) {
        if (QsciCommand* c = set->find(command)) {
            c->setKey(key);
            if (alternate)
                c->setAlternateKey(alternate);
        }
    };
    bind(QsciCommand::LineDown, Qt::Key_Down);
    bind(QsciCommand::LineUp, Qt::Key_Up);
    bind(QsciCommand::CharLeft, Qt::Key_Left);
    bind(QsciCommand::CharRight, Qt::Key_Right);
    bind(QsciCommand::PageUp, Qt::Key_PageUp);
    bind(QsciCommand::PageDown, Qt::Key_PageDown);
    // Home and End move to the start and end of the whole document, not of the line.
    bind(QsciCommand::DocumentStart, Qt::Key_Home);
    bind(QsciCommand::DocumentEnd, Qt::Key_End);
    bind(QsciCommand::EditToggleOvertype, Qt::Key_Insert);
    bind(QsciCommand::Delete, Qt::Key_Delete);
    bind(QsciCommand::DeleteBack, Qt::Key_Backspace);
    bind(QsciCommand::Newline, Qt::Key_Return, Qt::Key_Enter);
    bind(QsciCommand::Tab, Qt::Key_Tab);
    // setKey takes an int key code, so the Ctrl combination is turned into one with toCombined.
    bind(QsciCommand::SelectionCut, (Qt::CTRL | Qt::Key_X).toCombined());
    bind(QsciCommand::SelectionCopy, (Qt::CTRL | Qt::Key_C).toCombined());
    bind(QsciCommand::Paste, (Qt::CTRL | Qt::Key_V).toCombined());
}

// Splits a file's text into lines at CR LF, CR, LF and NUL; the line-end convention is the first line
// end met: CR alone, LF alone, or else CR LF.
QStringList splitLines(const QString& text, QByteArray* lineEnd)
{
    *lineEnd = "\r\n";
    // Becomes true at the first CR or LF, which fixes the line end. A NUL ends a line but fixes
    // nothing, so "a\0b\nc" splits into "a", "b", "c" with LF as the line end.
    bool found = false;
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0) {
            // CR LF is taken as one line end: "a\r\nb" gives "a", "b", not an empty line between
            // them.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
                if (!found)
                    *lineEnd = "\r\n";
            } else if (!found && c == QLatin1Char('\r')) {
                *lineEnd = "\r";
            } else if (!found && c == QLatin1Char('\n')) {
                *lineEnd = "\n";
            }
            if (c.unicode() != 0)
                found = true;
            // Each line end closes a line, so "a\n\nb" gives "a", "", "b".
            lines.append(line);
            line.clear();
        } else {
            line.append(c);
        }
    }
    // Text after the last line end still counts as a line, but a text that ends with a line end
    // gets no empty last line.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// The pane's lines: its text split at its line ends; a final line end starts no line of its own.
QStringList paneLines(QsciScintilla* pane)
{
    QString text = pane->text();
    // CR LF and lone CR both become LF, so "x\r\ny\n" splits into "x", "y".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // A trailing line end would leave an empty last entry, which is dropped; "x\n\n" keeps "x",
    // "".
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void makePaneWritable(TMF_Cod* w)
{
    QsciScintilla* pane = w->SynEdit2;
    pane->setReadOnly(false);
    // Paints the pane with the palette's Base colour, the normal background of editable text.
    pane->setPaper(pane->palette().color(QPalette::Base));
}

// Declared here and defined in the later anonymous namespace, so AttachInputFilesPage can defer to
// it.
void attachInputFilesControls(TMF_Cod* w);

} // namespace

void NumberInputFileRows(TMF_Cod* w)
{
    if (!w || !w->StringGrid3)
        return;
    // Rows are numbered " 1", " 2" and so on; this also gives a number back to a row that Remove
    // blanked.
    for (int r = 0; r < w->StringGrid3->rowCount(); ++r)
        setNumberCell(w->StringGrid3, r, QLatin1Char(' ') + QString::number(r + 1));
}

bool InputFileListEmpty(const TMF_Cod* w)
{
    if (!w || !w->StringGrid3 || w->StringGrid3->rowCount() == 0)
        return true;
    const QTableWidgetItem* number = w->StringGrid3->verticalHeaderItem(0);
    // A grid whose only row has a blank number counts as empty, as Remove leaves it.
    return !number || number->text().isEmpty();
}

QStringList InputFilePaths(const TMF_Cod* w)
{
    QStringList paths;
    if (InputFileListEmpty(w))
        return paths;
    // Rows are 1-based for rowPath, so the list comes out in grid order.
    for (int r = 1; r <= w->StringGrid3->rowCount(); ++r)
        paths.append(rowPath(w, r));
    return paths;
}

int SelectedInputFileRow(const TMF_Cod* w)
{
    if (!w || !w->StringGrid3)
        return 0;
    // currentRow is -1 with no selection, so 0 means none and the first row is 1.
    return w->StringGrid3->currentRow() + 1;
}

void AddInputFileClick(TMF_Cod* w)
{
    Prompts::FileRequest request;
    request.filter = w->OpenDialog4.filter;
    request.folder = w->OpenDialog4.initialDir;
    request.fileName.clear();
    const QString chosen = prompts().openFile(request);
    if (chosen.isEmpty())
        return;
    // cleanPath gives '/' separators, which the split at the last slash below depends on.
    const QString path = QDir::cleanPath(chosen);
    // The next add starts in the folder of this file.
    w->OpenDialog4.initialDir = QFileInfo(path).absolutePath();
    if (path.size() > MaxInputFilePathLength) {
        showError(QStringLiteral("Length should be no more than 1024 symbols."));
        return;
    }
    if (!isNativeFile(path))
        return;   // a name typed into the dialog need not exist

    // "C:/in/a.txt" splits into name "a.txt" and folder "C:/in/"; with no slash, the name is the
    // whole path and the folder is empty.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const QString folder = path.left(slash + 1);

    QTableWidget* grid = w->StringGrid3;
    const bool empty = InputFileListEmpty(w);
    if (!empty) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            // A row matches only when both name and folder are equal. Answering Yes adds a second
            // copy, and the search stops at the first match.
            if (cellText(grid, r, 0) == name && cellText(grid, r, 1) == folder) {
                const int answer = prompts().message(QStringLiteral("The file is under No. ") + QString::number(r + 1)
                                                         + QStringLiteral(". To add?"),
                                                     Prompts::Icon::Question, Prompts::Yes | Prompts::No);
                if (answer != Prompts::Yes)
                    return;
                break;
            }
        }
    }
    // An empty list fills its one blank row; otherwise a row is added at the end.
    int row = 0;
    if (!empty) {
        row = grid->rowCount();
        grid->insertRow(row);
    }
    setCell(grid, row, 0, name);
    setCell(grid, row, 1, folder);
    NumberInputFileRows(w);
    if (grid->currentRow() < 0)
        grid->setCurrentCell(0, 0);   // the grid always has a selected row, row 1 at first
    enableListCommands(w, true);
}

void RemoveInputFileClick(TMF_Cod* w)
{
    QTableWidget* grid = w->StringGrid3;
    if (InputFileListEmpty(w)) {
        enableListCommands(w, false);
        // An empty list has nothing to remove, so the error is shown and the list commands are
        // turned off.
        ShowErrorCode(1284);
        return;
    }
    // The last remaining row is blanked rather than removed, so the grid keeps one row and reads
    // as empty.
    if (grid->rowCount() == 1) {
        setNumberCell(grid, 0, QString());
        setCell(grid, 0, 0, QString());
        setCell(grid, 0, 1, QString());
        enableListCommands(w, false);
        return;
    }
    const int selected = SelectedInputFileRow(w);
    if (selected <= 0) {
        ShowErrorCode(1285);
        return;
    }
    // The rows below move up by one and the last row goes; the selection stays at its place.
    grid->removeRow(selected - 1);
    NumberInputFileRows(w);
    // With 3 rows: removing row 3 selects the new last row, 2 (min(3,2)-1 = 1 as an index).
    // Removing row 2 selects index 1, the row that moved up.
    grid->setCurrentCell(std::min(selected, grid->rowCount()) - 1, 0);
}

void EditInputFileClick(TMF_Cod* w)
{
    const int selected = SelectedInputFileRow(w);
    // An empty list still has row 1 selected, but there is no file in it to open.
    if (selected == 1 && InputFileListEmpty(w))
        return;
    if (selected <= 0)
        return;
    const QString path = rowPath(w, selected);
    // On failure the message shows the path and the reason that readUserTextFile returned.
    const UserTextFile decoded = readUserTextFile(path);
    if (!decoded.ok) {
        showError(QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(".\r\n") + decoded.error);
        return;
    }
    QByteArray lineEnd;
    const QStringList lines = splitLines(decoded.text, &lineEnd);
    makePaneWritable(w);
    // The pane holds LF lines whatever the file used; the stored line end is put back by Save.
    w->SynEdit2->setText(lines.join(QLatin1Char('\n')));
    w->SynEdit2->setCursorPosition(0, 0);
    w->setProperty(LineEndProperty, lineEnd);
    w->setProperty(EncodingProperty, int(decoded.format.encoding));
    w->setProperty(ByteOrderMarkProperty, decoded.format.byteOrderMark);
    w->EditedInputFile = path;
    setEnabled(toolbarItem(w, scriptitem::InputFileSave), false);   // the load counted as a change
}

void SaveInputFileClick(TMF_Cod* w)
{
    // Set by Edit; empty until a file has been opened in the pane.
    const QString path = w->EditedInputFile;
    if (path.isEmpty()) {
        showError(QStringLiteral("Cannot save file."));
        return;
    }
    if (const QString reason = notAFileReason(path); !reason.isEmpty()) {
        showError(cannotSaveText(path, reason));
        return;   // a file that has gone is not made again; the text and "Save" stay
    }
    // CR LF when Edit has stored no line end.
    const QByteArray lineEnd = w->property(LineEndProperty).toByteArray().isEmpty()
                                   ? QByteArray("\r\n")
                                   : w->property(LineEndProperty).toByteArray();
    const QString end = QString::fromLatin1(lineEnd);
    QString text;
    for (const QString& line : paneLines(w->SynEdit2))
        text += line + end;
    TextFileFormat format{Encoding(w->property(EncodingProperty).toInt()), w->property(ByteOrderMarkProperty).toBool()};
    QString reason;
    // saveUserText may change the format; the encoding it returns is kept for the next save.
    const SaveOutcome outcome = saveUserText(path, text, &format, QFileInfo(path).fileName(), &reason);
    if (outcome == SaveOutcome::Cancelled)
        return;   // file, text and "Save" as they were
    if (outcome == SaveOutcome::Failed) {
        showError(cannotSaveText(path, reason));
        return;
    }
    w->setProperty(EncodingProperty, int(format.encoding));
    setEnabled(toolbarItem(w, scriptitem::InputFileSave), false);
}

void InputFilesGridDblClick(TMF_Cod* w)
{
    // Besides the checks Edit makes, a double click does nothing while "Edit Input File" is
    // disabled.
    if (SelectedInputFileRow(w) == 1 && InputFileListEmpty(w))
        return;
    Command* edit = toolbarItem(w, scriptitem::InputFileEdit);
    if (!edit || !edit->isEnabled())
        return;
    if (SelectedInputFileRow(w) <= 0)
        return;
    EditInputFileClick(w);
}

void InputFilePanePopup(TMF_Cod* w)
{
    QsciScintilla* pane = w->SynEdit2;
    // Copy and Select All work in a read-only pane; Undo, Cut, Paste and Delete need it writable.
    const bool writable = !pane->isReadOnly();
    const bool selected = pane->hasSelectedText();
    setEnabled(popupItem(w, scriptitem::InputFileUndo), writable && pane->isUndoAvailable());
    setEnabled(popupItem(w, scriptitem::InputFileCut), writable && selected);
    setEnabled(popupItem(w, scriptitem::InputFileCopy), selected);
    setEnabled(popupItem(w, scriptitem::InputFilePaste), writable && canPaste(pane));
    setEnabled(popupItem(w, scriptitem::InputFileDelete), writable && selected);
    setEnabled(popupItem(w, scriptitem::InputFileSelectAll), pane->length() > 0);
}

void AttachInputFilesPage(TMF_Cod* w)
{
    if (!w || w->property(AttachedProperty).toBool())
        return;
    w->setProperty(AttachedProperty, true);
    {
        // Wraps a plain handler in a command callback that captures the window.
        const auto bind = [w](Command* c, void (*handler)(TMF_Cod*)) {
            if (c)
                c->setHandler([w, handler](Command*) { handler(w); });
        };
        bind(toolbarItem(w, scriptitem::InputFileAdd), AddInputFileClick);
        bind(toolbarItem(w, scriptitem::InputFileRemove), RemoveInputFileClick);
        bind(toolbarItem(w, scriptitem::InputFileEdit), EditInputFileClick);
        bind(toolbarItem(w, scriptitem::InputFileSave), SaveInputFileClick);
        // The popup's own item refreshes the enabled state of its commands when it is invoked.
        if (w->PopupTables[4])
            w->PopupTables[4]->bindItem(QLatin1String(scriptitem::InputFilePopup), [w](Command*) { InputFilePanePopup(w); });

        bind(popupItem(w, scriptitem::InputFileUndo), [](TMF_Cod* win) {
            QsciScintilla* p = win->SynEdit2;
            if (!p->isUndoAvailable())
                return;
            // Each click takes up to two undo steps, stopping early when none are left.
            p->undo();
            if (p->isUndoAvailable())
                p->undo();   // two undo steps a click
        });
        bind(popupItem(w, scriptitem::InputFileCut), [](TMF_Cod* win) {
            if (win->SynEdit2->hasSelectedText())
                { nv::OpenedUnseen open(win->SynEdit2); win->SynEdit2->cut(); }
        });
        bind(popupItem(w, scriptitem::InputFileCopy), [](TMF_Cod* win) {
            if (win->SynEdit2->hasSelectedText())
                win->SynEdit2->copy();
        });
        bind(popupItem(w, scriptitem::InputFilePaste), [](TMF_Cod* win) {
            if (canPaste(win->SynEdit2))
                { nv::OpenedUnseen open(win->SynEdit2); win->SynEdit2->paste(); }
        });
        bind(popupItem(w, scriptitem::InputFileDelete), [](TMF_Cod* win) {
            if (win->SynEdit2->hasSelectedText())
                { nv::OpenedUnseen open(win->SynEdit2); win->SynEdit2->removeSelectedText(); }
        });
        bind(popupItem(w, scriptitem::InputFileSelectAll), [](TMF_Cod* win) { win->SynEdit2->selectAll(); });
        // The popup commands carry the pane's clipboard shortcuts, so the keys reach the pane's
        // Cut, Copy and Paste.
        const std::pair<const char*, QKeyCombination> clipboardKeys[] = {
            {scriptitem::InputFileCut, Qt::CTRL | Qt::Key_X},
            {scriptitem::InputFileCopy, Qt::CTRL | Qt::Key_C},
            {scriptitem::InputFilePaste, Qt::CTRL | Qt::Key_V}};
        for (const auto& [name, key] : clipboardKeys)
            if (Command* c = popupItem(w, name))
                c->setShortcut(QKeySequence(key));
    }
    // The grid and pane may not exist yet; their setup waits until the InputFiles part is built.
    w->whenBuilt(ScriptPart::InputFiles, [w] { attachInputFilesControls(w); });
}

// The page's own controls, once they are made.
namespace {

void attachInputFilesControls(TMF_Cod* w)
{
    QTableWidget* grid = w->StringGrid3;
    // Rows 15 pixels high, with numbers left-aligned in the vertical header.
    grid->verticalHeader()->setDefaultSectionSize(15);
    grid->verticalHeader()->setMinimumSectionSize(15);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A double click on any cell acts like Edit, under the checks made in InputFilesGridDblClick.
    QObject::connect(grid, &QTableWidget::cellDoubleClicked, w, [w](int, int) { InputFilesGridDblClick(w); });

    QsciScintilla* pane = w->SynEdit2;
    restrictKeys(pane);
    // setText in Edit also fires this, which is why Edit turns Save off again after loading.
    QObject::connect(pane, &QsciScintilla::textChanged, w, [w] {
        setEnabled(toolbarItem(w, scriptitem::InputFileSave), true);   // SynEdit2Change
    });
    if (QMenu* menu = w->popupMenu(4)) {
        // The menu's items are enabled to match the pane each time it opens.
        QObject::connect(menu, &QMenu::aboutToShow, w, [w] { InputFilePanePopup(w); });
        // Between openings the clipboard items stay enabled: they carry the pane's Ctrl+X, Ctrl+C and
        // Ctrl+V (which the main window's Cut, Copy and Paste of the script would take otherwise) and
        // act only when there is something to act on.
        QObject::connect(menu, &QMenu::aboutToHide, w, [w] {
            for (const char* name : {scriptitem::InputFileCut, scriptitem::InputFileCopy, scriptitem::InputFilePaste})
                setEnabled(popupItem(w, name), true);
        });
    }
}

} // namespace

} // namespace nv
