// The Add to Code Library dialog: choosing the place and the name of a new snippet and writing it.
#include "sidepanel/CodeLibraryAddDialog.h"
#include "platform/TextRules.h"
#include "platform/WindowFrame.h"

#include "platform/DialogParts.h"
#include "platform/ErrorBox.h"
#include "help/HelpSystem.h"
#include "platform/Prompts.h"
#include "sidepanel/CodeLibraryEditDialog.h"
#include "ui_CodeLibraryAdd.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

// The tree widget is handed to library_ before anything is built, so each OpenLibraryRoot fills
// this dialog's own tree.
TMF_AddCodeLibrary::TMF_AddCodeLibrary(QWidget* parent)
    : QDialog(parent)
    , ui_(std::make_unique<Ui::CodeLibraryAddForm>())
{
    ui_->setupUi(this);
    setWindowFlags(nv::fixedDialogFlags());
    setFixedSize(332, 208);
    library_.tree = ui_->TreeView1;
    library_.tree->setIconSize(QSize(16, 16));
    library_.connectPictures();
    connect(ui_->TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // SelectedNode follows the current item only while library_.TreeLoaded is set, so items
        // that change while the tree is being built do not move it, and a null item leaves it as
        // it was.
        if (library_.TreeLoaded && current)
            SelectedNode = library_.indexOf(current);
    });
    connect(ui_->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ui_->Button3, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui_->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

TMF_AddCodeLibrary::~TMF_AddCodeLibrary() = default;

void TMF_AddCodeLibrary::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every show reaches this point, but only the first centres the dialog and runs FormShow, so
    // showing it again keeps its place and its state.
    if (shown_)
        return;
    shown_ = true;
    if (const QScreen* own = screen())
        nv::centreOnScreen(*this, nv::CentreOf::Window, own);
    FormShow();
}

void TMF_AddCodeLibrary::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}

void TMF_AddCodeLibrary::FormShow()
{
    OpenLibraryRoot();
    ui_->Edit1->setFocus();
    ui_->Edit1->setText(QString());
    // Add stays off until Edit1Change sees a valid name.
    ui_->Button1->setEnabled(false);
    LibraryChanged = false;
}

void TMF_AddCodeLibrary::OpenLibraryRoot()
{
    // Without a program folder the library cannot be found: error 1225 is shown, and both the tree
    // and SelectedNode stay as they were.
    if (ProgramFolder.isEmpty()) {
        nv::ShowErrorCode(1225);
        return;
    }
    library_.build(nv::CodeLibraryFolder(ProgramFolder));
    // The rebuilt tree has new items, so an index taken from the old tree would no longer point at
    // the right node.
    SelectedNode = -1;
}

void TMF_AddCodeLibrary::Edit1Change()
{
    // This checks the raw text; Button1Click trims control characters and checks the name again
    // before it writes anything.
    ui_->Button1->setEnabled(nv::IsValidLibraryName(ui_->Edit1->text()));
}

bool TMF_AddCodeLibrary::writeSnippet(const QString& path)
{
    QString error;
    if (nv::WriteNewLibraryFile(path, SelectionStream, &error))
        return true;
    // Nothing was written; the file and the failure's own reason are shown.
    nv::showError(nv::cannotSaveText(path, error));
    return false;
}

void TMF_AddCodeLibrary::Button1Click()
{
    const QString name = nv::trimControls(ui_->Edit1->text());
    if (!nv::IsValidLibraryName(name))
        return;
    QString path;
    // The target folder is the library's root for no selection, the snippet's own folder for a
    // snippet, and NodeFolders for a category. For example, with the snippet ".../Perl/loop.txt"
    // selected, the name "sort" gives ".../Perl/sort.txt".
    if (SelectedNode < 0) {
        if (ProgramFolder.isEmpty()) {
            nv::ShowErrorCode(1232);
            return;
        }
        path = nv::CodeLibraryFolder(ProgramFolder) + QLatin1Char('/') + name + QStringLiteral(".txt");
        // An existing file is never overwritten. Each place has its own error code: 1231 for the
        // root, 1226 for a snippet's folder and 1228 for a category.
        if (QFileInfo::exists(path)) {
            nv::ShowErrorCode(1231);
            return;
        }
        if (!writeSnippet(path))
            return;
    } else {
        // An index past the end of NodeFiles, or an empty entry, is treated as a category.
        const bool isSnippet = SelectedNode < library_.NodeFiles.size() && !library_.NodeFiles.at(SelectedNode).isEmpty();
        if (isSnippet) {
            const QString folder = QFileInfo(library_.NodeFiles.at(SelectedNode)).path();
            if (folder.isEmpty()) {
                nv::ShowErrorCode(1227);
                return;
            }
            path = folder + QLatin1Char('/') + name + QStringLiteral(".txt");
            if (QFileInfo::exists(path)) {
                nv::ShowErrorCode(1226);
                return;
            }
        } else {
            const QString folder = SelectedNode < library_.NodeFolders.size() ? library_.NodeFolders.at(SelectedNode)
                                                                               : QString();
            if (folder.isEmpty()) {
                nv::ShowErrorCode(1229);
                return;
            }
            path = folder + QLatin1Char('/') + name + QStringLiteral(".txt");
            if (QFileInfo::exists(path)) {
                nv::ShowErrorCode(1228);
                return;
            }
        }
        // A failed write here shows error 1230 with the reason, while the root branch shows the
        // reason through writeSnippet.
        if (QString reason; !nv::WriteNewLibraryFile(path, SelectionStream, &reason)) {
            nv::ShowErrorCode(1230, nv::cannotSaveText(path, reason));
            return;
        }
    }
    LibraryChanged = true;
    // The tree is rebuilt so the new snippet appears, the selection is cleared and the dialog
    // stays open for another add.
    rebuild();
}

void TMF_AddCodeLibrary::rebuild()
{
    OpenLibraryRoot();
    SelectedNode = -1;
    ui_->Edit1->setText(QString());
    ui_->Button1->setEnabled(false);
}

void TMF_AddCodeLibrary::Button2Click()
{
    TMF_EditCodeLibrary dialog(Main, this);
    nv::prompts().execDialog(&dialog);
    // Only a change made in the Edit dialog leaves this tree's indices stale, so the tree is
    // rebuilt only then.
    if (!dialog.LibraryChanged)
        return;
    LibraryChanged = true;
    rebuild();
}

void TMF_AddCodeLibrary::Button4Click()
{
    nv::help::showTopic(QStringLiteral("213"));
}
