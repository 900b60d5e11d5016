#pragma once
// The settings appliers: they carry the editor settings held in memory (IdeSettings) and the three
// Syntax files into one script window -- its editor (DCMemo1, an nv::ScriptEditor), the editor's
// Perl highlighter (SyntaxParser1, an nv::PerlLexer) and the panes that take the editor font
// (SynEdit1, MemoEx1, SynEdit4, SynEdit2, SynEdit3). None of them reads the settings store or
// changes IdeSettings.
//
// A script window calls applyAllEditorSettings(window, slot, settings) once it has its text; the
// main window's routines ApplyEditorFonts(slot) .. ApplyEditorOptions(slot) re-run one group on an
// open window after a View toggle, and applyEditorSettingsChange re-runs the groups the settings'
// change signal names (the composition root connects it).
//
// What the appliers leave with an editor (its text styles, code templates and option sets) is kept
// by the editor itself and read back with the editor...() functions below.
#include "settings/CodeTemplates.h"
#include "settings/EditorAppliersOptions.h"
#include "settings/IdeSettings.h"
#include "settings/SchemeFile.h"
#include "settings/SettingsChange.h"
#include "settings/TextStyles.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace nv {

class ScriptEditor;
class PerlLexer;

// What one script window offers the appliers. Null panes are skipped.
struct EditorTargets {
    ScriptEditor* editor = nullptr;  // DCMemo1
    PerlLexer* lexer = nullptr;      // SyntaxParser1, attached to the editor
    QList<QWidget*> panes;           // font only, in the order they get it
};

// "SynEdit1", "MemoEx1", "SynEdit4", "SynEdit2", "SynEdit3".
QStringList editorFontPaneNames();

// Gives a new editor its highlighter (a PerlLexer with the script window's built-in scheme, owned
// by the editor) and its built-in text styles and code templates. Call it before the editor gets a
// long text: attaching a highlighter to a long text colours all of it at once. Calling it again
// returns the highlighter already attached.
PerlLexer* preparePerlEditor(ScriptEditor* editor);

// The targets among a window's children: the editor named "DCMemo1" (else the first ScriptEditor),
// its highlighter (prepared when it has none) and the panes by object name. editor is null when the
// window has no ScriptEditor.
EditorTargets findEditorTargets(QWidget* window);

// ---- the seven appliers, on one window's targets --------------------------------------------------

// Font and Size to the highlighter's default attribute, the editor, the text styles 13 .. 16 and
// the panes. A Size that is no positive whole number gives 10 points everywhere.
void applyEditorFonts(const EditorTargets& targets, const IdeSettings& settings);
// A pane made after the editor's font was given (a script window's page made when first shown) takes
// it as applyEditorFonts gives it to the panes; nothing before applyEditorFonts has run.
void applyEditorFontToPane(const ScriptEditor* editor, QWidget* pane);
// Reads "<programFolder>/Syntax/perl.sch" into the highlighter. A file that opens but is no scheme
// first shows the highlighter's own error box naming the file. On failure the highlighter keeps its
// scheme. Reports no error number (the slot routines do).
// A file fails the same way at every window until it changes: `newFailure` tells whether this failure
// is the first of the file as it is now (the scheme's own box comes only then; so do the slot
// routines' error numbers), so a damaged file is reported once, not at every new window.
LoadStatus loadSyntaxSchemeFile(const EditorTargets& targets, const QString& programFolder, QString* error = nullptr,
                                bool* newFailure = nullptr);
// Reads "perl.rgb" into the editor's text styles and gives the editor the colours they carry
// (selection, search match, break point, error line, current line). On failure nothing changes.
LoadStatus loadTextStylesFile(const EditorTargets& targets, const QString& programFolder, QString* error = nullptr,
                              bool* newFailure = nullptr);
