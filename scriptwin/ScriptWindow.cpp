// The script window: form objects, construction, the window's own handlers (creation, width
// adjustment, page change, the input-line check box), the status bar, the embedded browsers on demand and
// the event bindings. Activation and closing are in ScriptWindowLifecycle.cpp, placement in
// ScriptWindowPlacement.cpp, the editor's events in ScriptWindowEditor.cpp.
#include "scriptwin/InputLineHint.h"
#include "scriptwin/ScriptWindow.h"

#include "platform/CloseGuard.h"

#include "platform/ErrorBox.h"
#include "app/WindowMenu.h"
#include "forms/MainItems.h"
#include "forms/ScriptItems.h"
#include "platform/CommandTable.h"
#include "platform/WindowFrame.h"
#include "editor/ScriptEditor.h"
#include "editor/PerlLexer.h"
#include "scriptwin/QueryGrid.h"
#include "scriptwin/FormCapture.h"
#include "help/HtmlView.h"
#include "scriptwin/StdOutputPage.h"
#include "scriptwin/InputFilesPage.h"
#include "scriptwin/ScriptWindowServices.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "settings/EditorAppliers.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

// The main window's parts through the owner, none once it let the window go.
nv::MainWindowHost* TMF_Cod::windowHost() const { return owner_ ? &owner_->windowHost() : nullptr; }
const nv::SettingsAndFolders* TMF_Cod::settingsAndFolders() const
{
    return owner_ ? &owner_->settingsAndFolders() : nullptr;
}
nv::ScriptSlotTable* TMF_Cod::slotTable() const { return owner_ ? &owner_->slotTable() : nullptr; }
nv::CommandEnabling* TMF_Cod::commandEnabling() const { return owner_ ? &owner_->commandEnabling() : nullptr; }
nv::EditorTypingState* TMF_Cod::typingState() const { return owner_ ? &owner_->typingState() : nullptr; }
ScriptSlot* TMF_Cod::ownSlot() const { return owner_ ? owner_->slotTable().slotAt(SlotIndex) : nullptr; }

std::function<nv::HtmlView*(QWidget*)>& TMF_Cod::browserFactory()
{
    static std::function<nv::HtmlView*(QWidget*)> factory = [](QWidget* parent) { return new nv::HtmlView(parent); };
    return factory;
}

