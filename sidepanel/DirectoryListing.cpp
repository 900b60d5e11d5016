// The directory window's listing: enumeration, the Computer root, the eight orders, Up One Level, the
// Arrange items, the list's data, colours and type-ahead search.
#include "sidepanel/DirectoryListing.h"

#include "forms/SidePanelCommands.h"
#include "forms/SidePanelItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/NativePath.h"
#include "platform/Prompts.h"
#include "sidepanel/SidePanelService.h"
#include "sidepanel/SlowClickRename.h"

#include <QApplication>
#include <QCollator>
#include <QColor>
#include <QDir>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QPalette>
#include <QStorageInfo>
#include <QTreeView>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace nv {

// The Computer root's path; ShowFolder lists mounted places for it instead of reading a directory,
// and every "::" prefix check in this file treats such paths as having no real folder (no status
// text, no Refresh, no Up One Level).
const QString DirectoryListing::ComputerPath = QStringLiteral("::Computer");

namespace {

// Indexed by the same key 0..3 as ArrangeState and sortFromMarks: name, type, size, date.
const char* const ArrangeItems[4] = {panelitem::ArrangeByName, panelitem::ArrangeByType, panelitem::ArrangeBySize,
                                     panelitem::ArrangeByModified};

// Restores the cursor however the listing ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A missing time counts as 0, so items whose stat failed come first in an ascending date order.
qint64 timeKey(const QDateTime& t)
{
    return t.isValid() ? t.toMSecsSinceEpoch() : 0;
}

// Icons are cached by kind: all places share ":drive", all folders ":folder", files their MIME
// type's name, so each kind is looked up once; callers copy the returned icon at once.
const QIcon& iconFor(const ShellItem& item, const QMimeType& mime)
{
    static QFileIconProvider provider;
    static QHash<QString, QIcon> cache;
    QString key = item.place ? QStringLiteral(":drive") : item.folder ? QStringLiteral(":folder") : mime.name();
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QIcon icon;
    if (item.place)
        icon = provider.icon(QFileIconProvider::Drive);
    else if (item.folder)
        icon = provider.icon(QFileIconProvider::Folder);
    else
        icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), provider.icon(QFileIconProvider::File)));
    return *cache.insert(key, icon);
}

// File system types that hold no user files.
bool pseudoFileSystem(const QByteArray& type)
{
    // Compared by exact file system type name, as QStorageInfo reports it.
    static const QList<QByteArray> pseudo = {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs",
                                             "pstore", "bpf", "debugfs", "tracefs", "mqueue", "hugetlbfs", "fusectl",
                                             "configfs", "autofs", "binfmt_misc", "rpc_pipefs", "nsfs", "efivarfs",
                                             "fuse.gvfsd-fuse", "fuse.portal"};
    return pseudo.contains(type);
}

} // namespace

// ---- Orders ---------------------------------------------------------------------------------------

int CompareText(const QString& a, const QString& b)
{
    // Case-insensitive locale collation; when it calls two names equal, a plain case-insensitive
    // comparison decides, and only then can the result be 0.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int c = collator.compare(a, b);
    return c != 0 ? c : QString::compare(a, b, Qt::CaseInsensitive);
}

// Only ASCII a..z are raised: "readme.txt" becomes "README.TXT", while accented letters stay as
// they are, so type-ahead ignores case only for ASCII.
QString AsciiUpperCase(const QString& text)
{
    QString out = text;
    for (QChar& ch : out) {
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    }
    return out;
}

