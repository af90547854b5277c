// When another program has drawn what it shows: nothing in the window waits
// to be painted, and the thread has come back from the last paint.
#pragma once

#include <windows.h>

#include <string>

namespace winbench {

// Whether neither `window` nor any of its children has an update region.
bool Painted(HWND window);

// Waits until Painted(window), then until the window's thread answers a
// message, which it does only once the paint under way is done. Throws,
// naming `what`, if that takes longer than ten seconds.
void WaitUntilDrawn(HWND window, const std::string& what);

}  // namespace winbench
