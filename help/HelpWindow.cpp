/*
 * Builds and runs the help window: the widgets are made first, then the contents tree is filled
 * from the folder's contents.txt and the index from each page's title and keywords, and then the
 * signals are wired. Both tree and index rely on nv::help for page paths and titles. Every page
 * change goes through the browser's source, whose sourceChanged signal keeps current_, the tree's
 * selection and the window title in step. closeEvent records whether the window was active, and
 * hideEvent uses and clears that record to give the keyboard back to returnTo_.
 */
#include "help/HelpWindow.h"
#include "help/LocalPages.h"
#include "platform/ActivationRequest.h"
#include "help/HelpSystem.h"
#include "platform/CommandTable.h"
#include "platform/Shell.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Tree and index items carry their topic id under this role. Book items have none, so clicking
// them opens nothing.
constexpr int TopicRole = Qt::UserRole;

// Only the first 4096 bytes are decoded, which is enough for the head's meta line. An unreadable
// page gives "", so it gets an index entry for its title only.
QString pageHead(const QString& file)
{
    QByteArray bytes;
    return nv::readLocalPage(file, &bytes) ? QString::fromUtf8(bytes.left(4096)) : QString();
}

QStringList keywordsOf(const QString& head)
{
    // The pattern matches only when name comes before content, both double-quoted, in any letter
    // case. For example, content="find; search;;replace " yields find, search and replace.
    static const QRegularExpression re(QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList words;
    const QRegularExpressionMatch m = re.match(head);
    if (m.hasMatch()) {
        for (const QString& w : m.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!w.trimmed().isEmpty())
                words << w.trimmed();
    }
    return words;
}

} // namespace

THelpWindow::THelpWindow(const QString& folder, QWidget* parent) : QWidget(parent, Qt::Window), folder_(folder)
{
    setObjectName(QStringLiteral("MF_Help"));
    setWindowTitle(QStringLiteral("Norvane Help"));
    // With this off, closing only hides the window, so the same object keeps its history, contents
    // and index for the next time it is shown.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* top = new QHBoxLayout;
    auto* contentsButton = new QPushButton(QStringLiteral("&Contents"), this);
    contentsButton->setObjectName(QStringLiteral("ContentsButton"));
    back_ = new QPushButton(QStringLiteral("< &Back"), this);
    back_->setObjectName(QStringLiteral("BackButton"));
    forward_ = new QPushButton(QStringLiteral("&Forward >"), this);
    forward_->setObjectName(QStringLiteral("ForwardButton"));
    top->addWidget(contentsButton);
    top->addWidget(back_);
    top->addWidget(forward_);
    top->addStretch(1);
    close_ = new QPushButton(QStringLiteral("C&lose"), this);
    close_->setObjectName(QStringLiteral("CloseButton"));
    // Hidden here; showEvent decides on each show whether it is needed.
    close_->setVisible(false);
    top->addWidget(close_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("HelpTabs"));
    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("ContentsTree"));
    tree_->setHeaderHidden(true);
    tabs_->addTab(tree_, QStringLiteral("Contents"));
    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexEdit_ = new QLineEdit;
    indexEdit_->setObjectName(QStringLiteral("IndexEdit"));
    indexEdit_->setPlaceholderText(QStringLiteral("Type a word to find"));
    index_ = new QListWidget;
    index_->setObjectName(QStringLiteral("IndexList"));
    indexLayout->addWidget(indexEdit_);
    indexLayout->addWidget(index_);
    tabs_->addTab(indexPage, QStringLiteral("Index"));

    browser_ = new nv::LocalPageBrowser;
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // The browser follows no link by itself: every click reaches linkClicked, which chooses
    // between the desktop and a page of this folder.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    // Relative references in pages, such as images, resolve against the help folder.
    browser_->setSearchPaths({folder_});
    // The pages' look: help.css of the folder (the browser does not follow a page's own style link).
    QByteArray css;
    if (nv::readLocalPage(folder_ + QLatin1String("/help.css"), &css))
        browser_->document()->setDefaultStyleSheet(QString::fromUtf8(css));

    split_ = new QSplitter(this);
    split_->setObjectName(QStringLiteral("HelpSplit"));
    split_->addWidget(tabs_);
    split_->addWidget(browser_);
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);
    split_->setChildrenCollapsible(false);
    // A starting split only; fitContentsWidth trims the contents part once the window has its real
    // width.
    split_->setSizes({contentsWidth_, 600});
    // The width the user gives the contents by the splitter's handle is the one they keep.
    connect(split_, &QSplitter::splitterMoved, this, [this] { contentsWidth_ = split_->sizes().value(0); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addWidget(split_, 1);
    resize(860, 580);

    buildContents();
    buildIndex();

    addCloseKeys();
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(contentsButton, &QPushButton::clicked, this, &THelpWindow::showContentsPage);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    // Both start disabled until the browser reports history to move through.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &THelpWindow::linkClicked);
    connect(browser_, &QTextBrowser::sourceChanged, this, &THelpWindow::sourceChanged);
    // A single click and activation both open the topic, so keyboard users reach pages too.
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString id = item->data(0, TopicRole).toString();
        if (!id.isEmpty())
            showTopic(id);
    });
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString id = item->data(0, TopicRole).toString();
        if (!id.isEmpty())
            showTopic(id);
    });
    // textEdited fires only on the user's typing, not when the text is set by code.
    connect(indexEdit_, &QLineEdit::textEdited, this, &THelpWindow::indexTextEdited);
    connect(indexEdit_, &QLineEdit::returnPressed, this, &THelpWindow::openIndexEntry);
    connect(index_, &QListWidget::itemActivated, this, &THelpWindow::openIndexEntry);
    connect(index_, &QListWidget::itemDoubleClicked, this, &THelpWindow::openIndexEntry);
}

