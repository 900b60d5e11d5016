// The script window: form objects, construction, the window's own handlers (creation, width
// adjustment, page change, the input-line check box), the status bar, the embedded browsers on demand and
// the event bindings. Activation and closing are in ScriptWindowLifecycle.cpp, placement in
// ScriptWindowPlacement.cpp, the editor's events in ScriptWindowEditor.cpp.
#include "scriptwin/ScriptWindow.h"

#include "platform/ErrorBox.h"
#include "app/Workbench.h"
#include "app/WindowMenu.h"
#include "app/SlotWindowAccess.h"
#include "forms/MainItems.h"
#include "forms/ScriptItems.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "editor/PerlLexer.h"
#include "scriptwin/QueryGrid.h"
#include "scriptwin/FormCapture.h"
#include "help/HtmlView.h"
#include "scriptwin/StdOutputPage.h"
#include "scriptwin/InputFilesPage.h"
#include "scriptwin/ScriptWindowServices.h"
#include "scriptwin/ScriptWindowSubsystem.h"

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

nv::ScriptWindowServices& nv::scriptWindowServices()
{
    if (ScriptWindowSubsystem* scriptWindows = ScriptWindowSubsystem::current())
        return scriptWindows->services();
    static ScriptWindowServices none;   // no main window: no services
    none = {};
    return none;
}

TMF_Cod* MF_Cod(int slot)
{
    if (!nv::workbench() || slot < 0 || slot >= TMF_Cod::SlotCount)
        return nullptr;
    return qobject_cast<TMF_Cod*>(nv::workbench()->scriptSlots()[size_t(slot)].window());
}

std::function<nv::HtmlView*(QWidget*)>& TMF_Cod::browserFactory()
{
    static std::function<nv::HtmlView*(QWidget*)> factory = [](QWidget* parent) { return new nv::HtmlView(parent); };
    return factory;
}

TMF_Cod::TMF_Cod(int slot, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , SlotIndex(slot)
{
    buildForm();
    bindEvents();
    nv::AttachQueryGrid(this);   // the query editor's behaviour (scriptwin/QueryGrid)
    nv::AttachFormCapture(this);  // the form page (scriptwin/FormCapture)
    nv::AttachInputFilesPage(this);   // the Input Files page (scriptwin/InputFilesPage)
    FormCreate();
}

TMF_Cod::~TMF_Cod()
{
    if (nv::QueryGrid* query = nv::QueryGrid::of(this))
        query->detach();
    FormDestroy();
    if (SlotIndex >= 0 && SlotIndex < SlotCount && nv::workbench())
        nv::workbench()->scriptSlots()[size_t(SlotIndex)].forgetWindow(this);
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
    if (panel >= 0 && panel < 3)
        StatusPanels[size_t(panel)]->setText(text);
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
    // bookmarks are in place (CreateScriptWindow with show = false); it is never parked off the screen.
    MLStringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral(" Component"), QStringLiteral(" Key"), QStringLiteral(" Value"), QStringLiteral(" Comment")});
    QStringList numbers;
    for (int r = 1; r <= 100; ++r)
        numbers << QString::number(r);
    MLStringGrid1->setVerticalHeaderLabels(numbers);
    BrowserPageLines.clear();
    InputDataPageLines.clear();
    FormBrowserUnused = true;
    TabMovedHome = false;
    ShiftTabMoved = false;
    StringGrid3->setHorizontalHeaderLabels({QStringLiteral(" File"), QStringLiteral(" Path")});
    StringGrid3->setVerticalHeaderLabels({QString()});
    MLStringGrid1->setCurrentCell(0, 1);   // the " Key" cell of row 1
    MarkedRow = 0;
    MaximizedHeight = 0;

    // Toolbar pictures: the high-colour list unless the "Office 2000" theme is chosen or the screen has
    // fewer than 24 bits per pixel.
    bool office2000 = false;
    if (nv::workbench() && nv::workbench()->commands())
        if (nv::Command* theme = nv::workbench()->commands()->command(QLatin1String(nv::mainitem::ThemeOffice2000)))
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

