// The query editor's components, drop-down choices and Query Files.
#include "scriptwin/QueryGrid.h"

#include "platform/NativePath.h"
#include "platform/ErrorBox.h"
#include "forms/ScriptItems.h"
#include "forms/ScriptWindowCommands.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/UserTextFile.h"
#include "scriptwin/DropDownMenuDialog.h"
#include "scriptwin/DropDownMenus.h"
#include "scriptwin/QueryFile.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"

#include <QDir>
#include <QFileInfo>
#include <QTableWidget>

namespace nv {

using namespace nv::query;

namespace {

// Links a component name to its toolbar item and to the image that the "Component" button shows.
// RepeatComponentClick reads that image to find the last component used.
struct ComponentItem { const QString& name; const char* item; int image; };
const ComponentItem kComponents[] = {
    {OneLineTextBox, scriptitem::ComponentTextBox, SImgTextBox},
    {ScrollingTextBox, scriptitem::ComponentScrollingTextBox, SImgScrollingTextBox},
    {CheckBox, scriptitem::ComponentCheckBox, SImgCheckBox},
    {RadioButton, scriptitem::ComponentRadioButton, SImgRadioButton},
    {DropDownMenu, scriptitem::ComponentDropDownMenu, SImgDropDownMenu},
    {HiddenField, scriptitem::ComponentHiddenField, SImgHiddenField},
};

const QString kQueryFilter = QStringLiteral("Input Values (*.mrb)|*.MRB");

} // namespace

// ---- components ---------------------------------------------------------------------------------------

void QueryGrid::SetComponent(int row, const QString& component)
{
    // Rows outside 1..RowCount are ignored.
    if (row < 1 || row > RowCount)
        return;
    QueryRows r = rows();
    // applyComponent reports whether the component needs a tall row. The height only ever grows,
    // so a row the user made taller keeps its height.
    const bool tall = applyComponent(r, row - 1, component);
    setRows(r);
    if (tall && rowHeight(row) < TallRowHeight)
        setRowHeight(row, TallRowHeight);
    // The button takes this component's image, and Repeat uses it next. A name missing from
    // kComponents leaves the image as it was.
    for (const ComponentItem& c : kComponents) {
        if (c.name == component)
            if (Command* button = w_->item(QLatin1String(scriptitem::QueryComponent)))
                button->setImageIndex(c.image);
    }
    // While the pane is edited directly, it is not rebuilt, so direct edits survive a component
    // change.
    if (!editingQueryString())
        BuildQueryString(true);
}

void QueryGrid::RepeatComponentClick()
{
    const Command* button = w_->item(QLatin1String(scriptitem::QueryComponent));
    const int image = button ? button->imageIndex() : -1;
    // A missing button, or an image that matches no component, repeats One-Line Text Box.
    const char* item = scriptitem::ComponentTextBox;
    for (const ComponentItem& c : kComponents)
        if (c.image == image)
            item = c.item;
    // Clicking the toolbar item runs its bound handler, which applies the component to the current
    // row.
    if (Command* c = w_->item(QString::fromLatin1(item)))
        c->click();
}

// ---- drop-down choices --------------------------------------------------------------------------------

void QueryGrid::EditDropDownMenuClick()
{
    TMF_DropDownM::Execute(w_);
}

void QueryGrid::TBXSubmenuItem2Popup()
{
    // Every choice and the "empty" entry are hidden, and the shared values and the multiple flag
    // are reset, before the stored menu is read. Without a recorded menu, nothing shows.
    Command* empty = w_->item(QLatin1String(scriptitem::DropDownMenuEmpty));
    if (empty)
        empty->setVisible(false);
    for (int n = 0; n < scriptitem::DropDownChoiceCount; ++n)
        if (Command* c = w_->item(scriptitem::dropDownChoiceItem(n)))
            c->setVisible(false);
    // The values are shared by the program's script windows; without a main window none are kept.
    ScriptWindowSubsystem* scriptWindows = w_->owner();
    if (scriptWindows)
        scriptWindows->dropDownValues().fill(QString());
    w_->MultipleChoiceMenu = false;

    const dropdown::CurrentMenu cur = dropdown::readCurrentMenu(settings());
    if (!cur.recorded)
        return;
    w_->MultipleChoiceMenu = cur.choices.multiple;
    // At most 100 choices are shown. values is read at the same index, so it must have at least as
    // many entries as captions.
    for (int n = 0; n < cur.choices.captions.size() && n < 100; ++n) {
        if (Command* c = w_->item(scriptitem::dropDownChoiceItem(n))) {
            c->setCaption(escapeAccessKeys(cur.choices.captions.at(n)));
            c->setVisible(true);
        }
        if (scriptWindows)
            scriptWindows->dropDownValues()[size_t(n)] = cur.choices.values.at(n);
    }
    // The "empty" entry shows only when a menu is recorded with no choices.
    if (empty)
        empty->setVisible(cur.choices.captions.isEmpty());
}

void QueryGrid::ApplyDropDownChoice(int index)
{
    // A choice applies only while the rows are edited and only to a row whose component is
    // Drop-Down Menu.
    if (index < 0 || index >= 100 || editingQueryString())
        return;
    const int row = currentRow();
    if (cell(row, ColComponent) != DropDownMenu)
        return;
    ScriptWindowSubsystem* scriptWindows = w_->owner();
    // A window without an owner applies an empty value.
    const QString v = scriptWindows ? scriptWindows->dropDownValues()[size_t(index)] : QString();
    // applyChoice combines the cell's value with the chosen one; the multiple flag comes from the
    // last opening of the menu.
    setCell(row, ColValue, applyChoice(cell(row, ColValue), v, w_->MultipleChoiceMenu));
    BuildQueryString(true);
}

// ---- Query Files --------------------------------------------------------------------------------------

QString QueryGrid::queryFolder(bool forOpen) const
{
    // An empty ProgramFolder would make "Input" relative to the working folder, hence the check.
    // Without the Input folder, the last Open or Save folder is used.
    const QString input = QDir(w_->ProgramFolder).filePath(QStringLiteral("Input"));
    if (!w_->ProgramFolder.isEmpty() && QFileInfo(input).isDir())
        return input;
    return forOpen ? w_->OpenDialog1.initialDir : w_->SaveDialog1.initialDir;
}

QString QueryGrid::chooseSavePath()
{
    Prompts::FileRequest req;
    req.caption = QStringLiteral("Save As");
    req.folder = queryFolder(false);
    req.fileName.clear();
    req.filter = dialogFilter(kQueryFilter);
    const QString path = prompts().saveFile(req);
    // An empty result means the dialog was cancelled; otherwise the query-file extension rule is
    // applied.
    return path.isEmpty() ? QString() : withQueryExtension(path);
}

bool QueryGrid::writeTo(const QString& path, int createError, int writeError)
{
    // The rows go back in the encoding the file came in; a text that encoding cannot hold is the
    // user's question first (No writes nothing).
    const QueryRows current = rows();
    // Starts from the encoding the rows came in. confirmSaveEncoding may change it, or it returns
    // false when the user declines.
    TextFileFormat format{fileEncoding_, false};
    if (!confirmSaveEncoding(QFileInfo(path).fileName(), rowsText(current), &format))
        return false;
    QString reason;
    switch (writeQueryFile(path, current, format.encoding, &reason)) {
    case WriteStatus::Ok:
        // The chosen encoding is kept for the next save.
        fileEncoding_ = format.encoding;
        return true;
    case WriteStatus::CreateFailed:
        ShowErrorCode(createError, cannotSaveText(path, reason));
        return false;
    case WriteStatus::WriteFailed:
        ShowErrorCode(writeError, cannotSaveText(path, reason));
        return false;
    }
    // Reached only for a status not listed above.
    return false;
}

bool QueryGrid::readReporting(const QString& path, QueryFileContents& contents, int errorNumber)
{
    QString reason;
    switch (readQueryFile(path, contents, &reason)) {
    case ReadStatus::Ok:
        return true;
    // A file of another size gets a plain error message with no error number.
    case ReadStatus::WrongSize:
        prompts().message(QStringLiteral("Cannot open query file\r\n") + path + QStringLiteral(".\r\n") + reason,
                          Prompts::Icon::Error, Prompts::Ok);
        return false;
    case ReadStatus::OpenFailed:
    case ReadStatus::ReadFailed:
        ShowErrorCode(errorNumber, QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(".\r\n") + reason);
        return false;
    }
    return false;
}

void QueryGrid::takeContents(const QString& path, const QueryFileContents& contents)
{
    setRows(contents.rows);
    // heights is 0-based: row r takes heights[r - 1].
    for (int r = 1; r <= RowCount; ++r)
        setRowHeight(r, contents.heights[size_t(r - 1)]);
    fileEncoding_ = contents.encoding;
    // Cleared before the rebuild, which is called with false and so leaves the rows unmodified.
    w_->QueryModified = false;
    w_->QueryFileName = path;
    BuildQueryString(false);
}

bool QueryGrid::readInto(const QString& path, int errorNumber)
{
    // The whole file is read and checked before any row changes.
    QueryFileContents contents;
    if (!readReporting(path, contents, errorNumber))
        return false;
    takeContents(path, contents);
    return true;
}

// "Save changes?" before New and Open. Returns false when the command ends here (Cancel, a failed
// save, or Yes followed by a cancelled save dialog).
bool QueryGrid::askSaveChanges(int createError, int writeError, bool* asked)
{
    // *asked is true only when the question was actually shown.
    if (asked)
        *asked = false;
    if (!w_->QueryModified)
        return true;
    if (asked)
        *asked = true;
    const int answer = prompts().message(QStringLiteral("Save changes?"), Prompts::Icon::Warning,
                                         Prompts::Yes | Prompts::No | Prompts::Cancel);
    if (answer == Prompts::Cancel)
        return false;
    if (answer == Prompts::Yes) {
        // Yes always asks for a path, even when the rows already have a file.
        const QString path = chooseSavePath();
        if (path.isEmpty())
            return false;   // the user backed out of saving: the rows stay
        if (!writeTo(path, createError, writeError))
            return false;
    }
    return true;
}

void QueryGrid::NewQueryFileClick()
{
    // New uses errors 1198 and 1199 for a save made from the question.
    if (!askSaveChanges(1198, 1199, nullptr))
        return;
    setRows(emptyRows());
    for (int r = 1; r <= RowCount; ++r)
        setRowHeight(r, SingleRowHeight);
    // A new query starts as UTF-8, with every row at single height.
    fileEncoding_ = Encoding::Utf8;
    w_->QueryModified = false;
    w_->QueryFileName.clear();
    BuildQueryString(false);
}

void QueryGrid::OpenQueryFileClick()
{
    bool asked = false;
    if (!askSaveChanges(1200, 1201, &asked))
        return;
    Prompts::FileRequest req;
    req.caption = QStringLiteral("Open");
    req.folder = queryFolder(true);
    req.filter = dialogFilter(kQueryFilter);
    req.defaultSuffix = QStringLiteral("mrb");   // a name typed without it opens the file with it
    const QString path = prompts().openFile(req);
    if (path.isEmpty())
        return;
    // The error number tells whether the save question was shown: 1202 after it, 1203 without it.
    readInto(withQueryExtension(path), asked ? 1202 : 1203);
}

void QueryGrid::SaveQueryFileClick()
{
    // Unmodified rows are not written at all.
    if (!w_->QueryModified)
        return;
    if (w_->QueryFileName.isEmpty()) {
        const QString path = chooseSavePath();
        if (path.isEmpty() || !writeTo(path, 1204, 1205))
            return;
        w_->QueryModified = false;
        w_->QueryFileName = path;
        return;
    }
    // A file that has vanished is reported with 1206 rather than created again.
    if (!nativeExists(w_->QueryFileName)) {
        ShowErrorCode(1206);
        return;
    }
    // Create and write failures share error number 1207 here.
    if (writeTo(w_->QueryFileName, 1207, 1207))
        w_->QueryModified = false;
}

void QueryGrid::SaveQueryFileAsClick()
{
    const QString path = chooseSavePath();
    if (path.isEmpty() || !writeTo(path, 1196, 1197))
        return;
    w_->QueryModified = false;
    w_->QueryFileName = path;
}

// ---- main-window routines -----------------------------------------------------------------------------

bool SaveQueryFile(TMF_Cod* window, const QString& path)
{
    QueryGrid* q = QueryGrid::of(window);
    // Returns false when no editor is attached. The path gets the extension rule, while loading
    // below uses the path as given.
    return q && q->writeTo(withQueryExtension(path), 1289, 1290);
}

bool LoadQueryFile(TMF_Cod* window, const QString& path)
{
    QueryGrid* q = QueryGrid::of(window);
    return q && q->readInto(path, 1291);
}

bool ReadQueryFileForOpen(const QString& path, QueryFileContents& contents)
{
    // Static and tied to no window, so an opener can refuse a file before any window exists.
    return QueryGrid::readReporting(path, contents, 1291);
}

bool ShowQueryFile(TMF_Cod* window, const QString& path, const QueryFileContents& contents)
{
    QueryGrid* q = QueryGrid::of(window);
    if (!q)
        return false;
    q->takeContents(path, contents);
    return true;
}

} // namespace nv