// Folders always precede files whatever the order; the items are moved out of the list and the
// list is refilled at the end.
void SortItems(QList<ShellItem>& items, SortOrder order)
{
    QList<ShellItem> folders, files;
    for (ShellItem& item : items)
        (item.folder ? folders : files).append(std::move(item));

    auto byName = [](const ShellItem& a, const ShellItem& b) { return CompareText(a.DisplayName, b.DisplayName) < 0; };
    auto byNameDesc = [](const ShellItem& a, const ShellItem& b) { return CompareText(a.DisplayName, b.DisplayName) > 0; };
    auto byType = [](const ShellItem& a, const ShellItem& b) { return CompareText(a.TypeName, b.TypeName) < 0; };
    auto byTypeDesc = [](const ShellItem& a, const ShellItem& b) { return CompareText(a.TypeName, b.TypeName) > 0; };
    auto bySize = [](const ShellItem& a, const ShellItem& b) { return a.Size < b.Size; };
    auto bySizeDesc = [](const ShellItem& a, const ShellItem& b) { return a.Size > b.Size; };
    auto byTime = [](const ShellItem& a, const ShellItem& b) { return timeKey(a.Modified) < timeKey(b.Modified); };
    auto byTimeDesc = [](const ShellItem& a, const ShellItem& b) { return timeKey(a.Modified) > timeKey(b.Modified); };

    // A stable sort keeps the earliest of equal keys first, as a selection sort taking the first
    // strictly smaller (or larger) candidate does.
    auto sortBoth = [&](auto folderKey, auto fileKey) {
        std::stable_sort(folders.begin(), folders.end(), folderKey);
        std::stable_sort(files.begin(), files.end(), fileKey);
    };
    switch (order) {
    case SortOrder::NameAscending: sortBoth(byName, byName); break;
    case SortOrder::NameDescending: sortBoth(byNameDesc, byNameDesc); break;
    // Type and size orders sort folders by name, since every folder has the type "Folder" and size
    // 0; date orders sort folders by date too.
    case SortOrder::TypeAscending: sortBoth(byName, byType); break;
    case SortOrder::TypeDescending: sortBoth(byName, byTypeDesc); break;
    case SortOrder::SizeAscending: sortBoth(byName, bySize); break;
    case SortOrder::SizeDescending: sortBoth(byName, bySizeDesc); break;
    case SortOrder::ModifiedAscending: sortBoth(byTime, byTime); break;
    case SortOrder::ModifiedDescending: sortBoth(byTimeDesc, byTimeDesc); break;
    }
    // Folders first, then files, each part sorted on its own.
    items = folders + files;
}

// ---- The list's data ------------------------------------------------------------------------------

void DirectoryModel::setItems(QList<ShellItem> items)
{
    // A reset drops the view's current index; ShowFolder sets it again afterwards.
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

int DirectoryModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: no item has children.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant DirectoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    const ShellItem& item = items_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item.DisplayName;
    case Qt::DecorationRole:
        return item.icon;
    // Later checks override earlier ones, so System beats Hidden beats ReadOnly: a ".cfg" file
    // without its owner write bit gets the disabled text colour, not green; an empty value keeps
    // the view's default colour.
    case Qt::ForegroundRole: {
        // A later attribute overrides an earlier one.
        QVariant colour;
        if (item.Attributes & ShellItem::ReadOnly)
            colour = QColor(0x00, 0x80, 0x00);
        if (item.Attributes & ShellItem::Hidden)
            colour = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        if (item.Attributes & ShellItem::System)
            colour = QColor(0x00, 0x00, 0x80);
        return colour;
    }
    case Qt::ToolTipRole:
        // Only places get a tooltip, showing their path behind names like "Home".
        return item.place ? item.path : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags DirectoryModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    // Places are never editable, so the home folder and volumes cannot be renamed from the list.
    if (index.isValid() && index.row() < items_.size() && !items_[index.row()].place)
        f |= Qt::ItemIsEditable;
    return f;
}

// Always returns false, so the model's text never changes here; the name shown changes only when
// the folder is listed again after a successful rename.
bool DirectoryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= items_.size())
        return false;
    const QString text = value.toString();
    if (text == items_[index.row()].DisplayName)
        return false;   // the edit ended without new text
    // The rename lists the folder again, which must not happen inside the editor's commit.
    const QString path = items_[index.row()].path;
    // Queued so that DirectoryWindow::Rename, which relists the folder and resets this model, runs
    // after the editor has finished committing.
    QMetaObject::invokeMethod(this, [this, path, text] { emit renameRequested(path, text); }, Qt::QueuedConnection);
    return false;
}

// Type-ahead search: DisplayRole prefix, fixed-string and exact searches are all handled as one
// ASCII-case-insensitive prefix test that returns at most the first hit; other roles and kinds use
// the base search.
QModelIndexList DirectoryModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                      Qt::MatchFlags flags) const
{
    const Qt::MatchFlags kind = flags & Qt::MatchTypeMask;
    if (role != Qt::DisplayRole || (kind != Qt::MatchStartsWith && kind != Qt::MatchFixedString
                                     && kind != Qt::MatchExactly))
        return QAbstractListModel::match(start, role, value, hits, flags);
    QModelIndexList found;
    const int count = int(items_.size());
    if (count == 0)
        return found;
    const QString text = AsciiUpperCase(value.toString());
    // The search starts at the start row, or at row 0 without one. With rows "alpha", "Beta",
    // "bravo", start 2 and text "b", row 2 ("BRAVO") is the hit.
    const int first = start.isValid() ? start.row() : 0;
    int row = first;
    do {
        if (AsciiUpperCase(items_[row].DisplayName).startsWith(text)) {
            found << index(row);
            break;
        }
        ++row;
        // Without MatchWrap the search ends after the last row; with it, it goes on from row 0 and
        // stops on coming back to the start row.
        if (row >= count) {
            if (!(flags & Qt::MatchWrap))
                break;
            row = 0;
        }
    } while (row != first);
    return found;
}

