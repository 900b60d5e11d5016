#pragma once
// The local Perl documentation (Help > "Perl Documentation (Local)"): the "Doc" setting is opened on the
// desktop when it names a web address or a file that is there. Otherwise the pages the perl-doc
// package installs (pod/perl.pod and the pages it lists) are made into HTML by the page generator
// ProgramFolder/perldoc/perldoc_page.pl (run by the Perl interpreter with an argument vector, never a
// shell), one page when it is first shown, in the private temporary folder's "perldoc" folder, and
// shown in the Perl documentation window (object "MF_PerlDoc"). When nothing can be shown an error box
// says what is missing.
#include <QString>

class QTextBrowser;
class QWidget;

namespace nv::perldoc {

// The first page: the overview of the documentation.
inline QString startPage() { return QStringLiteral("perl"); }
// The HTML file of a core documentation page ("perlintro"), made when needed; "" when it cannot be,
// with the reason (for the user) in *error.
QString pageFile(const QString& page, QString* error = nullptr);
// Shows the page in the window (made and raised when needed). False, with an error box saying what is
// missing, when the page cannot be shown.
bool showPage(const QString& page);
// What the menu command does with the "Doc" setting (see above).
void openLocalDocumentation(const QString& docSetting);

// The window and its browser, if the window is open.
QWidget* window();
QTextBrowser* browser();
// Closes the window (at exit and between tests).
void quit();

} // namespace nv::perldoc
