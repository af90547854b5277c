/*
 * Turns a posted question and the answer sent back through WM_COPYDATA into a blocking call. The
 * constructor sets up the reply window and the hook; each query then goes through Ask, which posts
 * the request and pumps messages until ReplyProcedure has filled the shared answer. That answer is
 * one per process, not per probe, so queries must not overlap, even between two probes.
 */
#include "control_probe.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "pilot.h"

namespace pilot {

namespace {

const char kReplyClass[] = "WendletTestProbeReply";

// The last answer; one question is open at a time.
struct Answer {
    bool arrived = false;
    std::vector<char> data;
} answer;

// Runs while the program's thread waits in SendMessage. The bytes are copied because lpData is
// valid only until this returns.
LRESULT CALLBACK ReplyProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_COPYDATA) return DefWindowProcA(window, message, wparam, lparam);
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    const char* bytes = static_cast<const char*>(copy->lpData);
    answer.data.assign(bytes, bytes + copy->cbData);
    answer.arrived = true;
    return TRUE;
}

}  // namespace

ControlProbe::ControlProbe(HWND window) {
    // A window class can be registered only once per process under a name, so the static
    // initializer runs for the first probe and later ones reuse its result.
    static const ATOM registered = [] {
        WNDCLASSA reply_class{};
        reply_class.lpfnWndProc = ReplyProcedure;
        reply_class.hInstance = GetModuleHandleA(nullptr);
        reply_class.lpszClassName = kReplyClass;
        return RegisterClassA(&reply_class);
    }();
    HMODULE hook_module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ControlProbeHook), &hook_module);
    reply_ = registered ? CreateWindowExA(0, kReplyClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)
                        : nullptr;
    hook_ = SetWindowsHookExA(WH_GETMESSAGE, &ControlProbeHook, hook_module, GetWindowThreadProcessId(window, nullptr));
    if (!reply_ || !hook_) {
        if (reply_) DestroyWindow(reply_);
        if (hook_) UnhookWindowsHookEx(hook_);
        throw std::runtime_error("cannot hook the program's thread");
    }
}

ControlProbe::~ControlProbe() {
    UnhookWindowsHookEx(hook_);
    DestroyWindow(reply_);
}

std::vector<char> ControlProbe::Ask(HWND window, ProbeKind kind) {
    static const UINT request = RegisterWindowMessageA(kControlProbeRequest);
    // Clearing comes before posting; otherwise the previous answer's arrived flag would end the
    // wait at once.
    answer = {};
    // Posted rather than sent, because a WH_GETMESSAGE hook sees only messages taken from the
    // queue.
    PostMessageA(window, request, reinterpret_cast<WPARAM>(reply_), kind);
    // Peeking takes the answer, which the program sends.
    bool arrived = WaitUntil([&] {
        MSG message;
        while (PeekMessageA(&message, reply_, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        return answer.arrived;
    });
    if (!arrived) throw std::runtime_error("the program did not answer the probe " + std::to_string(kind));
    return answer.data;
}

LOGFONTA ControlProbe::Font(HWND control) {
    std::vector<char> data = Ask(control, kProbeFont);
    LOGFONTA font{};
    // The size must match exactly before the raw copy. A control without a font still passes, with
    // an all-zero LOGFONTA.
    if (data.size() != sizeof font) throw std::runtime_error("a font answer of the wrong size");
    std::memcpy(&font, data.data(), sizeof font);
    return font;
}

bool ControlProbe::HandCursor(HWND window) {
    std::vector<char> data = Ask(window, kProbeHandCursor);
    BOOL hand = FALSE;
    if (data.size() != sizeof hand) throw std::runtime_error("a cursor answer of the wrong size");
    std::memcpy(&hand, data.data(), sizeof hand);
    return hand;
}

IconPixels ControlProbe::Icon(HWND window, ProbeKind which) {
    std::vector<char> data = Ask(window, which);
    // Static keeps this buffer of over 16 KB off the stack; the caller gets a copy. A kind other
    // than the two icon ones fails the size check below.
    static IconPixels icon;
    if (data.size() != sizeof icon) throw std::runtime_error("an icon answer of the wrong size");
    std::memcpy(&icon, data.data(), sizeof icon);
    return icon;
}

}  // namespace pilot
