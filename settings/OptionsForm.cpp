// The Options dialog's form: its pages and controls under the system's names, captions and hints.
#include "settings/OptionsForm.h"
#include "platform/WindowFrame.h"

#include "forms/OptionsEdits.h"
#include "platform/DialogParts.h"
#include "platform/PlainTextBox.h"
#include "settings/EditorAppliersOptions.h"
#include "settings/SettingsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Asks for Courier New at size 10; the TypeWriter style hint lets font matching fall back to a
// monospaced family when that face is not installed, so the template boxes that use it keep their
// columns aligned.
QFont fixedPitchFont()
{
    QFont f(QStringLiteral("Courier New"), 10);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// Each helper below creates a widget owned by its parent. The object name is built from a Latin-1
// name so the control can be found under its form name.
QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QCheckBox* checkBox(const char* name, const QString& text, QWidget* parent)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // No button is the default button: Enter does not press OK.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Only the width is fixed here and no validator is attached, so any text can be typed.
// Button1Click is what rejects it, through toInt32 and then the per-field ranges.
QLineEdit* numberEdit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(48);
    return e;
}

// The code and template boxes neither wrap nor hide their scroll bars, so long lines stay on one
// line and scroll in the fixed-pitch font.
nv::PlainTextBox* memo(const char* name, QWidget* parent)
{
    auto* m = new nv::PlainTextBox(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setFont(fixedPitchFont());
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return m;
}

// Tabs are appended in call order, so a page's index is fixed by the order of page() calls in
// buildForm. Button3Click maps indexes 0 to 4 to its five help topics, so reordering the calls
// changes which topic each page opens.
QWidget* page(const char* name, QTabWidget* tabs, const QString& caption)
{
    auto* w = new QWidget(tabs);
    w->setObjectName(QString::fromLatin1(name));
    tabs->addTab(w, caption);
    return w;
}

} // namespace

// The row index in ListBox1 follows this order, with "Text" at row 0. The captions are kept
// exactly as written, including the trailing blanks after the three string entries.
QStringList TMF_Options::colorElementCaptions()
{
    return {QStringLiteral("Text"),
            QStringLiteral("Comment"),
            QStringLiteral("Integer"),
            QStringLiteral("Float"),
            QStringLiteral("Hexadecimal"),
            QStringLiteral("Reserved Words"),
            QStringLiteral("Function"),
            QStringLiteral("Regexp Operators"),
            QStringLiteral("Internal Variables"),
            QStringLiteral("\" String \" "),
            QStringLiteral("' String ' "),
            QStringLiteral("` String ` "),
            QStringLiteral("BreakPoint"),
            QStringLiteral("Error Line"),
            QStringLiteral("Search Match"),
            QStringLiteral("Marked Block"),
            QStringLiteral("Current Line")};
}

// Until FormShow reads the Syntax files, the working scheme and text styles hold the built-in
// ones. ProgramFolder is copied only when settings is non-null; Options1Click fills it from the
// executable folder when it is still empty.
TMF_Options::TMF_Options(nv::IdeSettings* settings, int osCode, QWidget* parent)
    : QDialog(parent, nv::fixedDialogFlags()),
      WorkingScheme(nv::builtinPerlScheme()),
      WorkingTextStyles(nv::builtinOptionsTextStyles()),
      FontDialogFont(QStringLiteral("Courier New"), 10),
      Settings(settings),
      OsCode(osCode)
{
    if (Settings) ProgramFolder = Settings->ProgramFolder;
    setObjectName(QStringLiteral("MF_Options"));
    setWindowTitle(QStringLiteral("Options"));
    // The order matters: bindSettings needs the widgets buildForm creates. connectHandlers comes
    // last, so text and state set while building (such as DCColorEdit3's "clWindow") fire no
    // handler.
    buildForm();
    bindSettings();
    connectHandlers();
}

TMF_Options::~TMF_Options() = default;