// Reads "perl.ctm" into the editor's code templates. On failure nothing changes.
LoadStatus loadCodeTemplatesFile(const EditorTargets& targets, const QString& programFolder, QString* error = nullptr,
                                 bool* newFailure = nullptr);
// EdColor (a colour name, "$00BBGGRR" or a number; anything else is the window colour) to the
// editor and the highlighter's default background; the text styles follow.
void applyEditorColor(const EditorTargets& targets, const IdeSettings& settings);
// Ed1 .. Ed5: block indent, tab stop, gutter width, margin position, left indent.
void applyEditorMetrics(const EditorTargets& targets, const IdeSettings& settings);
// The option sets := the fixed base plus one member per true flag Op1 .. Op18; word wrap := Op17.
void applyEditorOptions(const EditorTargets& targets, const IdeSettings& settings);

// The error numbers of the three Syntax files for a slot: 1017 + slot, 1027 + slot, 1037 + slot.
int schemeErrorCode(int slot);
int textStylesErrorCode(int slot);
int codeTemplatesErrorCode(int slot);

// All seven in their order, each failure of a Syntax file reported with the slot's error number;
// the others still run. The one call of a script window's creation (after it has its text).
void applyAllEditorSettings(const EditorTargets& targets, int slot, const IdeSettings& settings);
void applyAllEditorSettings(QWidget* window, int slot, const IdeSettings& settings);

// ---- the main window's routines (slot 0..9, the main window's settings) ---------------------------
// Each acts on the window of the slot (nothing for another index or a slot without a window) with
// the main window's IdeSettings, and reports a Syntax file's failure with the slot's error number.
void ApplyEditorFonts(int slot);
void LoadSyntaxScheme(int slot);
void LoadTextStyles(int slot);
void LoadCodeTemplates(int slot);
void ApplyEditorColor(int slot);
void ApplyEditorMetrics(int slot);
void ApplyEditorOptions(int slot);

// Re-runs on the windows of `openSlots` the groups `change` names, each group on every slot before the
// next, in this order: the colour (EdColor), the Syntax files (scheme, text styles, code templates),
// the numbers (Ed1 .. Ed5), the flags (Op1 .. Op18), the font (Font, Size).
void applyEditorSettingsChange(const SettingsChange& change, const std::vector<int>& openSlots);

// What the routines above and the new-window setup use of the main window. Unset members count as
// "no main window" and "no window in the slot".
struct EditorAppliersHost {
    std::function<const IdeSettings*()> settings;      // the main window's settings in memory
    std::function<QString()> executableFolder;         // the Syntax files' folder when ProgramFolder is empty
    std::function<QWidget*(int slot)> slotWindow;      // the script window of a slot
};

// Keeps the host for the routines above and returns the setup every new or opened script window runs
// once it has its text: all seven on the slot's window with the main window's settings. The main
// window's creation calls it and hands the setup to the script windows.
std::function<void(int slot)> installEditorAppliers(EditorAppliersHost host);

// ---- what the appliers leave with an editor -------------------------------------------------------

const TextStyleList& editorTextStyles(const ScriptEditor* editor);
const CodeTemplateList& editorCodeTemplates(const ScriptEditor* editor);
EditorOptionSets editorOptionSets(const ScriptEditor* editor);
QColor editorColor(const ScriptEditor* editor);  // the editor's background (EdColor)
QFont editorFont(const ScriptEditor* editor);    // the editor font (Font, Size)


// The "Search Match" text style on a found text (character columns); cleared all at once.
void highlightSearchMatch(ScriptEditor* editor, int line, int column, int length);
void clearSearchMatches(ScriptEditor* editor);

// Indicators the appliers use on the editor (text colour of the line styles, search matches).
namespace EditorIndicators {
constexpr int BreakPointText = 20;
constexpr int ErrorLineText = 21;
constexpr int CurrentLineText = 22;
constexpr int SearchMatchBack = 23;
constexpr int SearchMatchText = 24;
} // namespace EditorIndicators

} // namespace nv
