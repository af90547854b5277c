/*
 * Compares each grab of the screen with the one before it, until they match and the caller's check
 * is satisfied or time runs out.
 */
#include "steady_grab.h"

#include <stdexcept>
#include <utility>

namespace pilot {

ScreenImage GrabWhenShown(const RECT& area, const PictureLack& lack, std::chrono::milliseconds limit,
                          std::chrono::milliseconds every) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    ScreenImage last = ScreenImage::Grab(area);
    for (;;) {
        Sleep(static_cast<DWORD>(every.count()));
        ScreenImage next = ScreenImage::Grab(area);
        const bool steady = next == last;
        const std::string lacking = lack(next);
        if (steady && lacking.empty()) return next;
        // Looked at only after a grab was turned down, so even a zero limit allows one comparison,
        // and a good grab that comes late still counts.
        if (std::chrono::steady_clock::now() > deadline) {
            const std::string after = " after " + std::to_string(limit.count()) + " ms";
            throw std::runtime_error(lacking.empty() ? "the screen was still changing" + after : lacking + after);
        }
        last = std::move(next);
    }
}

}  // namespace pilot
