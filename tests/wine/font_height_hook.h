// A hook that the tests set on the program's thread, so that Windows loads it
// into the program: the font a control uses cannot be read from another
// process (GDI handles are the process's own, and Wine does not pass
// WM_GETFONT across processes).
// Post kFontHeightRequest to a control with the reply window as wParam; the
// program's thread posts kFontHeightRequest back to that window with the
// control's id as wParam and its font's lfHeight as lParam (0: no font).
#pragma once

#include <windows.h>

#ifdef WENDLET_FONT_HEIGHT_HOOK
#define FONT_HEIGHT_HOOK_API __declspec(dllexport)
#else
#define FONT_HEIGHT_HOOK_API __declspec(dllimport)
#endif

inline constexpr const char* kFontHeightRequest = "WendletTestFontHeight";

// A WH_GETMESSAGE hook procedure.
extern "C" FONT_HEIGHT_HOOK_API LRESULT CALLBACK FontHeightHook(int code, WPARAM removal, LPARAM message);
