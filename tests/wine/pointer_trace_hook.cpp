/*
 * Filters the messages passing through the hooked thread and appends the chosen ones to the shared
 * log. Each hook procedure tests its message against its own list, and NoteMessage turns a match
 * into one record and hands it to pointer_trace::Note. Both procedures then pass the call on down
 * the hook chain, whether or not they noted anything.
 */
#include "pointer_trace_hook.h"

#include <commctrl.h>

#include "pointer_trace.h"

namespace {

// Wine's timer of TrackMouseEvent, which looks whether the pointer left.
constexpr UINT kSystemTimer = 0x0118;

bool Retrieved(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_TIMER:
    case kSystemTimer:
        return true;
    }
    return false;
}

bool Handled(UINT message) {
    switch (message) {
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_ACTIVATE:
    case TTM_TRACKACTIVATE:
    case TTM_TRACKPOSITION:
        return true;
    }
    return false;
}

// Notes a message with what the program's own questions say of the pointer
// at this moment: where it is, and which window's leave is tracked.
void NoteMessage(pointer_trace::Kind kind, HWND window, UINT message, WPARAM wparam, LPARAM lparam, POINT point,
                 DWORD time, LRESULT result) {
    pointer_trace::Record record{};
    record.kind = kind;
    record.message = message;
    record.message_time = time;
    record.window = reinterpret_cast<UINT_PTR>(window);
    record.wparam = wparam;
    record.lparam = lparam;
    record.point = point;
    record.result = result;
    GetCursorPos(&record.cursor);
    // TME_QUERY makes the call report the tracking in force instead of starting any, so asking
    // does not disturb the program. When no leave is tracked, tracked keeps its zero.
    TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
    if (TrackMouseEvent(&query) && (query.dwFlags & TME_LEAVE))
        record.tracked = reinterpret_cast<UINT_PTR>(query.hwndTrack);
    pointer_trace::Note(record);
}

}  // namespace

extern "C" LRESULT CALLBACK PointerTraceRetrieved(int code, WPARAM removal, LPARAM message) {
    const auto* taken = reinterpret_cast<const MSG*>(message);
    // A message peeked at without removal reaches this hook again when it is taken, so counting
    // only PM_REMOVE avoids noting it twice.
    if (code == HC_ACTION && removal == PM_REMOVE && Retrieved(taken->message))
        NoteMessage(pointer_trace::kRetrieved, taken->hwnd, taken->message, taken->wParam, taken->lParam, taken->pt,
                    taken->time, 0);
    return CallNextHookEx(nullptr, code, removal, message);
}

extern "C" LRESULT CALLBACK PointerTraceHandled(int code, WPARAM from_thread, LPARAM message) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(message);
    // CWPRETSTRUCT carries neither a point nor a time, so these records hold zeros there.
    if (code == HC_ACTION && Handled(sent->message))
        NoteMessage(pointer_trace::kHandled, sent->hwnd, sent->message, sent->wParam, sent->lParam, {}, 0,
                    sent->lResult);
    return CallNextHookEx(nullptr, code, from_thread, message);
}
