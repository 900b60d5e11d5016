// Files changed by other programs while a script is open: the save question before writing over such a
// file, and the reload offer when the window of an unedited script is activated.
#include "app/WorkbenchParts.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "editing/Recovery.h"
#include "editing/ScriptFileIO.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/ScriptWindow.h"

#include <QSet>
#include <algorithm>
#include <QTimer>
#include <QVariant>

namespace nv {

namespace {

// The stamp of a change the user chose not to reload, or whose reload failed (a folder put in place of
// the file): not offered again until the file changes again.
const char* const DeclinedProperty = "nvDeclinedReloadStamp";

// Asks the stamp of the editor's file whether the file changed; a change of its owner or permissions
// alone is remembered, so the content is read once for it.
bool changedOnDisk(ScriptEditor* editor, const QString& path)
{
    FileStamp known = scriptStamp(editor);
    const qint64 ctimeBefore = known.ctimeNs;
    const bool changed = fileChangedSince(known, path);
    if (!changed && known.ctimeNs != ctimeBefore)
        setScriptStamp(editor, known);
    return changed;
}

QVariant stampKey(const FileStamp& s)
{
    return QStringLiteral("%1:%2:%3:%4:%5").arg(s.device).arg(s.inode).arg(s.size).arg(s.mtimeNs).arg(s.ctimeNs);
}

// False (after the error box) when the file cannot be read.
bool reload(EditingSubsystem& editing, const ScriptSlot& slot, const QString& path)
{
    TMF_Cod* window = TMF_Cod::of(slot);
    if (!window || !window->editor())
        return false;
    ScriptEditor* editor = window->editor();
    const ScriptFileText file = readScriptFile(path);
    if (!file.ok) {
        showError(QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(".\r\n") + file.error);
        return false;
    }
    const int line = editor->caretLine();
    const int column = editor->caretColumn();
    const int top = editor->topLine();
    EditorTypingState& typing = editing.typingState();
    const bool suppressed = typing.suppressChange();
    typing.setSuppressChange(true);
    editor->loadUtf8(file.utf8);
    typing.setSuppressChange(suppressed);
    setScriptFileFormat(editor, {file.encoding, file.byteOrderMark});
    setScriptStamp(editor, file.stamp);
    const int lastLine = std::max(0, editor->lineCount() - 1);
    const int keptLine = std::clamp(line, 0, lastLine);
    editor->moveCaret(keptLine, std::clamp(column, 0, int(editor->lineText(keptLine).size())));
    editor->setTopLine(std::clamp(top, 0, lastLine));
    window->ScriptModified = false;
    editor->setTextModified(false);
    window->setStatusText(1, QString());
    editing.commandEnabling().UpdateSaveCommands(false);
    discardRecoveryCopy(editing, slot);   // the window holds the file's text now
    return true;
}

void offerNow(EditingSubsystem& editing, const ScriptSlot& slot)
{
    TMF_Cod* window = TMF_Cod::of(slot);
    if (!window || !window->editor() || window->ScriptModified || window->editor()->isTextModified())
        return;
    ScriptEditor* editor = window->editor();
    const QString path = editing.slotTable().PathOfSlot(slot.index());
    if (!changedOnDisk(editor, path))
        return;
    const FileStamp now = fileStamp(path);
    if (editor->property(DeclinedProperty) == stampKey(now))
        return;
    const int answer = prompts().message(path + QStringLiteral(" was changed by another program. Reload it?"),
                                         Prompts::Icon::Question, Prompts::Yes | Prompts::No);
    if (answer == Prompts::Yes) {
        // A failed reload keeps the state it found, as a No would: the offer waits for the next change.
        editor->setProperty(DeclinedProperty, reload(editing, slot, path) ? QVariant() : stampKey(now));
    } else {
        editor->setProperty(DeclinedProperty, stampKey(now));
    }
}

} // namespace

bool ConfirmOverwriteOfChangedFile(ScriptEditor* editor, const QString& path)
{
    if (!changedOnDisk(editor, path))
        return true;
    return prompts().message(path + QStringLiteral(" was changed by another program. Overwrite it?"),
                             Prompts::Icon::Warning, Prompts::Yes | Prompts::No)
        == Prompts::Yes;
}

void EditingSubsystem::offerReloadIfChanged(ScriptSlot& activated)
{
    // One offer at a time, and never from inside the activation event itself; an offer still waiting
    // goes with this program. By then the window may have gone: the offer asks for it again.
    const ScriptSlot* slot = &activated;   // the slot table's own: the offer asks it for its window when it runs
    if (reloadOffers.asking || reloadOffers.pending.contains(slot->index()))
        return;
    reloadOffers.pending.insert(slot->index());
    QTimer::singleShot(0, this, [this, slot] {
        reloadOffers.pending.remove(slot->index());
        if (reloadOffers.asking)
            return;
        reloadOffers.asking = true;
        struct Done {
            bool& asking;
            ~Done() { asking = false; }
        } done{reloadOffers.asking};
        offerNow(*this, *slot);
    });
}

} // namespace nv
