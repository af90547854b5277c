// A form's hints. The form follows the pointer over its controls and decides
// when the hint of the control it rests on shows and goes; the hint window
// only draws it, so one move onto a control is enough.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <vector>

class TControl;

class TFormHints {
public:
    // Makes the hint window for the controls that show a hint; only the first time.
    void Add(HWND form, const std::vector<TControl*>& controls);
    // A message for one of the form's windows, before it is dispatched: a
    // move names the control under the pointer, a press hides the hint.
    void Watch(const MSG& message) noexcept;
    // The form's WM_TIMER; true when the timer was one of the hints'.
    bool Timer(UINT_PTR timer) noexcept;
    // Hides the hint and forgets the control; only a move starts another one.
    void Cancel() noexcept;
    // The form's window is gone, and the hint window with it.
    void Forget() noexcept;

private:
    enum class Phase { kWaiting, kShown, kOver };

    TControl* ControlAt(POINT point) const noexcept;
    void Moved(TControl* control, POINT point) noexcept;
    void Wait(POINT point) noexcept;
    void Show() noexcept;
    // Hides the hint, which stays hidden while the pointer stays on its control.
    void End() noexcept;
    TOOLINFOA Tool(const TControl& control) const noexcept;

    HWND form_ = nullptr;
    HWND window_ = nullptr;
    bool added_ = false;
    std::vector<TControl*> hinted_;
    // The control with a hint under the pointer, if any, where it last moved, and how far its hint got.
    TControl* control_ = nullptr;
    POINT point_{};
    Phase phase_ = Phase::kWaiting;
};
