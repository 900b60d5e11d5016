// The side panel's pages, each made when it is first needed: its sheet's widgets from its form, its
// toolbar, and its logic.
#include "sidepanel/SidePanelService.h"

#include "platform/CommandTable.h"
#include "sidepanel/CharTable.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/DirectoryCommands.h"
#include "sidepanel/PerlFunctions.h"
#include "sidepanel/ProjectsPage.h"
#include "ui_SidePanelCharacters.h"
#include "ui_SidePanelCodeLibrary.h"
#include "ui_SidePanelDirectory.h"
#include "ui_SidePanelFunctions.h"
#include "ui_SidePanelProjects.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

// The toolbar of a page: TBXToolbar2 (directory window) .. TBXToolbar6 (table of characters); the page
// buttons' TBXToolbar1 for -1.
int toolbarIndex(int page)
{
    switch (page) {
    case TMF_Sub::DirectoryPage: return 1;
    case TMF_Sub::ProjectsPage: return 2;
    case TMF_Sub::CodeLibraryPage: return 3;
    case TMF_Sub::PerlFunctionsPage: return 4;
    case TMF_Sub::CharactersPage: return 5;
    default: return 0;
    }
}

bool hasPage(int page)
{
    return page >= 0 && page <= TMF_Sub::CharactersPage && page != TMF_Sub::EmptyPage;
}

} // namespace

bool TMF_Sub::pageMade(int page) const
{
    return hasPage(page) && pageMade_[size_t(page)];
}

QWidget* TMF_Sub::ensurePage(int page)
{
    if (!hasPage(page))
        return nullptr;
    QWidget* sheet = PageControl1->widget(page);
    if (pageMade_[size_t(page)])
        return sheet;
    pageMade_[size_t(page)] = true;   // the page's own logic may ask for its controls while it starts
    setUpPageWidgets(page, sheet);
    // A sheet made while in sight shows its new controls at once.
    if (sheet->isVisible()) {
        for (QWidget* child : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
    startPage(page);
    return sheet;
}

QTableWidget* TMF_Sub::StringGrid1()
{
    ensurePage(ProjectsPage);
    return projectGrid_;
}

QComboBox* TMF_Sub::ComboBox2()
{
    ensurePage(CharactersPage);
    return characterChoice_;
}

QLineEdit* TMF_Sub::Edit2()
{
    ensurePage(PerlFunctionsPage);
    return functionSearch_;
}

void TMF_Sub::setUpPageWidgets(int page, QWidget* sheet)
{
    switch (page) {
    case DirectoryPage: {
        Ui::SidePanelDirectoryPage ui;
        ui.setupUi(sheet);
        directoryDock_ = ui.TBDock2;
        buildPageToolbar(page, ui.TBDock2);
        watchPointer({ui.TBDock2});
        break;
    }
    case ProjectsPage: {
        Ui::SidePanelProjectsPage ui;
        ui.setupUi(sheet);
        QTableWidget* grid = projectGrid_ = ui.StringGrid1;
        grid->horizontalHeader()->setMinimumSectionSize(10);
        // The number column: 25 pixels, or what " 999" needs in the grid's font.
        grid->setColumnWidth(0, std::max(25, grid->fontMetrics().horizontalAdvance(QStringLiteral(" 999")) + 12));
        grid->setColumnWidth(1, 77);
        grid->setColumnWidth(2, 201);
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->setHorizontalHeaderLabels({QString(), QStringLiteral(" File"), QStringLiteral(" Path")});
        buildPageToolbar(page, ui.TBDock3);
        watchPointer({ui.TBDock3});
        break;
    }
    case CodeLibraryPage: {
        Ui::SidePanelCodeLibraryPage ui;
        ui.setupUi(sheet);
        buildPageToolbar(page, ui.TBDock4);
        watchPointer({ui.TBDock4});
        break;
    }
    case PerlFunctionsPage: {
        Ui::SidePanelFunctionsPage ui;
        ui.setupUi(sheet);
        functionSearch_ = ui.Edit2;
        ui.Splitter1->setStretchFactor(0, 1);
        ui.Splitter1->setStretchFactor(1, 2);
        buildPageToolbar(page, ui.TBDock5);
        // The panes without a content of their own too.
        watchPointer({ui.TBDock5, ui.Panel2, ui.Panel3, ui.Panel4});
        break;
    }
    case CharactersPage: {
        Ui::SidePanelCharactersPage ui;
        ui.setupUi(sheet);
        characterChoice_ = ui.ComboBox2;
        ui.StringGrid2->horizontalHeader()->setStretchLastSection(true);
        buildPageToolbar(page, ui.TBDock6);
        watchPointer({ui.TBDock6, ui.Panel5});
        break;
    }
    default:
        break;
    }
    // The widths the panel's resizing gives, as if the page had been there all along.
    fitPageToWidth(page, widestPanel_);
}

void TMF_Sub::startPage(int page)
{
    switch (page) {
    case DirectoryPage:
        // Its folder history, its commands, and Computer as the root listing.
        nv::StartDirectoryWindow(*this);
        break;
    case ProjectsPage:
        nv::StartProjectsPage(*this);   // the grid and toolbar of the Projects page
        break;
    case CodeLibraryPage:
        nv::StartCodeLibrary(*this);   // the code library's tree
        break;
    case PerlFunctionsPage:
        nv::StartPerlFunctionPage(*this);   // the function list, nothing shown yet
        break;
    case CharactersPage:
        characterChoice_->setCurrentIndex(0);
        nv::StartCharacterTable(*this);   // the ANSI table
        break;
    default:
        break;
    }
}

void TMF_Sub::buildPageToolbar(int page, QWidget* dock)
{
    const int k = toolbarIndex(page);
    QToolBar* bar = Commands->buildToolBar(QStringLiteral("TBXToolbar%1").arg(k + 1), dock);
    bar->setIconSize(QSize(16, 16));
    dock->layout()->addWidget(bar);
    if (k > 0)
        static_cast<QHBoxLayout*>(dock->layout())->addStretch(1);
    Toolbars[size_t(k)] = bar;
    // Hot tracking: each button writes its text into the status line when the pointer enters or leaves it.
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        if (Commands->command(button->objectName()))
            button->installEventFilter(this);
    }
    watchPointer({bar});
}

void TMF_Sub::watchPointer(const QList<QWidget*>& docks)
{
    for (QWidget* dock : docks) {
        dock->setMouseTracking(true);
        dock->installEventFilter(this);
    }
}

void TMF_Sub::fitPageToWidth(int page, int gridWidth)
{
    if (panelWidth_ < 0)
        return;   // not resized yet: the page keeps its form's widths
    switch (page) {
    case ProjectsPage: {
        // The path column takes the room the grid has over its three columns; it is only ever widened.
        // The grid spans the whole width of the panel (no margins on the way), whether its sheet is
        // shown and laid out or not.
        QTableWidget* grid = projectGrid_;
        const int c0 = grid->columnWidth(0), c1 = grid->columnWidth(1), c2 = grid->columnWidth(2);
        if (c0 + c1 + c2 < gridWidth - 12)
            grid->setColumnWidth(2, gridWidth - c0 - c1 - 12);
        break;
    }
    case PerlFunctionsPage:
        functionSearch_->setFixedWidth(panelWidth_ - 20);
        break;
    case CharactersPage:
        characterChoice_->setFixedWidth(panelWidth_ - 20);
        break;
    default:
        break;
    }
}
