// Binds the Search menu's handlers and sets the search-failure handler of the program's search.
#include "editing/FindCommands.h"
#include "editing/SearchEngine.h"
#include "editing/SearchState.h"

#include "platform/CommandTable.h"

namespace nv {

void installSearchCommands(CommandTable& menus)
{
    setSearchFailureHandler(&MemoSource1SearchException);
    menus.bindHandler(QStringLiteral("Find2Click"), [](Command*) { Find2Click(); });
    menus.bindHandler(QStringLiteral("FindNext1Click"), [](Command*) { FindNext1Click(); });
    menus.bindHandler(QStringLiteral("Replace2Click"), [](Command*) { Replace2Click(); });
}

} // namespace nv
