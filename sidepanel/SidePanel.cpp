// The side panel: construction, creation and destruction, page selection.
#include "sidepanel/SidePanelService.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "forms/MainItems.h"
#include "forms/SidePanelCommands.h"
#include "forms/SidePanelItems.h"
#include "platform/CommandTable.h"
#include "platform/NativePath.h"
#include "platform/SettingsStore.h"
#include "platform/WindowFrame.h"
#include "sidepanel/CharTable.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/PerlFunctions.h"
#include "sidepanel/ProjectsPage.h"
#include "sidepanel/SidePanelSubsystem.h"
#include "ui_SidePanel.h"

#include <QTabBar>
#include <QStatusBar>
#include <QTabWidget>
#include <exception>

namespace {

const QString SortKey = QStringLiteral("\\Additional\\Sort");
const QString ProjectKey = QStringLiteral("\\Additional\\Project");
// The sort codes of ArrangeState in order, with their defaults.
const char* const SortNames[4] = {"Name", "Type", "Size", "Date"};
const char* const SortDefaults[4] = {"++", "+", "+", "-"};

struct PageInfo {
    int page;
    const char* button;
    const char* name;
};
// The page buttons left to right.
const PageInfo Pages[] = {
    {TMF_Sub::DirectoryPage, nv::panelitem::DirectoryPageButton, "Directory Window"},
    {TMF_Sub::CodeLibraryPage, nv::panelitem::CodeLibraryPageButton, "Code Library"},
    {TMF_Sub::ProjectsPage, nv::panelitem::ProjectsPageButton, "Projects"},
    {TMF_Sub::PerlFunctionsPage, nv::panelitem::PerlFunctionsPageButton, "Perl Functions"},
    {TMF_Sub::CharactersPage, nv::panelitem::CharactersPageButton, "Table of Characters"},
};

const PageInfo* pageInfo(int page)
{
    for (const PageInfo& p : Pages) {
        if (p.page == page)
            return &p;
    }
    return nullptr;
}

} // namespace

TMF_Sub::TMF_Sub(nv::SidePanelSubsystem* side, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , ui_(std::make_unique<Ui::SidePanelForm>())
    , subsystem_(side)
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("MF_Sub"));
    setWindowTitle(QString());   // empty until a page is first selected
    PageControl1 = ui_->PageControl1;
    StatusBar1 = ui_->StatusBar1;
    nv::setOuterMinimumSize(*this, QSize(200, 320));   // frame included
    resize(205, 452);

    // Only the page buttons choose a page: the sheets' own tabs stay out of sight.
    PageControl1->tabBar()->hide();

    buildToolbars();
    bindPageButtons();
    // The commands of the pages made later reach their page through its accessor, which makes it.
    nv::BindProjectsPageCommands(*this);
    nv::BindCodeLibraryCommands(*this);
    nv::BindPerlFunctionCommands(*this);
    nv::BindCharacterTableCommands(*this);

    // The docks (the free room beside and between their buttons): the pointer moving over them empties
    // the status line. The toolbars are watched as they are built, and each page adds its own docks.
    watchPointer({ui_->TBXAlignmentPanel1, ui_->TBDock1});
    StatusBar1->installEventFilter(this);

    FormCreate();
    attach(side);
}

// The main window's parts through the subsystem, none while the panel serves no main window.
nv::MainWindowHost* TMF_Sub::windowHost() const { return subsystem_ ? &subsystem_->windowHost() : nullptr; }
const nv::SettingsAndFolders* TMF_Sub::settingsAndFolders() const
{
    return subsystem_ ? &subsystem_->settingsAndFolders() : nullptr;
}
nv::ScriptSlotTable* TMF_Sub::slotTable() const { return subsystem_ ? &subsystem_->slotTable() : nullptr; }

void TMF_Sub::attach(nv::SidePanelSubsystem* side)
{
    if (subsystem_ && subsystem_ != side)
        subsystem_->panelLeaving(*this);
    subsystem_ = side;
    if (side)
        side->panelAttached(*this);
}

TMF_Sub::~TMF_Sub()
{
    FormDestroy();
    if (subsystem_)
        subsystem_->panelLeaving(*this);
}

void TMF_Sub::buildToolbars()
{
    Commands = new nv::CommandTable(QStringLiteral("MF_Sub"), this);
    Commands->setImageList(&nv::sidePanelImageList());
    nv::addSidePanelRows(*Commands);
    // The page buttons; each page's own toolbar is built with its page.
    buildPageToolbar(-1, ui_->TBDock1);
    Commands->attach(this);
}

void TMF_Sub::bindPageButtons()
{
    for (const PageInfo& p : Pages) {
        const int page = p.page;
        Commands->bindItem(QLatin1String(p.button),
                              [this, page](nv::Command* sender) { PageButtonClick(sender, page); });
    }
}

// ---- Creation and destruction ---------------------------------------------------------------------

void TMF_Sub::FormCreate()
{
    QString lastProject;
    readPanelSettings(lastProject);

    // The last project is reopened into the Projects page (made for it).
    if (!lastProject.isEmpty() && lastProject != QLatin1String("-") && nv::isNativeFile(lastProject))
        OpenProject(lastProject, 1257, 1256);
    else
        CurrentProjectPath.clear();

    markArrangeOrder();
    // The page shown at start: the directory window, with its folder history, its commands, and
    // Computer as the root listing. The code library, the Perl functions and the table of characters
    // are made when first shown.
    ensurePage(DirectoryPage);
}