void THelpWindow::addCloseKeys()
{
    // Three shortcuts are grouped under one action list, each bound to close(), and attached to
    // this window so they work wherever its focus is.
    auto* keys = new nv::CommandTable(QStringLiteral("MF_Help"), this);
    const QString list = QStringLiteral("HelpKeys");
    keys->add({
        {.name = list, .kind = nv::CommandKind::ActionList},
        {.name = QStringLiteral("HelpCloseEsc"), .parent = list, .shortcut = QStringLiteral("Esc")},
        {.name = QStringLiteral("HelpCloseCtrlW"), .parent = list, .shortcut = QStringLiteral("Ctrl+W")},
        {.name = QStringLiteral("HelpCloseAltF4"), .parent = list, .shortcut = QStringLiteral("Alt+F4")},
    });
    for (const char* name : {"HelpCloseEsc", "HelpCloseCtrlW", "HelpCloseAltF4"})
        keys->bindItem(QString::fromLatin1(name), [this](nv::Command*) { close(); });
    keys->attach(this);
}

void THelpWindow::showEvent(QShowEvent* event)
{
    // Without a window manager nothing else closes the window with the pointer.
    close_->setVisible(!nv::windowManagerRunning());
    QWidget::showEvent(event);
}

void THelpWindow::closeEvent(QCloseEvent* event)
{
    // Only a help window closed while the user works in it hands the keys back: one closed while
    // another window is active leaves that one active. (By the time it is hidden, it is no longer
    // the active window.)
    closedWhileActive_ = isActiveWindow();
    QWidget::closeEvent(event);
}

void THelpWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The flag is cleared on every hide, so a later hide cannot reuse an old value.
    const bool handBack = std::exchange(closedWhileActive_, false);
    // Hides coming from the window system, a window that was not active at close, and a return
    // window that is gone, hidden or minimized all give nothing back.
    if (event->spontaneous() || !handBack || !returnTo_ || !returnTo_->isVisible() || returnTo_->isMinimized())
        return;
    returnTo_->raise();
    returnTo_->activateWindow();
}

void THelpWindow::buildContents()
{
    // contents.txt: a line without indentation is a book, an indented line a topic id of the book above;
    // '#' starts a comment line.
    QByteArray contents;
    if (!nv::readLocalPage(folder_ + QLatin1String("/contents.txt"), &contents))
        return;
    QTreeWidgetItem* book = nullptr;
    const QStringList lines = QString::fromUtf8(contents).split(QLatin1Char('\n'));   // (a CR goes with trimmed())
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        // text being non-empty means line is too, so front() is valid. For example, "Find" then "
        // 301" makes book "Find" with a child titled by page 301.
        if (!line.front().isSpace()) {
            book = new QTreeWidgetItem(tree_, {text});
            book->setFlags(Qt::ItemIsEnabled);
            book->setExpanded(true);
            continue;
        }
        // Ids without a page are left out silently.
        if (nv::help::topicFile(text).isEmpty())
            continue;
        // A topic listed before any book becomes a top-level item.
        auto* item = book ? new QTreeWidgetItem(book, {nv::help::topicTitle(text)})
                          : new QTreeWidgetItem(tree_, {nv::help::topicTitle(text)});
        item->setData(0, TopicRole, text);
        // sourceChanged uses this map to select the shown page in the tree. A repeated id keeps
        // its last item.
        treeItems_.insert(text, item);
    }
    tree_->expandAll();
}

