#pragma once
// An icon whose pictures are made when it is first drawn or measured. Menus, tool buttons and tabs take
// their icons when they are made; most are not shown until the user opens a menu, so reading and parsing
// a picture file (or loading the image readers for it) is left until then.
#include <QIcon>
#include <functional>

namespace nv {

// An icon that calls `make` once, the first time one of its pictures, sizes or its name is asked for,
// and is that icon from then on. It is not null until made; `make` should give a non-null icon.
QIcon deferredIcon(std::function<QIcon()> make);

} // namespace nv
