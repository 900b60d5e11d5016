// The side panel's Perl function page: lookup as the user types, the page display and the history
// buttons.
#include "sidepanel/PerlFunctions.h"

#include "help/LocalPages.h"

#include "app/WorkbenchParts.h"
#include "forms/SidePanelItems.h"
#include "process/ChildProcess.h"
#include "platform/CommandTable.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "platform/Waits.h"
#include "sidepanel/SidePanelService.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace nv {

namespace {

// The longest a page may take to be made.
constexpr int PageGeneratorWaitMs = 10000;

// Pages made from the installed documentation live in the temporary folder and go with it, with the
// cache Pod::Html keeps in the generator's working folder.
const bool madePagesRegistered = registerTempFileNames(
    {QStringLiteral("perlfunc/*.htm"), QStringLiteral("perlfunc/pod2htmd.tmp"), QStringLiteral("perlfunc/pod2htmi.tmp")});

// Colour of Edit2's text: Navy when the text is exactly one of the listed names, Purple otherwise.
const QColor Navy(0, 0, 128);
const QColor Purple(128, 0, 128);

// A listed name and the base name of the page that describes it.
struct PageMapEntry {
    const char* name;
    const char* page;
};
// Names whose page has another name (exact, case-sensitive).
const PageMapEntry PageMap[] = {
    {"-X", "X"}, {"m//", "m"}, {"q//", "q"}, {"qq//", "qq"}, {"qr//", "qr"}, {"qw//", "qw"}, {"qx//", "qx"},
    {"s///", "s"}, {"tr///", "tr"}, {"y///", "y"}, {"shmread", "shmwrite"},
    {"getgrnam", "getpwnam"}, {"gethostbyname", "getpwnam"}, {"getnetbyname", "getpwnam"},
    {"getprotobyname", "getpwnam"}, {"getpwuid", "getpwnam"}, {"getgrgid", "getpwnam"},
    {"getservbyname", "getpwnam"}, {"gethostbyaddr", "getpwnam"}, {"getnetbyaddr", "getpwnam"},
    {"getprotobynumber", "getpwnam"}, {"getservbyport", "getpwnam"}, {"getpwent", "getpwnam"},
    {"getgrent", "getpwnam"}, {"gethostent", "getpwnam"}, {"getnetent", "getpwnam"},
    {"getprotoent", "getpwnam"}, {"getservent", "getpwnam"}, {"setpwent", "getpwnam"},
    {"setgrent", "getpwnam"}, {"sethostent", "getpwnam"}, {"setnetent", "getpwnam"},
    {"setprotoent", "getpwnam"}, {"setservent", "getpwnam"}, {"endpwent", "getpwnam"},
    {"endgrent", "getpwnam"}, {"endhostent", "getpwnam"}, {"endnetent", "getpwnam"},
    {"endprotoent", "getpwnam"}, {"endservent", "getpwnam"},
};

// Number of equal characters at the start of a and b (case-sensitive).
int commonPrefix(const QString& a, const QString& b)
{
    // Compares up to the shorter length: "subs" and "substr" give 4, "subs" and "sub" give 3.
    const int n = int(std::min(a.size(), b.size()));
    int k = 0;
    while (k < n && a[k] == b[k])
        ++k;
    return k;
}

// The interpreter of the main window the panel serves, /usr/bin/perl without one or without a setting.
QString perlInterpreter(const TMF_Sub& panel)
{
    // A setting of only blanks counts as none; a set interpreter is returned as written,
    // untrimmed.
    if (const SettingsAndFolders* main = panel.settingsAndFolders(); main && !main->settings().Exe.trimmed().isEmpty())
        return main->settings().Exe;
    return QStringLiteral("/usr/bin/perl");
}

} // namespace

