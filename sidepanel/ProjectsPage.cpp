// The Projects page: the grid of the open project and its commands.
#include "forms/SidePanelItems.h"
#include "platform/NativePath.h"
#include "sidepanel/ProjectsPage.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "editing/FileService.h"
#include "forms/SidePanelCommands.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "sidepanel/OpenByKind.h"
#include "sidepanel/ProjectFile.h"
#include "sidepanel/SidePanelService.h"
#include "sidepanel/SidePanelSubsystem.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

namespace nv {

namespace {

const QString Filter = QStringLiteral("Norvane Project Files (*.ppr)");
const QString DirKey = QStringLiteral("\\View\\Dir");

// The observer of the main window the panel serves; none without one.
ProjectsPage::OpenObserver openObserver(const TMF_Sub& panel)
{
    // A panel without a subsystem yields an empty observer, which is what openRow then hands to
    // openPanelFile.
    const SidePanelSubsystem* side = panel.subsystem();
    return side ? side->projectsOpenObserver : ProjectsPage::OpenObserver();
}

// The dialogs' start folder: "<ProgramFolder>/Projects", or empty when the panel has no settings
// or the program folder is empty.
QString projectsFolder(const TMF_Sub& panel)
{
    const SettingsAndFolders* main = panel.settingsAndFolders();
    const QString program = main ? main->settings().ProgramFolder : QString();
    return program.isEmpty() ? QString() : program + QStringLiteral("/Projects");
}

// A cell that was never given an item reads as "", so rows built by setRowCount alone still
// compare and join as empty text.
QString cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

ProjectsPage::ProjectsPage(TMF_Sub& panel)
    : QObject(&panel)
    , panel_(panel)
    , grid_(panel.StringGrid1())
{
    // projectsPage finds the page by this object name among the panel's direct children, so it
    // must not change.
    setObjectName(QStringLiteral("ProjectsPage"));
    // One line per file: long folders are cut off at the cell's end (the status line shows them whole).
    grid_->setWordWrap(false);
    grid_->setTextElideMode(Qt::ElideRight);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height: the font's line height plus 5 pixels, the same for every row.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 5);
    emptyGrid();
    // Tracking lets MouseMove reach the filter with no button held, so hovering updates the status
    // line.
    grid_->viewport()->setMouseTracking(true);
    // Kept before the filter is installed; eventFilter compares against this pointer only.
    viewport_ = grid_->viewport();
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid1DblClick(); });
    // The signal's row is 0-based; adding 1 turns it into the page's 1-based row, and an empty
    // selection (-1) becomes 0.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Selecting a cell shows its row's path, only while the Projects page is chosen.
        if (panel_.PageButton(TMF_Sub::ProjectsPage)->isChecked())
            showRowPath(row + 1);
    });
}

void BindProjectsPageCommands(TMF_Sub& panel)
{
    // Each command reaches the page through projectsPage, which makes it when it was not yet.
    CommandTable& t = *panel.Commands;
    TMF_Sub* p = &panel;
    // Every binding captures the panel pointer, not the page, so the page is looked up (and made
    // if needed) at click time.
    t.bindItem(panelitem::ProjectNew, [p](Command*) { projectsPage(p)->NewProjectClick(); });
    t.bindItem(panelitem::ProjectOpen, [p](Command*) { projectsPage(p)->OpenProjectClick(); });
    t.bindItem(panelitem::ProjectAddFile, [p](Command*) { projectsPage(p)->AddFileClick(); });
    t.bindItem(panelitem::ProjectRemoveFile, [p](Command*) { projectsPage(p)->RemoveFileClick(); });
    t.bindItem(panelitem::ProjectOpenAs, [p](Command*) { projectsPage(p)->OpenRowClick(); });
    // 31, 32 and 33 name the mode items; OpenModeClick rebuilds "TBXItem<n>" from them and indexes
    // its table with n - 31.
    t.bindItem(panelitem::ProjectOpenAsScript, [p](Command*) { projectsPage(p)->OpenModeClick(31); });
    t.bindItem(panelitem::ProjectOpenAsHtmlForm, [p](Command*) { projectsPage(p)->OpenModeClick(32); });
    t.bindItem(panelitem::ProjectOpenAsQueryFile, [p](Command*) { projectsPage(p)->OpenModeClick(33); });
    // The toggle checks and unchecks itself; nothing else happens on its click.
    t.bindItem(panelitem::ProjectOpenInCurrentWindow, [](Command*) {});
}

