#pragma once
// The one way a script window comes into a slot: New, File > Open, the Reopen items, the command line,
// the hand-over of a second start, the side panel, the test and the benchmark programs all open through
// ScriptWindowSubsystem::openSlot (scriptwin/ScriptWindowSubsystem.h). The caller chooses the slot
// (lowestFreeSlot() or a given one) and what the window
// holds; what is common to every opening happens here, in this order:
//   the window is made (shown at once unless `show` is false) and takes the slot, the program folder
//   and the saving format; the slot is in use (the last-visited command is enabled when another slot
//   is too); the caption and text go in (beforeText and afterText run around the text) and the script
//   is unmodified; the settings' look is applied; the script menus are enabled; the slot is listed
//   under `name` (Window menu, Run list), takes its execution folder and becomes the active script;
//   afterActivation runs; the six file dialogs take their folders (fallback `dialogFolder`); the main
//   window's commands follow the Script page.
// Closing is the window's own close (TMF_Cod::FormClose), the one close path.
#include <QString>
#include <functional>

class ScriptSlot;
class TMF_Cod;

namespace nv {

class ScriptEditor;

struct SlotOpening {
    QString caption;              // the window's title
    QString text;                 // the editor's text
    QByteArray utf8;              // in place of `text` when not empty: UTF-8 with "\n" line ends
    QString name;                 // the Window menu's and Run list's name: a file's path, a new script's caption
    QString executionFolder;      // the slot's execution folder ("" for a script not yet saved)
    QString dialogFolder;         // the file dialogs' folder where none is stored
    QString programFolder;        // the window's program folder
    bool show = true;             // false: the caller shows the window itself
    std::function<void(ScriptEditor* editor)> beforeText;   // e.g. the highlighter before the text
    std::function<void(ScriptEditor* editor)> afterText;    // e.g. the file's encoding and stamp
    std::function<void(const ScriptSlot& slot)> afterActivation;   // e.g. the Reopen list's caret and bookmarks
};

} // namespace nv
