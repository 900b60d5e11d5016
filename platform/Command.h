#pragma once
// One item of a menu, toolbar, popup menu or action list, with the behaviour the forms rely on:
// - a click does nothing while the item is disabled;
// - an auto-check item inverts its check mark before its handler runs; checking an item unchecks the
//   other items of the same container that carry the same non-zero group index; a click on the checked
//   item of such a radio group clears the mark for the handler to see and the item ends up checked again;
// - an item can forward its click to another item (the target's own enabled state decides);
// - a shortcut fires only while the item and every submenu above it are enabled, visible or not.
// The item is shown by QActions (one per appearance) that it keeps in step with its state. Qt's own
// shortcut handling never runs for them: the application-wide ShortcutDispatcher delivers the keys.
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace nv {

class CommandTable;

enum class CommandKind {
    Item,        // a clickable item
    Submenu,     // a submenu (in a menu) or a drop-down button (on a toolbar)
    Separator,
    MenuBar,     // container roots: a menu bar, a toolbar, a popup menu,
    ToolBar,
    Popup,
    ActionList,  // or a list of keyboard-only actions that is never shown
};

class Command final : public QObject {
    Q_OBJECT
public:
    // The handler receives the clicked item as its sender.
    using Handler = std::function<void(Command* sender)>;

    explicit Command(const QString& name, CommandKind kind = CommandKind::Item, Command* parentCommand = nullptr);
    ~Command() override;

    QString name() const { return objectName(); }
    CommandKind kind() const { return kind_; }
    bool isContainer() const;       // a submenu or a root
    bool isRoot() const;
    Command* parentCommand() const { return parent_; }
    const std::vector<Command*>& children() const { return children_; }
    CommandTable* table() const { return table_; }

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    QString hint() const { return hint_; }
    void setHint(const QString& hint);
    QKeySequence shortcut() const { return shortcut_; }
    void setShortcut(const QKeySequence& shortcut);
    int imageIndex() const { return image_; }    // -1: no picture
    void setImageIndex(int index);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isChecked() const { return checked_; }
    // Checking an item of a group unchecks its siblings of the same group.
    void setChecked(bool on);
    bool isVisible() const { return visible_; }
    void setVisible(bool on);
    bool autoCheck() const { return autoCheck_; }
    int groupIndex() const { return group_; }
    // A drop-down button whose button part runs its own click (the arrow opens the list).
    bool isSplitButton() const { return split_; }
    // On a toolbar: show the caption beside the picture (items show only their picture otherwise).
    bool showsCaption() const { return showCaption_; }
    // The caption is shown as it stands (a file name or a folder): an '&' in it is no access-key mark.
    // caption() keeps the text as it was set.
    bool plainCaption() const { return plainCaption_; }
    void setPlainCaption(bool on);

    QString handlerName() const { return handlerName_; }
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    bool hasHandler() const { return bool(handler_); }
    Command* forwardTarget() const { return forward_; }
    void setForwardTarget(Command* target) { forward_ = target; }

    // True when the item and every submenu above it are enabled (roots count as enabled).
    bool isEffectivelyEnabled() const;

    // A click of the item (mouse, access key or code). Does nothing and returns false while the item is
    // disabled; otherwise applies auto-check, runs the handler or forwards, and returns true.
    bool click();
    // The item's shortcut was pressed: clicks it when it is effectively enabled. Returns whether the
    // item took the key.
    bool activateByShortcut();

    // Display. Each appearance of the item is one QAction (for a submenu: its QMenu's menuAction).
    void addView(QAction* action, bool inMenu);
    QList<QAction*> views() const;
    QMenu* menuView() const;        // the first live QMenu showing this submenu, if any
    void refreshViews();            // brings every view in step with the state (icons included)

    // What the views show as the shortcut text: "Ctrl+N".
    QString shortcutText() const;

    // Reports an exception that escaped a handler (never lets it end the program). The default writes
    // a warning; the application installs its error box.
    static void setErrorReporter(std::function<void(const QString&)> reporter);

signals:
    void clicked(nv::Command* sender);   // after the click has been handled
    void stateChanged();

private:
    friend class CommandTable;
    struct View {
        QPointer<QAction> action;
        bool inMenu = false;
    };
    void syncView(const View& v) const;
    void syncAll();
    void uncheckGroupSiblings();
    void runHandler();

    CommandKind kind_;
    Command* parent_ = nullptr;
    std::vector<Command*> children_;
    CommandTable* table_ = nullptr;
    QString caption_, hint_, handlerName_;
    QKeySequence shortcut_;
    int image_ = -1;
    int group_ = 0;
    bool enabled_ = true, checked_ = false, visible_ = true, autoCheck_ = false;
    bool split_ = false, showCaption_ = false, plainCaption_ = false;
    Handler handler_;
    QPointer<Command> forward_;
    std::vector<View> views_;
    int clickDepth_ = 0;
};

// Removes '&' access-key marks ("&&" stays one '&').
QString stripAccessKeys(const QString& caption);
// The caption that shows `text` as it stands: every '&' doubled, so none marks an access key.
QString escapeAccessKeys(const QString& text);

} // namespace nv