void ProjectsPage::setEnabled(const char* item, bool on)
{
    // A name with no command in the table is ignored.
    if (Command* c = panel_.Commands->command(QLatin1String(item)))
        c->setEnabled(on);
}

void ProjectsPage::setFileButtons(bool on)
{
    setEnabled(panelitem::ProjectRemoveFile, on);
    setEnabled(panelitem::ProjectOpenAs, on);
}

void ProjectsPage::emptyGrid()
{
    // Dropping to one row of three empty items is exactly the state isEmptyProject recognises.
    grid_->setRowCount(1);
    for (int c = 0; c < 3; ++c)
        grid_->setItem(0, c, new QTableWidgetItem());
}

void ProjectsPage::setRow(int row, const QString& path)
{
    // Splits at the last '/': "C:/a/b.pl" gives name "b.pl" and folder "C:/a/", so rowPath joins
    // them back to the same path; a path without '/' gets an empty folder.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    // The number cell is created empty but not filled; NumberProjectRows writes it afterwards.
    if (!grid_->item(row - 1, 0))
        grid_->setItem(row - 1, 0, new QTableWidgetItem());
    grid_->setItem(row - 1, 1, new QTableWidgetItem(name));
    grid_->setItem(row - 1, 2, new QTableWidgetItem(folder));
}

