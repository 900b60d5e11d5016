/*
 * Switches a script window's Std. Input page between its modes. AttachStdInputModes binds the four
 * mode items once per window. A bound handler first asks takeClick whether to act at all. It then
 * shows the mode's page of PageControl2 and calls SetStdInputMode, which sets the visibility of
 * toolbar groups A to E. inputMode reads the current mode back from the checked items.
 */
#include "scriptwin/StdInputModes.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "forms/ScriptItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "forms/ScriptWindowCommands.h"
#include "scriptwin/ScriptWindow.h"

#include <QStackedWidget>
#include <QToolBar>
#include <QUrl>
#include "help/HtmlView.h"
#include <initializer_list>

namespace nv {
namespace {

// A window property marks a window whose items are already bound, so a second attach binds nothing
// twice.
const char* const AttachedProperty = "nvStdInputAttached";

// Groups of TBXToolbar4 after the mode items, and the modes that show them.
namespace s = scriptitem;
// Mode 2 shows A, modes 1 and 5 show B, 5 shows C, 1 shows D and 4 shows E. Interactive I/O (3)
// shows none of them.
const std::initializer_list<const char*> GroupA = {
    s::QueryNew, s::QueryOpen, s::QuerySave, s::QuerySaveAs, s::QueryFileSeparator, s::QueryComponent,
    s::QueryDropDownMenu, s::QuerySelectCheckBox, s::QuerySelectRadioButton, s::QueryRowSeparator, s::QueryDeleteLine,
    s::QueryWordWrap, s::QueryEditSeparator, s::QueryEditString, s::RequestMethodToggle};
const std::initializer_list<const char*> GroupB = {s::FormOpen, s::EditForm, s::FormEditSeparator};
const std::initializer_list<const char*> GroupC = {s::FormSave, s::FormSaveAs, s::FormSaveSeparator, s::FormHighlightOff};
const std::initializer_list<const char*> GroupD = {s::FormGoBack, s::FormGoForward, s::FormBrowseSeparator,
                                                   s::MultipleSteps, s::Autorun, s::FormRequestMethod};
const std::initializer_list<const char*> GroupE = {s::InputFileAdd, s::InputFileRemove};

void show(TMF_Cod* w, std::initializer_list<const char*> group, bool visible)
{
    // Items the window does not have are skipped.
    for (const char* name : group)
        if (Command* c = w->item(QLatin1String(name)))
            c->setVisible(visible);
}

Command* item(TMF_Cod* w, const char* name)
{
    return w->item(QLatin1String(name));
}

// The mode items check themselves; a click on the checked one unchecks it, or (as a radio group) keeps it
// checked. Either way a click on the current mode changes nothing: true when the handler goes on.
bool takeClick(TMF_Cod* w, const char* name, std::initializer_list<int> pagesOfMode)
{
    Command* c = item(w, name);
    // Checking an unchecked item is the whole of this click, and the handler stops.
    if (c && !c->isChecked()) {
        c->setChecked(true);
        return false;
    }
    // With no page control the page is -1. That matches no page of any mode, so the handler goes
    // on.
    const int page = w->PageControl2 ? w->PageControl2->currentIndex() : -1;
    for (int p : pagesOfMode)
        if (page == p)
            return false;
    return true;
}

void showInputPage(TMF_Cod* w, int page)
{
    if (w->PageControl2)
        w->PageControl2->setCurrentIndex(page);
}

// The active window of the clicked window's main window, its input line: its CheckBox1Click re-enables
// "Enter" and resets the line.
void refreshActiveInputLine(const TMF_Cod* w, int errorNumber)
{
    // With no slot table or no active window, the caller's error number is shown instead of the
    // refresh.
    TMF_Cod* target = w->slotTable() ? TMF_Cod::of(w->slotTable()->activeSlot()) : nullptr;
    if (!target) {
        ShowErrorCode(errorNumber);
        return;
    }
    target->CheckBox1Click();
}

} // namespace

void SetStdInputMode(TMF_Cod* w, int mode)
{
    if (!w || mode < 1 || mode > 5)
        return;
    QToolBar* bar = w->TBXToolbar4;
    // Updates are turned off around the five group changes, so the toolbar redraws once rather
    // than for each item.
    if (bar)
        bar->setUpdatesEnabled(false);
    show(w, GroupA, mode == QueryEditor);
    show(w, GroupB, mode == BrowserForm || mode == FormSource);
    show(w, GroupC, mode == FormSource);
    show(w, GroupD, mode == BrowserForm);
    show(w, GroupE, mode == InputFiles);
    if (bar)
        bar->setUpdatesEnabled(true);
}

void QueryFromBrowserClick(TMF_Cod* w)
{
    // The form browser and the HTML source pages both belong to this mode. A click while either
    // one is shown changes nothing.
    if (!takeClick(w, scriptitem::QueryFromBrowser, {TMF_Cod::InputFormBrowser, TMF_Cod::InputHtmlSource}))
        return;
    showInputPage(w, TMF_Cod::InputFormBrowser);
    Command* edit = item(w, scriptitem::EditForm);
    // EditForm is unchecked before the mode is set. Its image is set only after SetStdInputMode.
    if (edit)
        edit->setChecked(false);
    SetStdInputMode(w, BrowserForm);
    if (edit)
        edit->setImageIndex(SImgEdit);   // its look while the form itself is shown
    // The browser gets a blank page only the first time this mode is shown. The flag is then
    // cleared, so later clicks keep whatever page it holds.
    if (w->FormBrowserUnused) {
        if (nv::HtmlView* browser = w->formBrowser())
            browser->setUrl(QUrl(QStringLiteral("about:blank")));
        w->FormBrowserUnused = false;
    }
}

void QueryEditorClick(TMF_Cod* w)
{
    if (!takeClick(w, scriptitem::QueryEditor, {TMF_Cod::InputQueryEditor}))
        return;
    showInputPage(w, TMF_Cod::InputQueryEditor);
    SetStdInputMode(w, QueryEditor);
    // This refreshes the active window of the same main window, which need not be `w`. Error 1195
    // is shown when there is none.
    refreshActiveInputLine(w, 1195);
}

void InteractiveIOClick(TMF_Cod* w)
{
    if (!takeClick(w, scriptitem::InteractiveIO, {TMF_Cod::InputInteractive}))
        return;
    showInputPage(w, TMF_Cod::InputInteractive);
    SetStdInputMode(w, InteractiveIO);
    refreshActiveInputLine(w, 1194);
}

void InputFilesClick(TMF_Cod* w)
{
    if (!takeClick(w, scriptitem::InputFiles, {TMF_Cod::InputFiles}))
        return;
    showInputPage(w, TMF_Cod::InputFiles);
    // Unlike the Query Editor and Interactive I/O handlers, this one leaves the input line as it
    // is.
    SetStdInputMode(w, InputFiles);
}

void AttachStdInputModes(TMF_Cod* w)
{
    if (!w || w->property(AttachedProperty).toBool())
        return;
    // The mark is set before binding. A second call returns early even if some of the items were
    // missing the first time.
    w->setProperty(AttachedProperty, true);
    const auto bind = [w](const char* name, void (*handler)(TMF_Cod*)) {
        if (Command* c = w->item(QLatin1String(name)))
            c->setHandler([w, handler](Command*) { handler(w); });
    };
    bind(scriptitem::QueryFromBrowser, QueryFromBrowserClick);
    bind(scriptitem::QueryEditor, QueryEditorClick);
    bind(scriptitem::InteractiveIO, InteractiveIOClick);
    bind(scriptitem::InputFiles, InputFilesClick);
}

} // namespace nv

nv::StdInputMode TMF_Cod::inputMode() const
{
    const auto isChecked = [this](const char* name) {
        const nv::Command* c = item(QLatin1String(name));
        return c && c->isChecked();
    };
    // The checks run in a fixed order: Interactive I/O, then Query from Browser, then Input Files.
    // When none of these is checked the result is QueryEditor, and FormSource is never returned.
    if (isChecked(nv::scriptitem::InteractiveIO))
        return nv::InteractiveIO;
    if (isChecked(nv::scriptitem::QueryFromBrowser))
        return nv::BrowserForm;
    if (isChecked(nv::scriptitem::InputFiles))
        return nv::InputFiles;
    return nv::QueryEditor;
}
