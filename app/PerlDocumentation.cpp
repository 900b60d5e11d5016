/*
 * Shows the Perl documentation in a window of the main window's own, from HTML pages made on
 * demand by a Perl generator script. pageFile turns a page name into an HTML file in the temporary
 * folder's "perldoc" subfolder, running the generator only for a page not yet made there. showPage
 * and followLink put such files into one browser window, made on first use and kept hidden between
 * showings. openLocalDocumentation prefers what the user's setting names and falls back to these
 * pages. quit deletes the window at the program's end.
 */
#include "app/PerlDocumentation.h"
#include "app/MainWindow.h"
#include "help/LocalPages.h"
#include "process/ChildProcess.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/TempFolder.h"
#include "platform/Waits.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace nv::perldoc {

namespace {

constexpr int PageGeneratorWaitMs = 20000;   // perlfunc, the largest page, takes a few seconds
const QString Caption = QStringLiteral("Perl Documentation");

// QPointer goes null once the window is deleted, so showPage makes a new one after quit.
QPointer<QWidget> docWindow;
QPointer<QTextBrowser> docBrowser;

bool isPageName(const QString& page)
{
    // A lowercase letter, then up to 40 lowercase letters or digits, over the whole string:
    // "perlfunc" passes, while "Perl" and "../x" fail, so no slash or dot reaches the path built
    // from the name.
    static const QRegularExpression re(QStringLiteral("\\A[a-z][a-z0-9]{0,40}\\z"));
    return re.match(page).hasMatch();
}

QString perlInterpreter()
{
    // An Exe setting of only blanks falls back to /usr/bin/perl; a non-blank one is used as it
    // stands, untrimmed.
    if (MF_Start && !MF_Start->settings().Exe.trimmed().isEmpty())
        return MF_Start->settings().Exe;
    return QStringLiteral("/usr/bin/perl");
}

QString folder() { return tempFolder() + QStringLiteral("perldoc"); }

void showError(const QString& text)
{
    prompts().message(text, Prompts::Icon::Error, Prompts::Ok, Caption);
}

// A link in a page: another page of the documentation stays in the window (made when first
// followed), an anchor scrolls, anything else goes to the desktop.
void followLink(const QUrl& link)
{
    if (!docBrowser)
        return;
    // Relative links resolve against the page shown, so "perlsyn.html" from a page in the folder
    // names a file in that same folder.
    const QUrl target = docBrowser->source().resolved(link);
    if (!target.isLocalFile()) {
        Shell::open(target.toString());
        return;
    }
    const QFileInfo file(target.toLocalFile());
    // Only an .html file directly in the perldoc folder counts as ours; its base name goes through
    // pageFile, which makes the page if it is absent.
    if (QFileInfo(file.absolutePath()) != QFileInfo(folder()) || file.suffix() != QLatin1String("html")) {
        Shell::open(link.toString());   // not one of ours: never shown here
        return;
    }
    QString error;
    if (pageFile(file.completeBaseName(), &error).isEmpty()) {
        showError(error);
        return;
    }
    docBrowser->setSource(target);
}

void makeWindow()
{
    auto* w = new QWidget(MF_Start, Qt::Window);
    w->setObjectName(QStringLiteral("MF_PerlDoc"));
    w->setWindowTitle(Caption);
    // Closing only hides the window, so its history survives until quit deletes it.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* back = new QPushButton(QStringLiteral("< &Back"), w);
    back->setObjectName(QStringLiteral("BackButton"));
    auto* forward = new QPushButton(QStringLiteral("&Forward >"), w);
    forward->setObjectName(QStringLiteral("ForwardButton"));
    auto* contents = new QPushButton(QStringLiteral("&Contents"), w);
    contents->setObjectName(QStringLiteral("ContentsButton"));
    auto* top = new QHBoxLayout;
    top->addWidget(contents);
    top->addWidget(back);
    top->addWidget(forward);
    top->addStretch(1);
    auto* browser = new LocalPageBrowser(w);
    browser->setObjectName(QStringLiteral("PerlDocBrowser"));
    // With the browser's own link handling off, every click goes through followLink.
    browser->setOpenLinks(false);
    auto* layout = new QVBoxLayout(w);
    layout->addLayout(top);
    layout->addWidget(browser, 1);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, &followLink);
    QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    QObject::connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    QObject::connect(contents, &QPushButton::clicked, browser, [] { showPage(startPage()); });
    back->setEnabled(false);
    forward->setEnabled(false);
    w->resize(760, 560);
    docWindow = w;
    docBrowser = browser;
}

} // namespace

