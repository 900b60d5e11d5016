// The Edit Code Library dialog: the snippet memo with its Save, Cut, Copy and Paste buttons, and the
// folder commands Add Folder, Add Root Folder, Rename and Delete.
#include "sidepanel/CodeLibraryEditDialog.h"
#include "platform/TextRules.h"
#include "platform/WindowFrame.h"

#include "platform/DialogParts.h"
#include "platform/ErrorBox.h"
#include "help/HelpSystem.h"
#include "app/WorkbenchParts.h"
#include "platform/ImageList.h"
#include "platform/Prompts.h"
#include "sidepanel/CodeLibraryPage.h"
#include "ui_CodeLibraryEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Whether path lies inside the folder root (root itself excluded), both resolved.
bool isInside(const QString& path, const QString& root)
{
    // canonicalFilePath is empty for a path that does not exist, so a missing root or folder
    // counts as outside. The added '/' keeps a sibling out: with root "/a/Lib", "/a/Lib/Perl" is
    // inside, but "/a/Library" and "/a/Lib" itself are not.
    const QString r = QFileInfo(root).canonicalFilePath();
    const QString p = QFileInfo(path).canonicalFilePath();
    return !r.isEmpty() && !p.isEmpty() && p.startsWith(r + QLatin1Char('/'));
}

} // namespace

TMF_EditCodeLibrary::TMF_EditCodeLibrary(const nv::SettingsAndFolders* main, QWidget* parent)
    : QDialog(parent)
    , ui_(std::make_unique<Ui::CodeLibraryEditForm>())
    , main_(main)
{
    ui_->setupUi(this);
    setWindowFlags(nv::fixedDialogFlags());
    // The three name boxes show a name of about 30 characters whole; the dialog grows beyond its
    // 468 x 357 where the font needs it.
    for (QLineEdit* box : {ui_->Edit1, ui_->Edit2, ui_->Edit3})
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 30 + 10);
    // minimumSizeHint already includes the widened name boxes, so the size is fixed at the larger
    // of the design size and what the font needs.
    setFixedSize(std::max(468, minimumSizeHint().width()), std::max(357, minimumSizeHint().height()));
    library_.tree = ui_->TreeView1;
    library_.tree->setIconSize(QSize(16, 16));
    library_.connectPictures();

    nv::ImageList::ensureIconTheme();
    const struct { QToolButton* button; const char* theme; const char* file; } pictures[] = {
        {ui_->SpeedButton1, "document-save", "save.svg"},
        {ui_->SpeedButton2, "edit-cut", "cut.svg"},
        {ui_->SpeedButton3, "edit-copy", "copy.svg"},
        {ui_->SpeedButton4, "edit-paste", "paste.svg"},
    };
    for (const auto& p : pictures) {
        // Each button gets a one-entry image list made from a theme name and a file name, and
        // takes that list's high-colour icon.
        nv::ImageList list(std::vector<nv::ImageSpec>{nv::ImageSpec{p.theme, p.file}});
        p.button->setIcon(list.icon(0, nv::ImageList::Variant::HighColour));
    }
    QPlainTextEdit* m = ui_->DCMemo1;
    // Tab stops are eight space widths of the memo's font; FormShow works them out again after it
    // changes the font.
    m->setTabStopDistance(8 * QFontMetricsF(m->font()).horizontalAdvance(QLatin1Char(' ')));
    // The filter watches the memo's focus, so Cut, Copy and Paste are enabled only while the memo
    // has it.
    m->installEventFilter(this);

    connect(library_.tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // A null current item, as happens while the tree is cleared, is ignored.
        if (current)
            TreeView1Change(current);
    });
    connect(ui_->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ui_->Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(ui_->Edit3, &QLineEdit::textChanged, this, [this] { Edit3Change(); });
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui_->Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ui_->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(ui_->Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(ui_->Button4, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui_->SpeedButton2, &QToolButton::clicked, this, [this] {
        if (ui_->DCMemo1->textCursor().hasSelection())
            ui_->DCMemo1->cut();
    });
    connect(ui_->SpeedButton3, &QToolButton::clicked, this, [this] {
        if (ui_->DCMemo1->textCursor().hasSelection())
            ui_->DCMemo1->copy();
    });
    // The box takes the clipboard's text once; no text, nothing pasted.
    connect(ui_->SpeedButton4, &QToolButton::clicked, this, [this] { ui_->DCMemo1->paste(); });
    connect(m, &QPlainTextEdit::textChanged, this, [this] {
        // MemoLoaded is false while the code itself fills or clears the memo, so only the user's
        // edits enable Save.
        if (MemoLoaded)
            ui_->SpeedButton1->setEnabled(true);
    });
    // Each change of the selection re-evaluates Cut, Copy and Paste.
    connect(m, &QPlainTextEdit::selectionChanged, this, [this] { updateClipboardButtons(); });
}

TMF_EditCodeLibrary::~TMF_EditCodeLibrary() = default;

QPlainTextEdit* TMF_EditCodeLibrary::memo() const
{
    return ui_->DCMemo1;
}

void TMF_EditCodeLibrary::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centring and FormShow run on the first show only.
    if (shown_)
        return;
    shown_ = true;
    if (const QScreen* own = screen())
        nv::centreOnScreen(*this, nv::CentreOf::Window, own);
    FormShow();
}

