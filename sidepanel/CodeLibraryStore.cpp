// The code library's folder: names, snippet files and the tree every view builds from it.
#include "sidepanel/CodeLibraryStore.h"

#include "platform/UserTextFile.h"

#include "platform/DeferredIcon.h"
#include "platform/ImageList.h"
#include "platform/TextCodec.h"
#include "platform/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTreeWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

namespace nv {

namespace {

// Categories deeper than this are listed without their contents (a guard against runaway nesting).
constexpr int MaxDepth = 64;

const ImageList& libraryImages()
{
    static const ImageList list({
        {"folder", "folder.svg"},              // ImgCategory
        {"folder-open", "folder.svg"},         // ImgCategoryOpen
        {"text-x-generic", "new.svg"},         // ImgSnippet
        {"folder", "folder.svg"},              // category, selected
        {"folder-open", "folder.svg"},         // expanded category, selected
        {"text-x-generic", "new.svg"},         // snippet, selected
    });
    return list;
}

bool isCategory(const QFileInfo& info)
{
    // A plain folder only: not a link, not hidden (a name beginning with "."), not read-only.
    return info.isDir() && !info.isSymLink() && !info.fileName().startsWith(QLatin1Char('.'))
        && info.permissions().testFlag(QFileDevice::WriteOwner);
}

} // namespace

QString CodeLibraryFolder(const QString& programFolder)
{
    if (programFolder.isEmpty())
        return {};
    return programFolder + QStringLiteral("/Code Library");
}

bool IsValidLibraryName(const QString& text)
{
    const QString name = trimControls(text);
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = u == 32 || u == 45 || (u >= 48 && u <= 57) || (u >= 65 && u <= 90) || u == 95
            || (u >= 97 && u <= 122);
        if (!ok)
            return false;
    }
    return true;
}

bool IsSnippetName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && fileName.mid(dot).compare(QLatin1String(".txt"), Qt::CaseInsensitive) == 0;
}

QString SnippetCaption(const QString& fileName)
{
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QIcon LibraryNodeIcon(int image)
{
    // One icon a picture, shared by every node, drawn when a node is first shown.
    static QHash<int, QIcon> made;
    if (const auto it = made.constFind(image); it != made.cend())
        return *it;
    ImageList::ensureIconTheme();
    // The selected pictures (image + 3) are the same drawings; the tree shows them in its selected mode.
    const QIcon drawn = libraryImages().icon(image, ImageList::Variant::HighColour);
    if (drawn.isNull())
        return {};
    const QIcon icon = deferredIcon([drawn] {
        QIcon sized;
        for (int size : {16, 22}) {
            const QPixmap pixmap = drawn.pixmap(size);
            sized.addPixmap(pixmap, QIcon::Normal);
            sized.addPixmap(pixmap, QIcon::Selected);
        }
        return sized;
    });
    made.insert(image, icon);
    return icon;
}

QStringList ReadSnippetLines(const QString& path, bool* ok, QString* error)
{
    const UserTextFile file = readUserTextFile(path);
    if (ok)
        *ok = file.ok;
    if (!file.ok) {
        if (error)
            *error = file.error;
        return {};
    }
    QString text = file.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool WriteNewLibraryFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // A new file only: the name of a snippet that is there already is refused, never replaced.
    const QString reason = createUserFile(QFileInfo(path).absoluteFilePath(), bytes);
    if (error)
        *error = reason;
    return reason.isEmpty();
}

// ---- The tree ---------------------------------------------------------------------------------------

void LibraryTree::build(const QString& folder)
{
    tree->setUpdatesEnabled(false);
    TreeLoaded = false;
    tree->clear();
    TreeLoaded = true;
    NodeFiles.clear();
    NodeFolders.clear();
    NodeCount = 0;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        loadFolder(folder, nullptr, 0);
    tree->setUpdatesEnabled(true);
}

QTreeWidgetItem* LibraryTree::addNode(QTreeWidgetItem* parent, const QString& caption, int image)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, caption);
    item->setIcon(0, LibraryNodeIcon(image));
    item->setData(0, LibraryImageRole, image);
    item->setData(0, LibraryIndexRole, NodeCount);
    ++NodeCount;
    return item;
}

void LibraryTree::loadFolder(const QString& folder, QTreeWidgetItem* parent, int depth)
{
    // By name, whatever order the file system keeps them in: snippets and categories side by side,
    // letter case aside (a tie decided by case, so the order never depends on the file system).
    QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                       QDir::Unsorted);
    std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const int c = QString::compare(a.fileName(), b.fileName(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.fileName() < b.fileName();
    });
    for (const QFileInfo& info : std::as_const(entries)) {
        const QString name = info.fileName();
        const QString path = folder + QLatin1Char('/') + name;
        if (IsSnippetName(name)) {
            addNode(parent, SnippetCaption(name), ImgSnippet);
            NodeFiles << path;
            NodeFolders << QString();
        } else if (isCategory(info)) {
            QTreeWidgetItem* node = addNode(parent, name, ImgCategory);
            NodeFiles << QString();
            NodeFolders << path;
            if (depth < MaxDepth)
                loadFolder(path, node, depth + 1);
        }
    }
}

int LibraryTree::indexOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return -1;
    bool ok = false;
    const int index = item->data(0, LibraryIndexRole).toInt(&ok);
    return ok ? index : -1;
}

QTreeWidgetItem* LibraryTree::itemAt(int index) const
{
    if (index < 0)
        return nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (indexOf(*it) == index)
            return *it;
    }
    return nullptr;
}

void LibraryTree::updateExpandedPicture(QTreeWidgetItem* item, bool expanded)
{
    if (!item || item->data(0, LibraryImageRole).toInt() == ImgSnippet)
        return;
    const int image = expanded ? ImgCategoryOpen : ImgCategory;
    item->setIcon(0, LibraryNodeIcon(image));
    item->setData(0, LibraryImageRole, image);
}

void LibraryTree::connectPictures()
{
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree,
                     [](QTreeWidgetItem* item) { updateExpandedPicture(item, true); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree,
                     [](QTreeWidgetItem* item) { updateExpandedPicture(item, false); });
}

} // namespace nv
