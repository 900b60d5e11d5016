#pragma once
// The modal dialog "Edit Code Library" (MF_EditCodeLibrary): view, edit and save a snippet's text,
// rename a snippet or a category, add a category at the root, inside a category or beside a snippet,
// and delete a snippet or an empty category. It never creates snippets (Add to Code Library does).
// LibraryChanged tells the opener that something on disk changed, so it rebuilds its own tree.
#include "platform/UserTextFile.h"
#include "sidepanel/CodeLibraryStore.h"

#include <QDialog>
#include <memory>

namespace Ui { class CodeLibraryEditForm; }
namespace nv { class SettingsAndFolders; }
class QPlainTextEdit;

class TMF_EditCodeLibrary final : public QDialog {
    Q_OBJECT
public:
    // main: the settings and folders of the main window whose program folder holds the library and
    // whose editor font the memo takes (none: no library, the memo's own font).
    explicit TMF_EditCodeLibrary(const nv::SettingsAndFolders* main, QWidget* parent = nullptr);
    ~TMF_EditCodeLibrary() override;

    bool LibraryChanged = false;
    QString LibraryRoot;          // the library folder with a trailing '/'
    int SelectedNode = -1;        // the node Rename, Add Folder and Delete act on
    QString CurrentSnippet;       // the snippet whose text the memo holds
    bool MemoLoaded = false;

    const nv::LibraryTree& library() const { return library_; }
    QPlainTextEdit* memo() const;

    void FormShow();
    void OpenLibraryRoot();
    void ResetLibraryDialog();
    void TreeView1Change(QTreeWidgetItem* item);
    void Button1Click();        // Add Folder
    void Button6Click();        // Add Root Folder
    void Button2Click();        // Rename
    void Button3Click();        // Delete
    void Button5Click();        // Help
    void SpeedButton1Click();   // Save

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void updateClipboardButtons();
    void clearMemo();
    bool isSnippetNode(int index) const;
    bool createFolder(const QString& path) const;

    std::unique_ptr<Ui::CodeLibraryEditForm> ui_;
    const nv::SettingsAndFolders* main_ = nullptr;
    nv::LibraryTree library_;
    nv::TextFileFormat memoFormat_;   // of the snippet the memo holds
    bool shown_ = false;
};