// The five tab pages are created first, because each build*Page call lays its controls out on
// those page widgets.
void TMF_Options::buildForm()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1, 1);
    TabSheet1 = page("TabSheet1", PageControl1, QStringLiteral("Perl"));
    TabSheet2 = page("TabSheet2", PageControl1, QStringLiteral("Editor"));
    TabSheet3 = page("TabSheet3", PageControl1, QStringLiteral("Colors/Font"));
    TabSheet4 = page("TabSheet4", PageControl1, QStringLiteral("File Template"));
    TabSheet5 = page("TabSheet5", PageControl1, QStringLiteral("Code Templates"));
    buildPerlPage();
    buildEditorPage();
    buildColorsPage();
    buildTemplatePages();

    auto* bottom = new QHBoxLayout;
    // The "Default" box sits in the button row. Ticking it loads every default (CheckBox1Click),
    // and Options1Click unticks it before each run of the dialog.
    CheckBox1 = checkBox("CheckBox1", QStringLiteral("Default"), this);
    bottom->addWidget(CheckBox1);
    // No button is the default button: Enter does not press OK.
    const nv::OkCancelHelp row = nv::addOkCancelHelp(bottom, this, nv::OkOnEnter::No);
    Button1 = row.ok;
    Button2 = row.cancel;
    Button3 = row.help;
    root->addLayout(bottom);
    PageControl1->setCurrentIndex(PagePerl);
    // The dialog gets a fixed size: the layout's preferred size, but never smaller than 441 by
    // 354.
    setFixedSize(sizeHint().expandedTo(QSize(441, 354)));
}

