#pragma once
// The main window's first showing and its shutdown, as far as other code needs them: the strip's
// geometry rules, the requirements message for old systems and the command-line file.
#include <QMargins>
#include <QRect>
#include <QString>

class TMF_Start;

namespace nv {

// The strip can shrink to this width; its height is fixed.
inline constexpr int MainWindowMinimumWidth = 480;

// The height the title bar takes (28 when the system gives less than 8) and the menu bar's height
// (23 when less than 8).
int captionMetricOf(int systemValue);
int menuBarHeightOf(int barHeight);

// The strip's geometry from the two heights: the window is their sum plus the tool bar row (26, or
// the tool bar's own height when its buttons need more); the side panel's top is 4 below it and the
// script windows are placed from the height minus 74.
struct MainWindowGeometry {
    int height = 0;
    int sidePanelTop = 0;
    int scriptTopBase = 0;
};
MainWindowGeometry mainWindowGeometry(int captionMetric, int menuBarHeight, int toolBarHeight = 0);

// Lays the main window out as the strip for the frame the window manager puts around it (its top and
// bottom make the title bar's height; 28 when below 8): the frame's corner at (1, 1), the outer width
// the screen's less 2, the height and size limits, the side panel's top and both copies of
// ScriptTopBase. The first showing runs it, and again whenever the window manager's frame changes.
void placeMainWindowStrip(TMF_Start& window, const QMargins& frame);
// Reserves the band of the screen the strip covers, so that maximised windows fill the work area below
// it; not while "Full Screen" is checked or the strip stands lower than the top eighth of the screen.
// `outer` is the strip's outer place when the program just asked for it; by default the place the
// window manager reports.
void reserveStripBand(TMF_Start& window, QRect outer = {});

// At 24 or 32 bits per pixel the main window's and the side panel's tool bars take their high-colour
// pictures, unless View > Themes > "Office 2000" is checked; at other depths nothing changes.
void chooseToolbarPictures(TMF_Start& window, int bitsPerPixel);

// Systems the program refuses to run on (OsCode 1, 2 and 5) and what they are told.
bool systemRefused(int osCode);
inline constexpr char RequirementsMessage[] =
    "Norvane has the following system\r\nrequirements which are not met by\r\nyour system:\r\n\r\n"
    "At least Windows 98 (4.10) or Windows 2000 (5.0).";

// The program's first argument as the system gave it, bytes unchanged (set by the entry; without it the
// first of the application's decoded arguments is taken).
void setCommandLineArgument(const QByteArray& bytes);
// The program's first argument, "" when there is none: absolute, and a name that is not UTF-8 is
// opened and saved by its bytes.
QString commandLineFile();
// Opens what the command line names once the side panel is up: a script (".cgi", ".pl", ".pm", ".pod"
// in either case) into a script window; a project (".ppr", ".PPR") into the side panel's Projects page
// (errors 1271 missing, 1270 unreadable); anything else is left alone.
void openCommandLineFile(const QString& argument);

} // namespace nv
