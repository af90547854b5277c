#include "HintPlacement.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "cursor_shape.h"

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

// A hint window of the test's own, with one tracking tool on a window beside it.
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

    char text[16] = "a hint";
    HWND owner = nullptr, hint = nullptr;
    TOOLINFOA tool{};
};

TEST_F(TrackedHint, LandsWhereToldAlsoLeftOfOrAboveTheMainScreen) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT& work = monitor.rcWork;
    // This machine has one screen, so a place left of or above it goes to its
    // nearest edge; with the sign lost it would go to the far side.
    const struct {
        POINT origin, expected;
    } places[] = {
        {{100, 120}, {100, 120}},
        {{-300, 120}, {work.left, 120}},
        {{100, -200}, {100, work.top}},
        {{-300, -200}, {work.left, work.top}},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << "at " << place.origin.x << "," << place.origin.y);
        ShowTrackedHint(hint, tool, place.origin);
        EXPECT_TRUE(IsWindowVisible(hint));
        RECT frame{};
        GetWindowRect(hint, &frame);
        EXPECT_EQ(frame.left, place.expected.x);
        EXPECT_EQ(frame.top, place.expected.y);
        SendMessageA(hint, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    }
}

}  // namespace
