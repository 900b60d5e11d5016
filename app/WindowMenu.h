#pragma once
// The main window's Window menu (Next, Previous, Last Visited, Cascade, Minimize All, Restore All and
// the hidden page-cycling commands Ctrl+Tab / Ctrl+Shift+Tab), and the one call that binds the
// handlers of the Window, View and Help menus to the main window's command table.
#include <QSize>

class TMF_Start;

namespace nv {

class CommandTable;
class MainWindowHost;

// Binds TBXItem31Click .. RestoreAll1Click, the View menu's and the Help menu's handlers, makes the
// look follow the theme items and lets the main window's bars clear the side panel's status text.
// Called once from the main window's construction.
void installWindowViewHelpMenus(TMF_Start* window);

// Selects the look of the theme item the table ticks (none when no theme item is ticked).
void selectTickedTheme(const CommandTable& menus);

// Moving the mouse over the main window's bars or a script window's panes takes the side panel's
// status text away (the handlers TBXToolbar1MouseMove, DCMemo1MouseMove and their twins).
// The side panel is the one serving `host` (none when null).
void ClearSidePanelStatus(const MainWindowHost* host);

namespace windowmenu {

void NextWindow();        // TBXItem31Click
void PreviousWindow();    // TBXItem34Click
void LastVisited();       // TBXItem37Click
void Cascade();           // Cascade1Click
void MinimizeAll();       // MinimizeAll1Click
void RestoreAll();        // RestoreAll1Click
void NextPage();          // TBXItem32Click (Ctrl+Tab)
void PreviousPage();      // TBXItem38Click (Ctrl+Shift+Tab)

// Focuses a slot's window: the keyboard focus (its activation makes it the active script), then a
// minimised window is set to normal.
void FocusSlotWindow(int slot);

// Cascade place c (0..4) on a screen of the given size.
struct Place { int left = 0, top = 0, width = 0, height = 0; };
Place cascadePlace(int c, int scriptTopBase, QSize screen);
// The screen size the commands use (the primary screen's, unless a test set one; an empty size
// restores).
QSize screenSize();
void setScreenSizeOverride(QSize size);

} // namespace windowmenu
} // namespace nv
