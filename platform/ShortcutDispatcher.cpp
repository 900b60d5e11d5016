#include "platform/ShortcutDispatcher.h"

#include "platform/Command.h"
#include "platform/CommandTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

namespace nv {

namespace {

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
    case 0:
        return true;
    default:
        return false;
    }
}

// The digit under a shifted symbol on the usual layout ("Ctrl+Shift+1" arrives as Ctrl+Shift+!).
int digitUnderShiftedSymbol(int key)
{
    switch (key) {
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At: return Qt::Key_2;
    case Qt::Key_NumberSign: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    case Qt::Key_Percent: return Qt::Key_5;
    case Qt::Key_AsciiCircum: return Qt::Key_6;
    case Qt::Key_Ampersand: return Qt::Key_7;
    case Qt::Key_Asterisk: return Qt::Key_8;
    case Qt::Key_ParenLeft: return Qt::Key_9;
    case Qt::Key_ParenRight: return Qt::Key_0;
    default: return 0;
    }
}

} // namespace

ShortcutDispatcher::ShortcutDispatcher()
{
    qApp->installEventFilter(this);
}

ShortcutDispatcher& ShortcutDispatcher::instance()
{
    static ShortcutDispatcher* dispatcher = [] {
        auto* d = new ShortcutDispatcher;
        d->setParent(qApp);
        return d;
    }();
    return *dispatcher;
}

void ShortcutDispatcher::addTable(QWidget* scope, CommandTable* table)
{
    if (!scope || !table)
        return;
    QWidget* window = scope->window();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.window || !e.scope || !e.table; }),
                   entries_.end());
    for (const Entry& e : entries_) {
        if (e.scope == scope && e.table == table)
            return;
    }
    entries_.push_back(Entry{window, scope, table});
}

void ShortcutDispatcher::removeTable(CommandTable* table)
{
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [table](const Entry& e) { return e.table == table; }),
                   entries_.end());
}

void ShortcutDispatcher::setMainWindow(QWidget* window)
{
    main_ = window ? window->window() : nullptr;
}

Command* ShortcutDispatcher::lookIn(QWidget* window, QWidget* focus, QKeyCombination key) const
{
    for (const Entry& e : entries_) {
        if (!e.window || !e.scope || !e.table || e.window != window)
            continue;
        const bool inScope = e.scope == window || (focus && (focus == e.scope || e.scope->isAncestorOf(focus)));
        if (inScope) {
            if (Command* c = e.table->commandForKey(key))
                return c;
        }
    }
    return nullptr;
}

Command* ShortcutDispatcher::commandFor(QWidget* focus, QKeyCombination key) const
{
    if (!focus)
        return nullptr;
    QWidget* window = focus->window();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Under a modal dialog only the dialog's own items answer.
        return window == modal ? lookIn(window, focus, key) : nullptr;
    }
    if (Command* c = lookIn(window, focus, key))
        return c;
    // The main window's window-wide tables (the focus is elsewhere, so none of its widget tables).
    if (main_ && window != main_ && main_->isEnabled())
        return lookIn(main_, nullptr, key);
    return nullptr;
}

QList<QKeyCombination> ShortcutDispatcher::keysOf(const QKeyEvent* event)
{
    QList<QKeyCombination> keys;
    const int key = event->key();
    if (isModifierKey(key))
        return keys;
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    keys.append(QKeyCombination(mods, Qt::Key(key)));
    if (key == Qt::Key_Backtab)
        keys.append(QKeyCombination(mods | Qt::ShiftModifier, Qt::Key_Tab));
    if (mods & Qt::ShiftModifier) {
        int digit = digitUnderShiftedSymbol(key);
        // Other layouts: the scan codes of the digit row on a PC keyboard (X11 key codes 10..19).
        const quint32 scan = event->nativeScanCode();
        if (!digit && scan >= 10 && scan <= 19)
            digit = scan == 19 ? Qt::Key_0 : int(Qt::Key_1) + int(scan - 10);
        if (digit && digit != key)
            keys.append(QKeyCombination(mods, Qt::Key(digit)));
    }
    return keys;
}

Command* ShortcutDispatcher::find(QWidget* focus, const QKeyEvent* event) const
{
    for (const QKeyCombination& k : keysOf(event)) {
        if (Command* c = commandFor(focus, k))
            return c;
    }
    return nullptr;
}

bool ShortcutDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    // Key events reach the window object first and then the focused widget: answer at the widget only.
    if (!watched->isWidgetType() || entries_.empty() || QApplication::activePopupWidget())
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    Command* c = find(static_cast<QWidget*>(watched), keyEvent);
    if (!c)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claim the key so that Qt delivers it as a key press instead of running a shortcut of its own.
        keyEvent->accept();
        return true;
    }
    c->activateByShortcut();
    return true;
}

} // namespace nv
