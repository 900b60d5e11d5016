// Undo, Redo, Cut, Copy and Paste of the active script, the editor popup's state, the blank-line
// column switch, and the installation of every Edit-menu command.
#include "editing/EditCommands.h"

#include "platform/ErrorBox.h"
#include "app/Workbench.h"
#include "editing/Bookmarks.h"
#include "editing/BracketMatch.h"
#include "editing/GoToLine.h"
#include "editing/TextCommands.h"
#include "forms/MainItems.h"
#include "forms/ScriptItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "platform/ShortcutDispatcher.h"
#include "scriptwin/ScriptWindow.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace nv {

namespace {

Command* mainItem(Workbench& wb, const QString& name)
{
    return wb.commands() ? wb.commands()->command(name) : nullptr;
}

bool clipboardHasText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

// The popup items that mirror a main-window item: (popup item, main item, what is mirrored).
enum class Mirror { Enabled, Checked };
struct MirrorRow {
    QString popupItem;
    QString mainItem;
    Mirror what;
};

const QList<MirrorRow>& mirrorRows()
{
    static const QList<MirrorRow> rows = [] {
        QList<MirrorRow> r = {
            {scriptitem::EditorCut, mainitem::Cut, Mirror::Enabled},
            {scriptitem::EditorCopy, mainitem::Copy, Mirror::Enabled},
            {scriptitem::EditorPaste, mainitem::Paste, Mirror::Enabled},
            {scriptitem::EditorColumnSelect, mainitem::ColumnSelect, Mirror::Enabled},
            {scriptitem::EditorSelectAll, mainitem::SelectAll, Mirror::Enabled},
            {scriptitem::EditorToggleComment, mainitem::ToggleComment, Mirror::Enabled},
        };
        for (int k = 1; k <= 9; ++k) {
            const QString toggle = mainitem::toggleBookmarkItem(k);
            const QString go = mainitem::gotoBookmarkItem(k);
            r.append({toggle, toggle, Mirror::Checked});
            r.append({go, go, Mirror::Enabled});
        }
        return r;
    }();
    return rows;
}

void applyMirror(Workbench& wb, TMF_Cod& window, const MirrorRow& row)
{
    Command* mine = window.PopupTables[1] ? window.PopupTables[1]->command(row.popupItem) : nullptr;
    Command* main = mainItem(wb, row.mainItem);
    if (!mine || !main)
        return;
    if (row.what == Mirror::Enabled)
        mine->setEnabled(main->isEnabled());
    else
        mine->setChecked(main->isChecked());
}

void refreshDelete(TMF_Cod& window)
{
    if (Command* del = window.PopupTables[1] ? window.PopupTables[1]->command(QLatin1String(scriptitem::EditorDelete)) : nullptr)
        del->setEnabled(window.editor() && window.editor()->hasSelection());
}

// A menu key that no enabled item took (Ctrl+1 while bookmark 1 is not set) reaches the editor, which
// would type its character ("1"; Ctrl+Alt+U a "u" over the selection). A Ctrl key of the menus never
// types: such key presses end here.
class MenuKeyGuard final : public QObject {
public:
    MenuKeyGuard(Workbench& wb, TMF_Cod& window) : QObject(&window), workbench_(wb), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (!(mods & Qt::ControlModifier) || key->text().isEmpty()
            || !key->text().at(0).isPrint())
            return false;
        for (const QKeyCombination k : ShortcutDispatcher::keysOf(key)) {
            if ((window_.PopupTables[1] && window_.PopupTables[1]->hasKey(k))
                || (workbench_.commands() && workbench_.commands()->hasKey(k)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Workbench& workbench_;
    TMF_Cod& window_;
};

}  // namespace

ScriptEditor* ActiveScriptEditor(Workbench& wb, int errorNumber, int* slot)
{
    const int k = wb.ActiveSlot();
    if (k < 0) {
        ShowErrorCode(errorNumber);
        return nullptr;
    }
    wb.FocusSlotByPosition(1);
    if (slot)
        *slot = k;
    return TMF_Cod::editorOf(wb.slotAt(k));
}

void UndoCommand(Workbench& wb)
{
    int slot = -1;
    ScriptEditor* editor = ActiveScriptEditor(wb, 1123, &slot);
    if (!editor)
        return;
    if (editor->isUndoAvailable())
        editor->undo();
    wb.UpdateUndoRedo(slot);
}

void RedoCommand(Workbench& wb)
{
    int slot = -1;
    ScriptEditor* editor = ActiveScriptEditor(wb, 1124, &slot);
    if (!editor)
        return;
    if (editor->isRedoAvailable())
        editor->redo();
    wb.UpdateUndoRedo(slot);
}

void CutCommand(Workbench& wb)
{
    int slot = -1;
    ScriptEditor* editor = ActiveScriptEditor(wb, 1152, &slot);
    if (!editor)
        return;
    if (editor->hasSelection())
        editor->cut();
    wb.UpdateSelectionCommands(slot);
}

void CopyCommand(Workbench& wb)
{
    int slot = -1;
    ScriptEditor* editor = ActiveScriptEditor(wb, 1153, &slot);
    if (!editor)
        return;
    if (editor->hasSelection())
        editor->copy();
    wb.UpdateSelectionCommands(slot);
}

void PasteCommand(Workbench& wb)
{
    int slot = -1;
    ScriptEditor* editor = ActiveScriptEditor(wb, 1154, &slot);
    if (!editor)
        return;
    // Only text: an image or a list of files on the clipboard is left alone.
    if (clipboardHasText())
        editor->paste();
    wb.UpdateSelectionCommands(slot);
}

void MFLAction8Execute(Workbench& wb)
{
    wb.setBlankLineIndent(!wb.blankLineIndent());
}

void PopupMenu3Popup(Workbench& wb, TMF_Cod& window)
{
    for (const MirrorRow& row : mirrorRows())
        applyMirror(wb, window, row);
    refreshDelete(window);
}

void installEditorPopup(Workbench& wb, TMF_Cod& window)
{
    CommandTable* table = window.PopupTables[1];
    if (!table)
        return;
    TMF_Cod* w = &window;
    Workbench* main = &wb;
    table->bindItem(QLatin1String(scriptitem::EditorPopup), [main, w](Command*) { PopupMenu3Popup(*main, *w); });
    window.whenPopupMade(1, w, [main, w](QMenu* menu) {
        QObject::connect(menu, &QMenu::aboutToShow, w, [main, w] { PopupMenu3Popup(*main, *w); });
        // Once the popup is closed, Delete acts again on its key (see below).
        QObject::connect(menu, &QMenu::aboutToHide, w, [w] {
            if (Command* del = w->PopupTables[1] ? w->PopupTables[1]->command(QLatin1String(scriptitem::EditorDelete)) : nullptr)
                del->setEnabled(true);
        });
    });
    // The popup's keys answer by the popup items' states: the mirrored items follow the main items at
    // every change, not only when the menu is opened, so a key never meets a stale state.
    for (const MirrorRow& row : mirrorRows()) {
        Command* item = mainItem(wb, row.mainItem);
        if (!item)
            continue;
        QObject::connect(item, &Command::stateChanged, w, [main, w, row] { applyMirror(*main, *w, row); });
        applyMirror(wb, window, row);
    }
    // Delete acts only on a selection (Delete3Click), so between openings it stays enabled and its key
    // Ctrl+Del always reaches it; the open menu shows whether it would act now.
    if (Command* del = table->command(QLatin1String(scriptitem::EditorDelete)))
        del->setEnabled(true);
    if (window.editor())
        window.editor()->installEventFilter(new MenuKeyGuard(wb, window));
}

void installEditCommands(Workbench& wb, CommandTable& menus)
{
    Workbench* w = &wb;
    menus.bindItem(mainitem::UndoButton, [w](Command*) { UndoCommand(*w); });
    menus.bindItem(mainitem::RedoButton, [w](Command*) { RedoCommand(*w); });
    menus.bindItem(mainitem::CutButton, [w](Command*) { CutCommand(*w); });
    menus.bindItem(mainitem::CopyButton, [w](Command*) { CopyCommand(*w); });
    menus.bindItem(mainitem::PasteButton, [w](Command*) { PasteCommand(*w); });
    menus.bindItem(mainitem::BlankLineColumnKey, [w](Command*) { MFLAction8Execute(*w); });
    installBookmarkCommands(wb, menus);
    installTextCommands(wb, menus);
    installBracketCommands(wb, menus);
    installGoToLineCommand(wb, menus);
}

}  // namespace nv
