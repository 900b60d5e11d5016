#include "app/Entry.h"
#include <QApplication>
#include <QMainWindow>

namespace nv {
int runNorvane(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("Norvane");
    w.show();
    return app.exec();
}
}