const QStringList& PerlFunctionNames()
{
    // Built once on first use; this order is the list box's row order, and the type-ahead scans it
    // from row 0.
    static const QStringList names = {
    QStringLiteral("-X"), QStringLiteral("abs"), QStringLiteral("accept"), QStringLiteral("alarm"),
    QStringLiteral("atan2"), QStringLiteral("bind"), QStringLiteral("binmode"), QStringLiteral("bless"),
    QStringLiteral("caller"), QStringLiteral("chdir"), QStringLiteral("chmod"), QStringLiteral("chomp"),
    QStringLiteral("chop"), QStringLiteral("chown"), QStringLiteral("chr"), QStringLiteral("chroot"),
    QStringLiteral("close"), QStringLiteral("closedir"), QStringLiteral("connect"), QStringLiteral("continue"),
    QStringLiteral("cos"), QStringLiteral("crypt"), QStringLiteral("dbmclose"), QStringLiteral("dbmopen"),
    QStringLiteral("defined"), QStringLiteral("delete"), QStringLiteral("die"), QStringLiteral("do"),
    QStringLiteral("dump"), QStringLiteral("each"), QStringLiteral("endgrent"), QStringLiteral("endhostent"),
    QStringLiteral("endnetent"), QStringLiteral("endprotoent"), QStringLiteral("endpwent"),
    QStringLiteral("endservent"), QStringLiteral("eof"), QStringLiteral("eval"), QStringLiteral("exec"),
    QStringLiteral("exists"), QStringLiteral("exit"), QStringLiteral("exp"), QStringLiteral("fcntl"),
    QStringLiteral("fileno"), QStringLiteral("flock"), QStringLiteral("fork"), QStringLiteral("format"),
    QStringLiteral("formline"), QStringLiteral("getc"), QStringLiteral("getgrent"), QStringLiteral("getgrgid"),
    QStringLiteral("getgrnam"), QStringLiteral("gethostbyaddr"), QStringLiteral("gethostbyname"),
    QStringLiteral("gethostent"), QStringLiteral("getlogin"), QStringLiteral("getnetbyaddr"),
    QStringLiteral("getnetbyname"), QStringLiteral("getnetent"), QStringLiteral("getpeername"),
    QStringLiteral("getpgrp"), QStringLiteral("getppid"), QStringLiteral("getpriority"),
    QStringLiteral("getprotobyname"), QStringLiteral("getprotobynumber"), QStringLiteral("getprotoent"),
    QStringLiteral("getpwent"), QStringLiteral("getpwnam"), QStringLiteral("getpwuid"),
    QStringLiteral("getservbyname"), QStringLiteral("getservbyport"), QStringLiteral("getservent"),
    QStringLiteral("getsockname"), QStringLiteral("getsockopt"), QStringLiteral("glob"), QStringLiteral("gmtime"),
    QStringLiteral("goto"), QStringLiteral("grep"), QStringLiteral("hex"), QStringLiteral("import"),
    QStringLiteral("index"), QStringLiteral("int"), QStringLiteral("ioctl"), QStringLiteral("join"),
    QStringLiteral("keys"), QStringLiteral("kill"), QStringLiteral("last"), QStringLiteral("lc"),
    QStringLiteral("lcfirst"), QStringLiteral("length"), QStringLiteral("link"), QStringLiteral("listen"),
    QStringLiteral("local"), QStringLiteral("localtime"), QStringLiteral("lock"), QStringLiteral("log"),
    QStringLiteral("lstat"), QStringLiteral("m//"), QStringLiteral("map"), QStringLiteral("mkdir"),
    QStringLiteral("msgctl"), QStringLiteral("msgget"), QStringLiteral("msgrcv"), QStringLiteral("msgsnd"),
    QStringLiteral("my"), QStringLiteral("next"), QStringLiteral("no"), QStringLiteral("oct"),
    QStringLiteral("open"), QStringLiteral("opendir"), QStringLiteral("ord"), QStringLiteral("our"),
    QStringLiteral("pack"), QStringLiteral("package"), QStringLiteral("pipe"), QStringLiteral("pop"),
    QStringLiteral("pos"), QStringLiteral("print"), QStringLiteral("printf"), QStringLiteral("prototype"),
    QStringLiteral("push"), QStringLiteral("q//"), QStringLiteral("qq//"), QStringLiteral("qr//"),
    QStringLiteral("quotemeta"), QStringLiteral("qw//"), QStringLiteral("qx//"), QStringLiteral("rand"),
    QStringLiteral("read"), QStringLiteral("readdir"), QStringLiteral("readline"), QStringLiteral("readlink"),
    QStringLiteral("readpipe"), QStringLiteral("recv"), QStringLiteral("redo"), QStringLiteral("ref"),
    QStringLiteral("rename"), QStringLiteral("require"), QStringLiteral("reset"), QStringLiteral("return"),
    QStringLiteral("reverse"), QStringLiteral("rewinddir"), QStringLiteral("rindex"), QStringLiteral("rmdir"),
    QStringLiteral("s///"), QStringLiteral("scalar"), QStringLiteral("seek"), QStringLiteral("seekdir"),
    QStringLiteral("select"), QStringLiteral("semctl"), QStringLiteral("semget"), QStringLiteral("semop"),
    QStringLiteral("send"), QStringLiteral("setgrent"), QStringLiteral("sethostent"), QStringLiteral("setnetent"),
    QStringLiteral("setpgrp"), QStringLiteral("setpriority"), QStringLiteral("setprotoent"),
    QStringLiteral("setpwent"), QStringLiteral("setservent"), QStringLiteral("setsockopt"),
    QStringLiteral("shift"), QStringLiteral("shmctl"), QStringLiteral("shmget"), QStringLiteral("shmread"),
    QStringLiteral("shmwrite"), QStringLiteral("shutdown"), QStringLiteral("sin"), QStringLiteral("sleep"),
    QStringLiteral("socket"), QStringLiteral("socketpair"), QStringLiteral("sort"), QStringLiteral("splice"),
    QStringLiteral("split"), QStringLiteral("sprintf"), QStringLiteral("sqrt"), QStringLiteral("srand"),
    QStringLiteral("stat"), QStringLiteral("study"), QStringLiteral("sub"), QStringLiteral("substr"),
    QStringLiteral("symlink"), QStringLiteral("syscall"), QStringLiteral("sysopen"), QStringLiteral("sysread"),
    QStringLiteral("sysseek"), QStringLiteral("system"), QStringLiteral("syswrite"), QStringLiteral("tell"),
    QStringLiteral("telldir"), QStringLiteral("tie"), QStringLiteral("tied"), QStringLiteral("time"),
    QStringLiteral("times"), QStringLiteral("tr///"), QStringLiteral("truncate"), QStringLiteral("uc"),
    QStringLiteral("ucfirst"), QStringLiteral("umask"), QStringLiteral("undef"), QStringLiteral("unlink"),
    QStringLiteral("unpack"), QStringLiteral("unshift"), QStringLiteral("untie"), QStringLiteral("use"),
    QStringLiteral("utime"), QStringLiteral("values"), QStringLiteral("vec"), QStringLiteral("wait"),
    QStringLiteral("waitpid"), QStringLiteral("wantarray"), QStringLiteral("warn"), QStringLiteral("write"),
    QStringLiteral("y///")
    };
    return names;
}

