#pragma once
// The main window's View menu: the four editor toggles (Syntax Highlighting, Line Numbers, Word Wrap,
// Auto Indent) for all script windows at once, the themes and Full Screen.
#include "settings/IdeSettings.h"
#include <functional>

namespace nv::viewmenu {

// Syntaxhighlighting1Click, Linenumber1Click, Wordwrap1Click, AutoIndent1Click: flip the item and its
// flag (Op14, Op5, Op17, Op1), then re-apply the editor options to every open script window.
void ToggleEditorFlag(const char* itemName, EditorFlag flag);
// TBXItem28Click / TBXItem29Click / TBXItem30Click, after the item's own auto-check: a click on the
// ticked item only ticks it again; otherwise the theme is selected and, on a 24 or 32 bit screen, every
// toolbar takes the plain list ("&Office 2000") or the high-colour list.
void ThemeItemClick(const char* itemName, MenuSettings::Theme theme);
// Gives the slot's window (0..9) the hi-colour or the plain toolbar and popup pictures.
void ApplyThemeToScriptWindow(int slot, bool hiColour);
// FullScreen1Click: flips the check mark only; the script windows' resize handling reads it.
void FullScreenClick();
// Whether "Full S&creen" is ticked.
bool fullScreen();

// Rebuilds one slot window's editor options from the 18 flags: the settings appliers'
// ApplyEditorOptions, unless another routine was set here (an empty function restores).
void setEditorOptionsApplier(std::function<void(int slot)> applier);
void ApplyEditorOptions(int slot);

} // namespace nv::viewmenu
