#pragma once
// The code library on disk: the folder "Code Library" in the program folder. Snippets are files whose
// extension is ".txt" (any letter case), shown by their name up to the first "."; categories are plain
// sub-folders of any depth. There is no index: the folder is the whole store.
//
// The side panel's page and the two dialogs (Edit Code Library, Add to Code Library) each show the store
// as a tree of their own, built by LibraryTree::build: nodes numbered in pre-order (the absolute index),
// with the parallel lists NodeFiles (snippet path, "" for a category) and NodeFolders (category folder,
// "" for a snippet).
#include <QByteArray>
#include <QIcon>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace nv {

// The library's folder in a program folder: programFolder + "/Code Library" ("" for an empty one).
QString CodeLibraryFolder(const QString& programFolder);

// A name typed for a new snippet or category: trimmed of characters 32 and lower (trimControls), not
// empty, and made only of blanks, "-", "_", ASCII digits and ASCII letters.
bool IsValidLibraryName(const QString& text);

// Whether a folder entry's name makes it a snippet (extension ".txt" in any case), and its caption.
bool IsSnippetName(const QString& fileName);
QString SnippetCaption(const QString& fileName);

// Node pictures (ImageList1 of the three forms); the picture while selected is image + 3.
enum LibraryImage : int { ImgCategory = 0, ImgCategoryOpen = 1, ImgSnippet = 2 };
QIcon LibraryNodeIcon(int image);
// Item data role holding a node's picture index.
constexpr int LibraryImageRole = 0x0101;
// Item data role holding a node's absolute index.
constexpr int LibraryIndexRole = 0x0102;

// A snippet file's text: decoded (UTF-8 when valid, else Windows-1252) and split into lines; a final
// line break does not make an empty last line. *ok is false (and *error says why) when the file cannot be
// read (the one reader: a file larger than an editor holds is refused before it is read).
QStringList ReadSnippetLines(const QString& path, bool* ok = nullptr, QString* error = nullptr);

// Writes bytes to a new file through the one writer, linked into place: an existing file is never
// replaced. *error receives the system's text of a failure.
bool WriteNewLibraryFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// One view's tree and its per-node lists.
struct LibraryTree {
    QTreeWidget* tree = nullptr;
    QStringList NodeFiles;
    QStringList NodeFolders;
    int NodeCount = 0;
    bool TreeLoaded = true;

    // Empties the tree and the lists and fills them from the folder (nothing when it does not exist),
    // inside one batch update of the tree. Each folder's entries come by name, letter case aside.
    void build(const QString& folder);
    // The absolute index of an item (-1 for none).
    int indexOf(const QTreeWidgetItem* item) const;
    // The item of an absolute index (nullptr when out of range).
    QTreeWidgetItem* itemAt(int index) const;
    // Gives an expanded or collapsed category its pictures; the views connect their trees to it.
    static void updateExpandedPicture(QTreeWidgetItem* item, bool expanded);
    // Connects the tree's expanded and collapsed signals to the pictures above.
    void connectPictures();

private:
    void loadFolder(const QString& folder, QTreeWidgetItem* parent, int depth);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& caption, int image);
};

} // namespace nv
