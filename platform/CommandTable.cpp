/*
 * Turns rows into Command trees and builds them into Qt menus and toolbars. add() checks the name
 * and the parent, fills the command's fields directly, records it by name and in table order, and
 * queues forward names; every build function first runs resolveForwarding to link them. buildInto
 * walks a container's children recursively, registers each created QAction as a view of its
 * command and routes triggered to Command::click. Keys are looked up lazily: any shortcut change
 * sets keysDirty_, and the next hasKey or commandForKey rebuilds the multi-hash from the table
 * order.
 */
#include "platform/CommandTable.h"

#include "platform/ShortcutDispatcher.h"

#include <QAction>
#include <QActionGroup>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QtDebug>
#include <algorithm>
#include <map>

namespace nv {

CommandTable::CommandTable(const QString& formName, QObject* parent)
    : QObject(parent)
{
    setObjectName(formName);
}

CommandTable::~CommandTable() = default;

Command* CommandTable::add(const CommandRow& row)
{
    // The first row with a given name wins; later rows with that name are dropped.
    if (row.name.isEmpty() || byName_.contains(row.name)) {
        qWarning("%s: duplicate or empty command name \"%s\"", qPrintable(formName()), qPrintable(row.name));
        return nullptr;
    }
    Command* parentCommand = nullptr;
    if (!row.parent.isEmpty()) {
        parentCommand = byName_.value(row.parent);
        // The parent must already be added and be a container; a row under an Item is refused.
        if (!parentCommand || !parentCommand->isContainer()) {
            qWarning("%s: \"%s\" has no container \"%s\"", qPrintable(formName()), qPrintable(row.name),
                     qPrintable(row.parent));
            return nullptr;
        }
    }
    auto* c = new Command(row.name, row.kind, parentCommand);
    // Only roots are QObject children of the table and have table_ set here. Their descendants
    // copy it from their parent, so deleting the table deletes whole trees.
    if (!parentCommand) {
        c->setParent(this);
        c->table_ = this;
    }
    c->caption_ = row.caption;
    c->hint_ = row.hint;
    c->shortcut_ = QKeySequence::fromString(row.shortcut, QKeySequence::PortableText);
    c->image_ = row.image;
    c->enabled_ = !(row.flags & Disabled);
    c->visible_ = !(row.flags & Hidden);
    c->autoCheck_ = row.flags & AutoCheck;
    c->split_ = row.flags & SplitButton;
    c->showCaption_ = row.flags & ShowCaption;
    c->plainCaption_ = row.flags & PlainCaption;
    c->group_ = row.group;
    c->handlerName_ = row.handler;
    // setChecked unchecks rows of the same group that were added before. Example: if A and B of
    // group 1 both carry Checked, B stays checked and A is unchecked.
    if (row.flags & Checked)
        c->setChecked(true);
    // The target may be a later row, so only its name is kept until resolution.
    if (!row.forwardTo.isEmpty())
        pendingForward_.emplace_back(c, row.forwardTo);
    byName_.insert(row.name, c);
    order_.push_back(c);
    if (!c->shortcut_.isEmpty())
        keysDirty_ = true;
    return c;
}

void CommandTable::add(std::initializer_list<CommandRow> rows)
{
    for (const CommandRow& r : rows)
        add(r);
}

void CommandTable::resolveForwarding()
{
    // An unknown target is warned about and set to null, so the item's click runs its own handler.
    // The queue is cleared afterwards, so a second build does not warn again.
    for (auto& [c, target] : pendingForward_) {
        Command* t = byName_.value(target);
        if (!t)
            qWarning("%s: \"%s\" forwards to unknown \"%s\"", qPrintable(formName()), qPrintable(c->name()),
                     qPrintable(target));
        c->setForwardTarget(t);
    }
    pendingForward_.clear();
}

void CommandTable::buildInto(Command* container, QWidget* widget, bool inMenu)
{
    auto* toolBar = qobject_cast<QToolBar*>(widget);
    // Groups are per container call: a submenu or another container gets its own QActionGroup even
    // for an equal index.
    std::map<int, QActionGroup*> groups;
    for (Command* child : container->children()) {
        QAction* action = nullptr;
        switch (child->kind()) {
        case CommandKind::Separator:
            action = new QAction(widget);
            action->setSeparator(true);
            widget->addAction(action);
            break;
        case CommandKind::Submenu: {
            auto* menu = new QMenu(widget);
            menu->setObjectName(child->name());
            menu->setToolTipsVisible(false);
            buildInto(child, menu, true);
            action = menu->menuAction();
            widget->addAction(action);
            break;
        }
        case CommandKind::Item:
            action = new QAction(widget);
            widget->addAction(action);
            break;
        // Children of root kind are skipped here.
        default:
            continue;  // roots are built on their own
        }
        child->addView(action, inMenu);
        if (child->kind() != CommandKind::Separator) {
            Command* target = child;
            // Every click goes through the command, which owns the check state. The child is the
            // connection's context, so the connection ends when the command is deleted.
            connect(action, &QAction::triggered, child, [target] { target->click(); });
        }
        if (inMenu && child->groupIndex() != 0 && child->kind() == CommandKind::Item) {
            QActionGroup*& g = groups[child->groupIndex()];
            if (!g) {
                g = new QActionGroup(widget);
                // ExclusiveOptional allows no action to be checked, matching Command's groups;
                // syncView still overwrites the marks after each click.
                g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            g->addAction(action);
        }
        if (toolBar) {
            // widgetForAction finds the button only after addAction; widgets that are not
            // QToolButtons are skipped.
            if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action))) {
                button->setObjectName(child->name());
                if (child->kind() == CommandKind::Submenu)
                    button->setPopupMode(child->isSplitButton() ? QToolButton::MenuButtonPopup
                                                                : QToolButton::InstantPopup);
                if (child->showsCaption())
                    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
        }
    }
}