void TMF_Options::buildPerlPage()
{
    auto* v = new QVBoxLayout(TabSheet1);
    GroupBox1 = new QGroupBox(QStringLiteral("Path to Perl"), TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* g = new QGridLayout(GroupBox1);
    DCFileNameEdit1 = new nv::OptionsFileNameEdit(GroupBox1);
    DCFileNameEdit1->setObjectName(QStringLiteral("DCFileNameEdit1"));
    DCFileNameEdit1->setDialog(QStringLiteral("Perl"), QStringLiteral("Perl (perl perl5*);;All files (*)"));
    DCFileNameEdit2 = new nv::OptionsFileNameEdit(GroupBox1);
    DCFileNameEdit2->setObjectName(QStringLiteral("DCFileNameEdit2"));
    DCFileNameEdit2->setDialog(QStringLiteral("Perl Docs"),
                               QStringLiteral("HTML files (*.htm *.html *.shtml);;All files (*)"));
    Label6 = label("Label6", QStringLiteral("Download Perl Interpreter"), GroupBox1);
    // Mouse tracking lets the event filter see moves over the label with no button held, which is
    // what makes it show as hot.
    Label6->setMouseTracking(true);
    Label6->installEventFilter(this);
    g->addWidget(label("Label1", QStringLiteral("Perl:"), GroupBox1), 0, 0);
    g->addWidget(DCFileNameEdit1, 0, 1);
    g->addWidget(Label6, 1, 1, Qt::AlignRight);
    g->addWidget(label("Label2", QStringLiteral("Perl Docs:"), GroupBox1), 2, 0);
    g->addWidget(DCFileNameEdit2, 2, 1);
    v->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(QStringLiteral("Debugger"), TabSheet1);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* d = new QHBoxLayout(GroupBox2);
    ComboBox3 = new QComboBox(GroupBox2);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    // Index 1, "ActiveState PD", is the one ComboBox3Change checks. Choosing it disables the
    // interval box, or resets the list to index 0 when the user says no.
    ComboBox3->addItems({QStringLiteral("Default (perl5db.pl)"), QStringLiteral("ActiveState PD"),
                         QStringLiteral("perl5db.pl")});
    ComboBox2 = new QComboBox(GroupBox2);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItem(QStringLiteral("5"));
    // The list is 5, then 10 to 150 in steps of 10: 1 + 15 = 16 entries. That matches
    // setMaxVisibleItems(16), so the whole list drops down without scrolling.
    for (int ms = 10; ms <= 150; ms += 10) ComboBox2->addItem(QString::number(ms));
    ComboBox2->setMaxVisibleItems(16);
    Label21 = label("Label21", QStringLiteral("Interval:"), GroupBox2);
    d->addWidget(label("Label20", QStringLiteral("Debugger:"), GroupBox2));
    d->addWidget(ComboBox3, 1);
    d->addSpacing(12);
    d->addWidget(Label21);
    d->addWidget(ComboBox2);
    v->addWidget(GroupBox2);

    GroupBox5 = new QGroupBox(QStringLiteral("Registered File Types"), TabSheet1);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    auto* r = new QHBoxLayout(GroupBox5);
    // The two boxes untick each other through their click handlers. ApplyOptionsResults runs the
    // register hook when CheckBox23 is ticked, and otherwise the restore hook when CheckBox24 is.
    CheckBox23 = checkBox("CheckBox23", QStringLiteral("Associate Perl files with Norvane"), GroupBox5);
    CheckBox24 = checkBox("CheckBox24", QStringLiteral("Restore associations"), GroupBox5);
    r->addWidget(CheckBox23);
    r->addWidget(CheckBox24);
    r->addStretch(1);
    v->addWidget(GroupBox5);
    v->addStretch(1);
}

void TMF_Options::buildEditorPage()
{
    auto* v = new QVBoxLayout(TabSheet2);
    GroupBox6 = new QGroupBox(QStringLiteral("Editor options"), TabSheet2);
    GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
    auto* g = new QGridLayout(GroupBox6);
    g->setVerticalSpacing(2);
    // flag is the editor option's number, Op1 to Op18. Visual order and flag order differ; for
    // example, CheckBox9 is the seventh flag.
    struct Box { const char* name; const char* caption; int flag; QCheckBox** member; };
    const Box boxes[] = {
        {"CheckBox2", "Auto indent mode", 1, &CheckBox2},      {"CheckBox3", "Smart tab", 2, &CheckBox3},
        {"CheckBox4", "Use tab character", 3, &CheckBox4},     {"CheckBox5", "Backspace unindents", 4, &CheckBox5},
        {"CheckBox6", "Show line numbers", 5, &CheckBox6},     {"CheckBox7", "Triple click", 6, &CheckBox7},
        {"CheckBox9", "Show margin", 7, &CheckBox9},           {"CheckBox14", "Show line separator", 8, &CheckBox14},
        {"CheckBox8", "Group undo", 9, &CheckBox8},            {"CheckBox10", "Cursor beyond EOL", 10, &CheckBox10},
        {"CheckBox11", "Selection beyond EOL", 11, &CheckBox11}, {"CheckBox13", "Persistent blocks", 12, &CheckBox13},
        {"CheckBox15", "Double click line", 13, &CheckBox15},  {"CheckBox18", "Use syntax highlight", 14, &CheckBox18},
        {"CheckBox19", "Cursor through tabs", 15, &CheckBox19}, {"CheckBox20", "Disable dragging", 16, &CheckBox20},
        {"CheckBox12", "Word wrap", 17, &CheckBox12},          {"CheckBox16", "Draw special symbols", 18, &CheckBox16},
    };
    int k = 0;
    for (const Box& b : boxes) {
        QCheckBox* c = checkBox(b.name, QString::fromLatin1(b.caption), GroupBox6);
        *b.member = c;
        // OptionBoxes is indexed by flag - 1, the same index connectHandlers passes to
        // OptionBoxClick. Smart tab (flag 2) is index 1 and Use tab character (flag 3) is index 2,
        // which are the two indexes OptionBoxClick pairs.
        OptionBoxes[size_t(b.flag - 1)] = c;
        // Boxes fill columns top to bottom, six to a column. The 18 boxes give 6 rows by 3
        // columns; for example, k = 7 (CheckBox14) lands at row 1, column 1.
        g->addWidget(c, k % 6, k / 6);
        ++k;
    }
    v->addWidget(GroupBox6);

    auto* n = new QGridLayout;
    Edit1 = numberEdit("Edit1", TabSheet2);
    Edit2 = numberEdit("Edit2", TabSheet2);
    Edit3 = numberEdit("Edit3", TabSheet2);
    Edit4 = numberEdit("Edit4", TabSheet2);
    // Edit5 is the template description on the Code Templates page. Edit6 is therefore the fifth
    // editor number, bound to editorNumberSetting(5) and Ed5.
    Edit6 = numberEdit("Edit6", TabSheet2);
    n->addWidget(label("Label3", QStringLiteral("Block indent:"), TabSheet2), 0, 0);
    n->addWidget(Edit1, 0, 1);
    n->addWidget(label("Label4", QStringLiteral("Tab stop:"), TabSheet2), 0, 2);
    n->addWidget(Edit2, 0, 3);
    n->addWidget(label("Label5", QStringLiteral("Gutter width:"), TabSheet2), 0, 4);
    n->addWidget(Edit3, 0, 5);
    n->addWidget(label("Label7", QStringLiteral("Margin position:"), TabSheet2), 1, 0);
    n->addWidget(Edit4, 1, 1);
    n->addWidget(label("Label22", QStringLiteral("Left indent:"), TabSheet2), 1, 2);
    n->addWidget(Edit6, 1, 3);
    n->setColumnStretch(6, 1);
    v->addLayout(n);
    v->addStretch(1);
}

void TMF_Options::buildColorsPage()
{
    auto* h = new QHBoxLayout(TabSheet3);
    auto* left = new QVBoxLayout;
    left->addWidget(label("Label13", QStringLiteral("Element:"), TabSheet3));
    ListBox1 = new QListWidget(TabSheet3);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems(colorElementCaptions());
    ListBox1->setFixedWidth(140);
    left->addWidget(ListBox1, 1);
    h->addLayout(left);

    auto* right = new QVBoxLayout;
    right->addWidget(label("Label14", QStringLiteral("Foreground color:"), TabSheet3));
    DCColorEdit1 = new nv::OptionsColorEdit(TabSheet3);
    DCColorEdit1->setObjectName(QStringLiteral("DCColorEdit1"));
    right->addWidget(DCColorEdit1);
    Label15 = label("Label15", QStringLiteral("Background color:"), TabSheet3);
    right->addWidget(Label15);
    DCColorEdit2 = new nv::OptionsColorEdit(TabSheet3);
    DCColorEdit2->setObjectName(QStringLiteral("DCColorEdit2"));
    right->addWidget(DCColorEdit2);
    GroupBox4 = new QGroupBox(QStringLiteral("Text attributes"), TabSheet3);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    auto* attrs = new QHBoxLayout(GroupBox4);
    CheckBox17 = checkBox("CheckBox17", QStringLiteral("Bold"), GroupBox4);
    CheckBox21 = checkBox("CheckBox21", QStringLiteral("Italic"), GroupBox4);
    CheckBox22 = checkBox("CheckBox22", QStringLiteral("Underline"), GroupBox4);
    attrs->addWidget(CheckBox17);
    attrs->addWidget(CheckBox21);
    attrs->addWidget(CheckBox22);
    right->addWidget(GroupBox4);

    auto* font = new QGridLayout;
    Button6 = button("Button6", QStringLiteral("Font"), TabSheet3);
    QFont bold = Button6->font();
    bold.setBold(true);
    Button6->setFont(bold);
    // The previews start empty. ChoiceWriter::editorFont stores their texts as the editor font
    // face and size, so whatever sets the font preview decides what gets saved.
    Label18 = label("Label18", QString(), TabSheet3);
    Label19 = label("Label19", QString(), TabSheet3);
    // The previews keep the height the form gives them, whatever size is chosen.
    Label18->setFixedHeight(20);
    Label19->setFixedHeight(20);
    font->addWidget(Button6, 0, 0, 2, 1, Qt::AlignTop);
    font->addWidget(label("Label16", QStringLiteral("Editor font:"), TabSheet3), 0, 1);
    font->addWidget(Label18, 0, 2);
    font->addWidget(label("Label17", QStringLiteral("Size:"), TabSheet3), 1, 1);
    font->addWidget(Label19, 1, 2);
    font->setColumnStretch(2, 1);
    right->addLayout(font);
    right->addWidget(label("Label23", QStringLiteral("Editor color:"), TabSheet3));
    DCColorEdit3 = new nv::OptionsColorEdit(TabSheet3);
    DCColorEdit3->setObjectName(QStringLiteral("DCColorEdit3"));
    // This is set before the handlers are connected, so DCColorEdit3Change does not run for it.
    // CheckBox1Click later replaces the text with the default editor colour.
    DCColorEdit3->setText(QStringLiteral("clWindow"));
    right->addWidget(DCColorEdit3);
    right->addStretch(1);
    h->addLayout(right, 1);
}

void TMF_Options::buildTemplatePages()
{
    auto* t = new QVBoxLayout(TabSheet4);
    Memo1 = memo("Memo1", TabSheet4);
    t->addWidget(Memo1);

    auto* outer = new QVBoxLayout(TabSheet5);
    GroupBox3 = new QGroupBox(TabSheet5);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    outer->addWidget(GroupBox3);
    auto* g = new QGridLayout(GroupBox3);
    Button4 = button("Button4", QStringLiteral("Add..."), GroupBox3);
    Button5 = button("Button5", QStringLiteral("Delete"), GroupBox3);
    Button7 = button("Button7", QStringLiteral("Edit..."), GroupBox3);
    // Delete and Edit start disabled. The description and code below are read-only, so templates
    // change only through the Add, Edit and Delete buttons.
    Button5->setEnabled(false);
    Button7->setEnabled(false);
    ComboBox1 = new QComboBox(GroupBox3);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Edit5 = new QLineEdit(GroupBox3);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setReadOnly(true);
    Memo2 = memo("Memo2", GroupBox3);
    Memo2->setReadOnly(true);
    g->addWidget(label("Label8", QStringLiteral("Name:"), GroupBox3), 0, 0);
    g->addWidget(ComboBox1, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button4);
    buttons->addWidget(Button7);
    buttons->addWidget(Button5);
    g->addLayout(buttons, 0, 2);
    g->addWidget(label("Label9", QStringLiteral("Description:"), GroupBox3), 1, 0);
    g->addWidget(Edit5, 1, 1, 1, 2);
    g->addWidget(label("Label10", QStringLiteral("Code:"), GroupBox3), 2, 0, Qt::AlignTop);
    g->addWidget(Memo2, 2, 1, 1, 2);
    g->setRowStretch(2, 1);
    g->setColumnStretch(1, 1);
    auto* note = new QHBoxLayout;
    QLabel* l12 = label("Label12", QStringLiteral("Note:"), GroupBox3);
    QFont b = l12->font();
    b.setBold(true);
    l12->setFont(b);
    note->addWidget(l12);
    note->addWidget(label("Label11", QStringLiteral("To activate press Ctrl+J."), GroupBox3));
    note->addStretch(1);
    g->addLayout(note, 3, 1, 1, 2);
}

// Rows bound here are what ChoiceWriter::boundRows writes, key by key in the order the keys first
// appear in these calls.
void TMF_Options::bindSettings()
{
    using nv::SettingId;
    using Shown = nv::OptionsBindings::Shown;
    nv::OptionsBindings& b = Bindings;
    // "Perl" and "File Template"
    b.bind(DCFileNameEdit1, SettingId::Exe);
    b.bind(DCFileNameEdit2, SettingId::Doc);
    b.bind(CheckBox23, SettingId::PAs);
    b.bind(Memo1, SettingId::New);
    b.bind(ComboBox3, SettingId::Debugger);
    // DInt is bound with its member so the interval's number is kept. boundRows then recomputes
    // the in-memory DInt from DIntText whenever that row was stored.
    b.bind(ComboBox2, SettingId::DInt, &nv::IdeSettings::DInt);
    // "Editor": the numbers, then the option boxes Op1 .. Op18
    b.bindNumber(Edit1, nv::editorNumberSetting(1), &nv::IdeSettings::Ed1);
    b.bindNumber(Edit2, nv::editorNumberSetting(2), &nv::IdeSettings::Ed2);
    b.bindNumber(Edit3, nv::editorNumberSetting(3), &nv::IdeSettings::Ed3);
    b.bindNumber(Edit4, nv::editorNumberSetting(4), &nv::IdeSettings::Ed4);
    b.bindNumber(Edit6, nv::editorNumberSetting(5), &nv::IdeSettings::Ed5);
    // A flag marked inverted in the flag table is bound as Negated, so its box shows the opposite
    // of the stored value.
    for (int i = 0; i < nv::IdeSettings::EditorFlagCount; ++i)
        b.bind(OptionBoxes[size_t(i)], nv::editorFlagSetting(i + 1),
               nv::editorFlagTable()[size_t(i)].inverted ? Shown::Negated : Shown::AsStored);
}

void TMF_Options::connectHandlers()
{
    // The help action is passed before the OK action; OK goes through Button1Click, which closes
    // the dialog only after the five numbers pass their checks.
    nv::connectOkCancelHelp(*this, {Button1, Button2, Button3}, [this] { Button3Click(); }, [this] { Button1Click(); });
    // Check boxes run their click handlers whenever their state changes, from the user or from code.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(CheckBox23, &QCheckBox::toggled, this, [this] { CheckBox23Click(); });
    connect(CheckBox24, &QCheckBox::toggled, this, [this] { CheckBox24Click(); });
    // Because toggled fires for changes made from code too, the setChecked calls in CheckBox1Click
    // run OptionBoxClick and mark the editor options changed. FormShow resets that flag only after
    // its own setChecked calls for the same reason.
    for (int i = 0; i < nv::IdeSettings::EditorFlagCount; ++i)
        connect(OptionBoxes[size_t(i)], &QCheckBox::toggled, this, [this, i] { OptionBoxClick(i); });
    // Lists run their handlers only when the user picks an entry.
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    // Selection changes made while listFromCode_ is set are ignored here. itemClicked also reports
    // a click on the row that is already current, which currentRowChanged does not.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] {
        if (!listFromCode_) ListBox1Click();
    });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(DCColorEdit1, &nv::OptionsColorEdit::changed, this, [this] { DCColorEdit1Change(); });
    connect(DCColorEdit2, &nv::OptionsColorEdit::changed, this, [this] { DCColorEdit2Change(); });
    connect(DCColorEdit3, &nv::OptionsColorEdit::changed, this, [this] { DCColorEdit3Change(); });
    connect(CheckBox17, &QCheckBox::toggled, this, [this] { StyleBoxClick(0); });
    connect(CheckBox21, &QCheckBox::toggled, this, [this] { StyleBoxClick(1); });
    connect(CheckBox22, &QCheckBox::toggled, this, [this] { StyleBoxClick(2); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    // The download link starts unpressed and not hot: blue, not underlined, with an arrow cursor.
    setLinkState(false, false);
}

void TMF_Options::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows the code requests, such as exec, reload the dialog. Spontaneous show events from
    // the window system, like un-minimizing, leave the user's edits alone.
    if (!event->spontaneous()) FormShow();
}

void TMF_Options::setLinkState(bool hot, bool pressed)
{
    // hot underlines the label and sets the pointing-hand cursor; pressed turns the text red
    // instead of blue.
    QFont f = Label6->font();
    f.setUnderline(hot);
    Label6->setFont(f);
    Label6->setStyleSheet(pressed ? QStringLiteral("color: red;") : QStringLiteral("color: blue;"));
    Label6->setCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool TMF_Options::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label6) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            // Checking the underline first keeps repeated mouse moves from resetting the font and
            // style sheet every time.
            if (!Label6->font().underline()) setLinkState(true, false);
            break;
        case QEvent::Leave:
            setLinkState(false, false);
            break;
        case QEvent::MouseButtonPress:
            setLinkState(true, true);
            break;
        // Label6Click runs on any release that reaches the label after a press, so the page opens
        // even if the pointer has moved off the link.
        case QEvent::MouseButtonRelease:
            setLinkState(true, false);
            Label6Click();
            break;
        default:
            break;
        }
    }
    // Every event is passed on and none is consumed, so the label still gets its own handling
    // after the link state is updated.
    return QDialog::eventFilter(watched, event);
}
