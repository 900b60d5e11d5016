/*
 * Builds the main window's shared image list once, as a fixed sequence of 33 string pairs whose
 * positions are the picture indexes. mainImageList hands out the same instance on every call.
 */
#include "forms/ImageIndex.h"

namespace nv {

const ImageList& mainImageList()
{
    // A function-local static is built on the first call and then reused, and C++ guarantees that
    // this first initialization happens only once even when threads race. Entry n must stay at
    // position n to match the MainImage enum (ImgPaste 0 through ImgWebLink 32, with
    // MainImageCount 33), so inserting or reordering an entry shifts every later picture.
    static const ImageList list({
        {"edit-paste", "paste.svg"},                     // 0
        {"document-open", "open.svg"},                   // 1
        {"document-save", "save.svg"},                   // 2
        {"document-print", "print.svg"},                 // 3
        {"edit-undo", "undo.svg"},                       // 4
        {"edit-copy", "copy.svg"},                       // 5
        {"edit-cut", "cut.svg"},                         // 6
        {"document-new", "new.svg"},                     // 7
        {"edit-redo", "redo.svg"},                       // 8
        {"document-save-all", "save-all.svg"},           // 9
        {"format-indent-more", "block-indent.svg"},      // 10
        {"format-indent-less", "block-outdent.svg"},     // 11
        {"media-playback-start", "run.svg"},             // 12
        {"debug-step-into", "step-into.svg"},            // 13
        {"debug-step-over", "step-over.svg"},            // 14
        {"debug-run", "debug.svg"},                      // 15
        {"code-context", "toggle-comment.svg"},          // 16
        {"media-playback-stop", "stop.svg"},             // 17
        {"media-record", "breakpoint.svg"},              // 18
        {"help-contents", "help.svg"},                   // 19
        {"code-block", "require-module.svg"},            // 20
        {"configure", "options.svg"},                    // 21
        {"edit-find", "find.svg"},                       // 22
        {"go-jump", "goto-line.svg"},                    // 23
        {"database-index", "access-script.svg"},         // 24
        {"dialog-ok-apply", "syntax-check.svg"},         // 25
        {"go-next", "next-bracket.svg"},                 // 26
        {"go-previous", "previous-bracket.svg"},         // 27
        {"document-close", "close.svg"},                 // 28
        {"folder-open", "folder.svg"},                   // 29
        {"go-next-view", "active-script.svg"},           // 30
        {"checkmark", "page-shown.svg"},                 // 31
        {"globe", "web-link.svg"},                       // 32
    });
    // Returns a reference to the static, which stays valid for the whole program.
    return list;
}

} // namespace nv