QMenuBar* CommandTable::buildMenuBar(const QString& root, QWidget* parent)
{
    resolveForwarding();
    Command* r = command(root);
    // An unknown root name gives nullptr and builds nothing; the same holds for the other build
    // functions.
    if (!r)
        return nullptr;
    auto* bar = new QMenuBar(parent);
    bar->setObjectName(root);
    buildInto(r, bar, true);
    return bar;
}

QToolBar* CommandTable::buildToolBar(const QString& root, QWidget* parent)
{
    resolveForwarding();
    Command* r = command(root);
    if (!r)
        return nullptr;
    auto* bar = new QToolBar(parent);
    bar->setObjectName(root);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->toggleViewAction()->setVisible(false);
    buildInto(r, bar, false);
    return bar;
}

QMenu* CommandTable::buildPopup(const QString& root, QWidget* parent)
{
    resolveForwarding();
    Command* r = command(root);
    if (!r)
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(root);
    buildInto(r, menu, true);
    return menu;
}

bool CommandTable::bindItem(const QString& itemName, Command::Handler handler)
{
    Command* item = command(itemName);
    if (!item) {
        qWarning("%s: no item %s to bind", qPrintable(formName()), qPrintable(itemName));
        return false;
    }
    // Any earlier handler is replaced.
    item->setHandler(std::move(handler));
    return true;
}

QStringList CommandTable::unboundHandlers() const
{
    QStringList out;
    for (Command* c : order_) {
        // Items that forward count as bound, because their click reaches another item.
        if (!c->handlerName().isEmpty() && !c->hasHandler() && !c->forwardTarget())
            out.append(c->handlerName());
    }
    return out;
}

void CommandTable::setImageList(const ImageList* list)
{
    images_ = list;
    // Every view is refreshed so that it picks up icons from the new list.
    for (Command* c : order_)
        c->refreshViews();
}

void CommandTable::setImageVariant(ImageList::Variant variant)
{
    if (variant_ == variant)
        return;
    variant_ = variant;
    for (Command* c : order_) {
        // Only items with a picture change when the variant changes.
        if (c->imageIndex() >= 0)
            c->refreshViews();
    }
}

QIcon CommandTable::iconFor(int index) const
{
    // A null list or a negative index gives an empty QIcon.
    return images_ && index >= 0 ? images_->icon(index, variant_) : QIcon();
}

void CommandTable::attach(QWidget* scope)
{
    ShortcutDispatcher::instance().addTable(scope, this);
}

void CommandTable::rebuildKeys() const
{
    // The map is rebuilt in table order, so insertion order per key follows the rows. Only the
    // first chord is keyed: "Ctrl+K, Ctrl+C" is stored under Ctrl+K.
    keys_.clear();
    for (Command* c : order_) {
        if (!c->shortcut().isEmpty())
            keys_.insert(c->shortcut()[0].toCombined(), c);
    }
    // keys_ and keysDirty_ are mutable, so the const lookups can rebuild the map.
    keysDirty_ = false;
}

QList<QKeySequence> CommandTable::shortcuts() const
{
    QList<QKeySequence> keys;
    for (const Command* c : order_)
        if (!c->shortcut().isEmpty())
            keys.append(c->shortcut());
    return keys;
}

bool CommandTable::hasKey(QKeyCombination key) const
{
    if (keysDirty_)
        rebuildKeys();
    return keys_.contains(key.toCombined());
}

Command* CommandTable::commandForKey(QKeyCombination key) const
{
    if (keysDirty_)
        rebuildKeys();
    // QMultiHash returns the most recent insertion first: walk them all and keep table order.
    const QList<Command*> candidates = keys_.values(key.toCombined());
    Command* best = nullptr;
    qsizetype bestPos = -1;
    for (Command* c : candidates) {
        // These are the same rules activateByShortcut applies. Example: rows 3 and 7 both carry
        // Ctrl+S and row 3 is disabled, so row 7 gets the key.
        if (!c->isEffectivelyEnabled() || (c->isContainer() && !c->isSplitButton()))
            continue;
        const auto pos = std::find(order_.begin(), order_.end(), c) - order_.begin();
        // The position comes from a linear search of order_; the smallest one wins, whatever order
        // the hash returns the candidates in.
        if (!best || pos < bestPos) {
            best = c;
            bestPos = pos;
        }
    }
    return best;
}

} // namespace nv
