#pragma once
// The directory window's listing: one folder of the file system (or the virtual "Computer" root that
// lists the home folder and the mounted volumes) in the side panel's list lstvwVirtualList, one
// column "Name" without a header. Folders come before files in one of eight orders chosen from the
// Arrange items of the Up One Level button; the Computer root keeps its own order. Items are coloured by
// their attributes (read-only green, hidden grey, special files navy) and found by typing the start
// of their name (ASCII letters fold to upper case, nothing else).
#include <QAbstractListModel>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>

class QTreeView;
class TMF_Sub;

namespace nv {

// One listed item.
struct ShellItem {
    enum Attribute : unsigned { ReadOnly = 1, Hidden = 2, System = 4 };
    QString path;          // the item's full path
    QString DisplayName;   // the row's caption and the key of the name orders
    QString TypeName;      // the file type's description ("Folder" for a folder)
    qint64 Size = 0;       // bytes; 0 for a folder or a place of Computer
    QDateTime Modified;    // last write, local time; invalid (counts as 0) when unknown
    unsigned Attributes = 0;
    bool folder = false;
    bool place = false;    // an entry of the Computer root (home folder, volume): never deleted or renamed
    QIcon icon;
};

enum class SortOrder { NameAscending, NameDescending, TypeAscending, TypeDescending, SizeAscending, SizeDescending,
                       ModifiedAscending, ModifiedDescending };

// Folders first, then files, each part by the order's key; equal keys keep the given order. Folders
// go by name ascending in the type and size orders and by their own dates in the modified orders.
void SortItems(QList<ShellItem>& items, SortOrder order);
// The text comparison of the name and type orders: locale order without regard to case.
int CompareText(const QString& a, const QString& b);
// Upper case of the ASCII letters a to z only (type-ahead search).
QString AsciiUpperCase(const QString& text);

// The list's data: row k shows ShownItems[k].
class DirectoryModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setItems(QList<ShellItem> items);
    const QList<ShellItem>& items() const { return items_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Type-ahead: the first item from start on whose name begins with the text (ASCII case folded);
    // wraps to item 0 when asked and stops on coming back to start.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

signals:
    // An item's label was edited to new text.
    void renameRequested(const QString& path, const QString& newName);

private:
    QList<ShellItem> items_;
};

class DirectoryListing final : public QObject {
    Q_OBJECT
public:
    // The parsing name of the virtual root.
    static const QString ComputerPath;   // "::Computer"

    // Lists into the panel's lstvwVirtualList; the panel's CurrentFolderPath, ArrangeState, Arrange
    // items and status line are kept up to date.
    DirectoryListing(TMF_Sub& panel, QTreeView* view);

    // The first listing: Computer, which becomes the root listing.
    void ShowRoot();
    // Lists the folder a path names. A path that is no folder or cannot be read shows the system's
    // reason in an error box and leaves the listing as it was; returns whether it was listed.
    bool NavigateToPath(const QString& path);
    // Up One Level: a folder's parent; "/" goes back to Computer; nothing on Computer.
    void UpOneLevelClick();   // TBXSubmenuItem3Click
    // The Arrange items: key 0 Name (TBXItem47), 1 Type (TBXItem46), 2 Size (TBXItem45), 3 Date (TBXItem44).
    void Arrange(int key);
    // Lists the shown folder again when it is a folder that exists (never Computer); item 0 is selected.
    void Refresh();

    QString CurrentFolderPath() const;
    QString RootFolderPath() const { return rootFolderPath_; }
    bool isRootListing() const;
    // The order the Arrange marks name.
    SortOrder sortFromMarks() const;

    DirectoryModel* model() const { return model_; }
    QTreeView* view() const { return view_; }
    // The selected item, nullptr when none.
    const ShellItem* selectedItem() const;
    // Selects the item with this display name; false when none has it.
    bool selectName(const QString& name);

    // Status line while the pointer is over the list or its dock: the folder, none for Computer.
    void showFolderInStatus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ShowFolder(const QString& path, bool isRoot);
    QList<ShellItem> EnumerateFolder(const QString& path, QString& error) const;
    QList<ShellItem> computerItems() const;

    TMF_Sub& panel_;
    QTreeView* view_;
    // The viewport the filter watches, kept for comparison only: asking the view for it while the view is
    // being destroyed would call into a half-destroyed object.
    const QObject* viewport_ = nullptr;
    DirectoryModel* model_;
    QString rootFolderPath_;
};

} // namespace nv
