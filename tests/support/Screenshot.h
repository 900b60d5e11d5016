#pragma once
// Renders a window to a PNG under the build folder's "screenshots" folder, so anyone can look at
// what a person sees. Returns the file's path; "" when it cannot be saved, when nothing is drawn, or
// when the window cuts off a control (a button, label, edit or drop-down reaching past its edge).
#include <QString>
class QWidget;
namespace nv::test {
QString saveScreenshot(QWidget* window, const QString& name);
}

namespace nv::test {
// Saves the picture and fails the running test when saveScreenshot finds it wrong; for places where
// QVERIFY cannot return (dialog hooks, helpers).
void expectScreenshot(QWidget* window, const QString& name, const char* file, int line);
}
#define NV_EXPECT_SCREENSHOT(window, name) nv::test::expectScreenshot((window), (name), __FILE__, __LINE__)
