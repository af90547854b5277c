// Asks the program's own thread, through the tests' probe hook, what another
// process cannot read: a control's font, the cursor, a window's icons.
#pragma once

#include <windows.h>

#include <vector>

#include "control_probe_hook.h"

namespace pilot {

class ControlProbe {
public:
    // Hooks the thread that owns window.
    explicit ControlProbe(HWND window);
    ~ControlProbe();
    ControlProbe(const ControlProbe&) = delete;
    ControlProbe& operator=(const ControlProbe&) = delete;

    LOGFONTA Font(HWND control);
    // Whether the program's cursor is the hand pointer now.
    bool HandCursor(HWND window);
    IconPixels Icon(HWND window, ProbeKind which);

private:
    std::vector<char> Ask(HWND window, ProbeKind kind);

    HWND reply_ = nullptr;
    HHOOK hook_ = nullptr;
};

}  // namespace pilot
