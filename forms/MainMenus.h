#pragma once
// The main window's menus and toolbar as a command table: the menu bar "TBXToolbar2", the tool bar
// "TBXToolbar1" and the keyboard-only actions "ActionList1". Every item carries the system's name as its
// objectName, its caption, hint, shortcut, picture, initial state and handler name.
#include <QString>
#include <functional>

class QMainWindow;
class QObject;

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

// buildMainMenus, then binds every handler name to the receiver's slot of that name (taking QObject*
// sender or nothing; unbound names do nothing), registers the table for the window's keys and makes
// the window the dispatcher's main window. The main window passes itself twice: its handlers are its
// slots named as the table names them ("New1Click(QObject* sender)").
CommandTable* installMainMenus(QMainWindow* window, QObject* handlers, const MainMenuRowsReady& rowsReady = {});

namespace mainmenus {
// The parts of the table, in the order they are added.
void addToolBarRows(CommandTable& t);
void addFileEditSearchRows(CommandTable& t);
void addViewRunDatabaseRows(CommandTable& t);
void addPerlWindowHelpRows(CommandTable& t);
void addActionRows(CommandTable& t);
} // namespace mainmenus

} // namespace nv
