/*
 * Polls for pending update regions in a window and its descendants, then exchanges one empty
 * message with the window's thread.
 */
#include "drawn.h"

#include <chrono>
#include <stdexcept>

#include "pilot.h"

namespace winbench {
namespace {

constexpr std::chrono::milliseconds kLimit{10000};

// Returning FALSE stops the enumeration at the first unpainted child; the flag travels through the
// LPARAM.
BOOL CALLBACK FindUnpainted(HWND child, LPARAM unpainted) {
    if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<bool*>(unpainted) = true;
    return FALSE;
}

}  // namespace

bool Painted(HWND window) {
    // With no rectangle and no erasing, this only asks and leaves the region as it is.
    bool unpainted = GetUpdateRect(window, nullptr, FALSE);
    if (!unpainted) EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

void WaitUntilDrawn(HWND window, const std::string& what) {
    // A paint empties the update region when it begins, not when it ends.
    if (!pilot::WaitUntil([&] { return Painted(window); }, kLimit, std::chrono::milliseconds(1)))
        throw std::runtime_error(what + " was not painted");
    DWORD_PTR answer = 0;
    // WM_NULL has no effect; only the arrival of its reply matters.
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, static_cast<UINT>(kLimit.count()), &answer))
        throw std::runtime_error(what + " does not answer messages");
}

}  // namespace winbench
