// Holds a shown label against how it is designed to look: its font as the
// program gave it, and its text drawn on the screen in its colour.
#pragma once

#include <windows.h>

#include "control_probe.h"
#include "edition.h"

namespace pilot {

void ExpectLooksAsDesigned(ControlProbe& probe, HWND window, const edition::LabelLook& look);

// How many pixels of the window's rectangle on the screen have this colour.
int PixelsOfColour(HWND window, COLORREF colour);

}  // namespace pilot