void TMF_Sub::readPanelSettings(QString& lastProject)
{
    // A failure anywhere ends the read silently; what was read so far stays.
    try {
        nv::SettingsStore& store = nv::settings();
        if (store.openKey(SortKey)) {
            for (int k = 0; k < 4; ++k)
                ArrangeState[size_t(k)] = store.readWithDefault(SortKey, QLatin1String(SortNames[k]),
                                                                 QLatin1String(SortDefaults[k]));
        }
        if (store.openKey(ProjectKey)) {
            lastProject = store.read(ProjectKey, QStringLiteral("LastNVPRJ"));
            if (lastProject.isEmpty())
                store.write(ProjectKey, QStringLiteral("LastNVPRJ"), QStringLiteral("-"));
        }
        // The folder history ("\Additional\DirList") is loaded by the directory window.
    } catch (const std::exception&) {
    }
}

void TMF_Sub::markArrangeOrder()
{
    const QString& name = ArrangeState[0];
    const QString& type = ArrangeState[1];
    const QString& size = ArrangeState[2];
    const QString& date = ArrangeState[3];
    struct Rule {
        bool holds;
        const char* item;
        int image;
    };
    const Rule rules[] = {
        {name == QLatin1String("--"), nv::panelitem::ArrangeByName, nv::PImgDescending},
        {type == QLatin1String("++"), nv::panelitem::ArrangeByType, nv::PImgAscending},
        {type == QLatin1String("--"), nv::panelitem::ArrangeByType, nv::PImgDescending},
        {size == QLatin1String("++"), nv::panelitem::ArrangeBySize, nv::PImgAscending},
        {size == QLatin1String("--"), nv::panelitem::ArrangeBySize, nv::PImgDescending},
        {date == QLatin1String("++"), nv::panelitem::ArrangeByModified, nv::PImgAscending},
        {date == QLatin1String("--"), nv::panelitem::ArrangeByModified, nv::PImgDescending},
        {true, nv::panelitem::ArrangeByName, nv::PImgAscending},
    };
    for (const char* item : {nv::panelitem::ArrangeByName, nv::panelitem::ArrangeByType, nv::panelitem::ArrangeBySize,
                             nv::panelitem::ArrangeByModified})
        Commands->command(QLatin1String(item))->setImageIndex(-1);
    for (const Rule& r : rules) {
        if (r.holds) {
            Commands->command(QLatin1String(r.item))->setImageIndex(r.image);
            break;
        }
    }
}

void TMF_Sub::FormDestroy()
{
    // Without an open project nothing is written: LastNVPRJ keeps the text of an earlier run and a sort
    // order chosen in this run is not kept.
    if (CurrentProjectPath.isEmpty())
        return;
    try {
        nv::SettingsStore& store = nv::settings();
        if (store.openKey(ProjectKey))
            store.write(ProjectKey, QStringLiteral("LastNVPRJ"), CurrentProjectPath);
        if (store.openKey(SortKey)) {
            for (int k = 0; k < 4; ++k)
                store.write(SortKey, QLatin1String(SortNames[k]), ArrangeState[size_t(k)]);
        }
    } catch (const std::exception&) {
    }
}

// ---- Pages ----------------------------------------------------------------------------------------

QString TMF_Sub::PageName(int page)
{
    const PageInfo* p = pageInfo(page);
    return p ? QLatin1String(p->name) : QString();
}

nv::Command* TMF_Sub::PageButton(int page) const
{
    const PageInfo* p = pageInfo(page);
    return p ? Commands->command(QLatin1String(p->button)) : nullptr;
}

int TMF_Sub::PageIndex() const
{
    return PageControl1->currentIndex();
}

void TMF_Sub::SelectPanelPage(int page)
{
    nv::Command* button = PageButton(page);
    if (!button)
        return;
    button->setChecked(true);   // unchecks the other four
    showPageSheet(page);
}

void TMF_Sub::showPageSheet(int page)
{
    ensurePage(page);   // made while its sheet is still out of sight
    PageControl1->setCurrentIndex(page);
    setWindowTitle(PageName(page));
    if (!subsystem_)
        return;
    for (const PageInfo& p : Pages) {
        if (nv::Command* item = subsystem_->commands().command(nv::AdditionalWindowItem(p.page)))
            item->setImageIndex(p.page == page ? 31 : -1);
    }
}

void TMF_Sub::PageButtonClick(nv::Command* sender, int page)
{
    // The auto-check has already flipped the button: unchecked means its page was shown already.
    if (!sender->isChecked()) {
        sender->setChecked(true);
        return;
    }
    showPageSheet(page);
}

void TMF_Sub::ShowErrorCode(int number)
{
    nv::ShowErrorCode(number);
}

void TMF_Sub::SetHighColourImages(bool on)
{
    Commands->setImageVariant(on ? nv::ImageList::Variant::HighColour : nv::ImageList::Variant::Plain);
}

namespace nv {

QString AdditionalWindowItem(int page)
{
    switch (page) {
    case TMF_Sub::DirectoryPage: return QLatin1String(nv::mainitem::ShowDirectoryWindow);
    case TMF_Sub::CodeLibraryPage: return QLatin1String(nv::mainitem::ShowCodeLibrary);
    case TMF_Sub::ProjectsPage: return QLatin1String(nv::mainitem::ShowProjects);
    case TMF_Sub::PerlFunctionsPage: return QLatin1String(nv::mainitem::ShowPerlFunctions);
    case TMF_Sub::CharactersPage: return QLatin1String(nv::mainitem::ShowCharacterTable);
    default: return {};
    }
}

} // namespace nv
