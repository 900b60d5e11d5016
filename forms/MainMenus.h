#pragma once
// The main window's menus and toolbar as a command table: the menu bar "TBXToolbar2", the tool bar
// "TBXToolbar1" and the keyboard-only actions "ActionList1". Every item carries the system's name as its
// objectName, its caption, hint, shortcut, picture, initial state and handler name.
#include <QString>
#include <functional>

class QMainWindow;

namespace nv {

class CommandTable;

// Adds every row of the main window's table (roots, menus, items, separators, actions).
void addMainMenuRows(CommandTable& table);

// Called with the table once its rows are in, before the bars and menus are made from them.
using MainMenuRowsReady = std::function<void(CommandTable&)>;

// Creates the table (a child of the window, named "MF_Start"), adds the rows, builds the menu bar and
// the tool bar into the window (setMenuBar, addToolBar) and gives them the main image list.
// No handlers are bound and no keys are registered.
CommandTable* buildMainMenus(QMainWindow* window, const MainMenuRowsReady& rowsReady = {});

// buildMainMenus, then registers the table for the window's keys and makes the window the dispatcher's
// main window. The handlers are bound afterwards, item by item (CommandTable::bindItem), by the parts
// of the program that own the commands.
CommandTable* installMainMenus(QMainWindow* window, const MainMenuRowsReady& rowsReady = {});

namespace mainmenus {
// The parts of the table, in the order they are added.
void addToolBarRows(CommandTable& t);
void addFileEditSearchRows(CommandTable& t);
void addViewRunDatabaseRows(CommandTable& t);
void addPerlWindowHelpRows(CommandTable& t);
void addActionRows(CommandTable& t);
} // namespace mainmenus

} // namespace nv