bool TMF_EditCodeLibrary::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->DCMemo1) {
        if (event->type() == QEvent::FocusIn) {
            updateClipboardButtons();
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the memo disables all three clipboard buttons; the event still goes on to
            // the base filter, so the memo itself handles its focus change.
            ui_->SpeedButton2->setEnabled(false);
            ui_->SpeedButton3->setEnabled(false);
            ui_->SpeedButton4->setEnabled(false);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMF_EditCodeLibrary::updateClipboardButtons()
{
    QPlainTextEdit* m = ui_->DCMemo1;
    const bool selection = m->textCursor().hasSelection();
    // Cut and Paste need a writable memo, and Copy needs only a selection. Paste reads the
    // clipboard at this moment, so a later change to the clipboard is not seen until the next
    // update.
    ui_->SpeedButton2->setEnabled(selection && !m->isReadOnly());
    ui_->SpeedButton3->setEnabled(selection);
    ui_->SpeedButton4->setEnabled(!QApplication::clipboard()->text().isEmpty() && !m->isReadOnly());
}

void TMF_EditCodeLibrary::clearMemo()
{
    // Clearing with MemoLoaded off keeps textChanged from enabling Save; it is set back on
    // afterwards for the user's edits.
    MemoLoaded = false;
    ui_->DCMemo1->clear();
    MemoLoaded = true;
}

void TMF_EditCodeLibrary::FormShow()
{
    OpenLibraryRoot();
    CurrentSnippet.clear();
    ui_->Edit1->setFocus();
    ui_->Edit1->setText(QString());
    ui_->Edit2->setText(QString());
    ui_->Edit3->setText(QString());
    for (QPushButton* b : {ui_->Button1, ui_->Button2, ui_->Button3, ui_->Button6})
        b->setEnabled(false);
    clearMemo();
    // The memo stays read-only until a snippet is chosen in the tree.
    ui_->DCMemo1->setReadOnly(true);
    if (main_) {
        QFont font = ui_->DCMemo1->font();
        // An empty font setting keeps the memo's family. A size that is not a positive number
        // (toInt gives 0) keeps its size.
        if (!main_->settings().Font.isEmpty())
            font.setFamily(main_->settings().Font);
        if (const int size = main_->settings().Size.toInt(); size > 0)
            font.setPointSize(size);
        ui_->DCMemo1->setFont(font);
        ui_->DCMemo1->setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    }
    for (QToolButton* b : {ui_->SpeedButton1, ui_->SpeedButton2, ui_->SpeedButton3, ui_->SpeedButton4})
        b->setEnabled(false);
    LibraryChanged = false;
}

void TMF_EditCodeLibrary::OpenLibraryRoot()
{
    const QString folder = nv::CodeLibraryFolder(nv::CodeLibraryPage::programFolder(main_));
    // The trailing '/' lets a folder name be appended directly. An empty root makes Add Folder
    // with no selection (1244) and Add Root Folder (1313) fail, and makes isInside false.
    LibraryRoot = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    library_.build(folder);
    SelectedNode = -1;
}

void TMF_EditCodeLibrary::ResetLibraryDialog()
{
    OpenLibraryRoot();
    CurrentSnippet.clear();
    ui_->Edit1->setFocus();
    ui_->Edit1->setText(QString());
    ui_->Edit2->setText(QString());
    ui_->Edit3->setText(QString());
    for (QPushButton* b : {ui_->Button1, ui_->Button2, ui_->Button3, ui_->Button6})
        b->setEnabled(false);
    clearMemo();
    ui_->DCMemo1->setReadOnly(true);
    for (QToolButton* b : {ui_->SpeedButton1, ui_->SpeedButton2, ui_->SpeedButton3, ui_->SpeedButton4})
        b->setEnabled(false);
    // This resets the dialog like FormShow, but it runs after a change on disk, so it marks the
    // library as changed and keeps the memo font as it is.
    LibraryChanged = true;
}

bool TMF_EditCodeLibrary::isSnippetNode(int index) const
{
    // A node is a snippet only if it has a non-empty NodeFiles entry; an index out of range is not
    // one.
    return index >= 0 && index < library_.NodeFiles.size() && !library_.NodeFiles.at(index).isEmpty();
}

void TMF_EditCodeLibrary::TreeView1Change(QTreeWidgetItem* item)
{
    // Changes of the current item while the tree is still being built are ignored.
    if (!library_.TreeLoaded)
        return;
    const int index = library_.indexOf(item);
    if (index < 0 || index >= library_.NodeFiles.size())
        return;
    // For a category, Edit2 gets its name for Rename, the memo is emptied and made read-only, and
    // Delete is enabled.
    if (!isSnippetNode(index)) {
        CurrentSnippet.clear();
        SelectedNode = index;
        ui_->Edit2->setText(item->text(0));
        clearMemo();
        ui_->DCMemo1->setReadOnly(true);
        for (QToolButton* b : {ui_->SpeedButton1, ui_->SpeedButton2, ui_->SpeedButton3, ui_->SpeedButton4})
            b->setEnabled(false);
        ui_->Button3->setEnabled(true);
        return;
    }
    clearMemo();
    // MemoLoaded stays false while the file is loaded. If reading fails, it stays false and the
    // memo empty, and CurrentSnippet and SelectedNode keep their old values.
    MemoLoaded = false;
    const QString path = library_.NodeFiles.at(index);
    const nv::UserTextFile decoded = nv::readUserTextFile(path);
    if (!decoded.ok) {
        nv::ShowErrorCode(1234, QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(".\r\n") + decoded.error);
        return;
    }
    // The file's format is kept so Save writes the text back the same way.
    memoFormat_ = decoded.format;
    QString text = decoded.text;
    // CR LF is replaced first and lone CR second, so that each line break becomes exactly one LF.
    // One trailing break is then dropped, because Save adds it back: "a\r\nb\r\n" becomes "a\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    ui_->DCMemo1->setValue(text);
    MemoLoaded = true;
    CurrentSnippet = path;
    SelectedNode = index;
    ui_->Edit2->setText(item->text(0));
    ui_->DCMemo1->setReadOnly(ui_->DCMemo1->holdsLongValue());   // a long value is kept as it is
    // Save stays off until the user edits the loaded text.
    ui_->SpeedButton1->setEnabled(false);
    updateClipboardButtons();
    ui_->Button3->setEnabled(true);
}

void TMF_EditCodeLibrary::Edit1Change()
{
    ui_->Button1->setEnabled(nv::IsValidLibraryName(ui_->Edit1->text()));
}

void TMF_EditCodeLibrary::Edit3Change()
{
    ui_->Button6->setEnabled(nv::IsValidLibraryName(ui_->Edit3->text()));
}

void TMF_EditCodeLibrary::Edit2Change()
{
    const QTreeWidgetItem* item = library_.itemAt(SelectedNode);
    // Rename is enabled only for a selected, existing node and a valid name that, once trimmed,
    // differs from the node's current text.
    ui_->Button2->setEnabled(nv::IsValidLibraryName(ui_->Edit2->text()) && SelectedNode != -1 && item
                             && nv::trimControls(ui_->Edit2->text()) != item->text(0));
}

void TMF_EditCodeLibrary::SpeedButton1Click()
{
    // Save needs a loaded snippet path that contains a dot; otherwise nothing is written.
    if (CurrentSnippet.isEmpty() || !CurrentSnippet.contains(QLatin1Char('.')))
        return;
    // Every line followed by CR LF; an empty memo has no lines.
    QString text = ui_->DCMemo1->value();
    if (!text.isEmpty()) {
        // For example, "a\nb" is written as "a\r\nb\r\n".
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        text += QLatin1String("\r\n");
    }
    QString reason;
    // memoFormat_ is passed by pointer, so the save may change the format used from then on.
    switch (nv::saveUserText(CurrentSnippet, text, &memoFormat_, QFileInfo(CurrentSnippet).fileName(), &reason)) {
    case nv::SaveOutcome::Saved:
        break;
    case nv::SaveOutcome::Cancelled:
        return;   // file, memo and "Save" as they were
    case nv::SaveOutcome::Failed:
        nv::ShowErrorCode(1235, nv::cannotSaveText(CurrentSnippet, reason));
        return;
    }
    // The tree is left as it is, because the file's name did not change.
    ui_->SpeedButton1->setEnabled(false);
    LibraryChanged = true;
}

bool TMF_EditCodeLibrary::createFolder(const QString& path) const
{
    // One level deep: the parent must exist, and an existing folder is a failure.
    const QFileInfo info(path);
    // For example, "Lib/Perl/New" is made only if "Lib/Perl" is a folder and "New" does not exist
    // yet; QDir().mkdir creates one level only.
    return !info.exists() && QFileInfo(info.path()).isDir() && QDir().mkdir(path);
}

void TMF_EditCodeLibrary::Button1Click()
{
    const QString name = nv::trimControls(ui_->Edit1->text());
    if (!nv::IsValidLibraryName(name))
        return;
    // As in the Add dialog, the parent is the root, the selected snippet's folder or the selected
    // category. Each success rebuilds the tree through ResetLibraryDialog.
    if (SelectedNode < 0) {
        if (!LibraryRoot.isEmpty() && createFolder(LibraryRoot + name))
            ResetLibraryDialog();
        else
            nv::ShowErrorCode(1244);
    } else if (isSnippetNode(SelectedNode)) {
        const QString folder = QFileInfo(library_.NodeFiles.at(SelectedNode)).path();
        if (createFolder(folder + QLatin1Char('/') + name))
            ResetLibraryDialog();
        else
            nv::ShowErrorCode(1241);
    } else {
        const QString folder = SelectedNode < library_.NodeFolders.size() ? library_.NodeFolders.at(SelectedNode) : QString();
        if (folder.isEmpty())
            nv::ShowErrorCode(1243);
        else if (createFolder(folder + QLatin1Char('/') + name))
            ResetLibraryDialog();
        else
            nv::ShowErrorCode(1242);
    }
}

void TMF_EditCodeLibrary::Button6Click()
{
    const QString name = nv::trimControls(ui_->Edit3->text());
    if (!nv::IsValidLibraryName(name))
        return;
    // Add Root Folder always uses the library's root, whatever node is selected.
    if (!LibraryRoot.isEmpty() && createFolder(LibraryRoot + name))
        ResetLibraryDialog();
    else
        nv::ShowErrorCode(1313);
}

void TMF_EditCodeLibrary::Button2Click()
{
    if (SelectedNode < 0) {
        nv::ShowErrorCode(1240);
        return;
    }
    const QString name = nv::trimControls(ui_->Edit2->text());
    QTreeWidgetItem* item = library_.itemAt(SelectedNode);
    if (!item || !nv::IsValidLibraryName(name)) {
        nv::ShowErrorCode(1239);
        return;
    }
    // A snippet's new name gets ".txt", and an existing file of that name stops the rename. The
    // item and NodeFiles are updated in place without a rebuild, so the selection stays, and
    // CurrentSnippet follows so Save writes to the renamed file.
    if (isSnippetNode(SelectedNode)) {
        const QString old = library_.NodeFiles.at(SelectedNode);
        const QString folder = QFileInfo(old).path();
        const QString target = folder + QLatin1Char('/') + name + QStringLiteral(".txt");
        if (folder.isEmpty() || QFileInfo::exists(target) || !QFile::rename(old, target)) {
            nv::ShowErrorCode(1236);
            return;
        }
        item->setText(0, name);
        library_.NodeFiles[SelectedNode] = target;
        CurrentSnippet = target;
        LibraryChanged = true;
        return;
    }
    const QString folder = SelectedNode < library_.NodeFolders.size() ? library_.NodeFolders.at(SelectedNode) : QString();
    if (folder.isEmpty()) {
        nv::ShowErrorCode(1238);
        return;
    }
    // A folder keeps its parent. The tree is rebuilt afterwards because every path below the
    // folder has changed.
    const QString parent = QFileInfo(folder).path();
    const QString target = parent + QLatin1Char('/') + name;
    // rename(2) would put a folder over an empty one of that name: a taken name fails instead.
    if (parent.isEmpty() || QFileInfo::exists(target) || !QDir().rename(folder, target)) {
        nv::ShowErrorCode(1237);
        return;
    }
    ResetLibraryDialog();
}

void TMF_EditCodeLibrary::Button3Click()
{
    if (SelectedNode < 0) {
        nv::ShowErrorCode(1247);
        return;
    }
    if (isSnippetNode(SelectedNode)) {
        // Once the file is removed, the tree is rebuilt and the memo cleared.
        if (QFile::remove(library_.NodeFiles.at(SelectedNode)))
            ResetLibraryDialog();
        else
            nv::ShowErrorCode(1245);
        return;
    }
    const QString folder = SelectedNode < library_.NodeFolders.size() ? library_.NodeFolders.at(SelectedNode) : QString();
    if (folder.isEmpty()) {
        nv::ShowErrorCode(1246);
        return;
    }
    // Only an empty folder inside the library goes.
    if (isInside(folder, LibraryRoot) && QDir().rmdir(folder)) {
        ResetLibraryDialog();
        return;
    }
    nv::showError(QStringLiteral("The folder should be empty."));
}

void TMF_EditCodeLibrary::Button5Click()
{
    // Help opens its topic for this dialog.
    nv::help::showTopic(QStringLiteral("40001"));
}