TMF_Cod::TMF_Cod(const ScriptSlot& slot, nv::ScriptWindowSubsystem* owner, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , SlotIndex(slot.index())
    , owner_(owner)
{
    closeGuard_ = new nv::CloseGuard(this);   // one close at a time
    buildForm();
    // The editor leaves the keys of the main window's commands and of its own popup menu to them.
    QList<QKeySequence> commandKeys = PopupTables[1]->shortcuts();
    if (commandEnabling() && commandEnabling()->commands())
        commandKeys += commandEnabling()->commands()->shortcuts();
    DCMemo1->reserveKeys(commandKeys);
    bindEvents();
    nv::AttachQueryGrid(this);   // the query editor's behaviour (scriptwin/QueryGrid)
    nv::AttachFormCapture(this);  // the form page (scriptwin/FormCapture)
    nv::AttachInputFilesPage(this);   // the Input Files page (scriptwin/InputFilesPage)
    FormCreate();
}

TMF_Cod::~TMF_Cod()
{
    delete stripWatch_.data();   // it lives on the main window
    if (nv::QueryGrid* query = nv::QueryGrid::of(this))
        query->detach();
    FormDestroy();
    if (ScriptSlot* slot = ownSlot())
        slot->forgetWindow(this);
}

// ---- parts made when first needed ----------------------------------------------------------------

void nv::buildScriptPart(const TMF_Cod* window, ScriptPart part)
{
    if (window)
        const_cast<TMF_Cod*>(window)->buildPart(part);
}

namespace {

const char* const BuildsPartProperty = "nvBuildsPart";

// Widgets added to a page that is on screen are shown with it at once (a page's first showing builds it).
void showNewChildren(QWidget* page)
{
    if (!page->isVisible())
        return;
    for (QObject* o : page->children())
        if (auto* child = qobject_cast<QWidget*>(o))
            if (!child->isWindow() && !(child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                child->show();
}

} // namespace

void TMF_Cod::buildWhenShown(QWidget* page, nv::ScriptPart part)
{
    page->setProperty(BuildsPartProperty, int(part));
    page->installEventFilter(this);
}

void TMF_Cod::buildPart(nv::ScriptPart part)
{
    using nv::ScriptPart;
    const size_t index = size_t(part);
    if (partBuilt_[index])
        return;
    if (part == ScriptPart::QueryEditor || part == ScriptPart::InputFiles || part == ScriptPart::HtmlSource)
        buildPart(ScriptPart::InputPage);   // their pages sit in the Std. Input page's stack
    if (part == ScriptPart::ErrorGrid || part == ScriptPart::PagerPane)
        buildPart(ScriptPart::OutputPage);   // their tabs sit under the output text
    partBuilt_[index] = true;
    QWidget* page = nullptr;
    switch (part) {
    case ScriptPart::InputPage: buildInputPagePart(); page = TabSheet1; break;
    case ScriptPart::QueryEditor: buildQueryEditorPart(); page = TabSheet5.ifBuilt(); break;
    case ScriptPart::InputFiles: buildInputFilesPart(); page = TabSheet11.ifBuilt(); break;
    case ScriptPart::HtmlSource: buildHtmlSourcePart(); page = TabSheet12.ifBuilt(); break;
    case ScriptPart::OutputPage: buildOutputPagePart(); page = TabSheet3; break;
    case ScriptPart::ErrorGrid: buildErrorGridPart(); page = TabSheet9.ifBuilt(); break;
    case ScriptPart::PagerPane: buildPagerPanePart(); page = TabSheet10.ifBuilt(); break;
    }
    // A pane made into a tab takes the place in the Tab key's order that it has when made with the tab:
    // right after the tab's page (which takes no focus itself, so Qt orders nothing after it unless it
    // could for the moment).
    if (QWidget* pane = part == ScriptPart::ErrorGrid   ? static_cast<QWidget*>(StringGrid1.ifBuilt())
                        : part == ScriptPart::PagerPane ? SynEdit1.ifBuilt()
                                                        : nullptr) {
        const Qt::FocusPolicy policy = page->focusPolicy();
        page->setFocusPolicy(Qt::TabFocus);
        QWidget::setTabOrder(page, pane);
        page->setFocusPolicy(policy);
    }
    bindPartEvents(part);
    trackMouseMoves(page);
    // What other files attach to the part's controls, in the order they asked.
    std::vector<std::function<void()>> hooks;
    hooks.swap(partHooks_[index]);
    for (const auto& hook : hooks)
        hook();
    runCreateSteps(part);
    if (page)
        showNewChildren(page);
}

void TMF_Cod::whenBuilt(nv::ScriptPart part, std::function<void()> hook)
{
    if (!hook)
        return;
    if (isPartBuilt(part))
        hook();
    else
        partHooks_[size_t(part)].push_back(std::move(hook));
}

nv::Command* TMF_Cod::item(const QString& name) const
{
    if (Toolbars)
        if (nv::Command* c = Toolbars->command(name))
            return c;
    for (nv::CommandTable* t : PopupTables)
        if (t)
            if (nv::Command* c = t->command(name))
                return c;
    return nullptr;
}

// ---- pages and browsers ------------------------------------------------------------------------

int TMF_Cod::pageIndex() const
{
    return PageControl1 ? PageControl1->currentIndex() : PageScript;
}

void TMF_Cod::setPage(int page)
{
    if (PageControl1->currentIndex() == page)
        return;
    PageControl1->setCurrentIndex(page);   // currentChanged runs PageControl1Change
}

nv::HtmlView* TMF_Cod::formBrowser()
{
    if (!CppWebBrowser2) {
        CppWebBrowser2 = browserFactory()(TabSheet4);
        CppWebBrowser2->setObjectName(QStringLiteral("CppWebBrowser2"));
        TabSheet4->layout()->addWidget(CppWebBrowser2);
        nv::ConnectFormBrowser(this);
    }
    return CppWebBrowser2;
}

nv::HtmlView* TMF_Cod::outputBrowser()
{
    if (!CppWebBrowser1) {
        CppWebBrowser1 = browserFactory()(TabSheet8);
        CppWebBrowser1->setObjectName(QStringLiteral("CppWebBrowser1"));
        TabSheet8->layout()->addWidget(CppWebBrowser1);
        nv::ConnectOutputBrowser(this);
    }
    return CppWebBrowser1;
}

// ---- status bar ----------------------------------------------------------------------------------

void TMF_Cod::setStatusText(int panel, const QString& text)
{
    if (panel < 0 || panel >= 3)
        return;
    QLabel* label = StatusPanels[size_t(panel)];
    label->setText(text);
    if (label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width() - 2 * label->margin())
        fitStatusPanels();
}

void TMF_Cod::fitStatusPanels()
{
    // The panels are 65, 75 and 75 pixels wide, or wider where the font needs it for their longest
    // texts: a caret position up to an eight-digit column (a line of 100 MB) on a line of one to four
    // digits, " Modified", " Overwrite"; and always for the text they show.
    const int widths[3] = {65, 75, 75};
    static const QStringList longest[3] = {
        {QStringLiteral("     9: 99999999"), QStringLiteral("  9999: 99999999"), QStringLiteral(" 99999: 999"),
         QStringLiteral("999999: 99")},
        {QStringLiteral(" Modified")},
        {QStringLiteral(" Overwrite"), QStringLiteral(" Insert")}};
    for (int i = 0; i < 3; ++i) {
        QLabel* panel = StatusPanels[size_t(i)];
        if (!panel)
            continue;
        const QFontMetrics metrics = panel->fontMetrics();
        int textWidth = metrics.horizontalAdvance(panel->text());
        for (const QString& text : longest[i])
            textWidth = std::max(textWidth, metrics.horizontalAdvance(text));
        panel->setFixedWidth(std::max(widths[i], textWidth + 2 * panel->frameWidth() + 2 * panel->margin() + 6));
    }
}

QString TMF_Cod::statusText(int panel) const
{
    return panel >= 0 && panel < 3 ? StatusPanels[size_t(panel)]->text() : QString();
}

void TMF_Cod::showCaretStatus()
{
    const nv::TextPosition caret = DCMemo1->caretPosition();
    if (const std::optional<QString> text = nv::caretPositionText(caret.line, caret.column))
        setStatusText(0, *text);
    setStatusText(2, nv::ScriptEditor::overwrite() ? QStringLiteral(" Overwrite") : QStringLiteral(" Insert"));
}

// ---- the window's handlers -------------------------------------------------------------------------

void TMF_Cod::FormCreate()
{
    // A window made while a reopened script is restored stays unshown until its caret, top line and
    // bookmarks are in place (made unshown by its opening); it is never parked off the screen.
    // The query grid's and the input files' headers, row numbers and current cell come with their
    // grids, when those are made (buildQueryEditorPart, buildInputFilesPart).
    BrowserPageLines.clear();
    InputDataPageLines.clear();
    FormBrowserUnused = true;
    TabMovedHome = false;
    ShiftTabMoved = false;
    MarkedRow = 0;
    MaximizedHeight = 0;

    // Toolbar pictures: the high-colour list unless the "Office 2000" theme is chosen or the screen has
    // fewer than 24 bits per pixel.
    bool office2000 = false;
    if (nv::CommandTable* mainCommands = commandEnabling() ? commandEnabling()->commands() : nullptr)
        if (nv::Command* theme = mainCommands->command(QLatin1String(nv::mainitem::ThemeOffice2000)))
            office2000 = theme->isChecked();
    int depth = 0;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        depth = screen->depth();
    if (!office2000 && (depth == 24 || depth == 32)) {
        Toolbars->setImageVariant(nv::ImageList::Variant::HighColour);
        PopupTables[1]->setImageVariant(nv::ImageList::Variant::HighColour);
        PopupTables[6]->setImageVariant(nv::ImageList::Variant::HighColour);
    }

    // The editor's highlighter is attached before any text arrives.
    auto* lexer = new nv::PerlLexer(DCMemo1);
    DCMemo1->setHighlighter(lexer);
}

// The steps of FormCreate on a part's controls, run when the part is made (after what the other files
// attach to it, as FormCreate ran after them).
void TMF_Cod::runCreateSteps(nv::ScriptPart part)
{
    if (part == nv::ScriptPart::QueryEditor) {
        MLStringGrid1->setHorizontalHeaderLabels(
            {QStringLiteral(" Component"), QStringLiteral(" Key"), QStringLiteral(" Value"), QStringLiteral(" Comment")});
        QStringList numbers;
        for (int r = 1; r <= 100; ++r)
            numbers << QString::number(r);
        MLStringGrid1->setVerticalHeaderLabels(numbers);
        MLStringGrid1->setCurrentCell(0, 1);   // the " Key" cell of row 1
    } else if (part == nv::ScriptPart::InputFiles) {
        StringGrid3->setHorizontalHeaderLabels({QStringLiteral(" File"), QStringLiteral(" Path")});
        StringGrid3->setVerticalHeaderLabels({QString()});
    }
}

void TMF_Cod::FormDestroy()
{
    BrowserPageLines.clear();
    InputDataPageLines.clear();
}

void TMF_Cod::FormCanResize(int newWidth)
{
    // Parts not made yet take the width when they are made.
    canResizeWidth_ = newWidth;
    if (QWidget* panel = TBXAlignmentPanel2.ifBuilt(); panel && newWidth > 330)
        panel->setMaximumWidth(newWidth - 18);
    // The input line and "Enter" keep their distances from the right edge.
    if (QComboBox* line = ComboBox1.ifBuilt())
        line->setGeometry(line->x(), line->y(), std::max(20, newWidth - 249), line->height());
    if (QPushButton* enter = BitBtn1.ifBuilt())
        enter->move(newWidth - 114, enter->y());
}

void TMF_Cod::PageControl1Change()
{
    const int page = pageIndex();
    // A page not made yet shows its first view (the query editor, the output as text).
    if (page == PageStdInput && PageControl2.ifBuilt() && PageControl2.ifBuilt()->currentIndex() == InputFormBrowser)
        formBrowser();
    if (page == PageStdOutput && PageControl3.ifBuilt() && PageControl3.ifBuilt()->currentIndex() == OutputInBrowser)
        outputBrowser();
    emit pageChanged(page);
    if (!slotTable() || !commandEnabling())
        return;
    const ScriptSlot* active = slotTable()->activeSlot();
    if (!active)
        return;
    commandEnabling()->RefreshScriptState(page, active->index());
}

void TMF_Cod::CheckBox1Click()
{
    const bool canSend = owner_ && owner_->services().canSendInput && owner_->services().canSendInput(this, SlotIndex);
    BitBtn1->setEnabled(canSend);
    ComboBox1->setEditText(QString());
    CheckBox1->setText(CheckBox1->isChecked() ? QStringLiteral("  Interactive I/O:") : QStringLiteral("  Debugger: |"));
}

QString TMF_Cod::queryString() const
{
    if (const nv::QueryGrid* q = nv::QueryGrid::of(this))
        return q->queryText();
    const QPlainTextEdit* pane = MemoEx1.ifBuilt();
    return pane ? pane->toPlainText() : QString();
}

void TMF_Cod::ShowErrorCode(int number)
{
    nv::ShowErrorCode(number);
}

// ---- event bindings ----------------------------------------------------------------------------------

void TMF_Cod::bindEvents()
{
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) { PageControl1Change(); });

    // The editor.
    DCMemo1->installEventFilter(this);
    connect(DCMemo1, &nv::ScriptEditor::textEdited, this, [this] { DCMemo1Change(); });
    connect(DCMemo1, &QsciScintilla::selectionChanged, this, [this] { DCMemo1SelectionChange(); });
    connect(DCMemo1, &nv::ScriptEditor::caretMoved, this, [this](int, int) { DCMemo1StateChange(true); });
    connect(DCMemo1, &nv::ScriptEditor::overwriteChanged, this, [this](bool) { DCMemo1StateChange(false); });

    attachPanePopup(1, DCMemo1);
    PopupTables[1]->bindItem(QLatin1String(nv::scriptitem::EditorDelete), [this](nv::Command*) { Delete3Click(); });
    trackMouseMoves();

    // The editor popup's items other than Open1 and Delete3 click the main window's items.
    if (commandEnabling() && commandEnabling()->commands()) {
        nv::CommandTable* t = PopupTables[1];
        nv::CommandTable* mainCommands = commandEnabling()->commands();
        const auto forward = [&](const QString& mine, const QString& mains) {
            nv::Command* a = t->command(mine);
            nv::Command* b = mainCommands->command(mains);
            if (a && b)
                a->setForwardTarget(b);
        };
        namespace s = nv::scriptitem;
        namespace m = nv::mainitem;
        forward(s::EditorCut, m::Cut);
        forward(s::EditorCopy, m::Copy);
        forward(s::EditorPaste, m::Paste);
        forward(s::EditorColumnSelect, m::ColumnSelect);
        forward(s::EditorSelectAll, m::SelectAll);
        forward(s::EditorToggleComment, m::ToggleComment);
        forward(s::EditorNextBracket, m::NextBracket);
        forward(s::EditorPreviousBracket, m::PreviousBracket);
        forward(s::EditorOptions, m::Options);
        for (int b = 1; b <= 9; ++b) {
            for (const QString& name : {m::toggleBookmarkItem(b), m::gotoBookmarkItem(b)}) {
                forward(name, name);
            }
        }
    }
}

// What the window itself binds on a part's controls once they are made.
void TMF_Cod::bindPartEvents(nv::ScriptPart part)
{
    using nv::ScriptPart;
    switch (part) {
    case ScriptPart::InputPage:
        // A browser page brings its browser with it the first time it is shown.
        connect(PageControl2, &QStackedWidget::currentChanged, this, [this](int index) {
            if (index == InputFormBrowser && pageIndex() == PageStdInput)
                formBrowser();
        });
        if (canResizeWidth_ > 330)
            TBXAlignmentPanel2->setMaximumWidth(canResizeWidth_ - 18);
        break;
    case ScriptPart::QueryEditor:
        attachPanePopup(5, MemoEx1);
        nv::applyEditorFontToPane(DCMemo1, MemoEx1);
        break;
    case ScriptPart::InputFiles:
        attachPanePopup(4, SynEdit2);
        nv::applyEditorFontToPane(DCMemo1, SynEdit2);
        break;
    case ScriptPart::HtmlSource:
        attachPanePopup(2, SynEdit3);
        nv::applyEditorFontToPane(DCMemo1, SynEdit3);
        break;
    case ScriptPart::OutputPage:
        connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
        nv::AttachInputLineHint(this);
        connect(PageControl3, &QStackedWidget::currentChanged, this, [this](int index) {
            if (index == OutputInBrowser && pageIndex() == PageStdOutput)
                outputBrowser();
        });
        attachPanePopup(3, SynEdit4);
        nv::applyEditorFontToPane(DCMemo1, SynEdit4);
        if (canResizeWidth_ > 0)
            FormCanResize(canResizeWidth_);
        if (inputHistoryRead_)
            fillInputLine();
        break;
    case ScriptPart::ErrorGrid:
        break;
    case ScriptPart::PagerPane:
        attachPanePopup(7, SynEdit1);
        nv::applyEditorFontToPane(DCMemo1, SynEdit1);
        break;
    }
}

// A popup menu answers its keys while the focus is in its pane and opens on the pane's context click.
// The keys need only the popup's items; the menu itself is made at the first context click (or when
// code asks for it).
void TMF_Cod::attachPanePopup(int popup, QWidget* pane)
{
    PopupTables[size_t(popup)]->attach(pane);
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pane, &QWidget::customContextMenuRequested, this, [this, popup, pane](const QPoint& at) {
        QMenu* menu = popupMenu(popup);
        if (!menu)
            return;
        QWidget* origin = pane;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(pane))
            origin = area->viewport();
        menu->popup(origin->mapToGlobal(at));
    });
}

