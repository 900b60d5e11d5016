// Undo, Redo, Cut, Copy and Paste of the active script, the editor popup's state, the blank-line
// column switch, and the installation of every Edit-menu command.
#include "editing/EditCommands.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "editing/Bookmarks.h"
#include "editing/BracketMatch.h"
#include "editing/EditingSubsystem.h"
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

Command* mainItem(CommandEnabling& enabling, const QString& name)
{
    return enabling.commands() ? enabling.commands()->command(name) : nullptr;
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

void applyMirror(CommandEnabling& enabling, TMF_Cod& window, const MirrorRow& row)
{
    Command* mine = window.PopupTables[1] ? window.PopupTables[1]->command(row.popupItem) : nullptr;
    Command* main = mainItem(enabling, row.mainItem);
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
    MenuKeyGuard(CommandEnabling& enabling, TMF_Cod& window) : QObject(&window), enabling_(enabling), window_(window) {}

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
                || (enabling_.commands() && enabling_.commands()->hasKey(k)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CommandEnabling& enabling_;
    TMF_Cod& window_;
};

}  // namespace

ScriptEditor* ActiveScriptEditor(ScriptSlotTable& slotTable, int errorNumber, ScriptSlot** slot)
{
    ScriptSlot* active = slotTable.activeSlot();
    if (!active) {
        ShowErrorCode(errorNumber);
        return nullptr;
    }
    slotTable.FocusSlotByPosition(1);
    if (slot)
        *slot = active;
    return TMF_Cod::editorOf(active);
}

void UndoCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling)
{
    ScriptSlot* slot = nullptr;
    ScriptEditor* editor = ActiveScriptEditor(slotTable, 1123, &slot);
    if (!editor)
        return;
    if (editor->isUndoAvailable())
        editor->undo();
    enabling.UpdateUndoRedo(slot->index());
}

void RedoCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling)
{
    ScriptSlot* slot = nullptr;
    ScriptEditor* editor = ActiveScriptEditor(slotTable, 1124, &slot);
    if (!editor)
        return;
    if (editor->isRedoAvailable())
        editor->redo();
    enabling.UpdateUndoRedo(slot->index());
}

void CutCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling)
{
    ScriptSlot* slot = nullptr;
    ScriptEditor* editor = ActiveScriptEditor(slotTable, 1152, &slot);
    if (!editor)
        return;
    if (editor->hasSelection())
        editor->cut();
    enabling.UpdateSelectionCommands(slot->index());
}

void CopyCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling)
{
    ScriptSlot* slot = nullptr;
    ScriptEditor* editor = ActiveScriptEditor(slotTable, 1153, &slot);
    if (!editor)
        return;
    if (editor->hasSelection())
        editor->copy();
    enabling.UpdateSelectionCommands(slot->index());
}

void PasteCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling)
{
    ScriptSlot* slot = nullptr;
    ScriptEditor* editor = ActiveScriptEditor(slotTable, 1154, &slot);
    if (!editor)
        return;
    // Only text: an image or a list of files on the clipboard is left alone.
    if (clipboardHasText())
        editor->paste();
    enabling.UpdateSelectionCommands(slot->index());
}

void MFLAction8Execute(EditorTypingState& typing)
{
    typing.setBlankLineIndent(!typing.blankLineIndent());
}

void PopupMenu3Popup(CommandEnabling& enabling, TMF_Cod& window)
{
    for (const MirrorRow& row : mirrorRows())
        applyMirror(enabling, window, row);
    refreshDelete(window);
}

void installEditorPopup(CommandEnabling& enabling, TMF_Cod& window)
{
    CommandTable* table = window.PopupTables[1];
    if (!table)
        return;
    TMF_Cod* w = &window;
    CommandEnabling* main = &enabling;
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
        Command* item = mainItem(enabling, row.mainItem);
        if (!item)
            continue;
        QObject::connect(item, &Command::stateChanged, w, [main, w, row] { applyMirror(*main, *w, row); });
        applyMirror(enabling, window, row);
    }
    // Delete acts only on a selection (Delete3Click), so between openings it stays enabled and its key
    // Ctrl+Del always reaches it; the open menu shows whether it would act now.
    if (Command* del = table->command(QLatin1String(scriptitem::EditorDelete)))
        del->setEnabled(true);
    if (window.editor())
        window.editor()->installEventFilter(new MenuKeyGuard(enabling, window));
}

void installEditCommands(EditingSubsystem& editing, CommandTable& menus)
{
    ScriptSlotTable* s = &editing.slotTable();
    CommandEnabling* e = &editing.commandEnabling();
    EditorTypingState* t = &editing.typingState();
    menus.bindItem(mainitem::UndoButton, [s, e](Command*) { UndoCommand(*s, *e); });
    menus.bindItem(mainitem::RedoButton, [s, e](Command*) { RedoCommand(*s, *e); });
    menus.bindItem(mainitem::CutButton, [s, e](Command*) { CutCommand(*s, *e); });
    menus.bindItem(mainitem::CopyButton, [s, e](Command*) { CopyCommand(*s, *e); });
    menus.bindItem(mainitem::PasteButton, [s, e](Command*) { PasteCommand(*s, *e); });
    menus.bindItem(mainitem::BlankLineColumnKey, [t](Command*) { MFLAction8Execute(*t); });
    installBookmarkCommands(*s, *e, menus);
    installTextCommands(*s, menus);
    installBracketCommands(*s, menus);
    installGoToLineCommand(*s, menus);
}

}  // namespace nv
