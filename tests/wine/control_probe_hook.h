// A hook that the tests set on the program's thread, so that Windows loads it
// into the program and it reads there what another process cannot: the font
// a control was given, whether the cursor is the hand, and a window's icons.
// Post kControlProbeRequest to a window with the reply window as wParam and
// a ProbeKind as lParam; the program's thread sends the reply window a
// WM_COPYDATA whose wParam is that window and whose dwData is the kind.
#pragma once

#include <windows.h>

#ifdef WENDLET_CONTROL_PROBE_HOOK
#define CONTROL_PROBE_HOOK_API __declspec(dllexport)
#else
#define CONTROL_PROBE_HOOK_API __declspec(dllimport)
#endif

inline constexpr const char* kControlProbeRequest = "WendletTestControlProbe";

enum ProbeKind : LPARAM {
    kProbeFont = 1,        // the LOGFONTA of WM_GETFONT's font
    kProbeHandCursor = 2,  // a BOOL: the thread's cursor is the system's hand
    kProbeBigIcon = 3,     // an IconPixels of WM_GETICON ICON_BIG
    kProbeSmallIcon = 4,   // an IconPixels of WM_GETICON ICON_SMALL
};

// An icon drawn at its own size on white (unless told), 32 bits a pixel, top row first.
struct IconPixels {
    LONG width, height;
    DWORD pixels[64 * 64];
};

// Draws icon into pixels; false when there is no icon or it is larger than 64 x 64.
CONTROL_PROBE_HOOK_API bool DrawIconPixels(HICON icon, IconPixels& pixels,
                                           COLORREF background = RGB(0xFF, 0xFF, 0xFF));

// A WH_GETMESSAGE hook procedure.
extern "C" CONTROL_PROBE_HOOK_API LRESULT CALLBACK ControlProbeHook(int code, WPARAM removal, LPARAM message);