// ---- Listing --------------------------------------------------------------------------------------

DirectoryListing::DirectoryListing(TMF_Sub& panel, QTreeView* view)
    : QObject(&panel)
    , panel_(panel)
    , view_(view)
    , model_(new DirectoryModel(this))
{
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setHeaderHidden(true);
    view_->setUniformRowHeights(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // F2 or a slow second click on the selected item edits its label (renames it).
    view_->setEditTriggers(QAbstractItemView::EditKeyPressed);
    new SlowClickRename(view_);
    view_->setIconSize(QSize(16, 16));
    view_->header()->setStretchLastSection(true);
    // Tracking on both view and viewport makes mouse moves arrive with no button held, which the
    // event filter below needs.
    view_->setMouseTracking(true);
    view_->viewport()->setMouseTracking(true);
    viewport_ = view_->viewport();
    view_->viewport()->installEventFilter(this);
}

QString DirectoryListing::CurrentFolderPath() const
{
    return panel_.CurrentFolderPath;
}

bool DirectoryListing::isRootListing() const
{
    // True only while the listed folder is the one last shown as root; before any root listing it
    // is false.
    return !rootFolderPath_.isEmpty() && panel_.CurrentFolderPath == rootFolderPath_;
}

void DirectoryListing::ShowRoot()
{
    ShowFolder(ComputerPath, true);
}

// The sentinel passes untouched; other paths are made absolute and cleaned, so "/home/u/docs/.."
// lists "/home/u", and a relative path resolves against the process's current directory.
bool DirectoryListing::NavigateToPath(const QString& path)
{
    if (path == ComputerPath)
        return ShowFolder(path, false);
    return ShowFolder(QDir::cleanPath(QDir(path).absolutePath()), false);
}

// Reading comes first: on failure the error is shown and the previous listing and
// CurrentFolderPath stay.
bool DirectoryListing::ShowFolder(const QString& path, bool isRoot)
{
    QList<ShellItem> items;
    if (path == ComputerPath) {
        items = computerItems();
    } else {
        QString error;
        items = EnumerateFolder(path, error);
        if (!error.isEmpty()) {
            prompts().message(error, Prompts::Icon::Error, Prompts::Ok);
            return false;
        }
    }
    // Set before the sort check, since isRootListing reads it.
    panel_.CurrentFolderPath = path;
    if (isRoot)
        rootFolderPath_ = path;
    // The root listing keeps computerItems' order: home, "/", then volumes by path.
    if (!isRootListing())
        SortItems(items, sortFromMarks());
    // Updates stay off through the reset and selection so the view repaints once.
    view_->setUpdatesEnabled(false);
    model_->setItems(std::move(items));
    panel_.SetStatusText(path.startsWith(QLatin1String("::")) ? QString() : shownPath(path));
    // An empty folder leaves no current row, so selectedItem returns nullptr.
    if (model_->rowCount() > 0) {
        const QModelIndex first = model_->index(0);
        view_->setCurrentIndex(first);
        view_->scrollTo(first);
    }
    view_->setUpdatesEnabled(true);
    return true;
}

QList<ShellItem> DirectoryListing::EnumerateFolder(const QString& path, QString& error) const
{
    QList<ShellItem> items;
    // The folder must be a directory that can be read; otherwise the system's reason is shown. Names are
    // read as bytes: one that is not UTF-8 is listed (shown as Windows-1252) and opens by its own bytes.
    const QByteArray folder = nativePath(path);
    // On failure the error is the system's reason followed by the path, e.g. "Permission
    // denied.\r\n/root", and the list is empty.
    DIR* d = ::opendir(folder.constData());
    if (!d) {
        const int err = errno;
        error = QString::fromLocal8Bit(std::strerror(err)) + QStringLiteral(".\r\n") + shownPath(path);
        return items;
    }
    // Made only after opendir succeeds; its destructor restores the cursor on every return below.
    WaitCursor wait;
    static const QMimeDatabase mimes;
    // Exactly one slash joins folder and name: "/" stays "/", "/home" becomes "/home/".
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    while (const dirent* entry = ::readdir(d)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        // Stat is relative to the open directory; flag 0 follows links, so a link to a folder
        // lists as a folder, while a dangling link stays unknown: a file of size 0 with no date or
        // attributes.
        const bool known = ::fstatat(::dirfd(d), entry->d_name, &st, 0) == 0;   // links followed; not a dangling one
        ShellItem item;
        item.path = pathFromNativeBytes(prefix + name);
        item.DisplayName = shownPath(pathFromNativeBytes(name));
        item.folder = known && S_ISDIR(st.st_mode);
        QMimeType mime;
        if (item.folder) {
            item.TypeName = QStringLiteral("Folder");
        } else {
            // The type comes from the name's extension only; the file's content is not read.
            mime = mimes.mimeTypeForFile(item.DisplayName, QMimeDatabase::MatchExtension);
            item.TypeName = mime.comment();
            // Size is counted for regular files only; devices, pipes and unknown items show 0.
            item.Size = known && S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
        }
        if (known) {
            // Seconds and nanoseconds become milliseconds: 12 s and 500000000 ns give 12500.
            item.Modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
            // Read-only means the owner's write bit is clear; group and other bits are not looked
            // at.
            if (!(st.st_mode & S_IWUSR))
                item.Attributes |= ShellItem::ReadOnly;
            if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
                item.Attributes |= ShellItem::System;   // devices, pipes, sockets
        }
        // A leading dot marks Hidden, folders included.
        if (item.DisplayName.startsWith(QLatin1Char('.')))
            item.Attributes |= ShellItem::Hidden;
        item.icon = iconFor(item, mime);
        items.append(std::move(item));
    }
    ::closedir(d);
    return items;
}

QList<ShellItem> DirectoryListing::computerItems() const
{
    // The home folder first, then the file system's root and the other mounted volumes by their paths.
    QList<ShellItem> items;
    // A path already listed is skipped, so a volume mounted at the home folder's path, or a root
    // mounted twice, appears once.
    auto add = [&items](const QString& path, const QString& name) {
        for (const ShellItem& i : items) {
            if (i.path == path)
                return;
        }
        ShellItem item;
        item.path = path;
        item.DisplayName = name;
        item.TypeName = QStringLiteral("Folder");
        item.folder = true;
        item.place = true;
        item.icon = iconFor(item, {});
        items.append(std::move(item));
    };
    const QString home = QDir::cleanPath(QDir::homePath());
    if (QFileInfo(home).isDir())
        add(home, QStringLiteral("Home"));
    add(QStringLiteral("/"), QStringLiteral("File System (/)"));
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    // Volumes are ordered by their root path text.
    std::sort(volumes.begin(), volumes.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo& v : volumes) {
        const QString root = v.rootPath();
        // Invalid or unready volumes, "/" (already added) and pseudo file systems are left out.
        if (!v.isValid() || !v.isReady() || root == QLatin1String("/") || pseudoFileSystem(v.fileSystemType()))
            continue;
        if (!QFileInfo(root).isDir())
            continue;   // a single file mounted in place
        // Mounts under system areas are hidden, except "/run/media/..." where removable media
        // appear.
        const bool systemArea = root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys"))
            || root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/boot"))
            || (root.startsWith(QLatin1String("/run")) && !root.startsWith(QLatin1String("/run/media/")))
            || root.startsWith(QLatin1String("/snap/")) || root.startsWith(QLatin1String("/var/"))
            || root.startsWith(QLatin1String("/tmp"));
        if (systemArea)
            continue;
        const QString label = v.name();
        // A label distinct from its root is shown with it: "USB" at "/media/u/USB" becomes "USB
        // (/media/u/USB)".
        add(root, label.isEmpty() || label == root ? root : QStringLiteral("%1 (%2)").arg(label, root));
    }
    return items;
}

// "/home/u" goes up to "/home"; "/" goes up to Computer, which still counts as the root listing
// because rootFolderPath_ was set by ShowRoot, so it stays unsorted.
void DirectoryListing::UpOneLevelClick()
{
    const QString current = panel_.CurrentFolderPath;
    if (current.isEmpty() || current.startsWith(QLatin1String("::")))
        return;
    if (current == QLatin1String("/")) {
        ShowFolder(ComputerPath, false);
        return;
    }
    NavigateToPath(QFileInfo(current).absolutePath());   // the text before the last "/"
}

// The Arrange items' arrow images are the sort state: name descending only when the name item
// shows the descending arrow, else the first of type, size and date with an arrow decides, else
// name ascending.
SortOrder DirectoryListing::sortFromMarks() const
{
    auto image = [this](int key) {
        const Command* item = panel_.Commands->command(QLatin1String(ArrangeItems[key]));
        return item ? item->imageIndex() : -1;
    };
    if (image(0) == PImgDescending)
        return SortOrder::NameDescending;
    const SortOrder orders[3][2] = {{SortOrder::TypeAscending, SortOrder::TypeDescending},
                                    {SortOrder::SizeAscending, SortOrder::SizeDescending},
                                    {SortOrder::ModifiedAscending, SortOrder::ModifiedDescending}};
    for (int key = 1; key < 4; ++key) {
        if (image(key) == PImgAscending)
            return orders[key - 1][0];
        if (image(key) == PImgDescending)
            return orders[key - 1][1];
    }
    return SortOrder::NameAscending;
}

// ArrangeState codes: "++" or "--" marks the active key and its direction, "+" or "-" the last
// direction of an inactive key. Clicking the active key flips it; returning to a key restores its
// last direction; a key never used starts ascending, except date, which starts descending (newest
// first).
void DirectoryListing::Arrange(int key)
{
    if (key < 0 || key > 3)
        return;
    const bool root = isRootListing();
    for (int k = 0; k < 4; ++k) {
        QString& code = panel_.ArrangeState[size_t(k)];
        if (k != key) {
            if (code == QLatin1String("++"))
                code = QStringLiteral("+");
            else if (code == QLatin1String("--"))
                code = QStringLiteral("-");
            continue;
        }
        if (code == QLatin1String("+") || code == QLatin1String("--"))
            code = QStringLiteral("++");
        else if (code == QLatin1String("-") || code == QLatin1String("++"))
            code = QStringLiteral("--");
        else
            code = key == 3 ? QStringLiteral("--") : QStringLiteral("++");
    }
    const QString& code = panel_.ArrangeState[size_t(key)];
    // Only the clicked item keeps an arrow; sortFromMarks reads these images back on every
    // listing.
    for (int k = 0; k < 4; ++k) {
        Command* item = panel_.Commands->command(QLatin1String(ArrangeItems[k]));
        if (!item)
            continue;
        item->setImageIndex(k != key ? -1 : code == QLatin1String("++") ? PImgAscending : PImgDescending);
    }
    const QString current = panel_.CurrentFolderPath;
    // Whether the Computer root was listed is taken before any change; it is never relisted, and a
    // folder that has gone is not listed again here.
    if (!root && isNativeFolder(current))
        NavigateToPath(current);
}

// Does nothing for the Computer root or a folder that no longer exists.
void DirectoryListing::Refresh()
{
    const QString current = panel_.CurrentFolderPath;
    if (current.isEmpty() || current.startsWith(QLatin1String("::")) || !isNativeFolder(current))
        return;
    NavigateToPath(current);
}

const ShellItem* DirectoryListing::selectedItem() const
{
    const QModelIndex index = view_->currentIndex();
    // A current row counts only when it is also selected; the pointer lasts until the next
    // setItems.
    if (!index.isValid() || !view_->selectionModel()->isSelected(index) || index.row() >= model_->items().size())
        return nullptr;
    return &model_->items()[index.row()];
}

// Exact, case-sensitive match on the shown name; the first equal row becomes current.
bool DirectoryListing::selectName(const QString& name)
{
    const QList<ShellItem>& items = model_->items();
    for (int row = 0; row < items.size(); ++row) {
        if (items[row].DisplayName == name) {
            view_->setCurrentIndex(model_->index(row));
            return true;
        }
    }
    return false;
}

void DirectoryListing::showFolderInStatus()
{
    const QString current = panel_.CurrentFolderPath;
    // Mouse moves over the list put the listed folder back in the status line.
    panel_.SetStatusText(current.startsWith(QLatin1String("::")) ? QString() : current);
}

// Only mouse moves on the viewport are watched; no event is consumed.
bool DirectoryListing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched == viewport_)
        showFolderInStatus();
    return QObject::eventFilter(watched, event);
}

} // namespace nv
