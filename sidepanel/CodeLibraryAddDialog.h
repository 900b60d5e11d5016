#pragma once
// The modal dialog "Add to Code Library" (MF_AddCodeLibrary): stores the text its opener put into
// SelectionStream as a new snippet. The user picks a place in the library tree (a category; a snippet,
// which stands for its folder; nothing, which stands for the library's root), types a name and presses
// "Add": the text goes to place + name + ".txt", never over an existing file. The dialog stays open, so
// the same text can be added again elsewhere; "Edit" opens the Edit Code Library dialog above it.
// LibraryChanged tells the opener to rebuild the side panel's tree.
#include "sidepanel/CodeLibraryStore.h"

#include <QByteArray>
#include <QDialog>
#include <memory>

namespace Ui { class CodeLibraryAddForm; }

namespace nv { class SettingsAndFolders; }

class TMF_AddCodeLibrary final : public QDialog {
    Q_OBJECT
public:
    explicit TMF_AddCodeLibrary(QWidget* parent = nullptr);
    ~TMF_AddCodeLibrary() override;

    // Set by the opener before the dialog is shown.
    QByteArray SelectionStream;   // the text to add, byte for byte
    QString ProgramFolder;        // "" when no program folder is known
    const nv::SettingsAndFolders* Main = nullptr;   // of the main window "Edit" opens its dialog for
    // Something was added here or changed through "Edit" during this opening.
    bool LibraryChanged = false;
    // Absolute index of the node selected last, -1 for none.
    int SelectedNode = -1;

    const nv::LibraryTree& library() const { return library_; }

    void FormShow();
    void OpenLibraryRoot();
    void Edit1Change();
    void Button1Click();   // Add
    void Button2Click();   // Edit
    void Button4Click();   // Help

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void rebuild();
    bool writeSnippet(const QString& path);

    std::unique_ptr<Ui::CodeLibraryAddForm> ui_;
    nv::LibraryTree library_;
    bool shown_ = false;
};
