// Where a hint goes: just below the cursor as it is drawn, which differs
// between the arrow and the hand, or above it near the bottom of the screen,
// and there from the start, even on a screen left of or above the main one.
#pragma once

#include <windows.h>

#include <commctrl.h>

// Rows from the cursor's hotspot to just below its lowest drawn row; the
// height of the cursor's cell when the cursor cannot be read.
int CursorDepthBelowHotspot(HCURSOR cursor) noexcept;

// Takes over where the hint window goes, so that the place ShowTrackedHint
// works out holds from the moment it shows; false when the window's messages
// cannot be taken over.
bool TakeOverHintPlacement(HWND window) noexcept;

// Shows the hint window's tracking tool just below the cursor, `below` rows
// under its hotspot at `pointer`, or, where the work area of the screen
// nearest to the pointer has no room below, just above the hotspot, as the
// system places its own hints; always inside that work area.
void ShowTrackedHint(HWND window, TOOLINFOA& tool, POINT pointer, int below) noexcept;
