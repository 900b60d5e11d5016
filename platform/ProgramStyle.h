#pragma once
// The program's widget style: the platform's own, except that the standard pictures every menu bar and
// tool bar takes when it is made (its extension button's arrows, shown only when the bar is too narrow)
// are made when first shown. Making them reads image files and loads the image readers, which a start
// otherwise never needs.
namespace nv {

// Makes the program's style the application's style; done once per application (a later call does
// nothing). Call before the first window is made.
void installProgramStyle();

} // namespace nv