void TMF_Cod::FormDestroy()
{
    BrowserPageLines.clear();
    InputDataPageLines.clear();
}

void TMF_Cod::FormCanResize(int newWidth)
{
    if (newWidth > 330)
        TBXAlignmentPanel2->setMaximumWidth(newWidth - 18);
    // The input line and "Enter" keep their distances from the right edge.
    ComboBox1->setGeometry(ComboBox1->x(), ComboBox1->y(), std::max(20, newWidth - 249), ComboBox1->height());
    BitBtn1->move(newWidth - 114, BitBtn1->y());
}

void TMF_Cod::PageControl1Change()
{
    const int page = pageIndex();
    if (page == PageStdInput && PageControl2->currentIndex() == InputFormBrowser)
        formBrowser();
    if (page == PageStdOutput && PageControl3->currentIndex() == OutputInBrowser)
        outputBrowser();
    emit pageChanged(page);
    if (!nv::workbench())
        return;
    const int active = nv::workbench()->ActiveSlot();
    if (active < 0)
        return;
    nv::workbench()->RefreshScriptState(page, active);
}

void TMF_Cod::CheckBox1Click()
{
    const auto& canSendInput = nv::scriptWindowServices().canSendInput;
    BitBtn1->setEnabled(canSendInput && canSendInput(this, SlotIndex));
    ComboBox1->setEditText(QString());
    CheckBox1->setText(CheckBox1->isChecked() ? QStringLiteral("  Interactive I/O:") : QStringLiteral("  Debugger: |"));
}

void TMF_Cod::ShowErrorCode(int number)
{
    nv::ShowErrorCode(number);
}

// ---- event bindings ----------------------------------------------------------------------------------

