#pragma once
// The side panel's Perl function page: a search field (Edit2) that scrolls the fixed list of 215
// function names (ListBox1) to the best prefix match as the user types, and a browser (CppWebBrowser1,
// a QTextBrowser over local HTML) that shows the help page of a name on Enter, "Display" or a
// double-click, with Go Back and Go Forward over its history.
//
// Help pages: ProgramFolder/perlfunc/<page>.htm when shipped there; otherwise the page is made once per
// run by the page generator ProgramFolder/perlfunc/perlfunc_page.pl (run by the Perl interpreter with an
// argument vector, never a shell) into the private temporary folder's "perlfunc" folder. Only the page
// names of the list are ever looked up or generated: any other text shows nothing.
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTextBrowser;
class TMF_Sub;

namespace nv {

// The 215 names of ListBox1, in their order.
const QStringList& PerlFunctionNames();
// The page name of a list name (PerlFuncPageMap: "-X" -> "X", "tr///" -> "tr", "setservent" ->
// "getpwnam", ...); every other text is returned unchanged.
QString PerlFunctionPageName(const QString& name);
// True for the 185 page names (the list's names after the map).
bool IsPerlFunctionPage(const QString& page);

class PerlFunctionPage final : public QObject {
    Q_OBJECT
public:
    explicit PerlFunctionPage(TMF_Sub& panel);

    QLineEdit* edit() const { return edit_; }
    QListWidget* list() const { return list_; }
    QTextBrowser* browser() const { return browser_; }
    // The edit's font colour: navy when its text is a list name, purple otherwise.
    QColor editColor() const { return editColor_; }
    // The list row shown at the top.
    int topRow() const;

    void Edit2Change();
    void ListBox1Click();
    void ListBox1DblClick();
    void Edit2Enter();          // Enter in the edit (the edit itself gets no Enter)
    void DisplayClick();     // TBXItem39Click: Display
    void GoBackClick();      // TBXItem37Click: Go Back
    void GoForwardClick();   // TBXItem38Click: Go Forward

    // Shows the page of a name: true when a page was found (or made) and shown; otherwise nothing
    // changes.
    bool ShowPerlFuncPage(const QString& name);
    // The file of a page: the shipped one, else a page made in the temporary folder; "" when there is
    // none and none can be made.
    QString pageFile(const QString& page);

    bool FillingFromList = false;

private:
    void setEditColor(const QColor& color);

    TMF_Sub& panel_;
    QLineEdit* edit_ = nullptr;
    QListWidget* list_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QColor editColor_;
};

// Makes the Perl function page of a panel (its list filled, nothing shown; TMF_Sub::ensurePage does, once).
PerlFunctionPage* StartPerlFunctionPage(TMF_Sub& panel);
// The Perl function page of `panel`, made when it was not yet (TMF_Sub::ensurePage); nullptr without a side
// panel.
PerlFunctionPage* perlFunctionPage(TMF_Sub* panel);
// Binds the page's toolbar commands as the panel is made: each makes the page when it was not yet.
void BindPerlFunctionCommands(TMF_Sub& panel);

} // namespace nv
