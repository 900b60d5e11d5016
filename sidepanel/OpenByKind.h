#pragma once
// Opening a file from the side panel (the directory window and the Projects page) as a script, an HTML
// form or a query file: the kind its extension says, and where the open routine puts it.
#include <QString>
#include <functional>

namespace nv {

// The file kinds of the side panel's open commands.
enum class PanelFileKind { Script, HtmlForm, QueryFile };

// The kind a file's extension says (compared exactly, letter case included): the HTML extensions
// (.html .htm .shtml .shtm .sht, all lower or all upper case) an HTML form, .mrb or .MRB a query file,
// anything else a script.
PanelFileKind kindByExtension(const QString& path);
// Whether the extension is a project's (.ppr or .PPR).
bool isProjectPath(const QString& path);

// Told of every open call: the routine ("OpenScriptFile" or "OpenFromSidePanel"), its mode and the path.
using PanelOpenObserver = std::function<void(const QString& routine, int mode, const QString& path)>;

// Opens `path` as `kind`: a script not meant for the active window through OpenScriptFile (by path),
// everything else through OpenFromSidePanel, a form or query file into the active window when
// `inCurrentWindow`, else into a new one. `observer` (when set) is told after the call.
void openPanelFile(const QString& path, PanelFileKind kind, bool inCurrentWindow, const PanelOpenObserver& observer);

} // namespace nv
