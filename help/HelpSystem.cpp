#include "help/HelpSystem.h"
#include "help/HelpWindow.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QWindow>

namespace nv::help {

namespace {

QString& folderOverride()
{
    static QString f;
    return f;
}

std::function<QString()>& configuredFolderSource()
{
    static std::function<QString()> source;
    return source;
}

QPointer<THelpWindow>& theWindow()
{
    static QPointer<THelpWindow> w;
    return w;
}

bool holdsPages(const QString& dir)
{
    return !dir.isEmpty() && QFileInfo(dir + QLatin1String("/contents.txt")).isFile();
}

// Topic ids are file names of our own making: letters, digits, '-' and '_'. Anything else (a path, "..")
// is never looked up.
bool plainId(const QString& id)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,40}$"));
    return re.match(id).hasMatch();
}

THelpWindow* ensureWindow()
{
    if (!theWindow())
        theWindow() = new THelpWindow(folder());
    return theWindow();
}

// Shows the window in front. Opened from a modal dialog (a Help button), the window belongs to that
// dialog as a window of its own: the dialog's modality then spares it, so its contents, links and
// close box answer while the dialog stays open. Opened otherwise it belongs to no window, and a
// dialog opened later keeps it out of reach like every other window.
void present(THelpWindow* w)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == w)
        modal = nullptr;
    QWindow* owner = modal ? modal->window()->windowHandle() : nullptr;
    w->winId();   // its native window, to hang it under the dialog's
    if (QWindow* handle = w->windowHandle(); handle && handle->transientParent() != owner)
        handle->setTransientParent(owner);
    w->bringToFront();
}

} // namespace

QString folder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    if (const auto& source = configuredFolderSource()) {
        const QString configured = source();
        if (holdsPages(configured))
            return configured;
    }
    const QString beside = sharedDataFolder() + QLatin1String("help");
    if (holdsPages(beside))
        return beside;
    return QStringLiteral(NORVANE_SOURCE_DIR "/data/help");
}

void setConfiguredFolderSource(std::function<QString()> source)
{
    configuredFolderSource() = std::move(source);
}

void setFolderOverride(const QString& f)
{
    folderOverride() = f;
}

QString topicFile(const QString& topicId)
{
    if (!plainId(topicId))
        return {};
    const QString file = folder() + QLatin1Char('/') + topicId + QLatin1String(".html");
    return QFileInfo(file).isFile() ? file : QString();
}

QStringList topicIds()
{
    QStringList ids;
    const QFileInfoList pages = QDir(folder()).entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QFileInfo& page : pages)
        ids << page.completeBaseName();
    return ids;
}

QString topicTitle(const QString& topicId)
{
    QFile file(topicFile(topicId));
    if (!file.open(QIODevice::ReadOnly))
        return topicId;
    const QString text = QString::fromUtf8(file.read(4096));
    static const QRegularExpression re(QStringLiteral("<title>([^<]*)</title>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    const QString title = m.hasMatch() ? m.captured(1).trimmed() : QString();
    return title.isEmpty() ? topicId : title;
}

bool showTopic(const QString& topicId)
{
    THelpWindow* w = ensureWindow();
    const bool found = w->showTopic(topicId);
    present(w);
    return found;
}

void showContents()
{
    THelpWindow* w = ensureWindow();
    w->showContentsPage();
    present(w);
}

THelpWindow* window()
{
    return theWindow();
}

void quit()
{
    if (THelpWindow* w = theWindow())
    {
        w->close();
        w->deleteLater();
    }
    theWindow() = nullptr;
}

} // namespace nv::help

namespace nv {
std::function<void()> showsHelpTopic(const QString& topic)
{
    return [topic] { help::showTopic(topic); };
}
} // namespace nv
