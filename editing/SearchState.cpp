// The shared search state, its reset, the seeding of the search dialogs from the active script, the
// hand-over of the options to a slot's editor, and the dialogs' drop-down histories.
#include "editing/SearchState.h"

#include "scriptwin/ScriptWindow.h"
#include "editing/EditingSubsystem.h"
#include "editing/SearchEngine.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "platform/SettingsStore.h"

#include <QBuffer>
#include <QComboBox>

namespace nv {

// Clears where a search through several scripts started and where it now stands, and the wrap
// flag, then disables Find Next until a new search starts; without a command table or that
// command, only the state is reset.
void ResetSearchState(EditingSubsystem& editing)
{
    SearchState& s = editing.search;
    s.StartSlot = NoSearchSlot;
    s.CurrentSlot = NoSearchSlot;
    s.Wrapped = false;
    if (CommandTable* commands = editing.commandEnabling().commands())
        if (Command* next = commands->command(QLatin1String(mainitem::FindNext)))
            next->setEnabled(false);
}

QString SearchTextFromSelection(SearchState& s, const QStringList& lines)
{
    // Two or more selected lines are taken as the scope, not as the text: searching all scripts is
    // turned off, the proposed scope is the selection, and the last find text is kept. One line
    // becomes the text with global scope; no lines give an empty string.
    if (lines.size() >= 2) {
        s.AllScripts = false;
        s.ProposedScopeGlobal = false;
        return s.LastFindText;
    }
    s.ProposedScopeGlobal = true;
    return lines.isEmpty() ? QString() : lines.first();
}

void SeedSearchDialog(EditingSubsystem& editing, const ScriptSlot& slot)
{
    SearchState& s = editing.search;
    // Only slots marked in use are counted; two or more mean several scripts are open.
    int inUse = 0;
    for (const ScriptSlot& k : editing.slotTable().scriptSlots())
        inUse += k.SlotInUse ? 1 : 0;
    s.SeveralScriptsOpen = inUse >= 2;
    ScriptEditor* editor = TMF_Cod::editorOf(&slot);
    if (editor && EditorHasSelection(*editor)) {
        s.HasSelection = true;
        // The selected lines go through a stream, as lines with their line ends, into a list.
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        EditorSelectionToStream(*editor, stream);
        QString text = QString::fromUtf8(stream.data());
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // A selection that ends with a line end splits into a trailing empty element, so "abc\r\n"
        // would give {"abc", ""}; dropping it keeps this a one-line selection searched for "abc".
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        s.LastFindText = SearchTextFromSelection(s, lines);
    } else {
        s.HasSelection = false;
        s.ProposedScopeGlobal = true;
    }
}

void SetSlotSearchOptions(EditingSubsystem& editing, const ScriptSlot& slot, const QString& text, bool caseSensitive,
                          bool wholeWords, bool regExpr, bool forward, bool global, bool fromCursor)
{
    // Without an editor for the slot the options stay as they were; with one, the editor's options
    // are the engine's single shared set.
    if (!TMF_Cod::editorOf(&slot))
        return;
    EditorSearchOptions& o = editing.engine.options;
    o.TextToFind = text;
    o.CaseSensitive = caseSensitive;
    o.WholeWordsOnly = wholeWords;
    o.RegularExpr = regExpr;
    o.Forward = forward;
    o.ScopeGlobal = global;
    o.FromCursor = fromCursor;
}

void SetSlotReplaceOptions(EditingSubsystem& editing, const ScriptSlot& slot, const QString& replaceText,
                           bool promptOnReplace, bool replaceAll)
{
    if (!TMF_Cod::editorOf(&slot))
        return;
    EditorSearchOptions& o = editing.engine.options;
    o.ReplaceWith = replaceText;
    o.PromptOnReplace = promptOnReplace;
    o.ReplaceAll = replaceAll;
}

namespace dialoghistory {

void load(QComboBox* box, const QString& prefix, int length)
{
    // Entries prefix1 to prefixLength are read in order.
    SettingsStore& store = settings();
    // The "-" written for each empty entry reaches the disk once, at the end, not entry by entry.
    SettingsBatch batch(store);
    try {
        // If the key cannot be opened the box keeps its items.
        if (!store.openKey(Key))
            return;
        box->clear();
        for (int n = 1; n <= length; ++n) {
            const QString name = prefix + QString::number(n);
            QString value;
            try {
                value = store.read(Key, name);
            } catch (const SettingsError&) {
                continue;
            }
            // An empty entry is rewritten as "-" and left out of the box. An unreadable entry is
            // skipped, and a "-" marks an unused place.
            if (value.isEmpty()) {
                try {
                    store.write(Key, name, QStringLiteral("-"));
                } catch (const SettingsError&) {
                }
                continue;
            }
            if (value == QLatin1String("-"))
                continue;
            box->addItem(value);
        }
        batch.finish();
    } catch (const SettingsError&) {
    }
}

void store(const QComboBox* box, const QString& prefix, int length, const QString& accepted)
{
    // An empty or "-" text is not stored, since either would be read back as an unused place.
    if (accepted.isEmpty() || accepted == QLatin1String("-"))
        return;
    SettingsStore& st = settings();
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    auto write = [&](int n, const QString& value) {
        try {
            st.write(Key, prefix + QString::number(n), value);
        } catch (const SettingsError&) {
        }
    };
    // The shifted entries reach the disk together, once.
    SettingsBatch batch(st);
    try {
        if (!st.openKey(Key))
            return;
    } catch (const SettingsError&) {
        return;
    }
    // The accepted text goes first and the box's items shift down one place. With box {a, b} and
    // length 5: 1 = accepted, 2 = a, 3 = b, and entries 4 and 5 keep their old values because n =
    // 4 exceeds list.size() + 1.
    for (int n = 1; n <= length; ++n) {
        if (n == 1) {
            write(1, accepted);
            continue;
        }
        if (n > list.size() + 1)
            break;
        write(n, list.at(n - 2));
    }
    // If the box already held the accepted text, its shifted copy is marked "-" so load lists it
    // once.
    for (int n = 2; n <= length; ++n) {
        QString value;
        try {
            value = st.read(Key, prefix + QString::number(n));
        } catch (const SettingsError&) {
            continue;
        }
        if (value == accepted)
            write(n, QStringLiteral("-"));
    }
    try {
        batch.finish();
    } catch (const SettingsError&) {
    }
}

} // namespace dialoghistory

} // namespace nv