void THelpWindow::buildIndex()
{
    struct Entry { QString word, id; };
    std::vector<Entry> entries;
    QHash<QString, int> uses;
    for (const QString& id : nv::help::topicIds()) {
        const QString head = pageHead(nv::help::topicFile(id));
        QStringList words = keywordsOf(head);
        words.prepend(nv::help::topicTitle(id));
        // Duplicates are removed per page, ignoring case, so a title "Find" plus keyword "find"
        // give one entry. uses counts, per lower-cased word, how many entries carry it.
        QStringList seen;
        for (const QString& w : words) {
            if (seen.contains(w, Qt::CaseInsensitive))
                continue;
            seen << w;
            entries.push_back({w, id});
            ++uses[w.toLower()];
        }
    }
    // Words are sorted ignoring case, and the same word is ordered by topic id so the list order
    // is fixed.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int c = QString::compare(a.word, b.word, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.id < b.id;
    });
    for (const Entry& e : entries) {
        // A word that leads to several pages names the page too.
        const QString text = uses.value(e.word.toLower()) > 1
                                 ? e.word + QLatin1String(", ") + nv::help::topicTitle(e.id) : e.word;
        auto* item = new QListWidgetItem(text, index_);
        item->setData(TopicRole, e.id);
    }
}

bool THelpWindow::showTopic(const QString& topicId)
{
    const QString file = nv::help::topicFile(topicId);
    if (file.isEmpty()) {
        // current_ is cleared because the note is not a topic page; the note links to the start
        // topic.
        current_.clear();
        browser_->setHtml(QStringLiteral("<h2>Topic not found</h2><p>There is no help page for the topic \"%1\".</p>"
                                         "<p>See the <a href=\"%2.html\">contents</a>.</p>")
                              .arg(topicId.toHtmlEscaped(), startTopic()));
        return false;
    }
    // Setting the source adds to the browser's history and fires sourceChanged, which updates
    // current_, the tree and the title.
    browser_->setSource(QUrl::fromLocalFile(file));
    return true;
}

void THelpWindow::showContentsPage()
{
    tabs_->setCurrentIndex(0);
    showTopic(startTopic());
}

void THelpWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitContentsWidth();
}

void THelpWindow::fitContentsWidth()
{
    // A narrow window (beside a dialog on a small or scaled screen) keeps most of its width for the
    // page: the contents take at most a third of it, and their own width where the window is wide.
    const QList<int> sizes = split_->sizes();
    // This guards against resize events that arrive before the splitter holds both panes with a
    // size.
    if (sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    if (total <= 0)
        return;
    // For example, with contentsWidth_ 260 and a total of 600, min(260, 200) gives 200; with a
    // total of 1200 it gives 260. The tabs' minimum hint is the floor in both cases.
    const int contents = std::max(std::min(contentsWidth_, total / 3), tabs_->minimumSizeHint().width());
    // Nothing is set when the width is already right, and contents below the total keep the page
    // pane from being squeezed to nothing.
    if (contents != sizes[0] && contents < total)
        split_->setSizes({contents, total - contents});
}

void THelpWindow::bringToFront()
{
    // A minimized window is restored; otherwise show() covers a hidden window. In both cases
    // activation is requested afterward.
    if (isMinimized())
        nv::restoreWindow(*this);
    else
        show();
    nv::requestActivation(*this);
}

void THelpWindow::linkClicked(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // Web and mail addresses go to the desktop. Every other scheme falls through to the
    // help-folder check below.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        nv::Shell::open(url.toString());
        return;
    }
    // A page of the help folder, by its name ("301.html", "411.html#paths").
    const QUrl resolved = browser_->source().resolved(url);
    const QFileInfo target(resolved.toLocalFile());
    // A target is opened only when it passes the local-page check and its folder, with symlinks
    // resolved, is the help folder itself; any other link is ignored without a note.
    if (resolved.isLocalFile() && nv::isLocalPageFile(resolved.toLocalFile())
        && QDir(target.absolutePath()).canonicalPath() == QDir(folder_).canonicalPath())
        browser_->setSource(resolved);
}

void THelpWindow::sourceChanged(const QUrl& url)
{
    // For example, ".../help/301.html" gives "301". Anything that is not a local file gives "".
    current_ = url.isLocalFile() ? QFileInfo(url.toLocalFile()).completeBaseName() : QString();
    // A page that is not in the contents leaves the tree's selection as it was.
    if (QTreeWidgetItem* item = treeItems_.value(current_))
        tree_->setCurrentItem(item);
    setWindowTitle(current_.isEmpty() ? QStringLiteral("Norvane Help")
                                      : QStringLiteral("Norvane Help - ") + nv::help::topicTitle(current_));
}

void THelpWindow::indexTextEdited(const QString& text)
{
    for (int i = 0; i < index_->count(); ++i) {
        // The first entry starting with the typed text, ignoring case and surrounding spaces, is
        // selected and scrolled to the top; an empty text matches row 0. Text that matches nothing
        // leaves the selection as it was.
        if (index_->item(i)->text().startsWith(text.trimmed(), Qt::CaseInsensitive)) {
            index_->setCurrentRow(i);
            index_->scrollToItem(index_->item(i), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void THelpWindow::openIndexEntry()
{
    // With no current entry, Enter or activation does nothing.
    if (QListWidgetItem* item = index_->currentItem())
        showTopic(item->data(TopicRole).toString());
}
