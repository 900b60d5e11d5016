#pragma once
// The program's help: one HTML page per topic id in the program folder's "help" folder
// ("<topic id>.html", e.g. "7004.html" the keyboard map, "301.html" the Find dialog), shown in the help
// window (THelpWindow) with its contents and index. Every Help button and the Help menu go through here.
#include <QString>
#include <QStringList>

#include <functional>

class THelpWindow;

namespace nv::help {

// The folder of the pages: the settings' HelpFolder when it holds the contents list, else "help" beside
// the shipped data, else the source tree's data/help (tests run from the build folder).
QString folder();
// Where the settings' HelpFolder comes from: the main window sets it when it is built ("" or unset
// skips that step of the rule above).
void setConfiguredFolderSource(std::function<QString()> source);
// Test hook: use this folder ("" restores the rule above).
void setFolderOverride(const QString& folder);

// The page of a topic id ("" when the id is not a plain name or the page is missing).
QString topicFile(const QString& topicId);
// Every topic id that has a page, sorted.
QStringList topicIds();
// The page's <title>, the id itself when it has none.
QString topicTitle(const QString& topicId);

// Jumps to a topic (a Help button, the keyboard map "7004"): shows the help window on that page.
// An unknown id shows the contents page with a note. Returns whether the topic's own page was shown.
bool showTopic(const QString& topicId);
// The contents and index window (Help Topics, F1).
void showContents();
// The help window, if it is open.
THelpWindow* window();
// Closes the help window (at exit).
void quit();

} // namespace nv::help

namespace nv {
// The Help reaction of a dialog with one help topic (see connectOkCancelHelp in platform/DialogParts.h).
std::function<void()> showsHelpTopic(const QString& topic);
} // namespace nv
