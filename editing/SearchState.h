#pragma once
// What every search command of the main window shares: the find options and texts, the position of a
// search that runs across the script windows, the replace options, the drop-down histories of the search
// dialogs, and the routines that seed the dialogs from the active script and hand the options to a
// slot's editor. The editing subsystem (editing/EditingSubsystem.h) holds the program's search and
// replace state; everything runs on the GUI thread.
#include "app/WorkbenchParts.h"

#include <QString>
#include <QStringList>

class QComboBox;

namespace nv {

class CommandTable;
class EditingSubsystem;

// The last slot a search across windows visits before it wraps, and "no slot" for its StartSlot and
// CurrentSlot: the number one past the last slot.
inline constexpr int LastSearchSlot = ScriptSlotTable::SlotCount - 1;
inline constexpr int NoSearchSlot = ScriptSlotTable::SlotCount;

struct SearchState {
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool RegExpr = false;
    bool AllScripts = false;          // "All open scripts"
    bool Forward = true;              // false: "Backward"
    bool ScopeGlobal = true;          // false: "Selected text" (as last accepted)
    bool ProposedScopeGlobal = true;  // the scope the dialogs preselect when they open
    bool FromCursor = true;           // false: "Entire scope"
    QString FindText;
    QString LastFindText;             // preset into the dialogs' text box
    bool SeveralScriptsOpen = true;
    int StartSlot = NoSearchSlot;     // slot where the search across windows began
    int CurrentSlot = NoSearchSlot;   // slot searched now
    bool Wrapped = false;             // the search went on past the last slot to the slots before StartSlot
    bool HasSelection = false;        // the active script had a selection when a dialog was opened
};

struct ReplaceState {
    QString ReplaceText;
    QString LastReplaceText;
    bool PromptOnReplace = true;
    bool ReplaceAll = false;          // the dialog was closed with "Replace All"
};

// Ends a search across windows: StartSlot and CurrentSlot NoSearchSlot, Wrapped false, Find Next disabled.
void ResetSearchState(EditingSubsystem& editing);

// The steps Find and Replace run before they show their dialog, for the active slot.
void SeedSearchDialog(EditingSubsystem& editing, const ScriptSlot& slot);
// The text a selection proposes (see SeedSearchDialog): one line gives that line, none the empty text,
// several keep LastFindText and propose "Selected text" with "All open scripts" off.
QString SearchTextFromSelection(SearchState& state, const QStringList& lines);

// Hands the options to the slot's editor (every search sets all of them first): the search engine's
// options, which all editors share. Nothing for a slot without a window.
void SetSlotSearchOptions(EditingSubsystem& editing, const ScriptSlot& slot, const QString& text, bool caseSensitive,
                          bool wholeWords, bool regExpr, bool forward, bool global, bool fromCursor);
void SetSlotReplaceOptions(EditingSubsystem& editing, const ScriptSlot& slot, const QString& replaceText,
                           bool promptOnReplace, bool replaceAll);

// The drop-down histories of the search dialogs, in the settings key "\Search": prefix "F" (Find, 30),
// "T" and "R" (Replace, 30 each), "G" (Go to Line, 10). Entry 1 is the newest; "-" marks an empty entry.
namespace dialoghistory {
inline const QString Key = QStringLiteral("\\Search");
// Fills the box's list from the stored history; a key that cannot be opened keeps the list as it is.
void load(QComboBox* box, const QString& prefix, int length);
// Puts the accepted text at the top; "the list" is the box's list as it was loaded. Nothing for an
// empty text or "-".
void store(const QComboBox* box, const QString& prefix, int length, const QString& accepted);
} // namespace dialoghistory

// Binds the Search menu's Find, Find Next and Replace handlers and sets the search-failure handler.
// The editing subsystem's construction calls it.
void installSearchCommands(EditingSubsystem& editing, CommandTable& menus);

} // namespace nv
