#pragma once
// How the main window, the side panel and the script windows reach the file commands (opening a file,
// the close question) without knowing them. The file commands set these hooks when they are installed.
// A hook that is not set does nothing; formCloseQuery then allows the close. What the file commands do
// as a script window is made, comes to the front or closes (the file commands' enabling, the saving
// format, the reload offer, the Reopen list's records of a closing window's caret and bookmarks, the
// end of a search across windows) they hear as nv::SlotEvents, connected in the composition root.
#include <QString>
#include <functional>

namespace nv {

struct FileAccess {
    std::function<void(const QString& path)> openScript;             // opens a script file by path
    // false when opening the script would find every slot taken (it is not open already)
    std::function<bool(const QString& path)> scriptFindsRoom;
    // opens a file chosen in the side panel by kind (editing/FileService.h: SidePanelOpen)
    std::function<void(int mode, const QString& path)> openFromSidePanel;
    std::function<bool(int slot)> formCloseQuery;                    // the save question; true: may close
};

// The hooks (one set for the whole program).
FileAccess& fileAccess();

// The calls the lower layers make, with the fallbacks above.
namespace files {
void openScript(const QString& path);
// Whether opening the script file would find it a window (open already, or a slot free); true
// while the file commands are not there.
bool scriptFindsRoom(const QString& path);
void openFromSidePanel(int mode, const QString& path);
bool formCloseQuery(int slot);
} // namespace files

} // namespace nv
