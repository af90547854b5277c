// A form shown modally: every other window of the program waits until it closes.
#include <vector>

#include "Forms.h"

namespace {

struct ThreadWindows {
    HWND modal;
    std::vector<HWND>* windows;
    std::size_t count;
};

// Inside the system's enumeration nothing may throw, so the room is made before.
BOOL CALLBACK CountWindow(HWND, LPARAM context) {
    ++reinterpret_cast<ThreadWindows*>(context)->count;
    return TRUE;
}

BOOL CALLBACK DisableOtherWindow(HWND window, LPARAM context) {
    auto* thread = reinterpret_cast<ThreadWindows*>(context);
    if (thread->windows->size() == thread->windows->capacity()) return FALSE;
    if (window != thread->modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        thread->windows->push_back(window);
    }
    return TRUE;
}

// The windows of this thread that were enabled and are disabled now.
std::vector<HWND> DisableOtherWindows(HWND modal) {
    std::vector<HWND> disabled;
    ThreadWindows thread{modal, &disabled, 0};
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&thread));
    disabled.reserve(thread.count);
    EnumThreadWindows(GetCurrentThreadId(), DisableOtherWindow, reinterpret_cast<LPARAM>(&thread));
    return disabled;
}

}  // namespace

int TForm::ShowModal() {
    // What can fail comes before any window is disabled.
    AddHints();
    HWND owner = GetWindow(handle_, GW_OWNER);
    const std::vector<HWND> disabled = DisableOtherWindows(handle_);
    ModalResult = mrNone;
    modal_ = true;
    ShowWindow(handle_, SW_SHOW);
    FocusFirstControl();
    MSG message;
    while (ModalResult == mrNone) {
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The application is ending: leave the quit for the outer loop.
            PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 1);
            ModalResult = mrCancel;
            break;
        }
        Application->ProcessMessage(message);
    }
    modal_ = false;
    // The other windows come back first, so that hiding this one activates its owner.
    for (HWND window : disabled) EnableWindow(window, TRUE);
    ShowWindow(handle_, SW_HIDE);
    if (owner) SetActiveWindow(owner);
    return ModalResult;
}
