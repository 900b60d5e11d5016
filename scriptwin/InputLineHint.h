#pragma once
// The hint of the input line on the "Std. Output" page: while the line is meant for the script's input
// (the check box on, "  Interactive I/O:") but the Std. Input page is in another mode than Interactive
// I/O, nothing typed there can reach the script ("Enter" stays disabled, also under the debugger), and
// the empty line says so, with the same words as its tool tip.
class TMF_Cod;

#include <QString>

namespace nv {

// The words of the hint.
QString InputLineHintText();

// Shows or takes away the hint as the check box and the input mode now stand.
void RefreshInputLineHint(TMF_Cod* w);

// Keeps the hint in step with the check box and the "Interactive I/O" mode item (once, as the input
// line is made).
void AttachInputLineHint(TMF_Cod* w);

} // namespace nv
