#include "font_height_hook.h"

// Answers a request as the program's thread takes it from its queue, where the font handle is
// valid. Requiring PM_REMOVE keeps a message that is first peeked at and then removed from being
// answered twice. Every message goes on to the next hook.
extern "C" LRESULT CALLBACK FontHeightHook(int code, WPARAM removal, LPARAM message) {
    static const UINT request = RegisterWindowMessageA(kFontHeightRequest);
    const auto* posted = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && posted->message == request) {
        auto font = reinterpret_cast<HFONT>(SendMessageA(posted->hwnd, WM_GETFONT, 0, 0));
        LOGFONTA description{};
        LONG height = font && GetObjectA(font, sizeof description, &description) ? description.lfHeight : 0;
        PostMessageA(reinterpret_cast<HWND>(posted->wParam), request, static_cast<WPARAM>(GetDlgCtrlID(posted->hwnd)),
                     height);
    }
    return CallNextHookEx(nullptr, code, removal, message);
}
