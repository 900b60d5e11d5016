/*
 * Forwards the panel namespace's calls to the program-wide SidePanelHooks, a function-local static
 * made on first use; each call does nothing, or returns nullptr, while its hook is unset.
 */
#include "app/SidePanelView.h"

namespace nv {

SidePanelHooks& sidePanelHooks()
{
    static SidePanelHooks hooks;
    return hooks;
}

namespace panel {

SidePanelView* current()
{
    const SidePanelHooks& h = sidePanelHooks();
    return h.current ? h.current() : nullptr;
}

void create()
{
    if (const auto& f = sidePanelHooks().create)
        f();
}

void destroy()
{
    if (const auto& f = sidePanelHooks().destroy)
        f();
}

void openProject(const QString& path, int missingError, int readError)
{
    if (const auto& f = sidePanelHooks().openProject)
        f(path, missingError, readError);
}

} // namespace panel
} // namespace nv
