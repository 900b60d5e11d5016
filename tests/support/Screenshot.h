#pragma once
// Renders a window to a PNG under the build folder's "screenshots" folder, so anyone can look at
// what a person sees. Returns the file's path ("" on failure).
#include <QString>
class QWidget;
namespace nv::test {
QString saveScreenshot(QWidget* window, const QString& name);
}