// Moving the mouse over the panes and toolbars clears the side panel's status line (the ones made so
// far; each part's making runs this again on the part's page, where its controls are).
void TMF_Cod::trackMouseMoves(QWidget* within)
{
    static const QSet<QString> tracked = {
        QStringLiteral("DCMemo1"),     QStringLiteral("PageControl1"), QStringLiteral("StatusBar1"),
        QStringLiteral("PageControl3"), QStringLiteral("TBDock3"),     QStringLiteral("TBXToolbar3"),
        QStringLiteral("Panel1"),      QStringLiteral("PageControl4"), QStringLiteral("SynEdit1"),
        QStringLiteral("StringGrid1"), QStringLiteral("MLStringGrid1"), QStringLiteral("TBXToolbar4"),
        QStringLiteral("TBDock4"),     QStringLiteral("TBDock1"),      QStringLiteral("TBXToolbar1"),
        QStringLiteral("MemoEx1"),     QStringLiteral("TabSheet6"),    QStringLiteral("StringGrid3"),
        QStringLiteral("TBDock2"),     QStringLiteral("TBXToolbar2"),  QStringLiteral("SynEdit2"),
        QStringLiteral("TabSheet12"),  QStringLiteral("SynEdit4"),     QStringLiteral("SynEdit3")};
    // One walk over the widgets (each of these names is given once in a window).
    QWidget* root = within ? within : this;
    QSet<QString> seen;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        const QString name = w->objectName();
        if (name.isEmpty() || !tracked.contains(name) || seen.contains(name))
            continue;
        seen.insert(name);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            w = area->viewport();
        if (w->property("nvClearsSidePanelStatus").toBool())
            continue;
        w->setMouseTracking(true);
        w->installEventFilter(this);
        w->setProperty("nvClearsSidePanelStatus", true);
    }
}

