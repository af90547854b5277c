// A cursor as the screen shows it, read by drawing it rather than from its
// masks, so that it checks the layer's reading of them.
#pragma once

#include <windows.h>

namespace pilot {

// Rows from the cursor's hotspot to just below the lowest row that drawing
// the cursor changes, over black or over white.
int DrawnDepthBelowHotspot(HCURSOR cursor);

}  // namespace pilot
