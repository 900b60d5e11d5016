// The running program's workbench is its main window (MF_Start).
#include "app/Workbench.h"
#include "app/MainWindow.h"

nv::Workbench* nv::workbench()
{
    return MF_Start;
}

QWidget* nv::mainWidget()
{
    return MF_Start;
}

nv::Workbench* nv::createWorkbench()
{
    return CreateMainWindow();
}
