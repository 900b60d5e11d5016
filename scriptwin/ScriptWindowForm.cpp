// The script window's form: its pages, grids, panes, toolbars, popups and dialogs with their initial
// settings. Behaviour is bound in the other script window files; this one only builds what a new
// window shows.
#include "scriptwin/ScriptWindow.h"

#include "platform/HistoryBox.h"
#include "platform/PlainTextBox.h"
#include "forms/ScriptWindowCommands.h"
#include "platform/CommandTable.h"
#include "editor/PlainAccessible.h"
#include "editor/HtmlLexer.h"
#include "editor/LongLines.h"
#include "editor/ScriptEditor.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int ToolbarHeight = 28;

QFont paneFont()
{
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(10);
    f.setStyleHint(QFont::Monospace);
    return f;
}

QVBoxLayout* bareColumn(QWidget* w)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

QWidget* namedWidget(const char* name, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A docked toolbar: never floats or moves, shows hints, no drag handle.
void dockToolbar(QToolBar* bar, bool handle = false)
{
    bar->setMovable(handle);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setContentsMargins(0, 0, 0, 0);
}

// A toolbar host ("TBDock"): a strip that holds one toolbar at its left.
QWidget* toolbarHost(const char* name, QToolBar* bar, QWidget* parent, int leftMargin)
{
    QWidget* host = namedWidget(name, parent);
    auto* l = new QHBoxLayout(host);
    l->setContentsMargins(leftMargin, 0, 0, 0);
    l->setSpacing(0);
    bar->setParent(host);
    l->addWidget(bar);
    l->addStretch(1);
    host->setFixedHeight(ToolbarHeight);
    return host;
}

// The text panes SynEdit1 .. SynEdit4: Courier New, no gutter, no right edge, tabs accepted.
QsciScintilla* textPane(const char* name, QWidget* parent, bool readOnly)
{
    auto* e = new QsciScintilla(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setUtf8(true);
    e->setFont(paneFont());
    e->setMarginWidth(0, 0);
    e->setMarginWidth(1, 0);
    e->setMarginWidth(2, 0);
    e->setEdgeMode(QsciScintilla::EdgeNone);
    e->setTabWidth(8);
    e->setIndentationsUseTabs(true);
    e->setReadOnly(readOnly);
    if (readOnly)
        e->setPaper(QWidget().palette().color(QPalette::Button));
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    // The horizontal scroll bar only when a line is wider than the pane.
    e->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    e->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
    // A pane that a run fills: each paint costs no more than the lines it shows, and the layouts of the
    // lines on screen are kept while their text stays.
    nv::usePlainAccessible(e);
    e->SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE, QsciScintillaBase::SC_CACHE_PAGE);
    // A line of megabytes (an input file, a page's source) is shown as far as a pane lays it out at once.
    nv::guardLongLines(e);
    return e;
}

// The HTML highlighters of the form source and the output (their colours are the highlighter's own),
// in the panes' font.
nv::HtmlLexer* htmlHighlighter(const char* name, QObject* parent)
{
    auto* lexer = new nv::HtmlLexer(parent);
    lexer->setObjectName(QString::fromLatin1(name));
    lexer->setDefaultFont(paneFont());
    lexer->setFont(paneFont());
    return lexer;
}

// A string grid: cells of row height 15, the fixed first row and column as header sections.
QTableWidget* grid(const char* name, QWidget* parent, int rows, int columns)
{
    auto* g = new QTableWidget(rows, columns, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->verticalHeader()->setDefaultSectionSize(15);
    g->verticalHeader()->setMinimumSectionSize(15);
    g->horizontalHeader()->setHighlightSections(false);
    g->verticalHeader()->setHighlightSections(false);
    g->setWordWrap(false);
    return g;
}

} // namespace

void TMF_Cod::buildForm()
{
    setObjectName(QStringLiteral("TMF_Cod"));
    setWindowTitle(QStringLiteral("Script"));
    setAttribute(Qt::WA_DeleteOnClose, false);   // the slot's close decides when the window goes
    resize(808 - 8, 479 - 30);                    // outer 808 x 479 with a usual frame
    setMinimumSize(340 - 8, 315 - 30);
    setWindowIcon(nv::scriptImageList().icon(nv::SImgPageScript, nv::ImageList::Variant::HighColour));

    auto* column = bareColumn(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(false);
    PageControl1->tabBar()->setMouseTracking(true);   // hot-tracking tabs
    column->addWidget(PageControl1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(20);
    StatusBar1->setSizeGripEnabled(true);
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        StatusBar1->addWidget(panel);
        StatusPanels[size_t(i)] = panel;
    }
    fitStatusPanels();
    column->addWidget(StatusBar1);

    buildMenus();
    // "Std. Input" and "Std. Output" are made when first shown (or first asked for): their tabs hold
    // empty pages until then.
    TabSheet1 = namedWidget("TabSheet1", PageControl1);
    bareColumn(TabSheet1);
    buildWhenShown(TabSheet1, nv::ScriptPart::InputPage);
    buildScriptPage();
    TabSheet3 = namedWidget("TabSheet3", PageControl1);
    bareColumn(TabSheet3);
    buildWhenShown(TabSheet3, nv::ScriptPart::OutputPage);

    const auto& images = nv::scriptImageList();
    const auto v = nv::ImageList::Variant::Plain;
    PageControl1->addTab(TabSheet1, images.icon(nv::SImgPageInput, v), QStringLiteral("Std. Input"));
    PageControl1->addTab(TabSheet2, images.icon(nv::SImgPageScript, v), QStringLiteral("Script"));
    PageControl1->addTab(TabSheet3, images.icon(nv::SImgPageOutput, v), QStringLiteral("Std. Output"));
    PageControl1->setCurrentIndex(PageScript);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    // File dialogs and their filters.
    OpenDialog1.filter = SaveDialog1.filter = nv::dialogFilter(QStringLiteral("Input Values (*.mrb)|*.MRB"));
    OpenDialog2.filter = SaveDialog2.filter =
        nv::dialogFilter(QStringLiteral("STDIN (*.txt)|*.TXT|All Files (*.*)|*.*"));
    SaveDialog3.filter = nv::dialogFilter(QStringLiteral(
        "Text Files (*.txt)|*.TXT|HTML Files (*.htm;*.html;*.shtml)|*.HTM;*.HTML;*.SHTML|All Files (*.*)|*.*"));
    OpenDialog3.filter = nv::dialogFilter(QStringLiteral(
        "HTML Files (*.html;*.htm;*.shtml;*.shtm)|*.HTML;*.HTM;*.SHTML;*.SHTM|All Files (*.*)|*.*"));
    SaveDialog4.filter = nv::dialogFilter(QStringLiteral("HTML Files (*.htm;*.html;*.shtml;*.shtm)|*.HTM;*.HTML;"
                                                         "*.SHTML;*.SHTM|Text Files (*.txt)|*.TXT|All Files (*.*)|*.*"));
    OpenDialog4.filter = nv::dialogFilter(QStringLiteral("All Files (*.*)|*.*"));
}

void TMF_Cod::buildMenus()
{
    Toolbars = new nv::CommandTable(QStringLiteral("TMF_Cod"), this);
    Toolbars->setImageList(&nv::scriptImageList());
    nv::addScriptToolbarRows(*Toolbars);
    Toolbars->resolveForwarding();

    for (int p = 1; p <= 7; ++p) {
        const QString name = QStringLiteral("TBXPopupMenu%1").arg(p);
        auto* table = new nv::CommandTable(name, this);
        table->setImageList(&nv::scriptImageList());
        if (p == 1)
            nv::addEditorPopupRows(*table);
        else
            nv::addPanePopupRows(*table, name);
        table->resolveForwarding();
        PopupTables[size_t(p)] = table;
    }
}

QMenu* TMF_Cod::popupMenu(int popup)
{
    if (popup < 1 || popup >= int(PopupTables.size()) || !PopupTables[size_t(popup)])
        return nullptr;
    QMenu*& menu = PopupMenus[size_t(popup)];
    if (!menu) {
        menu = PopupTables[size_t(popup)]->buildPopup(QStringLiteral("TBXPopupMenu%1").arg(popup), this);
        if (menu)
            emit popupMenuMade(popup, menu);
    }
    return menu;
}

void TMF_Cod::whenPopupMade(int popup, QObject* context, std::function<void(QMenu*)> wire)
{
    if (popup < 1 || popup >= int(PopupMenus.size()) || !wire)
        return;
    if (QMenu* menu = PopupMenus[size_t(popup)]) {
        wire(menu);
        return;
    }
    // One connection per wiring; it goes with its first use, so a later remake cannot wire twice.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &TMF_Cod::popupMenuMade, context,
                          [popup, connection, wire = std::move(wire)](int made, QMenu* menu) {
                              if (made != popup)
                                  return;
                              QObject::disconnect(*connection);
                              wire(menu);
                          });
}

// "Std. Input": the toolbar over the stack of mode pages. The query editor, the input files and the
// HTML source are parts of their own, made when their page is first shown.
void TMF_Cod::buildInputPagePart()
{
    auto* page = qobject_cast<QVBoxLayout*>(TabSheet1->layout());

    TBXToolbar4 = Toolbars->buildToolBar(QStringLiteral("TBXToolbar4"), nullptr);
    dockToolbar(TBXToolbar4, true);
    QWidget* dock4 = toolbarHost("TBDock4", TBXToolbar4, TabSheet1, 3);
    TBXAlignmentPanel2 = dock4;
    TBXAlignmentPanel2->setObjectName(QStringLiteral("TBXAlignmentPanel2"));
    TBXToolbar4->setParent(dock4);
    page->addWidget(TBXAlignmentPanel2);

    PageControl2 = new QStackedWidget(TabSheet1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    page->addWidget(PageControl2, 1);

    // 0: the query editor.
    TabSheet5 = namedWidget("TabSheet5", PageControl2);
    bareColumn(TabSheet5);
    buildWhenShown(TabSheet5, nv::ScriptPart::QueryEditor);
    PageControl2->addWidget(TabSheet5);

    // 1: interactive I/O.
    TabSheet6 = namedWidget("TabSheet6", PageControl2);
    {
        auto* l = new QVBoxLayout(TabSheet6);
        l->setContentsMargins(16, 16, 16, 16);
        Label1 = new QLabel(QStringLiteral("To enter data interactively\nuse the Std. Output page."), TabSheet6);
        Label1->setObjectName(QStringLiteral("Label1"));
        QPalette pal = Label1->palette();
        pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
        Label1->setPalette(pal);
        l->addWidget(Label1);
        l->addStretch(1);
    }
    PageControl2->addWidget(TabSheet6);

    // 2: the form in the browser (the browser is created when the page is first shown).
    TabSheet4 = namedWidget("TabSheet4", PageControl2);
    bareColumn(TabSheet4);
    PageControl2->addWidget(TabSheet4);

    // 3: input files.
    TabSheet11 = namedWidget("TabSheet11", PageControl2);
    bareColumn(TabSheet11);
    buildWhenShown(TabSheet11, nv::ScriptPart::InputFiles);
    PageControl2->addWidget(TabSheet11);

    // 4: the HTML source of the form.
    TabSheet12 = namedWidget("TabSheet12", PageControl2);
    bareColumn(TabSheet12);
    buildWhenShown(TabSheet12, nv::ScriptPart::HtmlSource);
    PageControl2->addWidget(TabSheet12);
    PageControl2->setCurrentIndex(InputQueryEditor);
}

void TMF_Cod::buildQueryEditorPart()
{
    QLayout* l = TabSheet5->layout();
    Splitter2 = new QSplitter(Qt::Vertical, TabSheet5);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    l->addWidget(Splitter2);

    QWidget* top = namedWidget("TabSheet5Grid", Splitter2);
    auto* tl = bareColumn(top);
    // Column 0 and row 0 of the grid are its fixed row numbers and header: cell (column c, row r)
    // of the grid's rows 1..100 and columns 1..4 is item (r - 1, c - 1).
    MLStringGrid1 = grid("MLStringGrid1", top, 100, 4);
    const int widths[4] = {148, 127, 179, 155};
    for (int c = 0; c < 4; ++c)
        MLStringGrid1->setColumnWidth(c, widths[c]);
    MLStringGrid1->verticalHeader()->setFixedWidth(30);
    MLStringGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    MLStringGrid1->verticalHeader()->setSectionsMovable(true);
    MLStringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    MLStringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    MLStringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MLStringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    MLStringGrid1->setTabKeyNavigation(true);
    MLStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MLStringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    tl->addWidget(MLStringGrid1, 1);
    TBXToolbar1 = Toolbars->buildToolBar(QStringLiteral("TBXToolbar1"), nullptr);
    dockToolbar(TBXToolbar1);
    tl->addWidget(toolbarHost("TBDock1", TBXToolbar1, top, 0));

    MemoEx1 = new nv::PlainTextBox(Splitter2);
    MemoEx1->setObjectName(QStringLiteral("MemoEx1"));
    MemoEx1->setReadOnly(true);
    MemoEx1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemoEx1->setFont(paneFont());
    MemoEx1->setTabStopDistance(QFontMetricsF(paneFont()).horizontalAdvance(QLatin1Char(' ')) * 8);
    MemoEx1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = MemoEx1->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    MemoEx1->setPalette(pal);
    MemoEx1->setContextMenuPolicy(Qt::CustomContextMenu);
    MemoEx1->setMinimumHeight(30);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    Splitter2->setSizes({300, 89});
}

void TMF_Cod::buildInputFilesPart()
{
    QLayout* l = TabSheet11->layout();
    Splitter3 = new QSplitter(Qt::Vertical, TabSheet11);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setChildrenCollapsible(false);
    l->addWidget(Splitter3);
    QWidget* top = namedWidget("TabSheet11Grid", Splitter3);
    auto* tl = bareColumn(top);
    // Column 0 and row 0 are the fixed number column and header: cell (column c, row r) is item
    // (r - 1, c - 1); one file row at start.
    StringGrid3 = grid("StringGrid3", top, 1, 2);
    StringGrid3->setColumnWidth(0, 124);
    StringGrid3->setColumnWidth(1, 278);
    StringGrid3->verticalHeader()->setFixedWidth(30);
    StringGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid3->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid3->horizontalHeader()->setStretchLastSection(true);
    tl->addWidget(StringGrid3, 1);
    TBXToolbar2 = Toolbars->buildToolBar(QStringLiteral("TBXToolbar2"), nullptr);
    dockToolbar(TBXToolbar2);
    tl->addWidget(toolbarHost("TBDock2", TBXToolbar2, top, 0));
    SynEdit2 = textPane("SynEdit2", Splitter3, true);
    SynEdit2->setMinimumHeight(40);
    Splitter3->setStretchFactor(0, 1);
    Splitter3->setStretchFactor(1, 0);
    Splitter3->setSizes({300, 100});
}

void TMF_Cod::buildHtmlSourcePart()
{
    QLayout* l = TabSheet12->layout();
    SynEdit3 = textPane("SynEdit3", TabSheet12, false);
    SynHTMLSyn1 = htmlHighlighter("SynHTMLSyn1", this);
    SynEdit3->setLexer(SynHTMLSyn1);
    SynEdit3->setMarginWidth(0, 0);
    SynEdit3->setMarginWidth(1, 0);
    l->addWidget(SynEdit3);
}

void TMF_Cod::buildScriptPage()
{
    TabSheet2 = namedWidget("TabSheet2", PageControl1);
    auto* l = bareColumn(TabSheet2);
    DCMemo1 = new nv::ScriptEditor(TabSheet2);
    DCMemo1->setObjectName(QStringLiteral("DCMemo1"));
    DCMemo1->setContextMenuPolicy(Qt::CustomContextMenu);
    DCMemo1->setBlockIndent(2);
    DCMemo1->setTabStop(8);
    DCMemo1->setKeepTabs(true);
    DCMemo1->setLineNumbersVisible(true);
    DCMemo1->setSelectionBackgroundColor(QColor(0x00, 0x00, 0x80));
    DCMemo1->setSelectionForegroundColor(Qt::white);
    l->addWidget(DCMemo1);
}

// "Std. Output": the toolbar, the output as text with the input line, Std. Error and pager under it,
// and the page for the browser.
void TMF_Cod::buildOutputPagePart()
{
    auto* page = qobject_cast<QVBoxLayout*>(TabSheet3->layout());

    TBXToolbar3 = Toolbars->buildToolBar(QStringLiteral("TBXToolbar3"), nullptr);
    dockToolbar(TBXToolbar3);
    QWidget* dock3 = toolbarHost("TBDock3", TBXToolbar3, TabSheet3, 3);
    TBXAlignmentPanel1 = dock3;
    TBXAlignmentPanel1->setObjectName(QStringLiteral("TBXAlignmentPanel1"));
    page->addWidget(TBXAlignmentPanel1);

    PageControl3 = new QStackedWidget(TabSheet3);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    page->addWidget(PageControl3, 1);

    // 0: the output as text, the error and pager tabs, the input line.
    TabSheet7 = namedWidget("TabSheet7", PageControl3);
    {
        auto* l = bareColumn(TabSheet7);
        Splitter1 = new QSplitter(Qt::Vertical, TabSheet7);
        Splitter1->setObjectName(QStringLiteral("Splitter1"));
        Splitter1->setChildrenCollapsible(false);
        l->addWidget(Splitter1, 1);

        SynEdit4 = textPane("SynEdit4", Splitter1, false);
        SynHTMLSyn2 = htmlHighlighter("SynHTMLSyn2", this);
        SynEdit4->setLexer(SynHTMLSyn2);
        SynEdit4->setMarginWidth(0, 0);
        SynEdit4->setMarginWidth(1, 0);
        SynEdit4->setAutoIndent(true);

        // Under the text pane, beyond the splitter: the input line strip, then the lower tabs.
        auto* lower = namedWidget("OutputLowerPart", Splitter1);
        auto* lowerColumn = bareColumn(lower);
        PageControl4 = new QTabWidget(lower);
        PageControl4->setObjectName(QStringLiteral("PageControl4"));
        PageControl4->setTabPosition(QTabWidget::South);
        PageControl4->setMinimumHeight(60);
        const auto& images = nv::scriptImageList();
        // The tabs' contents are parts of their own: a run shows "Std. Error", a debug session the
        // pager, and neither needs the other's.
        TabSheet9 = namedWidget("TabSheet9", PageControl4);
        bareColumn(TabSheet9);
        buildWhenShown(TabSheet9, nv::ScriptPart::ErrorGrid);
        TabSheet10 = namedWidget("TabSheet10", PageControl4);
        bareColumn(TabSheet10);
        buildWhenShown(TabSheet10, nv::ScriptPart::PagerPane);
        PageControl4->addTab(TabSheet9, images.icon(nv::SImgPageError, nv::ImageList::Variant::Plain),
                             QStringLiteral("Std. Error"));
        PageControl4->addTab(TabSheet10, images.icon(nv::SImgPagePager, nv::ImageList::Variant::Plain),
                             QStringLiteral(" pager "));
        PageControl4->setCurrentIndex(ErrorPager);
        Splitter1->setStretchFactor(0, 1);
        Splitter1->setStretchFactor(1, 0);
        Splitter1->setSizes({300, 35 + 104});

        // The input line strip: its controls sit at places FormCanResize keeps in step with the width.
        Panel1 = namedWidget("Panel1", lower);
        Panel1->setFixedHeight(35);
        CheckBox1 = new QCheckBox(QStringLiteral("  Interactive I/O:"), Panel1);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        CheckBox1->setChecked(true);
        CheckBox1->setGeometry(8, 8, 118, 20);
        ComboBox1 = new QComboBox(Panel1);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->setEditable(true);
        ComboBox1->setInsertPolicy(QComboBox::NoInsert);
        nv::keepTypedText(ComboBox1);
        ComboBox1->lineEdit()->setMaxLength(55);
        ComboBox1->setGeometry(130, 6, 808 - 249, 23);
        BitBtn1 = new QPushButton(QStringLiteral("Enter"), Panel1);
        BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
        BitBtn1->setEnabled(false);
        BitBtn1->setGeometry(808 - 114, 5, 73, 25);
        lowerColumn->addWidget(Panel1);
        lowerColumn->addWidget(PageControl4, 1);
    }
    PageControl3->addWidget(TabSheet7);

    // 1: the output in the browser (created when first shown).
    TabSheet8 = namedWidget("TabSheet8", PageControl3);
    bareColumn(TabSheet8);
    PageControl3->addWidget(TabSheet8);
    PageControl3->setCurrentIndex(OutputAsText);
}

// The "Std. Error" tab: one column 670 pixels wide, 50 rows, no header, vertical scroll bar only.
void TMF_Cod::buildErrorGridPart()
{
    QWidget* tab = TabSheet9;
    StringGrid1 = grid("StringGrid1", tab, 50, 1);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setColumnWidth(0, 670);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setShowGrid(false);
    StringGrid1->setFont(paneFont());
    tab->layout()->addWidget(StringGrid1);
}

// The " pager " tab: the debugger's replies, read-only, with a vertical scroll bar.
void TMF_Cod::buildPagerPanePart()
{
    QWidget* tab = TabSheet10;
    SynEdit1 = textPane("SynEdit1", tab, true);
    SynEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tab->layout()->addWidget(SynEdit1);
}
