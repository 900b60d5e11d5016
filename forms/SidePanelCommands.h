#pragma once
// The side panel's six toolbars as one command table: the page buttons TBXToolbar1 and the toolbars of
// the pages TBXToolbar2 (directory window) .. TBXToolbar6 (table of characters), with the panel's image
// list ImageList2 (the high-colour variant stands for TBImageList1, the disabled one for ImageList3).
#include "platform/ImageList.h"

#include <QString>

namespace nv {

class CommandTable;

// Picture indexes of the side panel's list.
enum SidePanelImage : int {
    PImgGoBack = 0, PImgGoForward = 1, PImgOpenProject = 2, PImgNewProject = 3, PImgCopy = 4,
    PImgAddFile = 5, PImgRemoveFile = 6, PImgPerlFunctions = 7, PImgCharacters = 8, PImgProjects = 9,
    PImgDisplay = 10, PImgEditCodeLibrary = 11, PImgOpenAsScript = 12, PImgPasteAtCursor = 13,
    PImgFolder = 14, PImgUpOneLevel = 15, PImgOpenAsHtmlForm = 16, PImgOpenInCurrentWindow = 17,
    PImgOpenAsQueryFile = 18, PImgDirectoryWindow = 19, PImgBrowse = 20, PImgCodeLibrary = 21,
    PImgHtmlNumber = 22, PImgAscending = 23, PImgDescending = 24,
    SidePanelImageCount
};

// The panel's list (created at first use, shared).
const ImageList& sidePanelImageList();

// The status-line text of a toolbar button while it is hot: its hint, unless the button has a text of
// its own ("Copy to the Clipboard" for the code library's Copy button).
QString sidePanelStatusText(const QString& itemName, const QString& hint);

// Every row of the panel's table: the roots TBXToolbar1 .. TBXToolbar6 with their items.
void addSidePanelRows(CommandTable& t);

} // namespace nv
