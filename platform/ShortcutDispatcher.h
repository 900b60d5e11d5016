#pragma once
// The one application-wide shortcut dispatcher. Every key press of the application is offered first to
// the command tables of the window that receives it, then, when that is not the main window and none of
// them took the key, to the main window's tables. While a modal dialog is up only the dialog's own
// tables are asked; while a popup menu is open none is. A key that no enabled command takes goes on to
// the focused widget untouched. A focused text field (line edit, spin box, editable combo box, text pane,
// the editor of a grid cell) keeps the keys it edits with: it is asked first, as Qt asks a focused widget
// before a shortcut, and a key it accepts never reaches a command. Alt with a letter that nothing took
// opens the main window's menu with that access key, from whatever window the user types in. Return or
// Enter that no command took, pressed on a focused push or tool button, presses that button.
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>
#include <vector>

class QKeyEvent;
class QWidget;

namespace nv {

class Command;
class CommandTable;

class ShortcutDispatcher final : public QObject {
    Q_OBJECT
public:
    // The dispatcher, installed as an event filter on the application at first use.
    static ShortcutDispatcher& instance();

    // Registers a table for a top-level window, or for one widget of it (a popup menu's items answer
    // only while the focus is in the widget that has the popup). Tables of one window are asked in
    // registration order. A table or widget that is destroyed drops out by itself.
    void addTable(QWidget* scope, CommandTable* table);
    void setMainWindow(QWidget* window);
    QWidget* mainWindow() const { return main_; }

    // The command that would take the key pressed while the given widget has the focus, by the order
    // above; nullptr when none does.
    Command* commandFor(QWidget* focus, QKeyCombination key) const;
    // The key of a key event as the tables write it (shifted digits and Backtab read as on the keys).
    static QList<QKeyCombination> keysOf(const QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShortcutDispatcher();
    struct Entry {
        QPointer<QWidget> window;
        QPointer<QWidget> scope;
        QPointer<CommandTable> table;
    };
    Command* lookIn(QWidget* window, QWidget* focus, QKeyCombination key) const;
    Command* find(QWidget* focus, const QKeyEvent* event) const;
    // Whether the widget is a text field that takes this key as one of its own editing keys.
    bool fieldKeepsKey(QWidget* widget, const QKeyEvent* event);
    // Drops down the main window's menu whose access key is Alt + the key; false when none has it.
    bool openMainMenu(QKeyCombination key);

    std::vector<Entry> entries_;
    QPointer<QWidget> main_;
    bool probing_ = false;   // a field is being asked about a key: its events pass untouched
};

} // namespace nv