bool TMF_Cod::focusStaysHere() const
{
    const QWidget* now = QApplication::focusWidget();
    return now ? now->window() == this : QApplication::activeWindow() == this;
}

bool TMF_Cod::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        const QVariant part = watched->property(BuildsPartProperty);
        if (part.isValid())
            buildPart(nv::ScriptPart(part.toInt()));
    }
    if (event->type() == QEvent::MouseMove && watched->property("nvClearsSidePanelStatus").toBool())
        nv::ClearSidePanelStatus(windowHost());
    if (watched == DCMemo1) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            // Focus back from a popup menu is no entry into the editor. Focus that comes with the
            // window's activation is: activation runs before the editor has the focus, so the editor's
            // commands are brought in line here (a new window's editor, a window switched to).
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason)
                DCMemo1Enter();
            break;
        }
        case QEvent::FocusOut: {
            // The editor is left when the focus goes to another control of this window, or away while
            // the window stays the active one. A click into another window (the side panel, the main
            // window) takes the focus with that window's activation; depending on the order in which
            // the window manager's events arrive Qt reports it as an activation or as a mouse focus
            // change. Neither is an exit: the side panel's Paste at Cursor stays usable.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && focusStaysHere())
                DCMemo1Exit();
            break;
        }
        case QEvent::KeyPress:
            DCMemo1KeyDown(static_cast<QKeyEvent*>(event)->key());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- creation ------------------------------------------------------------------------------------------

void ShowScriptWindow(TMF_Cod* window)
{
    if (!window)
        return;
    window->FormShow();   // place it first, so it appears at its cascade place
    window->show();
    window->fitFrameToPlace();
}
