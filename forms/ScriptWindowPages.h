#pragma once
// The page numbers of a script window: the three pages of its page control, the Std. Input modes'
// inner pages, the two views of the Std. Output and the tabs under the output. The values are the
// pages' indexes in their page controls, so they are what currentIndex() answers and setCurrentIndex()
// takes. They live below the window's own layer so that the main window's command enabling, which
// reaches the window only through its hooks, can name the pages too.

namespace nv::scriptpages {

// The page control's pages.
enum Page : int { PageStdInput = 0, PageScript = 1, PageStdOutput = 2 };
inline constexpr int PageCount = 3;

// The "Std. Input" page's inner pages, one per input mode (the form's HTML source has its own).
enum InputPage : int {
    InputQueryEditor = 0,
    InputInteractive = 1,
    InputFormBrowser = 2,
    InputFiles = 3,
    InputHtmlSource = 4,
};

// The "Std. Output" page's views of the output.
enum OutputPage : int { OutputAsText = 0, OutputInBrowser = 1 };

// The tabs under the output: "Std. Error" and " pager " (the debugger's replies).
enum ErrorPage : int { ErrorStdError = 0, ErrorPager = 1 };

} // namespace nv::scriptpages
