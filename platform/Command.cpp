/*
 * Gives each command its behaviour and its picture on screen. Commands form a tree: each child
 * adds itself to its parent's children_ and copies the parent's table. Every setter that really
 * changes a value calls syncAll, which rewrites all QAction views and emits stateChanged. click()
 * applies auto-check and radio-group rules, then forwards to another command or runs the handler;
 * exceptions from the handler go to the installed reporter, or to qWarning when none is installed.
 * activateByShortcut checks the whole chain of submenus before it clicks.
 */
#include "platform/Command.h"

#include "platform/CommandTable.h"

#include <QAction>
#include <QMenu>
#include <QtDebug>
#include <algorithm>
#include <exception>

namespace nv {

namespace {

std::function<void(const QString&)>& errorReporter()
{
    // A function-local static: one reporter for the whole program, empty until setErrorReporter
    // installs one.
    static std::function<void(const QString&)> reporter;
    return reporter;
}

void report(const QString& text)
{
    if (errorReporter())
        errorReporter()(text);
    else
        qWarning("%s", qPrintable(text));
}

// A forwarding chain longer than this is a table fault (a cycle); it stops there.
constexpr int kMaxClickDepth = 8;

} // namespace

QString escapeAccessKeys(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Example: "Save &As" gives "Save As", "R&&D" gives "R&D", and a trailing '&' is dropped.
QString stripAccessKeys(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // A doubled mark keeps one '&' and skips the second one, so that it cannot mark the
            // character after it.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += QLatin1Char('&'), ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

// A child takes table_ from its parent at construction, and children_ order is creation order,
// which buildInto keeps as display order.
Command::Command(const QString& name, CommandKind kind, Command* parentCommand)
    : QObject(parentCommand)
    , kind_(kind)
    , parent_(parentCommand)
{
    setObjectName(name);
    if (parent_) {
        parent_->children_.push_back(this);
        table_ = parent_->table_;
    }
}

Command::~Command()
{
    // Children go first, while the list each of them leaves still exists; QObject would delete them
    // only after this object's members are gone.
    while (!children_.empty())
        delete children_.back();   // its destructor takes it out of children_
    // Leaving the parent's list stops the parent's destructor loop from deleting this object a
    // second time.
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
}

bool Command::isRoot() const
{
    switch (kind_) {
    case CommandKind::MenuBar:
    case CommandKind::ToolBar:
    case CommandKind::Popup:
    case CommandKind::ActionList:
        return true;
    default:
        return false;
    }
}

bool Command::isContainer() const
{
    return isRoot() || kind_ == CommandKind::Submenu;
}

void Command::setCaption(const QString& caption)
{
    // An equal value returns early, so setting it again neither touches the views nor emits
    // stateChanged.
    if (caption_ == caption)
        return;
    caption_ = caption;
    syncAll();
}

void Command::setHint(const QString& hint)
{
    if (hint_ == hint)
        return;
    hint_ = hint;
    syncAll();
}

void Command::setShortcut(const QKeySequence& shortcut)
{
    if (shortcut_ == shortcut)
        return;
    shortcut_ = shortcut;
    // The table only marks its key map dirty; the map is rebuilt at the next key lookup.
    if (table_)
        table_->shortcutChanged();
    syncAll();
}

void Command::setImageIndex(int index)
{
    if (image_ == index)
        return;
    image_ = index;
    syncAll();
}

void Command::setEnabled(bool on)
{
    if (enabled_ == on)
        return;
    enabled_ = on;
    syncAll();
}

void Command::setChecked(bool on)
{
    if (checked_ == on)
        return;
    checked_ = on;
    // Only checking touches the group, so unchecking can leave a group with no item checked.
    if (on)
        uncheckGroupSiblings();
    syncAll();
}

void Command::setVisible(bool on)
{
    if (visible_ == on)
        return;
    visible_ = on;
    syncAll();
}

void Command::setPlainCaption(bool on)
{
    if (plainCaption_ == on)
        return;
    plainCaption_ = on;
    syncAll();
}

void Command::uncheckGroupSiblings()
{
    if (group_ == 0 || !parent_)
        return;
    // Siblings are only the same parent's children, so equal group indexes in different containers
    // stay independent. Siblings are updated directly, not through setChecked, so the update does
    // not recurse.
    for (Command* sibling : parent_->children_) {
        if (sibling != this && sibling->group_ == group_ && sibling->checked_) {
            sibling->checked_ = false;
            sibling->syncAll();
        }
    }
}

bool Command::isEffectivelyEnabled() const
{
    // Example: an enabled item under a disabled submenu gives false. A disabled root is skipped
    // and never counts.
    for (const Command* c = this; c; c = c->parent_) {
        if (!c->isRoot() && !c->enabled_)
            return false;
    }
    return true;
}

bool Command::click()
{
    // This checks only the item's own enabled_. clickDepth_ stops a forwarding cycle such as A→B→A
    // once A has re-entered eight times.
    if (!enabled_ || kind_ == CommandKind::Separator || clickDepth_ >= kMaxClickDepth)
        return false;
    // A plain submenu only opens; a drop-down button with a button part runs its own click.
    if (isContainer() && !split_) {
        syncAll();
        return false;
    }
    // The handler may delete this command; the QPointer lets the code return without touching its
    // members afterwards.
    QPointer<Command> self(this);
    ++clickDepth_;
    const bool wasChecked = checked_;
    if (autoCheck_) {
        // The mark flips before the handler, so the handler sees the new state. Example: clicking
        // a checked radio item gives false here, and the group rule below sets it back to true.
        checked_ = !checked_;
        if (checked_)
            uncheckGroupSiblings();
        syncAll();
    }
    // forward_ is a QPointer: if the target is gone, the item's own handler runs instead. The
    // target's click checks its own enabled state.
    if (forward_)
        forward_->click();
    else
        runHandler();
    if (!self)
        return true;
    // Radio group: the checked item stays checked even when its handler did not put the mark back.
    if (autoCheck_ && group_ != 0 && wasChecked && !checked_)
        setChecked(true);
    --clickDepth_;
    syncAll();  // a view may have flipped its own check mark before calling us
    emit clicked(this);
    return true;
}

void Command::runHandler()
{
    if (!handler_)
        return;
    // Exceptions are caught here so that they never unwind through Qt's signal delivery. For a
    // non-std exception the message names the handler, or the command when it has no handler name.
    try {
        handler_(this);
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown exception in %1").arg(handlerName_.isEmpty() ? name() : handlerName_));
    }
}

bool Command::activateByShortcut()
{
    if (!isEffectivelyEnabled() || kind_ == CommandKind::Separator)
        return false;
    // A plain container does not take its key, so the key is reported as not taken.
    if (isContainer() && !split_)
        return false;
    return click();
}

void Command::setErrorReporter(std::function<void(const QString&)> reporter)
{
    errorReporter() = std::move(reporter);
}

QString Command::shortcutText() const
{
    return shortcut_.toString(QKeySequence::NativeText);
}

void Command::addView(QAction* action, bool inMenu)
{
    if (!action)
        return;
    // The inMenu flag decides whether the shortcut text is appended; the new view is brought in
    // step at once.
    action->setObjectName(name());
    views_.push_back(View{action, inMenu});
    syncView(views_.back());
}

QList<QAction*> Command::views() const
{
    QList<QAction*> out;
    for (const View& v : views_) {
        // Views whose QAction Qt has deleted are null here and are skipped.
        if (v.action)
            out.append(v.action);
    }
    return out;
}

QMenu* Command::menuView() const
{
    for (const View& v : views_) {
        if (v.action && v.action->menu())
            return v.action->menu();
    }
    return nullptr;
}

void Command::refreshViews()
{
    for (const View& v : views_)
        syncView(v);
}

void Command::syncAll()
{
    refreshViews();
    emit stateChanged();
}

void Command::syncView(const View& v) const
{
    QAction* a = v.action;
    if (!a)
        return;
    // Blocks the action's own signals while its state is rewritten, so setChecked and the other
    // setters cannot feed back into the command.
    const QSignalBlocker block(a);
    if (kind_ != CommandKind::Separator) {
        QString text = plainCaption_ ? escapeAccessKeys(caption_) : caption_;
        // The text after a tab is shown by QMenu in its shortcut column, as in "&New\tCtrl+N".
        // Toolbar views and containers get none.
        if (v.inMenu && !shortcut_.isEmpty() && !isContainer())
            text += QLatin1Char('\t') + shortcutText();
        a->setText(text);
        // Tooltip and icon text never carry access marks: "&Open" becomes "Open", while a plain
        // caption "a&b" stays "a&b".
        const QString plain = (plainCaption_ ? caption_ : stripAccessKeys(caption_)).trimmed();
        a->setIconText(plain);
        a->setToolTip(hint_.isEmpty() ? plain : hint_);
        a->setStatusTip(hint_);
        // An ordinary item that was set checked becomes checkable, so its mark can show.
        const bool checkable = autoCheck_ || group_ != 0 || checked_;
        a->setCheckable(checkable);
        a->setChecked(checked_);
        a->setIcon(table_ ? table_->iconFor(image_) : QIcon());
    }
    // Separators receive only their enabled and visible state.
    a->setEnabled(enabled_);
    a->setVisible(visible_);
}

} // namespace nv
