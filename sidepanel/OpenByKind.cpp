/*
 * Chooses how the side panel opens a file. kindByExtension and isProjectPath read only the text
 * from the file name's last dot. openPanelFile sends the file to one of two open routines by kind
 * and target window, then reports the routine, mode and path to an optional observer.
 */
#include "sidepanel/OpenByKind.h"

#include "app/FileAccess.h"
#include "editing/FileService.h"

#include <QFileInfo>
#include <QStringList>

namespace nv {

namespace {

const QStringList HtmlExtensions = {".html", ".HTML", ".htm", ".HTM", ".shtml", ".SHTML", ".shtm", ".SHTM", ".sht", ".SHT"};
const QStringList QueryExtensions = {".mrb", ".MRB"};
const QStringList ProjectExtensions = {".ppr", ".PPR"};

QString extensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // Only the last dot of the file name counts: "a.b/page.tar.htm" gives ".htm", and a name
    // without a dot gives "", which counts as a script.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

PanelFileKind kindByExtension(const QString& path)
{
    const QString ext = extensionOf(path);
    if (HtmlExtensions.contains(ext))
        return PanelFileKind::HtmlForm;
    if (QueryExtensions.contains(ext))
        return PanelFileKind::QueryFile;
    return PanelFileKind::Script;
}

bool isProjectPath(const QString& path)
{
    return ProjectExtensions.contains(extensionOf(path));
}

void openPanelFile(const QString& path, PanelFileKind kind, bool inCurrentWindow, const PanelOpenObserver& observer)
{
    if (kind == PanelFileKind::Script && !inCurrentWindow) {
        files::openScript(path);
        if (observer)
            observer(QStringLiteral("OpenScriptFile"), int(OpenMode::Path), path);
        return;
    }
    // Only a script meant for the active window reaches this point with kind Script.
    SidePanelOpen mode = SidePanelOpen::Script;
    switch (kind) {
    case PanelFileKind::Script: mode = SidePanelOpen::Script; break;
    case PanelFileKind::HtmlForm: mode = inCurrentWindow ? SidePanelOpen::FormInActive : SidePanelOpen::FormInNew; break;
    case PanelFileKind::QueryFile: mode = inCurrentWindow ? SidePanelOpen::QueryInActive : SidePanelOpen::QueryInNew; break;
    }
    files::openFromSidePanel(int(mode), path);
    if (observer)
        observer(QStringLiteral("OpenFromSidePanel"), int(mode), path);
}

} // namespace nv
