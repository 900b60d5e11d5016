#pragma once
// The main window's image list: 33 pictures, the same index meaning the same picture in the plain,
// high-colour and disabled variants.
#include "platform/ImageList.h"

namespace nv {

// Picture indexes of the main window's menus and toolbar.
enum MainImage : int {
    ImgPaste = 0, ImgOpen = 1, ImgSave = 2, ImgPrint = 3, ImgUndo = 4, ImgCopy = 5, ImgCut = 6, ImgNew = 7,
    ImgRedo = 8, ImgSaveAll = 9, ImgBlockIndent = 10, ImgBlockOutdent = 11, ImgRunContinue = 12,
    ImgStepInto = 13, ImgStepOver = 14, ImgDebug = 15, ImgToggleComment = 16, ImgStop = 17,
    ImgToggleBreakpoint = 18, ImgHelpTopics = 19, ImgRequireModule = 20, ImgOptions = 21, ImgFind = 22,
    ImgGotoLine = 23, ImgAccessScript = 24, ImgSyntaxCheck = 25, ImgNextBracket = 26,
    ImgPreviousBracket = 27, ImgClose = 28, ImgExecutionDirectory = 29, ImgActiveScript = 30,
    ImgPanelPageShown = 31, ImgWebLink = 32,
    MainImageCount = 33
};

// The main window's list (created at first use, shared).
const ImageList& mainImageList();

} // namespace nv
