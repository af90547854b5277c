// Where a hint goes: just below the cursor as it is drawn, which differs
// between the arrow and the hand, and at the place asked for even on a screen
// left of or above the main one.
#pragma once

#include <windows.h>

#include <commctrl.h>

// Rows from the cursor's hotspot to just below its lowest drawn row; the
// height of the cursor's cell when the cursor cannot be read.
int CursorDepthBelowHotspot(HCURSOR cursor) noexcept;

// Shows the hint window's tracking tool with the window's top-left corner at
// origin, kept inside the work area of the screen nearest to it.
void ShowTrackedHint(HWND window, TOOLINFOA& tool, POINT origin) noexcept;
