#pragma once
// A script slot's place in the Run/Continue list: the list's items are numbered from 1, and the slot at
// position 1 is the active script, the one Run starts; a slot without a window has no place.

namespace RunList {
inline constexpr int NotListed = 0;        // the slot is not in the list
inline constexpr int ActivePosition = 1;   // the active script, at the head of the list
inline constexpr int LastPosition = 10;    // the list holds at most one item per slot
} // namespace RunList
