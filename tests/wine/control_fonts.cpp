/*
 * Collects font heights by posting a registered message to the window's direct children while a
 * WH_GETMESSAGE hook sits on their thread, then gathering the replies posted to a message-only
 * window. The hook must be set before the first request and stay until the wait ends.
 */
#include "control_fonts.h"

#include <stdexcept>

#include "font_height_hook.h"
#include "pilot.h"

namespace pilot {

std::map<int, LONG> ControlFontHeights(HWND window) {
    const UINT request = RegisterWindowMessageA(kFontHeightRequest);
    HMODULE hook_module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&FontHeightHook), &hook_module);
    HWND reply = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, &FontHeightHook, hook_module,
                                   GetWindowThreadProcessId(window, nullptr));
    if (!reply || !hook) {
        if (reply) DestroyWindow(reply);
        throw std::runtime_error("cannot hook the program's thread");
    }
    std::size_t asked = 0;
    // Siblings only, not grandchildren. Child ids must be distinct: three controls with ids 1, 2
    // and 2 fill two map entries, so the count stays below asked and the call throws.
    for (HWND control = GetWindow(window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        PostMessageA(control, request, reinterpret_cast<WPARAM>(reply), 0);
        ++asked;
    }
    std::map<int, LONG> heights;
    WaitUntil([&] {
        MSG answer;
        while (PeekMessageA(&answer, reply, request, request, PM_REMOVE))
            heights[static_cast<int>(answer.wParam)] = static_cast<LONG>(answer.lParam);
        return heights.size() == asked;
    });
    // Cleanup comes before the count check so that the throwing path releases both handles too.
    UnhookWindowsHookEx(hook);
    DestroyWindow(reply);
    if (heights.size() != asked)
        throw std::runtime_error(std::to_string(asked - heights.size()) + " controls did not report their font");
    return heights;
}

}  // namespace pilot