void TMF_Cod::bindEvents()
{
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) { PageControl1Change(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    // A browser page brings its browser with it the first time it is shown.
    connect(PageControl2, &QStackedWidget::currentChanged, this, [this](int index) {
        if (index == InputFormBrowser && pageIndex() == PageStdInput)
            formBrowser();
    });
    connect(PageControl3, &QStackedWidget::currentChanged, this, [this](int index) {
        if (index == OutputInBrowser && pageIndex() == PageStdOutput)
            outputBrowser();
    });

    // The editor.
    DCMemo1->installEventFilter(this);
    connect(DCMemo1, &nv::ScriptEditor::textEdited, this, [this] { DCMemo1Change(); });
    connect(DCMemo1, &QsciScintilla::selectionChanged, this, [this] { DCMemo1SelectionChange(); });
    connect(DCMemo1, &nv::ScriptEditor::caretMoved, this, [this](int, int) { DCMemo1StateChange(true); });
    connect(DCMemo1, &nv::ScriptEditor::overwriteChanged, this, [this](bool) { DCMemo1StateChange(false); });

    // Popup menus: each answers its keys while the focus is in its pane.
    struct PanePopup { int popup; QWidget* pane; };
    const PanePopup panes[] = {{1, DCMemo1}, {2, SynEdit3}, {3, SynEdit4}, {4, SynEdit2}, {5, MemoEx1}, {7, SynEdit1}};
    for (const PanePopup& p : panes) {
        QMenu* menu = PopupMenus[size_t(p.popup)];
        PopupTables[size_t(p.popup)]->attach(p.pane);
        p.pane->setContextMenuPolicy(Qt::CustomContextMenu);
        QWidget* pane = p.pane;
        connect(pane, &QWidget::customContextMenuRequested, menu, [menu, pane](const QPoint& at) {
            QWidget* origin = pane;
            if (auto* area = qobject_cast<QAbstractScrollArea*>(pane))
                origin = area->viewport();
            menu->popup(origin->mapToGlobal(at));
        });
    }
    PopupTables[1]->bindHandler(QStringLiteral("Delete3Click"), [this](nv::Command*) { Delete3Click(); });

    // Moving the mouse over the panes and toolbars clears the side panel's status line.
    for (const char* name : {"DCMemo1", "PageControl1", "StatusBar1", "PageControl3", "TBDock3", "TBXToolbar3", "Panel1",
                             "PageControl4", "SynEdit1", "StringGrid1", "MLStringGrid1", "TBXToolbar4", "TBDock4",
                             "TBDock1", "TBXToolbar1", "MemoEx1", "TabSheet6", "StringGrid3", "TBDock2", "TBXToolbar2",
                             "SynEdit2", "TabSheet12", "SynEdit4", "SynEdit3"}) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
        if (!w)
            continue;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            w = area->viewport();
        w->setMouseTracking(true);
        w->installEventFilter(this);
        w->setProperty("nvClearsSidePanelStatus", true);
    }

    // The editor popup's items other than Open1 and Delete3 click the main window's items.
    if (nv::workbench() && nv::workbench()->commands()) {
        nv::CommandTable* t = PopupTables[1];
        const auto forward = [&](const QString& mine, const QString& mains) {
            nv::Command* a = t->command(mine);
            nv::Command* b = nv::workbench()->commands()->command(mains);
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

bool TMF_Cod::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched->property("nvClearsSidePanelStatus").toBool())
        nv::ClearSidePanelStatus();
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
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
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

int LowestFreeSlot()
{
    for (int k = 0; k < TMF_Cod::SlotCount; ++k) {
        const bool inUse = nv::workbench() ? nv::workbench()->scriptSlots()[size_t(k)].SlotInUse : false;
        if (!inUse && !MF_Cod(k))
            return k;
    }
    return -1;
}

void InstallSlotWindowAccess()
{
    nv::SlotWindowAccess& access = nv::slotWindowAccess();
    access = {};
    access.window = [](int slot) -> QWidget* { return MF_Cod(slot); };
    access.editor = [](int slot) -> nv::ScriptEditor* { return MF_Cod(slot) ? MF_Cod(slot)->DCMemo1 : nullptr; };
    access.pageIndex = [](int slot) { return MF_Cod(slot) ? MF_Cod(slot)->pageIndex() : 1; };
    access.scriptModified = [](int slot) { return MF_Cod(slot) ? MF_Cod(slot)->ScriptModified : false; };
    access.setStatusText = [](int slot, int panel, const QString& text) {
        if (TMF_Cod* w = MF_Cod(slot))
            w->setStatusText(panel, text);
    };
    access.hasFocus = [](int slot) {
        TMF_Cod* w = MF_Cod(slot);
        return w && QApplication::activeWindow() == w;
    };
    access.giveFocus = [](int slot) {
        TMF_Cod* w = MF_Cod(slot);
        if (!w)
            return;
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
        // Activation under a window manager comes later, if at all: run the activation handler now.
        w->FormActivate();
    };
    access.close = [](int slot) {
        TMF_Cod* w = MF_Cod(slot);
        if (!w)
            return true;
        return w->close();
    };
}

TMF_Cod* CreateScriptWindow(int slot, bool show)
{
    if (slot < 0 || slot >= TMF_Cod::SlotCount || MF_Cod(slot))
        return nullptr;
    auto* window = new TMF_Cod(slot);
    if (nv::workbench())
        nv::workbench()->scriptSlots()[size_t(slot)].setWindow(window);
    if (const auto& installPopup = nv::scriptWindowServices().installEditorPopup)
        installPopup(*window);   // the editor popup's open handler and mirrored items
    window->PopupTables[1]->bindHandler(QStringLiteral("Open1Click"), [](nv::Command*) {
        if (const auto& open = nv::scriptWindowServices().openInCurrentWindow)
            open();
    });
    if (show)
        ShowScriptWindow(window);
    return window;
}

void ShowScriptWindow(TMF_Cod* window)
{
    if (!window)
        return;
    window->FormShow();   // place it first, so it appears at its cascade place
    window->show();
    window->fitFrameToPlace();
}
