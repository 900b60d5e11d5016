#pragma once
// A form's command table: the rows of its menus, toolbars, popup menus and keyboard-only actions.
// Rows are added in order (a row's parent before the row); the table builds them into Qt widgets whose
// objectNames are the rows' names, finds items by name, binds their handlers and answers the keys of
// its window through the ShortcutDispatcher.
#include "platform/Command.h"
#include "platform/ImageList.h"

#include <QHash>
#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <initializer_list>
#include <vector>

class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace nv {

// Flags of a row's initial state and behaviour.
enum CommandFlag : unsigned {
    Disabled = 0x01,
    Checked = 0x02,
    Hidden = 0x04,
    AutoCheck = 0x08,
    SplitButton = 0x10,   // drop-down button whose button part runs the item's own click
    ShowCaption = 0x20,   // toolbar item that shows its caption beside its picture
    PlainCaption = 0x40,  // the caption is a file name or a folder, set at run time: shown as it stands
};

struct CommandRow {
    QString name{};               // the system's name: objectName of the built action or menu
    QString parent{};             // the container above it; "" for a root
    CommandKind kind = CommandKind::Item;
    QString caption{};            // with '&' access keys
    QString hint{};               // tooltip on toolbars, status tip in menus
    QString shortcut{};           // portable text: "Ctrl+Shift+F8"
    int image = -1;               // image index, -1 for none
    unsigned flags = 0;           // CommandFlag
    int group = 0;                // radio group index, 0 for none
    QString handler{};            // the system's handler name ("Run2Click"), which the code binds by item
    QString forwardTo{};          // name of the item that this item's click clicks instead
};

class CommandTable final : public QObject {
    Q_OBJECT
public:
    explicit CommandTable(const QString& formName, QObject* parent = nullptr);
    ~CommandTable() override;

    QString formName() const { return objectName(); }

    // Adds rows. A row whose parent is unknown, or whose name is already taken, is a table fault:
    // it is reported and skipped (nullptr).
    Command* add(const CommandRow& row);
    void add(std::initializer_list<CommandRow> rows);
    // Resolves every row's forwardTo; call once after the last add (the build functions do it too).
    void resolveForwarding();

    Command* command(const QString& name) const { return byName_.value(name); }
    const std::vector<Command*>& commands() const { return order_; }   // table order

    // Builds a root (and everything below it) into widgets. The widgets and their actions take the
    // commands' names as objectNames; toolbar buttons do too.
    QMenuBar* buildMenuBar(const QString& root, QWidget* parent);
    QToolBar* buildToolBar(const QString& root, QWidget* parent);
    QMenu* buildPopup(const QString& root, QWidget* parent);

    // Handlers. bindItem gives the named item (an item constant of forms/*Items.h, so that a misspelt
    // name does not build) the handler its click runs; a toolbar button and its menu twin are bound
    // each. An unknown item is a table fault: reported, false returned. Unbound items do nothing.
    bool bindItem(const QString& itemName, Command::Handler handler);
    // The handler names the rows carry (the system's "New1Click") of the items that have no handler
    // and forward nowhere: what a window still has to bind.
    QStringList unboundHandlers() const;

    // Pictures: the table's image list (not owned) and the variant its views show.
    void setImageList(const ImageList* list);
    const ImageList* imageList() const { return images_; }
    void setImageVariant(ImageList::Variant variant);
    ImageList::Variant imageVariant() const { return variant_; }
    QIcon iconFor(int index) const;

    // Keys. attach() registers the table with the dispatcher for a top-level window (its items answer
    // wherever the focus is in that window) or for one widget (they answer only while the focus is in
    // it: a popup menu's table attached to the pane that has the popup). The dispatcher asks
    // commandForKey(): the first command in table order that has the key and takes it now (the item
    // and every submenu above it enabled), else nullptr.
    void attach(QWidget* scope);
    Command* commandForKey(QKeyCombination key) const;
    // Whether any command of the table carries the key, taking it now or not.
    bool hasKey(QKeyCombination key) const;
    // The keys the table's commands carry, in table order (an editor in the table's window leaves them
    // to the commands).
    QList<QKeySequence> shortcuts() const;

private:
    friend class Command;
    void shortcutChanged() { keysDirty_ = true; }
    void rebuildKeys() const;
    void buildInto(Command* container, QWidget* widget, bool inMenu);

    QHash<QString, Command*> byName_;
    std::vector<Command*> order_;
    std::vector<std::pair<Command*, QString>> pendingForward_;
    const ImageList* images_ = nullptr;
    ImageList::Variant variant_ = ImageList::Variant::Plain;
    mutable QMultiHash<int, Command*> keys_;   // combined key -> commands (insertion order kept per key)
    mutable bool keysDirty_ = true;
};

} // namespace nv
