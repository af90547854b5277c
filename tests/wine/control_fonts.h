// The font heights of a window's controls in another process, as the program
// itself sees them.
#pragma once

#include <windows.h>

#include <map>

namespace pilot {

// Control id -> lfHeight of the font the control was given (0: none).
// Throws when a control does not answer.
std::map<int, LONG> ControlFontHeights(HWND window);

}  // namespace pilot