QString pageFile(const QString& page, QString* error)
{
    QString why;
    if (!error)
        error = &why;
    // The messages below are written through the pointer, so a null one is pointed at a local
    // string.
    if (!isPageName(page)) {
        *error = QStringLiteral("\"%1\" is not a page of the Perl documentation.").arg(page);
        return {};
    }
    const QString made = folder() + QLatin1Char('/') + page + QStringLiteral(".html");
    // A page already made is returned without running the generator again.
    if (isLocalPageFile(made))
        return made;
    const QString generator = sharedDataFolder() + QStringLiteral("perldoc/perldoc_page.pl");
    QString folderError;
    if (!isLocalPageFile(generator)) {
        *error = QStringLiteral("The page generator \"%1\" is missing.").arg(generator);
        return {};
    }
    if (!ensureTempFolder(&folderError) || !ensurePrivateFolder(folder(), &folderError)) {
        *error = QStringLiteral("The folder \"%1\" cannot be made: %2").arg(folder(), folderError);
        return {};
    }
    ChildProcess renderer;
    ChildProcess::Options options;
    options.program = perlInterpreter();
    // The generator gets its own path, the page name and the file to write.
    options.arguments = {generator, page, made};
    options.workingFolder = folder();
    if (!renderer.start(options)) {
        *error = QStringLiteral("The Perl interpreter \"%1\" cannot be started (Perl > Options).")
                     .arg(options.program);
        return {};
    }
    // A generator still running after the bound is terminated and reported as too slow.
    if (!waits().waitFor([&renderer] { return !renderer.isAlive(); }, PageGeneratorWaitMs)) {
        renderer.terminate();
        *error = QStringLiteral("The page \"%1\" took too long to make.").arg(page);
        return {};
    }
    // Success needs both exit code 0 and the file in place; code 0 without a file falls to the
    // default message with code 0.
    if (renderer.exitCode() == 0 && isLocalPageFile(made))
        return made;
    switch (renderer.exitCode()) {
    case 1:
        *error = QStringLiteral("The Perl documentation has no page \"%1\".").arg(page);
        break;
    case 3:
        *error = QStringLiteral("The local Perl documentation is not installed: the package perl-doc "
                                "is missing (as root: apt-get install perl-doc).");
        break;
    default:
        *error = QStringLiteral("The page \"%1\" could not be made (the generator ended with code %2).")
                     .arg(page)
                     .arg(renderer.exitCode());
    }
    return {};
}

bool showPage(const QString& page)
{
    QString error;
    const QString file = pageFile(page, &error);
    if (file.isEmpty()) {
        showError(error);
        return false;
    }
    // The window is made only after a page exists, so a failed first request shows a box and no
    // window.
    if (!docWindow)
        makeWindow();
    docBrowser->setSource(QUrl::fromLocalFile(file));
    docWindow->show();
    docWindow->raise();
    docWindow->activateWindow();
    return true;
}

void openLocalDocumentation(const QString& docSetting)
{
    const QString doc = docSetting.trimmed();
    if (!doc.isEmpty()) {
        const QUrl url = Shell::toUrl(doc);
        // A non-file URL, or a local file that exists, goes to the desktop; a failure there gives
        // its box with no fallback, while a missing local file falls through to the installed
        // pages.
        if (!url.isLocalFile() || QFileInfo::exists(url.toLocalFile())) {
            if (!Shell::open(doc))
                showError(QStringLiteral("No program on this desktop opens the Perl documentation \"%1\".").arg(doc));
            return;
        }
    }
    // The setting names nothing that is there (Debian ships no HTML edition): the installed pages.
    showPage(startPage());
}

QWidget* window() { return docWindow; }
QTextBrowser* browser() { return docBrowser; }

void quit()
{
    // Deleting a null QPointer does nothing; otherwise the pointer goes null, so a later showPage
    // rebuilds the window.
    delete docWindow;
}

} // namespace nv::perldoc
