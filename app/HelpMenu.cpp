/*
 * Help menu handlers: each one shows help, shows a box or hands a web address to the platform
 * shell; the maker's pages are its address with the page name appended.
 */
#include "app/HelpMenu.h"
#include "app/AboutBox.h"
#include "help/HelpSystem.h"
#include "app/MainWindow.h"
#include "app/PerlDocumentation.h"
#include "app/TipOfDay.h"
#include "platform/Shell.h"
#include "settings/SettingsTable.h"

namespace nv::helpmenu {

QString makerPage(const QString& pageName)
{
    return QString::fromLatin1(MakerWebAddress) + pageName;
}

QString onlinePerlDocumentation()
{
    return QStringLiteral("https://perldoc.perl.org/");
}

void HelpTopics1Click()
{
    help::showContents();
}

void KeyboardMap1Click()
{
    help::showTopic(QStringLiteral("7004"));
}

void Tips1Click()
{
    // Without a main window the tip box gets a height of 0.
    ShowTipOfDay(MF_Start ? MF_Start->mainWindowHeight() : 0);
}

void PerlLinks1Click()
{
    Shell::open(makerPage(QStringLiteral("perllinks.html")));
}

void PerlDocumentationLocal1Click()
{
    // Without a main window there is no Doc setting to read, so nothing opens.
    if (MF_Start)
        perldoc::openLocalDocumentation(MF_Start->settings().Doc);
}

void PerlDocumentationOnline1Click()
{
    Shell::open(onlinePerlDocumentation());
}

void Purchase1Click()
{
    Shell::open(makerPage(QStringLiteral("support.html")));
}

void PerlProgrammingClick()
{
    Shell::open(makerPage(QStringLiteral("perlpr.html")));
}

void Aboutnorvane1Click()
{
    ShowAboutBox();
}

} // namespace nv::helpmenu
