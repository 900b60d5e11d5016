#pragma once
// The main window's menus open right under their titles. The main window is a strip across the top
// of the screen that reserves its band there, so the work area begins below it; Qt keeps a popup menu
// inside the work area, and under a window manager the strip's menus (and their submenus near the
// top) would open below the toolbar, away from their titles. A menu of the strip that was pushed down
// goes back to where its title (or the item it opens from) puts it, when the screen holds it there.
class QWidget;

namespace nv {

void keepMenusAtTheirTitles(QWidget* strip);

} // namespace nv
