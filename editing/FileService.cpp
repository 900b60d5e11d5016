// The services of this subsystem that other parts of it will replace: the side panel's open by kind.
#include "editing/FileService.h"

namespace nv {

void OpenFromSidePanel(int mode, const QString& path)
{
    Q_UNUSED(mode);
    OpenScriptFile(2, path);
}

} // namespace nv
