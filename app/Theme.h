#pragma once
// The program's three looks ("Default", "OfficeXP", "Stripes"), the themes of the View > Themes items
// "&Office 2000", "O&fficeXP" and "&Stripes". A theme styles every menu bar, toolbar and popup menu of
// the program at once (one style sheet: each bar and menu that is not inside another one, those there
// are and those made later, carries the rules of its kind and the popup menus'; no other widget carries
// any); the toolbar pictures follow separately (ApplyThemeToScriptWindow and the main window's and side
// panel's image lists).
#include "settings/IdeSettings.h"
#include <QString>

namespace nv::theme {

// Selects a theme by name ("Default", "OfficeXP", "Stripes"; anything else is "Default").
void select(const QString& name);
void select(MenuSettings::Theme theme);
// The theme in effect ("" before the first selection).
QString current();
// The style sheet of the theme in effect, whose rules the bars and menus carry ("" before the first
// selection).
QString currentStyleSheet();
// The style sheet of a theme.
QString styleSheet(MenuSettings::Theme theme);

// Bits per pixel of the screen (0 when there is no screen); a test can set the value ( < 0 restores).
int screenDepth();
void setScreenDepthOverride(int bitsPerPixel);

} // namespace nv::theme
