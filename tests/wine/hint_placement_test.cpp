#include "HintPlacement.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "cursor_shape.h"
#include "pilot.h"

namespace {

TEST(HintPlacement, ReachesAsFarBelowTheHotspotAsEachCursorIsDrawn) {
    const struct {
        const char* name;
        LPCSTR id;
    } cursors[] = {{"arrow", IDC_ARROW}, {"hand", IDC_HAND}, {"I-beam", IDC_IBEAM}, {"cross", IDC_CROSS},
                   {"four arrows", IDC_SIZEALL}};
    for (const auto& cursor : cursors) {
        HCURSOR handle = LoadCursorA(nullptr, cursor.id);
        ASSERT_NE(handle, nullptr) << cursor.name;
        EXPECT_EQ(CursorDepthBelowHotspot(handle), pilot::DrawnDepthBelowHotspot(handle)) << cursor.name;
    }
    // With no cursor to read, below the whole of a cursor's cell.
    EXPECT_EQ(CursorDepthBelowHotspot(nullptr), GetSystemMetrics(SM_CYCURSOR));
}

// Where the hint window was each time it was placed while it showed.
std::vector<POINT> places_shown;
WNDPROC hint_window_procedure = nullptr;

LRESULT CALLBACK RecordPlacesShown(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    RECT frame{};
    if (message == WM_WINDOWPOSCHANGED && IsWindowVisible(window) && GetWindowRect(window, &frame))
        places_shown.push_back({frame.left, frame.top});
    return CallWindowProcA(hint_window_procedure, window, message, wparam, lparam);
}

// A hint window of the test's own, with one tracking tool on a window beside
// it; the test sees each place the window takes beneath the layer's placing.
class TrackedHint : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&classes));
        owner = CreateWindowExA(0, "STATIC", "tool", WS_POPUP | WS_VISIBLE, 300, 300, 100, 30, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        hint = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleA(nullptr),
                               nullptr);
        ASSERT_NE(hint, nullptr);
        hint_window_procedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hint, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordPlacesShown)));
        ASSERT_NE(hint_window_procedure, nullptr);
        ASSERT_TRUE(TakeOverHintPlacement(hint));
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
        tool.hwnd = owner;
        tool.uId = reinterpret_cast<UINT_PTR>(owner);
        tool.lpszText = text;
        ASSERT_TRUE(SendMessageA(hint, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
    }
    void TearDown() override {
        if (hint) DestroyWindow(hint);
        if (owner) DestroyWindow(owner);
    }

    void Hide() { SendMessageA(hint, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool)); }

    char text[16] = "a hint";
    HWND owner = nullptr, hint = nullptr;
    TOOLINFOA tool{};
};

TEST_F(TrackedHint, ShowsBelowTheCursorOrAboveItInsideTheWorkAreaAndThereFromTheStart) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT& work = monitor.rcWork;
    ShowTrackedHint(hint, tool, {100, 120}, 0);
    const RECT first = pilot::ScreenRect(hint);
    const LONG width = first.right - first.left, height = first.bottom - first.top;
    ASSERT_GT(height, 0);
    Hide();
    // This machine has one screen, so a place left of or above it goes to its
    // nearest edge; with the sign lost it would go to the far side.
    constexpr int below = 20;
    const struct {
        const char* where;
        POINT pointer, expected;
    } places[] = {
        {"room below", {100, 120}, {100, 120 + below}},
        {"left of the screen", {-300, 120}, {work.left, 120 + below}},
        {"above the screen", {100, -200}, {100, work.top}},
        {"left of and above the screen", {-300, -200}, {work.left, work.top}},
        {"at the right edge", {work.right - 3, 120}, {work.right - width, 120 + below}},
        {"just room below", {100, work.bottom - below - height}, {100, work.bottom - height}},
        // Its bottom on the hotspot, clear of what the cursor draws below it.
        {"no room below", {100, work.bottom - below - height + 1}, {100, work.bottom - below - 2 * height + 1}},
        {"at the bottom edge", {100, work.bottom - 1}, {100, work.bottom - 1 - height}},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        places_shown.clear();
        ShowTrackedHint(hint, tool, place.pointer, below);
        EXPECT_TRUE(IsWindowVisible(hint));
        const RECT frame = pilot::ScreenRect(hint);
        EXPECT_EQ(frame.left, place.expected.x);
        EXPECT_EQ(frame.top, place.expected.y);
        EXPECT_FALSE(places_shown.empty());
        for (const POINT& shown : places_shown)
            EXPECT_TRUE(shown.x == place.expected.x && shown.y == place.expected.y)
                << "shown at " << shown.x << "," << shown.y << " first";
        Hide();
    }
}

}  // namespace
