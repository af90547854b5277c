// A form's hints: one hint window per form, made when the form is first shown.
#include <windows.h>

#include <commctrl.h>

#include <stdexcept>

#include "Forms.h"
#include "SystemLibrary.h"

namespace {

constexpr int kHintDelayMilliseconds = 500;
constexpr int kHintShownMilliseconds = 2500;

// The hint windows' class comes with the common controls, loaded only once a
// window with hints is first shown.
void LoadCommonControls() {
    static const bool loaded = [] {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
        return SystemFunction<decltype(InitCommonControlsEx)>("comctl32.dll", "InitCommonControlsEx")(&classes);
    }();
    if (!loaded) throw std::runtime_error("cannot load the common controls");
}

}  // namespace

void TForm::AddHints() {
    if (hints_added_) return;
    hints_added_ = true;
    for (TControl* control : controls_) {
        if (!control->ShowHint || control->Hint.empty()) continue;
        if (!tooltip_) {
            LoadCommonControls();
            tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle_, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
            if (!tooltip_) throw std::runtime_error("cannot create the hint window");
            SendMessageA(tooltip_, TTM_SETDELAYTIME, TTDT_INITIAL, kHintDelayMilliseconds);
            // Coming from another label's hint is no quicker: the hint window
            // would otherwise wait only a fifth of the delay there.
            SendMessageA(tooltip_, TTM_SETDELAYTIME, TTDT_RESHOW, kHintDelayMilliseconds);
            SendMessageA(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, kHintShownMilliseconds);
        }
        TOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle_;
        tool.uId = reinterpret_cast<UINT_PTR>(control->Handle());
        tool.lpszText = control->Hint.data();
        SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}
