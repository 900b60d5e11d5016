#pragma once
// How the main window and the script windows reach the file commands (opening, the file commands'
// enabling, the saving format, the close question, the Reopen list's close-time records) without
// knowing them. The file commands set these hooks when they are installed. A hook that is not set does
// nothing; formCloseQuery then allows the close. What the file commands do when a slot is activated or
// closed (the reload offer, the end of a search across windows) they hear as nv::SlotEvents, connected
// in the composition root.
#include <QString>
#include <functional>

namespace nv {

struct FileAccess {
    std::function<void(const QString& path)> openScript;             // opens a script file by path
    // opens a file chosen in the side panel by kind (editing/FileService.h: SidePanelOpen)
    std::function<void(int mode, const QString& path)> openFromSidePanel;
    std::function<void(const QString& reason)> enableFileCommands;   // "New", "Open"
    std::function<void(const QString& reason)> disableFileCommands;  // "Close"
    std::function<void(int slot)> applySavingFormat;                 // File > Saving Format to the editor
    std::function<bool(int slot)> formCloseQuery;                    // the save question; true: may close
    std::function<void(const QString& path, int line, int topLine, int column)> storeCaretInReopenList;
    std::function<void(const QString& path, int bookmark, int column, int line)> storeBookmark;
};

// The hooks (one set for the whole program).
FileAccess& fileAccess();

// The calls the lower layers make, with the fallbacks above.
namespace files {
void openScript(const QString& path);
void openFromSidePanel(int mode, const QString& path);
void enableFileCommands(const QString& reason);
void disableFileCommands(const QString& reason);
void applySavingFormat(int slot);
bool formCloseQuery(int slot);
void storeCaretInReopenList(const QString& path, int line, int topLine, int column);
void storeBookmark(const QString& path, int bookmark, int column, int line);
} // namespace files

} // namespace nv
