// A form's hints: the pause before a hint, its time on the screen, and what
// hides it, all timed by the form; the hint window is made when the form is
// first shown and only draws the hint where it is told.
#include "FormHints.h"

#include <stdexcept>

#include "Controls.h"
#include "HintPlacement.h"
#include "HintTiming.h"
#include "SystemLibrary.h"

namespace {

// Under Wine a move can report where the pointer was, when an event of the
// display arrives late; the pointer's own position is sure by this time after
// the last move, so the form looks once more then.
constexpr UINT kPointerSettledMilliseconds = 150;
// The form's timers.
constexpr UINT_PTR kShowTimer = 1, kHideTimer = 2, kSettledTimer = 3;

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

TOOLINFOA TFormHints::Tool(const TControl& control) const noexcept {
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    // Shown only when the form says so, where it says, and never in the
    // pointer's way: moves over it reach the control beneath.
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
    tool.hwnd = form_;
    tool.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    return tool;
}

void TFormHints::Add(HWND form, const std::vector<TControl*>& controls) {
    if (added_) return;
    added_ = true;
    form_ = form;
    for (TControl* control : controls) {
        if (!control->ShowHint || control->Hint.empty()) continue;
        if (!window_) {
            LoadCommonControls();
            window_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
            if (!window_) throw std::runtime_error("cannot create the hint window");
            if (!TakeOverHintPlacement(window_)) throw std::runtime_error("cannot place the hint window");
        }
        TOOLINFOA tool = Tool(*control);
        tool.lpszText = control->Hint.data();
        if (!SendMessageA(window_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)))
            throw std::runtime_error("cannot add a hint to the hint window");
        hinted_.push_back(control);
    }
}

TControl* TFormHints::ControlAt(POINT point) const noexcept {
    HWND window = WindowFromPoint(point);
    for (TControl* control : hinted_)
        if (control->Handle() == window) return control;
    return nullptr;
}

void TFormHints::Watch(const MSG& message) noexcept {
    if (!window_) return;
    switch (message.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        // The window under the pointer, not the message's: a control that
        // holds the capture gets the moves off it too.
        Moved(ControlAt(message.pt), message.pt);
        SetTimer(form_, kSettledTimer, kPointerSettledMilliseconds, nullptr);
        break;
    case WM_MOUSELEAVE:
        if (control_ && message.hwnd == control_->Handle()) Cancel();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
    case WM_NCXBUTTONDOWN:
    case WM_NCXBUTTONDBLCLK:
        End();
        break;
    }
}

void TFormHints::Moved(TControl* control, POINT point) noexcept {
    // As the system's own hints: none over a form in the background, where
    // the hint window, topmost, would cover the program in front.
    if (GetActiveWindow() != form_) control = nullptr;
    if (control != control_) {
        Cancel();
        if (!control) return;
        control_ = control;
        // The pointer may leave the form without a move that the form sees.
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, control->Handle(), HOVER_DEFAULT};
        TrackMouseEvent(&leave);
        Wait(point);
    } else if (phase_ == Phase::kWaiting && (point.x != point_.x || point.y != point_.y)) {
        // Still moving: the pause counts from where the pointer comes to rest.
        Wait(point);
    }
}

void TFormHints::Wait(POINT point) noexcept {
    point_ = point;
    phase_ = Phase::kWaiting;
    SetTimer(form_, kShowTimer, kHintPauseMilliseconds, nullptr);
}

bool TFormHints::Timer(UINT_PTR timer) noexcept {
    if (timer == kShowTimer) {
        KillTimer(form_, kShowTimer);
        if (control_ && phase_ == Phase::kWaiting) Show();
    } else if (timer == kHideTimer) {
        End();
    } else if (timer == kSettledTimer) {
        KillTimer(form_, kSettledTimer);
        POINT pointer{};
        if (GetCursorPos(&pointer))
            if (TControl* control = ControlAt(pointer); control != control_) Moved(control, pointer);
    } else {
        return false;
    }
    return true;
}

void TFormHints::Show() noexcept {
    POINT pointer{};
    if (!GetCursorPos(&pointer) || ControlAt(pointer) != control_) {
        Cancel();
        return;
    }
    // Below the cursor shown now, the hand over a link, not the arrow.
    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    const int below = CursorDepthBelowHotspot(GetCursorInfo(&cursor) ? cursor.hCursor : nullptr);
    TOOLINFOA tool = Tool(*control_);
    ShowTrackedHint(window_, tool, pointer, below);
    phase_ = Phase::kShown;
    SetTimer(form_, kHideTimer, kHintShownMilliseconds, nullptr);
}

void TFormHints::End() noexcept {
    if (!control_) return;
    KillTimer(form_, kShowTimer);
    KillTimer(form_, kHideTimer);
    if (phase_ == Phase::kShown) {
        TOOLINFOA tool = Tool(*control_);
        SendMessageA(window_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    }
    phase_ = Phase::kOver;
}

void TFormHints::Cancel() noexcept {
    End();
    KillTimer(form_, kSettledTimer);
    control_ = nullptr;
}

void TFormHints::Forget() noexcept {
    form_ = window_ = nullptr;
    control_ = nullptr;
    hinted_.clear();
}
