// A script window's activation and closing: the window tells the main window when it becomes the
// active one, and on close it releases its slot, keeps its caret and bookmarks in the Reopen list,
// disables the commands that lose their target, stores its dialog folders and activates the window
// visited before it.
#include "scriptwin/ScriptWindow.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "app/FileAccess.h"
#include "app/RunAccess.h"
#include "app/SlotEvents.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "platform/WindowFrame.h"
#include "platform/ActivationRequest.h"
#include "platform/CloseGuard.h"

#include <QApplication>
#include <QStackedWidget>
#include <QCloseEvent>
#include <QEvent>
#include <QTabWidget>

void TMF_Cod::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        FormActivate();
    if (event->type() == QEvent::FontChange)
        fitStatusPanels();   // the status texts at the new size
}

void TMF_Cod::FormActivate()
{
    nv::ScriptSlotTable* table = slotTable();
    if (closed_ || !table || !commandEnabling())
        return;
    const int k = SlotIndex;
    table->MoveToVisitHead(k);
    table->ActivateSlot(k);
    commandEnabling()->RefreshScriptState(pageIndex(), k);
    FocusShownPage();
    table->AfterWindowActivated(k);   // slotActivated: a file changed on disk is offered for reload
}

QWidget* TMF_Cod::shownPageFocusTarget() const
{
    QWidget* page = PageControl1 ? PageControl1->currentWidget() : nullptr;
    if (!page)
        return nullptr;
    if (page == TabSheet2)
        return DCMemo1;
    // The page (and its inner page) is what the window shows: made now if it was not yet.
    if (page == TabSheet3) {
        nv::buildScriptPart(this, nv::ScriptPart::OutputPage);
    } else if (page == TabSheet1) {
        nv::buildScriptPart(this, nv::ScriptPart::InputPage);
        switch (PageControl2->currentIndex()) {
        case InputQueryEditor: nv::buildScriptPart(this, nv::ScriptPart::QueryEditor); break;
        case InputFiles: nv::buildScriptPart(this, nv::ScriptPart::InputFiles); break;
        case InputHtmlSource: nv::buildScriptPart(this, nv::ScriptPart::HtmlSource); break;
        default: break;
        }
    }
    // On the other pages a control the user was in keeps the keys; else the page's first control.
    QWidget* current = focusWidget();
    if (current && page->isAncestorOf(current) && current->isVisibleTo(page) && current->isEnabled())
        return current;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (w == this)
            continue;
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

bool TMF_Cod::isFrontWindow() const
{
    return QApplication::activeWindow() == this;
}

void TMF_Cod::takeFocus()
{
    nv::restoreWindow(*this);
    nv::requestActivation(*this);
    FormActivate();
}

void TMF_Cod::FocusShownPage()
{
    if (closed_)
        return;
    if (QWidget* target = shownPageFocusTarget(); target && !target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

bool TMF_Cod::requestClose()
{
    if (closed_)
        return true;
    return closeGuard_->close();
}

bool TMF_Cod::closeBusy() const
{
    return closeGuard_->busy();
}

void TMF_Cod::closeEvent(QCloseEvent* event)
{
    if (closed_) {
        event->accept();
        return;
    }
    // One close at a time: while this window's question is up, any other close of it waits for the
    // answer (it is refused; the question decides).
    if (closeGuard_->busy()) {
        event->ignore();
        return;
    }
    const nv::CloseGuard::Hold asking(closeGuard_);
    // The save question may refuse the close.
    if (slotTable() && slotTable()->openSlotAt(SlotIndex) && !nv::files::formCloseQuery(SlotIndex)) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMF_Cod::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    emit closing();
    const int k = SlotIndex;
    if (!owner_) {
        hide();
        deleteLater();
        return;
    }
    nv::ScriptSlotTable& table = owner_->slotTable();
    nv::CommandEnabling& enabling = owner_->commandEnabling();
    const nv::SettingsAndFolders& folders = owner_->settingsAndFolders();
    ScriptSlot& slot = *ownSlot();   // the window's own slot, 0..9

    // A script still running is stopped.
    if (!nv::runs::killIfRunning(owner_ ? &owner_->runAccess() : nullptr, k))
        ShowErrorCode(1216 + k);
    // slotClosing: the run monitor no longer follows the slot, and what the slot's runs wrote goes with
    // the window (what was read of it goes with the slot's reset).
    table.BeforeWindowCloses(k);

    // Caret, top line and bookmarks go to the Reopen entry of the script.
    const QString path = table.PathOfSlot(k);
    hide();
    const nv::TextPosition caret = DCMemo1->caretPosition();
    nv::SlotEvents& events = table.slotEvents();
    emit events.closingCaret(path, caret.line, DCMemo1->topLine(), caret.column);
    for (int b = 1; b <= 9; ++b) {
        if (const std::optional<nv::BookmarkPlace> place = DCMemo1->bookmark(b))
            emit events.closingBookmark(path, b, place->column, place->line);
        else
            emit events.closingBookmark(path, b, -1, -1);
    }

    // The slot leaves the lists; commands without a target are disabled.
    table.UnregisterScriptWindow(k);
    emit events.slotUnlisted(slot);
    enabling.DisablePasteAtCursor();
    enabling.DisableSelectionCommands();
    enabling.DisableEditorCommands();
    if (enabling.commands())
        if (nv::Command* clear = enabling.commands()->command(QLatin1String(nv::mainitem::ClearAllBreakpoints)))
            clear->setEnabled(false);

    // The slot is free again (window, folder and edit flags reset by the slot itself; what was read of
    // the run files and, once its process has ended, the process side by the run engine as slotClosed
    // tells it); slotClosed ends a search across windows when none is left.
    // With no script window left the script menus reset, and with fewer than two the last-visited
    // command has nowhere to go.
    table.ReleaseSlot(k);
    int inUse = 0;
    for (const ScriptSlot& s : table.scriptSlots())
        if (s.SlotInUse)
            ++inUse;
    if (inUse == 0)
        enabling.DisableScriptMenus();
    if (inUse < 2)
        enabling.DisableLastVisited();

    // The dialog folders outlive the window.
    SaveDialogFolders(OpenDialog2.initialDir, OpenDialog3.initialDir, OpenDialog4.initialDir, SaveDialog2.initialDir,
                      SaveDialog3.initialDir, SaveDialog4.initialDir);

    // The slot's execution folder was forgotten with it; the folder command's caption says so.
    if (enabling.commands())
        if (nv::Command* dir = enabling.commands()->command(QLatin1String(nv::mainitem::ExecutionDirectory)))
            dir->setCaption(folders.settings().menu.executionDirectoryCaption());

    // The window leaves the visit order and the window visited before it is activated.
    table.RemoveFromVisitList(k);
    table.ActivatePreviousWindow();

    // The window goes.
    deleteLater();
}
