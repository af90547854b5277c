// One start of a program: timed from CreateProcess until its main window is
// shown and drawn, then closed the way a user closes it.
#pragma once

#include <string>

#include "timing.h"

namespace winbench {

struct StartUpTimes {
    Times ours, bare;
};

// Milliseconds until the program's visible, unowned top-level window of
// `window_class` is shown, nothing in it waits to be painted, and the
// program answers a message. Throws if it does not get there or does not
// end cleanly after WM_CLOSE.
double TimeStartUp(const std::string& path, const std::string& window_class);

// Both programs `runs` times, alternating, after one start of each that
// fills the caches and is not counted.
StartUpTimes TimeStartUps(const std::string& ours, const std::string& bare, int runs);

}  // namespace winbench
