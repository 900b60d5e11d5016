#include "platform/ShortcutDispatcher.h"

#include "platform/Command.h"
#include "platform/CommandTable.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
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

// A widget that edits text of its own and so keeps its editing keys: line edits (also the editors of
// grid cells and list labels), spin boxes, editable combo boxes and text panes.
bool isTextField(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return false;
}

// Alt with a letter or digit and nothing but Shift beside it: a menu access key.
bool isAccessKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const int key = event->key();
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

// Return or Enter (the keypad's too) with nothing but the keypad flag beside it.
bool isEnterKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return mods == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}

// A push or tool button that a key can press now.
QAbstractButton* pressableButton(QWidget* w)
{
    if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QToolButton*>(w))
        return nullptr;
    auto* button = static_cast<QAbstractButton*>(w);
    return button->isEnabled() && button->isVisible() ? button : nullptr;
}

// A window that a modal dialog leaves in reach: one that belongs to the dialog as a window of its own
// (its transient parent, or that one's, is the dialog), as the help window opened from its Help button.
bool sparedBy(QWidget* window, QWidget* modal)
{
    const QWindow* dialog = modal->windowHandle();
    const QWindow* w = window->windowHandle();
    for (int depth = 0; w && dialog && depth < 16; ++depth) {
        w = w->transientParent();
        if (w == dialog)
            return true;
    }
    return false;
}

// A menu closed with Escape leaves its bar item highlighted, waiting for arrow keys, as in the bar's
// own window. Dropped down for another window, the bar lets go of it once nothing of it is open.
void leaveNoHighlightBehind(QMenuBar* bar)
{
    if (bar->property("nvReleasesHighlight").toBool())
        return;
    bar->setProperty("nvReleasesHighlight", true);
    for (QAction* a : bar->actions()) {
        QMenu* menu = a->menu();
        if (!menu)
            continue;
        QObject::connect(menu, &QMenu::aboutToHide, bar, [bar] {
            QTimer::singleShot(0, bar, [bar] {
                if (bar->window()->isActiveWindow() || QApplication::activePopupWidget() || !bar->activeAction())
                    return;
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(bar, &escape);
            });
        });
    }
}

// Highlights the first item of a menu just dropped down, as an access key does in the bar's own
// window, without opening it when it is a submenu: the next letter must reach the menu's own items.
// (QMenu::setActiveAction opens a submenu at once.) Down arrow in a menu with no highlighted item
// highlights its first usable item and opens nothing.
void highlightFirstItem(QMenu* menu)
{
    if (menu->activeAction())
        return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &down);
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
        // Under a modal dialog only the dialog's own items answer, and those of a window it spares.
        return window == modal || sparedBy(window, modal) ? lookIn(window, focus, key) : nullptr;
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

bool ShortcutDispatcher::fieldKeepsKey(QWidget* widget, const QKeyEvent* event)
{
    if (!isTextField(widget))
        return false;
    // Selecting and copying are a field's own even where it is read-only (a help page, an output pane).
    if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy))
        return true;
    // Ask the field as Qt asks a focused widget before any shortcut: it accepts the keys it edits with.
    QKeyEvent probe(QEvent::ShortcutOverride, event->key(), event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                    event->count());
    probe.ignore();
    probing_ = true;
    QCoreApplication::sendEvent(widget, &probe);
    probing_ = false;
    return probe.isAccepted();
}

bool ShortcutDispatcher::openMainMenu(QKeyCombination key)
{
    if (!main_ || !main_->isVisible() || !main_->isEnabled() || main_->isMinimized())
        return false;
    auto* bar = main_->findChild<QMenuBar*>();
    if (!bar || !bar->isVisible())
        return false;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, key.key()));
    for (QAction* a : bar->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
            continue;
        if (QKeySequence::mnemonic(a->text()) != wanted)
            continue;
        // The menu drops down from the main window's bar while the window the user types in stays the
        // active one, so the chosen command acts on what the user was looking at.
        leaveNoHighlightBehind(bar);
        bar->setActiveAction(a);
        if (QMenu* menu = a->menu(); menu && menu->isVisible())
            highlightFirstItem(menu);
        return true;
    }
    return false;
}

bool ShortcutDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    // Key events reach the window object first and then the focused widget: answer at the widget only.
    if (probing_ || !watched->isWidgetType() || QApplication::activePopupWidget())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    Command* c = entries_.empty() ? nullptr : find(widget, keyEvent);
    // A focused text field keeps its own editing keys (select all, copy, paste, undo, Home, Delete ...);
    // every other command key still reaches its command.
    if (c && fieldKeepsKey(widget, keyEvent))
        return false;
    if (c) {
        if (type == QEvent::ShortcutOverride) {
            // Claim the key so that Qt delivers it as a key press instead of running a shortcut of its own.
            keyEvent->accept();
            return true;
        }
        c->activateByShortcut();
        return true;
    }
    // Enter on a focused button presses it, in every window, whatever the button's default settings:
    // Qt's push button takes Enter only when it is (auto) default, and the dialogs' buttons are not,
    // so that Enter in a field does not press whichever button had the focus last.
    if (type == QEvent::KeyPress && isEnterKey(keyEvent) && !keyEvent->isAutoRepeat()) {
        if (QAbstractButton* button = pressableButton(widget); button && button->hasFocus()) {
            button->click();
            return true;
        }
    }
    // Alt with a letter that neither a command nor the window itself (its buttons' and labels' access
    // keys) took: the main window's menu with that access key, from every window of the program, and
    // never a character typed into the text. Under a modal dialog only the dialog's own keys count.
    if (type == QEvent::KeyPress && isAccessKey(keyEvent)) {
        if (!QApplication::activeModalWidget() && main_ && widget->window() != main_)
            openMainMenu(QKeyCombination(Qt::AltModifier, Qt::Key(keyEvent->key())));
        return true;
    }
    return false;
}

} // namespace nv
