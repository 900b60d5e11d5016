#pragma once
// The Help menu's handlers: help topics, keyboard map, tips, the maker's and Perl's web pages, the
// local Perl documentation and the About box.
#include <QString>

namespace nv::helpmenu {

// The maker's web page of the given name ("support.html"): the maker's address followed by the name.
QString makerPage(const QString& pageName);
// The online Perl documentation site.
QString onlinePerlDocumentation();

void HelpTopics1Click();               // contents and index
void KeyboardMap1Click();              // topic "7004"
void Tips1Click();
void PerlLinks1Click();                // "perllinks.html"
void PerlDocumentationLocal1Click();   // the "Doc" setting, else the installed pages
void PerlDocumentationOnline1Click();
void Purchase1Click();                 // "support.html"
void PerlProgrammingClick();               // TBXItem49Click: "perlpr.html"
void Aboutnorvane1Click();

} // namespace nv::helpmenu
