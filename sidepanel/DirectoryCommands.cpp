// The directory window's commands: entering folders, opening files by kind, delete, refresh, rename,
// Browse and the folder history items.
#include "sidepanel/DirectoryCommands.h"
#include "forms/SidePanelItems.h"
#include "platform/WindowFrame.h"

#include "app/WorkbenchParts.h"
#include "editing/FileService.h"
#include "platform/NativePath.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "scriptwin/ScriptWindow.h"
#include "sidepanel/SidePanelService.h"
#include "sidepanel/SidePanelSubsystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTreeView>

namespace nv {

namespace {

// The observer of the main window the panel serves; none without one.
DirectoryWindow::OpenObserver openObserver(const TMF_Sub& panel)
{
    const SidePanelSubsystem* side = panel.subsystem();
    return side ? side->directoryOpenObserver : DirectoryWindow::OpenObserver();
}

void errorBox(const QString& text)
{
    prompts().message(text, Prompts::Icon::Error, Prompts::Ok);
}

// The windows the folder picker keeps the user away from: the main window the panel serves, its open
// script windows and its POD viewer while that shows.
QList<QPointer<QWidget>> windowsAroundPicker(const TMF_Sub& panel)
{
    QList<QPointer<QWidget>> out;
    if (MainWindowHost* main = panel.windowHost())
        out << QPointer<QWidget>(main->mainWindow());
    if (const ScriptSlotTable* table = panel.slotTable()) {
        for (const ScriptSlot& s : table->scriptSlots()) {
            if (TMF_Cod* w = s.SlotInUse ? TMF_Cod::of(s) : nullptr)
                out << QPointer<QWidget>(w);
        }
    }
    if (const SidePanelSubsystem* side = panel.subsystem(); side && side->podViewer)
        if (QWidget* viewer = side->podViewer(); viewer && viewer->isVisible())
            out << QPointer<QWidget>(viewer);
    return out;
}

} // namespace

DirectoryWindow::DirectoryWindow(TMF_Sub& panel)
    : QObject(&panel)
    , panel_(panel)
    , view_(panel.findChild<QTreeView*>(QStringLiteral("lstvwVirtualList")))
    , listing_(new DirectoryListing(panel, view_))
    , history_(*panel.Commands)
{
    setObjectName(QStringLiteral("DirectoryWindow"));
    view_->installEventFilter(this);
    connect(view_, &QAbstractItemView::doubleClicked, this, [this] { lstvwVirtualListDblClick(); });
    connect(listing_->model(), &DirectoryModel::renameRequested, this, &DirectoryWindow::Rename);
    bindCommands();
}

void DirectoryWindow::bindCommands()
{
    CommandTable& t = *panel_.Commands;
    t.bindItem(panelitem::BrowseFolders, [this](Command*) { BrowseClick(); });
    for (int place = 1; place <= FolderHistory::Places; ++place)
        t.bindItem(panelitem::folderHistoryItem(place), [this, place](Command*) { HistoryItemClick(place); });
    t.bindItem(panelitem::UpOneLevel, [this](Command*) { listing_->UpOneLevelClick(); });
    // The arrange orders by key: name, type, size, date.
    const char* const arrange[4] = {panelitem::ArrangeByName, panelitem::ArrangeByType, panelitem::ArrangeBySize,
                                    panelitem::ArrangeByModified};
    for (int key = 0; key < 4; ++key)
        t.bindItem(QLatin1String(arrange[key]), [this, key](Command*) { listing_->Arrange(key); });
    t.bindItem(panelitem::DirectoryOpenAsScript, [this](Command*) { OpenButtonClick(PanelFileKind::Script); });
    t.bindItem(panelitem::DirectoryOpenAsHtmlForm, [this](Command*) { OpenButtonClick(PanelFileKind::HtmlForm); });
    t.bindItem(panelitem::DirectoryOpenAsQueryFile, [this](Command*) { OpenButtonClick(PanelFileKind::QueryFile); });
    // The toggle checks and unchecks itself; nothing else happens on its click.
    t.bindItem(panelitem::DirectoryOpenInCurrentWindow, [](Command*) {});

    // The history menu: "Empty List" is decided each time it is about to open.
    if (Command* browse = t.command(QLatin1String(panelitem::BrowseFolders))) {
        if (QMenu* menu = browse->menuView())
            connect(menu, &QMenu::aboutToShow, this, [this] { history_.TBXSubmenuItem1Popup(); });
    }
}

void DirectoryWindow::openFile(const QString& path, PanelFileKind kind)
{
    const bool currentWindow = panel_.Commands->command(QLatin1String(panelitem::DirectoryOpenInCurrentWindow))->isChecked();
    openPanelFile(path, kind, currentWindow, openObserver(panel_));
    // Whatever the open routine did, the listed folder goes on top of the history.
    history_.AddToFolderHistory(listing_->CurrentFolderPath());
}

void DirectoryWindow::lstvwVirtualListDblClick()
{
    const ShellItem* item = listing_->selectedItem();
    if (!item)
        return;
    if (item->folder) {
        listing_->NavigateToPath(item->path);
        return;
    }
    const QString path = item->path;
    if (!nativeExists(path)) {
        errorBox(QStringLiteral("Cannot open file\r\n") + shownPath(path) + QStringLiteral(".\r\n") + notAFileReason(path));
        return;
    }
    if (isProjectPath(path)) {
        panel_.SelectPanelPage(TMF_Sub::ProjectsPage);
        panel_.OpenProject(path, 1257, 1256);
        history_.AddToFolderHistory(listing_->CurrentFolderPath());
    } else {
        openFile(path, kindByExtension(path));
    }
}

void DirectoryWindow::OpenButtonClick(PanelFileKind kind)
{
    const ShellItem* item = listing_->selectedItem();
    if (!item || item->folder)
        return;
    const QString path = item->path;
    if (!nativeExists(path)) {
        errorBox(QStringLiteral("Cannot open file\r\n") + shownPath(path) + QStringLiteral(".\r\n") + notAFileReason(path));
        return;
    }
    openFile(path, kind);
}

void DirectoryWindow::DeleteSelected()
{
    const ShellItem* item = listing_->selectedItem();
    if (!item || item->place)
        return;   // the home folder and the volumes of Computer are never deleted
    const QString path = item->path;
    const QByteArray native = nativePath(path);   // a name that is not UTF-8 by its own bytes
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return;
    // A link is removed as a file, never the folder it points to.
    const bool directory = S_ISDIR(st.st_mode);
    const QString question = (directory ? QStringLiteral("Delete folder\r\n") : QStringLiteral("Delete file\r\n"))
        + shownPath(path) + QStringLiteral("?");
    if (prompts().message(question, Prompts::Icon::Question, Prompts::Yes | Prompts::No) != Prompts::Yes)
        return;
    if (directory) {
        if (::rmdir(native.constData()) == 0)
            listing_->Refresh();
        else
            errorBox(QStringLiteral("Cannot delete directory\r\n") + shownPath(path)
                     + QStringLiteral(".\r\nThe folder should be empty."));
        return;
    }
    if (::unlink(native.constData()) == 0)
        listing_->Refresh();
    else
        errorBox(QStringLiteral("Cannot delete file\r\n") + shownPath(path) + QStringLiteral("."));
}

void DirectoryWindow::Rename(const QString& path, const QString& newName)
{
    struct stat st {};
    if (::lstat(nativePath(path).constData(), &st) != 0)
        return;
    const bool directory = S_ISDIR(st.st_mode);
    const QString failure = (directory ? QStringLiteral("Cannot rename folder\r\n") : QStringLiteral("Cannot rename file\r\n"))
        + shownPath(path) + QStringLiteral(".");
    // The new text is one name inside the same folder: never a path, never "." or "..", never empty,
    // and never an existing item, which would be replaced.
    const QString target = path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + newName;
    if (newName.isEmpty() || newName.contains(QLatin1Char('/')) || newName.contains(QChar(0))
        || newName == QLatin1String(".") || newName == QLatin1String("..")
        || (nativeExists(target) && target != path)) {
        errorBox(failure);
        return;
    }
    if (::rename(nativePath(path).constData(), nativePath(target).constData()) == 0) {
        listing_->Refresh();
        listing_->selectName(newName);
    } else {
        errorBox(failure);
    }
}

void DirectoryWindow::BrowseClick()
{
    const QList<QPointer<QWidget>> others = windowsAroundPicker(panel_);
    for (const QPointer<QWidget>& w : others)
        w->setEnabled(false);
    // The picker opens beside the side panel, 5 pixels to its right, when that is in the screen's left
    // half; otherwise where the system puts it.
    std::optional<QPoint> place;
    {
        const QRect outer = outerGeometry(panel_);
        const QRect screen = screenRectOf(&panel_);
        const int x = outer.left() + outer.width() + 5;
        if (x - screen.left() < screen.width() / 2)
            place = QPoint(x, outer.top());
    }
    const QString chosen = prompts().folder(QStringLiteral("Select Directory"), QStringLiteral("/"), place);
    for (const QPointer<QWidget>& w : others) {
        if (w)
            w->setEnabled(true);
    }
    if (!chosen.isEmpty())
        listing_->NavigateToPath(chosen);
}

void DirectoryWindow::HistoryItemClick(int place)
{
    const QString folder = history_.folder(place);
    if (folder.isEmpty())
        return;
    if (isNativeFolder(folder)) {
        listing_->NavigateToPath(folder);
        return;
    }
    errorBox(QStringLiteral("Cannot open folder\r\n") + folder);
    history_.RemoveFromFolderHistory(place);
}

bool DirectoryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // While a label editor is open the keys are its own: Return commits the new name (it comes back
    // here unaccepted from the editor and must not open the item under its old name), Escape cancels.
    const auto labelEditorOpen = [this] {
        QWidget* focus = view_->window()->focusWidget();
        return focus && focus != view_ && view_->isAncestorOf(focus);
    };
    if (watched == view_ && event->type() == QEvent::KeyPress && !labelEditorOpen()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            DeleteSelected();
            return true;
        }
        if (key->key() == Qt::Key_F2 && (key->modifiers() & Qt::ShiftModifier)) {
            listing_->Refresh();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            lstvwVirtualListDblClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void DirectoryWindow::setOpenObserver(OpenObserver observer)
{
    if (SidePanelSubsystem* side = panel_.subsystem())
        side->directoryOpenObserver = std::move(observer);
}

DirectoryWindow* StartDirectoryWindow(TMF_Sub& panel)
{
    auto* window = new DirectoryWindow(panel);
    window->history().Load(settings());
    window->listing().ShowRoot();
    return window;
}

DirectoryWindow* directoryWindow(TMF_Sub* panel)
{
    if (!panel)
        return nullptr;
    panel->ensurePage(TMF_Sub::DirectoryPage);
    return panel->findChild<DirectoryWindow*>(QStringLiteral("DirectoryWindow"), Qt::FindDirectChildrenOnly);
}

} // namespace nv