void ProjectsPage::setProjectHint()
{
    const QString name = QFileInfo(panel_.CurrentProjectPath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // The tooltip keeps the file name up to its first dot: "my.proj.ppr" shows "Project: my".
    grid_->setToolTip(QStringLiteral("Project: ") + (dot < 0 ? name : name.left(dot)));
}

bool ProjectsPage::projectOpen() const
{
    return isNativeFile(panel_.CurrentProjectPath);
}

int ProjectsPage::fileCount() const
{
    return isEmptyProject() ? 0 : grid_->rowCount();
}

bool ProjectsPage::isEmptyProject() const
{
    // Relies on the number cell: once NumberProjectRows has run, a one-file project shows " 1"
    // there and is not empty.
    return grid_->rowCount() == 1 && cell(grid_, 0, 0).isEmpty();
}

int ProjectsPage::currentRow() const
{
    // QTableWidget gives -1 for no current cell, which becomes 0 here.
    return grid_->currentRow() + 1;
}

QString ProjectsPage::rowPath(int row) const
{
    return cell(grid_, row - 1, 2) + cell(grid_, row - 1, 1);
}

void ProjectsPage::NumberProjectRows()
{
    for (int r = 0; r < grid_->rowCount(); ++r) {
        if (!grid_->item(r, 0))
            grid_->setItem(r, 0, new QTableWidgetItem());
        // Numbers are rewritten for every row, so any insert, removal or move only needs this one
        // call afterwards.
        grid_->item(r, 0)->setText(QStringLiteral(" %1").arg(r + 1));
    }
}

// ---- opening, new and open -----------------------------------------------------------------------

void ProjectsPage::OpenProject(const QString& path, int missingError, int readError)
{
    // A missing file returns before the grid is touched, so the project already open stays open.
    if (!isNativeFile(path)) {
        ShowErrorCode(missingError);
        return;
    }
    // The path is set before reading; on a read failure it is cleared, leaving an empty grid and
    // no open project.
    emptyGrid();
    panel_.CurrentProjectPath = path;
    QString reason;
    const auto paths = project::readPaths(path, &reason);
    if (!paths) {
        panel_.CurrentProjectPath.clear();
        ShowErrorCode(readError, QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(".\r\n") + reason);
        return;
    }
    // At least one row, so a project without files still shows its empty row.
    grid_->setRowCount(std::max<int>(1, int(paths->size())));
    for (int k = 0; k < paths->size(); ++k)
        setRow(k + 1, paths->at(k));
    setEnabled(panelitem::ProjectAddFile, true);
    if (paths->isEmpty()) {
        setFileButtons(false);
    } else {
        setFileButtons(true);
        NumberProjectRows();
    }
    // Selecting the first row fires currentCellChanged, which shows its path when the Projects
    // page is chosen.
    grid_->setCurrentCell(0, 1);
    setProjectHint();
}

void ProjectsPage::NewProjectClick()
{
    Prompts::FileRequest request;
    request.caption = QStringLiteral("New Project");
    request.folder = projectsFolder(panel_);
    request.filter = Filter;
    QString name = prompts().saveFile(request);
    if (name.isEmpty())
        return;
    // A name containing ".ppr" or ".PPR" anywhere is kept as typed; any other name gets ".ppr"
    // appended.
    if (!name.contains(QLatin1String(".ppr")) && !name.contains(QLatin1String(".PPR")))
        name += QStringLiteral(".ppr");
    if (nativeExists(name)) {
        ShowErrorCode(1264);
        return;
    }
    // createEmpty also refuses an existing file, so the nativeExists check above only decides
    // which error is reported.
    if (QString reason; !project::createEmpty(name, &reason)) {
        nv::ShowErrorCode(1265, cannotSaveText(name, reason));
        return;
    }
    // After creation the page is in the same state as an opened project without files.
    emptyGrid();
    panel_.CurrentProjectPath = name;
    setProjectHint();
    setEnabled(panelitem::ProjectAddFile, true);
    setFileButtons(false);
    panel_.SetStatusText(QString());
}

void ProjectsPage::OpenProjectClick()
{
    Prompts::FileRequest request;
    request.caption = QStringLiteral("Open Project");
    request.folder = projectsFolder(panel_);
    request.filter = Filter;
    const QString path = prompts().openFile(request);
    if (path.isEmpty())
        return;
    OpenProject(path, 1257, 1256);
    showCurrentRowPath();
}

// ---- add and remove ------------------------------------------------------------------------------

void ProjectsPage::AddFileClick()
{
    QString executionDir;
    // Any exception from the settings store is swallowed, leaving executionDir empty so the dialog
    // simply gets no folder from it.
    try {
        SettingsStore& store = settings();
        if (store.openKey(DirKey)) {
            executionDir = store.read(DirKey, QStringLiteral("Set"));
            if (executionDir.isEmpty())
                store.write(DirKey, QStringLiteral("Set"), QStringLiteral("-"));
        }
    } catch (const std::exception&) {
    }
    Prompts::FileRequest request;
    request.caption = QStringLiteral("Add File into Project");
    // Start folder: the last folder a file was opened from, else the stored folder unless it is
    // empty or the "-" marker written above.
    if (!LastOpenFolder().isEmpty())
        request.folder = LastOpenFolder();
    else if (!executionDir.isEmpty() && executionDir != QLatin1String("-"))
        request.folder = executionDir;
    request.filter = QStringLiteral("All files (*)");
    const QString chosen = prompts().openFile(request);
    if (chosen.isEmpty())
        return;
    // An absolute, cleaned path, so the duplicate check below compares it in the same form as
    // paths added earlier.
    const QString path = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    // Remembered as soon as a file is chosen, even when a later check refuses it.
    setLastOpenFolder(QFileInfo(path).absolutePath());

    if (!projectOpen()) {
        ShowErrorCode(1268);
        return;
    }
    // fitsRecord limits both characters and native bytes to 1024, the room before a record's
    // closing zero byte.
    if (!project::fitsRecord(path)) {
        prompts().message(QStringLiteral("Length should be no more than 1024 symbols."), Prompts::Icon::Error, Prompts::Ok);
        return;
    }
    if (!nativeExists(path)) {
        ShowErrorCode(1267);
        return;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1), name = path.mid(slash + 1);
    // Only the first matching row is named in the question; No cancels, Yes adds the same path
    // once more.
    if (!isEmptyProject()) {
        for (int r = 1; r <= grid_->rowCount(); ++r) {
            if (cell(grid_, r - 1, 1) == name && cell(grid_, r - 1, 2) == folder) {
                const QString question = QStringLiteral("The file is under No. %1. To add?").arg(r);
                if (prompts().message(question, Prompts::Icon::Question, Prompts::Yes | Prompts::No) != Prompts::Yes)
                    return;
                break;
            }
        }
    }
    // The file is written before the grid changes, so a failed write leaves grid and project file
    // matching.
    if (QString reason; !project::appendPath(panel_.CurrentProjectPath, path, &reason)) {
        nv::ShowErrorCode(1266, cannotSaveText(panel_.CurrentProjectPath, reason));
        return;
    }
    // A project without files fills its empty row instead of adding one below it.
    if (isEmptyProject()) {
        setRow(1, path);
        setFileButtons(true);
    } else {
        grid_->setRowCount(grid_->rowCount() + 1);
        setRow(grid_->rowCount(), path);
    }
    NumberProjectRows();
}

void ProjectsPage::RemoveFileClick()
{
    RemoveProjectEntry(currentRow());
}

void ProjectsPage::RemoveProjectEntry(int row)
{
    if (!projectOpen()) {
        // With no project open, the hint and the file commands are cleared so the page shows no
        // project at all.
        grid_->setToolTip(QString());
        setEnabled(panelitem::ProjectAddFile, false);
        setFileButtons(false);
        ShowErrorCode(1255);
        return;
    }
    if (isEmptyProject()) {
        setFileButtons(false);
        ShowErrorCode(1248);
        return;
    }
    // With a single file left, that record is removed whatever row was asked for.
    if (grid_->rowCount() == 1) {
        // The only file: the project becomes an empty file.
        if (QString reason; !project::writeRecords(panel_.CurrentProjectPath, {}, &reason)) {
            nv::ShowErrorCode(1249, cannotSaveText(panel_.CurrentProjectPath, reason));
            return;
        }
        emptyGrid();
        setFileButtons(false);
        return;
    }
    if (row <= 0) {
        ShowErrorCode(1254);
        return;
    }
    QString why;
    // Records are read back from the file and copied byte for byte; the grid's text is never
    // written out.
    const auto records = project::readRecords(panel_.CurrentProjectPath, &why);
    if (!records) {
        ShowErrorCode(1251, QStringLiteral("Cannot open file\r\n") + panel_.CurrentProjectPath + QStringLiteral(".\r\n") + why);
        return;
    }
    QList<QByteArray> kept;
    // Record k is skipped only when k equals row, so a row past the last record removes nothing
    // yet still rewrites the file.
    for (int k = 1; k <= records->size(); ++k) {
        if (k != row)
            kept << records->at(k - 1);
    }
    if (QString reason; !project::writeRecords(panel_.CurrentProjectPath, kept, &reason)) {
        nv::ShowErrorCode(1252, cannotSaveText(panel_.CurrentProjectPath, reason));
        return;
    }
    // The grid row goes only when it exists; the renumbering follows either way.
    if (row <= grid_->rowCount())
        grid_->removeRow(row - 1);
    NumberProjectRows();
}

// ---- opening a project's file --------------------------------------------------------------------

void ProjectsPage::OpenRowClick()
{
    openRow(false);
}

void ProjectsPage::StringGrid1DblClick()
{
    openRow(true);
}

void ProjectsPage::openRow(bool byExtension)
{
    const int row = currentRow();
    // Nothing happens with no current row or on the empty row of a project without files.
    if (row <= 0 || (isEmptyProject() && row == 1))
        return;
    const QString path = rowPath(row);
    // A file that no longer exists offers to drop its row from the project instead of opening it.
    if (!isNativeFile(path)) {
        const QString question = QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(". Remove file from project?");
        if (prompts().message(question, Prompts::Icon::Question, Prompts::Yes | Prompts::No) == Prompts::Yes)
            RemoveProjectEntry(row);
        return;
    }
    // A double-click picks the kind by extension; the open button checks HTML form, then query
    // file, and otherwise opens as a script.
    PanelFileKind kind = PanelFileKind::Script;
    if (byExtension)
        kind = kindByExtension(path);
    else if (panel_.Commands->command(QLatin1String(panelitem::ProjectOpenAsHtmlForm))->isChecked())
        kind = PanelFileKind::HtmlForm;
    else if (panel_.Commands->command(QLatin1String(panelitem::ProjectOpenAsQueryFile))->isChecked())
        kind = PanelFileKind::QueryFile;
    const bool current = panel_.Commands->command(QLatin1String(panelitem::ProjectOpenInCurrentWindow))->isChecked();
    openPanelFile(path, kind, current, openObserver(panel_));
}

void ProjectsPage::OpenModeClick(int item)
{
    Command* c = panel_.Commands->command(QStringLiteral("TBXItem%1").arg(item));
    if (!c)
        return;
    // A click on an unchecked mode item only checks it; only a click on an already checked item
    // updates the open button.
    if (!c->isChecked()) {
        c->setChecked(true);
        return;
    }
    struct Mode { int image; const char* hint; };
    static const Mode modes[3] = {{PImgOpenAsScript, "Open as Script"},
                                  {PImgOpenAsHtmlForm, "Open as HTML Form"},
                                  {PImgOpenAsQueryFile, "Open as Query File"}};
    // Item 31 maps to modes[0], 32 to modes[1], 33 to modes[2]: the button takes that mode's image
    // and hint.
    const Mode& m = modes[item - 31];
    Command* button = panel_.Commands->command(QLatin1String(panelitem::ProjectOpenAs));
    button->setImageIndex(m.image);
    button->setHint(QLatin1String(m.hint));
}

// ---- moving rows ---------------------------------------------------------------------------------

void ProjectsPage::StringGrid1RowMoved(int from, int to)
{
    // Dropping a row on itself is reported as an error after the numbers are restored.
    if (from == to) {
        NumberProjectRows();
        ShowErrorCode(1263);
        return;
    }
    if (!projectOpen()) {
        NumberProjectRows();
        // The error code depends on the direction: upward (to < from) and downward moves report
        // different codes.
        ShowErrorCode(to < from ? 1260 : 1262);
        return;
    }
    const int failure = to < from ? 1259 : 1261;
    QString why;
    auto records = project::readRecords(panel_.CurrentProjectPath, &why);
    // The 1-based rows are checked against the file's records, not the grid, before anything is
    // rewritten.
    if (!records || from < 1 || to < 1 || from > records->size() || to > records->size()) {
        NumberProjectRows();
        if (!records)
            ShowErrorCode(failure, QStringLiteral("Cannot open file\r\n") + panel_.CurrentProjectPath + QStringLiteral(".\r\n") + why);
        else
            ShowErrorCode(failure);
        return;
    }
    if (!records->isEmpty()) {
        // QList::move matches the grid's removeRow and insertRow: records A B C moved from 3 to 1
        // give C A B.
        records->move(from - 1, to - 1);
        if (QString reason; !project::writeRecords(panel_.CurrentProjectPath, *records, &reason)) {
            NumberProjectRows();
            nv::ShowErrorCode(failure, cannotSaveText(panel_.CurrentProjectPath, reason));
            return;
        }
    }
    NumberProjectRows();
}

// ---- status line and the row drag ----------------------------------------------------------------

void ProjectsPage::showRowPath(int row)
{
    // Row 0 and the empty row of a project without files clear the status line.
    if (row <= 0 || (isEmptyProject() && row == 1))
        panel_.SetStatusText(QString());
    else
        panel_.SetStatusText(rowPath(row));
}

void ProjectsPage::showCurrentRowPath()
{
    showRowPath(currentRow());
}

bool ProjectsPage::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only mouse press, move and release on the grid's viewport are handled; every other event
    // passes through unchanged.
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        || watched != viewport_)
        return QObject::eventFilter(watched, event);
    switch (type) {
    case QEvent::MouseButtonPress: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint pos = me->position().toPoint();
        // Each press clears any earlier drag; a drag can start only with the left button on the
        // number column of an existing row of a non-empty project.
        dragFrom_ = 0;
        dragging_ = false;
        if (me->button() == Qt::LeftButton && grid_->columnAt(pos.x()) == 0 && grid_->rowAt(pos.y()) >= 0
            && !isEmptyProject()) {
            dragFrom_ = grid_->rowAt(pos.y()) + 1;
            pressPos_ = pos;
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* me = static_cast<QMouseEvent*>(event);
        // The drag begins once the pointer has moved at least the platform's drag distance from
        // the press, measured as a Manhattan length.
        if (dragFrom_ > 0 && (me->buttons() & Qt::LeftButton)
            && (me->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance())
            dragging_ = true;
        // Only a pointer really over the grid's rows shows the path.
        if (!(me->buttons() & Qt::LeftButton) && grid_->viewport()->underMouse()
            && grid_->viewport()->rect().contains(me->position().toPoint()))
            showCurrentRowPath();
        // While dragging, moves are swallowed so the grid does not change its selection under the
        // pointer.
        if (dragging_)
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        // Drag state is copied and reset first, so every path out of the release leaves no drag
        // pending.
        const int from = dragFrom_;
        const bool dragged = dragging_;
        dragFrom_ = 0;
        dragging_ = false;
        if (dragged && me->button() == Qt::LeftButton) {
            // rowAt gives -1 outside the rows: a drop above the viewport goes to row 1, any other
            // miss to the last row.
            int to = grid_->rowAt(me->position().toPoint().y()) + 1;
            if (to <= 0)
                to = me->position().y() < 0 ? 1 : grid_->rowCount();
            // The grid moves the row with all its cells first.
            QList<QTableWidgetItem*> items;
            // The items are taken out before removeRow, which would otherwise delete them; the
            // grid takes them back at the new row.
            for (int c = 0; c < 3; ++c)
                items << grid_->takeItem(from - 1, c);
            grid_->removeRow(from - 1);
            grid_->insertRow(to - 1);
            for (int c = 0; c < 3; ++c)
                grid_->setItem(to - 1, c, items[c]);
            grid_->setCurrentCell(to - 1, 1);
            // The grid moves first, then the file's records; true keeps the grid from handling
            // this release itself.
            StringGrid1RowMoved(from, to);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ProjectsPage::setOpenObserver(OpenObserver observer)
{
    // The observer lives in the main window's subsystem; a panel without one drops it.
    if (SidePanelSubsystem* side = panel_.subsystem())
        side->projectsOpenObserver = std::move(observer);
}

ProjectsPage* StartProjectsPage(TMF_Sub& panel)
{
    // The page is parented to the panel, which owns and deletes it.
    return new ProjectsPage(panel);
}

ProjectsPage* projectsPage(TMF_Sub* panel)
{
    if (!panel)
        return nullptr;
    // ensurePage runs first, so the lookup below finds the page even on its first use.
    panel->ensurePage(TMF_Sub::ProjectsPage);
    return panel->findChild<ProjectsPage*>(QStringLiteral("ProjectsPage"), Qt::FindDirectChildrenOnly);
}

} // namespace nv
