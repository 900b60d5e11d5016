// A program's workbench is its main window.
#include "app/Workbench.h"
#include "app/MainWindow.h"

nv::Workbench* nv::createWorkbench()
{
    return CreateMainWindow();
}
