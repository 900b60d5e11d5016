#include "platform/HistoryBox.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

namespace nv {

void keepTypedText(QComboBox* box)
{
    if (!box || !box->isEditable())
        return;
    // The box's own completer completes in place (typing "5" shows "5000", and Enter takes it) and is
    // case-insensitive, which the box also applies when its edit ends: a typed "SELF" became the entry
    // "self". A case-sensitive completer in a list of its own proposes only; the box then matches an
    // entry only when it is exactly the typed text.
    auto* completer = new QCompleter(box->model(), box);
    completer->setCompletionColumn(box->modelColumn());
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    box->setCompleter(completer);
}

} // namespace nv
