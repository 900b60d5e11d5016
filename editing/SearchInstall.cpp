// Binds the Search menu's handlers and sets the search-failure handler of the program's search.
#include "editing/EditingSubsystem.h"
#include "editing/FindCommands.h"
#include "editing/SearchEngine.h"
#include "editing/SearchState.h"

#include "forms/MainItems.h"
#include "platform/CommandTable.h"

namespace nv {

void installSearchCommands(EditingSubsystem& editing, CommandTable& menus)
{
    EditingSubsystem* e = &editing;
    editing.engine.failureHandler = [e](ScriptEditor& sender, const QString& message, bool& handled) {
        MemoSource1SearchException(*e, sender, message, handled);
    };
    menus.bindItem(mainitem::Find, [e](Command*) { Find2Click(*e); });
    menus.bindItem(mainitem::FindNext, [e](Command*) { FindNext1Click(*e); });
    menus.bindItem(mainitem::Replace, [e](Command*) { Replace2Click(*e); });
}

} // namespace nv
