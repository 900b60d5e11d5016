// The main window's menus installed on TMF_Start.
#include "app/MainWindow.h"
#include "forms/MainMenus.h"

namespace nv {

CommandTable* installMainMenus(TMF_Start* window)
{
    return installMainMenus(window, window);
}

} // namespace nv
