#pragma once
// The main window's menus mirror some settings held in memory: the View toggles (Op14, Op5, Op17, Op1),
// the theme, the saving format, full screen and the Execution Directory submenu. These functions copy
// them into the menus after the start-up read and back before the exit write.
namespace nv {

class CommandTable;
struct IdeSettings;
struct MenuSettings;

// Ticks the items from the settings and sets the Execution Directory captions and visibility.
void applyMenuSettings(CommandTable& table, const IdeSettings& settings);
// Ticks the View toggles (Syntax Highlighting, Line Numbers, Word Wrap, Auto Indent) from their flags.
void applyViewMenuFlags(CommandTable& table, const IdeSettings& settings);
// Reads the check marks and the visible recent-directory captions back (the execution directory itself
// stays as the settings hold it).
void readMenuSettings(const CommandTable& table, MenuSettings& menu);
// The toolbar pictures for the screen's colour depth: the high-colour list at 24 or 32 bits per pixel
// unless "&Office 2000" (TBXItem28) is ticked; other depths keep the list the table has.
void applyMainImageVariant(CommandTable& table, int bitsPerPixel);

} // namespace nv
