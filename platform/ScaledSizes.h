#pragma once
// Sizes on a scaled display. The X server and the window manager speak device pixels; Qt's geometry is
// in device-independent units (the two differ with QT_SCALE_FACTOR or a high-resolution screen). A
// window manager that keeps to the size hints grants a window only sizes on its resize increment grid,
// which Qt sets to one unit in device pixels, rounded (2 by 2 at a scale of 1.5): sizes are compared
// one direction (width or height) at a time.
#include <QtGlobal>

namespace nv {

// One rounding rule for every conversion, the one Qt uses for a window's geometry: a position (from
// the screen's top-left corner) and a size are each scaled and rounded to the nearest integer, halves
// upwards.
int toLogical(int device, qreal scale);
int toDevice(int logical, qreal scale);

// Whether a size the X server reports (device pixels) is the size `wanted` (units) as far as a window
// manager that sizes the window in steps of `increment` device pixels grants it: the same in units, or
// less than a step away from it in device pixels (the nearest size on the grid).
bool grantedAs(int device, int wanted, qreal scale, int increment);

// Whether one report could be taken for either of the sizes a and b (units).
bool confusable(int a, int b, qreal scale, int increment);

// How many units a window of `size` units steps aside to (towards larger sizes for a `direction` of +1,
// smaller for -1) so that no report could be taken both for the step and for the size itself: one unit
// where the window manager grants any size, more where a unit is not more than its resize increment (at
// a scale of 1.5 and an increment of 2, a window asked for 463 units is 695 device pixels, and one unit
// taller, 696, passes for either).
int distinctStep(int size, int direction, qreal scale, int increment);

} // namespace nv