QString PerlFunctionPageName(const QString& name)
{
    // Linear search of the exact names; a name without an entry is its own page, so "getgrgid"
    // gives "getpwnam" and "abs" gives "abs".
    for (const PageMapEntry& e : PageMap) {
        if (name == QLatin1String(e.name))
            return QLatin1String(e.page);
    }
    return name;
}

bool IsPerlFunctionPage(const QString& page)
{
    // Filled once, on the first call, with the page of every listed name, so a name mapped away
    // such as "getgrgid" or "-X" is not itself a page.
    static const QSet<QString> pages = [] {
        QSet<QString> set;
        for (const QString& name : PerlFunctionNames())
            set.insert(PerlFunctionPageName(name));
        return set;
    }();
    return pages.contains(page);
}

PerlFunctionPage::PerlFunctionPage(TMF_Sub& panel) : QObject(&panel), panel_(panel)
{
    setObjectName(QStringLiteral("PerlFunctionPage"));
    // Edit2, ListBox1 and Panel3 (with a layout) must already exist under the panel: the results
    // are used without checks.
    edit_ = panel.findChild<QLineEdit*>(QStringLiteral("Edit2"));
    list_ = panel.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    QWidget* pane = panel.findChild<QWidget*>(QStringLiteral("Panel3"));

    // Any rows the form brought are replaced, so row k shows PerlFunctionNames()[k].
    list_->clear();
    list_->addItems(PerlFunctionNames());
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // No row is current at the start, so the first choice of a row reports a change and fills
    // Edit2.
    list_->setCurrentRow(-1);
    list_->clearSelection();
    list_->scrollToTop();

    browser_ = new LocalPageBrowser(pane);
    browser_->setObjectName(QStringLiteral("CppWebBrowser1"));
    browser_->setOpenExternalLinks(false);
    // The browser follows no link by itself; the anchorClicked handler below decides every
    // navigation.
    browser_->setOpenLinks(false);
    browser_->setFrameShape(QFrame::StyledPanel);
    // The panel is narrow: the description under each entry is indented only a little.
    browser_->document()->setDefaultStyleSheet(
        QStringLiteral("dt { font-weight: bold; } dd { margin-left: 6px; } pre { margin-left: 4px; }"));
    pane->layout()->addWidget(browser_);
    pane->setMinimumHeight(48);

    // Clearing before the connections are made means no textChanged handler runs for it.
    edit_->clear();
    setEditColor(Purple);

    connect(edit_, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(edit_, &QLineEdit::returnPressed, this, [this] { Edit2Enter(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 comes when the current item is cleared; it leaves Edit2 as it is.
        if (row >= 0)
            ListBox1Click();
    });
    // A click on the row that is already current changes no row, so itemClicked copies it again,
    // for example after Edit2 was typed over.
    connect(list_, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    // The browser reports when going back or forward becomes available or unavailable.
    connect(browser_, &QTextBrowser::backwardAvailable, this, [this](bool on) {
        // A command missing from the table leaves its button untouched.
        if (Command* c = panel_.Commands->command(QLatin1String(panelitem::FunctionsGoBack)))
            c->setEnabled(on);
    });
    connect(browser_, &QTextBrowser::forwardAvailable, this, [this](bool on) {
        if (Command* c = panel_.Commands->command(QLatin1String(panelitem::FunctionsGoForward)))
            c->setEnabled(on);
    });
    // Links are followed only within the page and to other local pages that exist; nothing leads to
    // the network.
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // A page links another function by the anchor that function has in the whole function list
        // ("#select-FILEHANDLE"): that function's own page is shown.
        const bool samePage = (url.isRelative() && url.path().isEmpty())
                              || url.adjusted(QUrl::RemoveFragment) == browser_->source().adjusted(QUrl::RemoveFragment);
        if (samePage && url.hasFragment()) {
            // The text before the first '-' of the anchor: "select-FILEHANDLE" gives "select".
            const QString name = url.fragment(QUrl::FullyDecoded).section(QLatin1Char('-'), 0, 0);
            // The shown page's base name: ".../select.htm" gives "select".
            const QString shown = QFileInfo(browser_->source().toLocalFile()).completeBaseName();
            const QString page = PerlFunctionPageName(name);
            // An anchor naming the shown page, or naming no listed page, falls through to the
            // general case below.
            if (page != shown && IsPerlFunctionPage(page)) {
                ShowPerlFuncPage(name);
                return;
            }
        }
        // Relative links resolve against the shown page; a target that is no local file or fails
        // isLocalPageFile is ignored, and nothing changes.
        const QUrl target = browser_->source().resolved(url);
        if (target.isLocalFile() && isLocalPageFile(target.toLocalFile()))
            browser_->setSource(target);
    });

    CommandTable& table = *panel.Commands;
    // Both history buttons start disabled until the browser reports history through
    // backwardAvailable and forwardAvailable.
    if (Command* c = table.command(QLatin1String(panelitem::FunctionsGoBack)))
        c->setEnabled(false);
    if (Command* c = table.command(QLatin1String(panelitem::FunctionsGoForward)))
        c->setEnabled(false);
}

void BindPerlFunctionCommands(TMF_Sub& panel)
{
    // Each command reaches the page through perlFunctionPage, which makes it when it was not yet.
    CommandTable& table = *panel.Commands;
    TMF_Sub* p = &panel;
    // The lambdas keep the panel's address, so the bindings must not outlive the panel;
    // perlFunctionPage makes the page on first use.
    table.bindItem(panelitem::FunctionsGoBack, [p](Command*) { perlFunctionPage(p)->GoBackClick(); });
    table.bindItem(panelitem::FunctionsGoForward, [p](Command*) { perlFunctionPage(p)->GoForwardClick(); });
    table.bindItem(panelitem::FunctionsDisplay, [p](Command*) { perlFunctionPage(p)->DisplayClick(); });
}

int PerlFunctionPage::topRow() const
{
    // The item under a point just inside the corner of the list's viewport, that is the first
    // visible row; -1 when the list shows no item there.
    const QModelIndex index = list_->indexAt(QPoint(2, 2));
    return index.isValid() ? index.row() : -1;
}

void PerlFunctionPage::setEditColor(const QColor& color)
{
    // Skips an unchanged colour so that a keystroke does not rebuild the edit's style sheet.
    if (editColor_ == color)
        return;
    editColor_ = color;
    edit_->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

void PerlFunctionPage::Edit2Change()
{
    const QString text = edit_->text();
    const QStringList& names = PerlFunctionNames();
    // Text copied from the list does not scroll it; only typing does.
    if (!FillingFromList) {
        int bestLength = 0;
        int bestIndex = 0;
        // The first row with the longest common prefix wins, and a later row wins only with a
        // strictly longer one: "subs" picks "substr". Text with no common first character keeps
        // row 0.
        for (int k = 0; k < list_->count(); ++k) {
            const int n = commonPrefix(list_->item(k)->text(), text);
            if (n > bestLength) {
                bestLength = n;
                bestIndex = k;
            }
        }
        if (QListWidgetItem* item = list_->item(bestIndex))
            list_->scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
    // The colour follows exact membership even when the list does not scroll, so a name picked
    // from the list turns Navy.
    setEditColor(names.contains(text) ? Navy : Purple);
}

void PerlFunctionPage::ListBox1Click()
{
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    // The flag brackets setText because textChanged calls Edit2Change at once, while the flag is
    // set.
    FillingFromList = true;
    edit_->setText(item->text());
    FillingFromList = false;
}

void PerlFunctionPage::ListBox1DblClick()
{
    // Copies the current row into Edit2 first, so the page shown is the one clicked.
    ListBox1Click();
    ShowPerlFuncPage(edit_->text());
}

void PerlFunctionPage::Edit2Enter()
{
    // Enter and the Display button show the page of exactly what Edit2 holds; text that maps to no
    // listed page shows nothing new.
    ShowPerlFuncPage(edit_->text());
}

void PerlFunctionPage::DisplayClick()
{
    ShowPerlFuncPage(edit_->text());
}

void PerlFunctionPage::GoBackClick()
{
    browser_->backward();
}

void PerlFunctionPage::GoForwardClick()
{
    browser_->forward();
}

QString PerlFunctionPage::pageFile(const QString& page)
{
    // Only the list's page names: a typed text never reaches a path or a process.
    if (!IsPerlFunctionPage(page))
        return {};
    // A page shipped in the shared data folder is preferred to any page made here.
    const QString shipped = sharedDataFolder() + QStringLiteral("perlfunc/") + page + QStringLiteral(".htm");
    if (isLocalPageFile(shipped))
        return shipped;

    // A page made here before is this user's plain file, taken without following a link; anything else
    // at its name (a link, another user's file) is never shown: the page is made again, and the
    // generator's rename of its complete page replaces what stood there.
    const QString folder = tempFolder() + QStringLiteral("perlfunc");
    // made is both the cache checked here and the output path handed to the generator.
    const QString made = folder + QLatin1Char('/') + page + QStringLiteral(".htm");
    if (isOwnPlainFile(made) && isLocalPageFile(made))
        return made;
    const QString generator = sharedDataFolder() + QStringLiteral("perlfunc/perlfunc_page.pl");
    // Without the generator script, the temporary folder or a private perlfunc folder in it, no
    // page is made and the caller shows nothing.
    if (!isLocalPageFile(generator) || !ensureTempFolder() || !ensurePrivateFolder(folder))
        return {};

    ChildProcess renderer;
    ChildProcess::Options options;
    options.program = perlInterpreter(panel_);
    // The generator gets its own path, the page name (a listed page only, checked above) and the
    // output file, and it runs in the perlfunc folder.
    options.arguments = {generator, page, made};
    options.workingFolder = folder;
    if (!renderer.start(options))
        return {};
    // Polls until the process ends, for at most PageGeneratorWaitMs (10 s); on a timeout the
    // process is terminated and no page is returned.
    if (!waits().waitFor([&renderer] { return !renderer.isAlive(); }, PageGeneratorWaitMs)) {
        renderer.terminate();
        return {};
    }
    // The file is checked again after the run: only exit code 0 together with an own plain local
    // page counts as made.
    return renderer.exitCode() == 0 && isOwnPlainFile(made) && isLocalPageFile(made) ? made : QString();
}

bool PerlFunctionPage::ShowPerlFuncPage(const QString& name)
{
    // The typed or listed name is mapped to its page first, so "qw//" shows "qw". An empty result
    // leaves the browser's page and history unchanged.
    const QString file = pageFile(PerlFunctionPageName(name));
    if (file.isEmpty())
        return false;
    // Setting the source adds to the browser history, which drives the Back and Forward buttons
    // through the connections made in the constructor.
    browser_->setSource(QUrl::fromLocalFile(file));
    return true;
}

PerlFunctionPage* StartPerlFunctionPage(TMF_Sub& panel)
{
    // The page is a QObject child of the panel, which owns and deletes it.
    return new PerlFunctionPage(panel);
}

PerlFunctionPage* perlFunctionPage(TMF_Sub* panel)
{
    if (!panel)
        return nullptr;
    // ensurePage is called first so the page exists. The object is then found by the name set in
    // its constructor, among the panel's direct children only; nullptr comes back when none is
    // found.
    panel->ensurePage(TMF_Sub::PerlFunctionsPage);
    return panel->findChild<PerlFunctionPage*>(QStringLiteral("PerlFunctionPage"), Qt::FindDirectChildrenOnly);
}

} // namespace nv
