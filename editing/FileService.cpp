// The services of this subsystem that other parts of it will replace: the side panel's open by kind.
#include "editing/FileService.h"

namespace nv {

// OpenFromSidePanel lives in editing/OpenFromSidePanel.cpp.

} // namespace nv
