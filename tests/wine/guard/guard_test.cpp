// A failure that escapes a handler shows in the stop box, and the program
// goes on, whichever way the handler was reached: a click, Enter or Space,
// in the main form or in a modal one.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "pilot.h"
#include "user_input.h"

namespace {

// The controls of both forms of the program, in the order of their descriptions.
constexpr int kThrow = 100, kCount = 101, kModal = 102, kMessage = 103, kMainEdit = 104, kModalEdit = 102;

std::string ProgramBesideThis() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1) + "wendlet-guard-app.exe";
}

HWND ModalForm(const pilot::Program& program) {
    for (HWND window : program.TopLevelWindows())
        if (pilot::ClassOf(window) == "WendletForm" && pilot::WindowText(window) == "Guard modal") return window;
    return nullptr;
}

class HandlerGuard : public ::testing::Test {
protected:
    // Reaches the failing button of the form one way, then closes the stop box
    // and shows, with the counting button, that the form still works.
    void ExpectShownAndGoneOn(HWND form, int edit, const char* way, void (*reach)(HWND button)) {
        HWND failing = GetDlgItem(form, kThrow);
        ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() == failing; })) << way;
        reach(failing);
        HWND box = nullptr;
        ASSERT_TRUE(pilot::WaitUntil([&] { return (box = program.StopBox()) != nullptr; }))
            << way << ": no stop box" << (program.HasEnded(std::chrono::milliseconds(0)) ? ", the program ended" : "");
        EXPECT_EQ(pilot::WindowText(box), pilot::kTitle);
        EXPECT_EQ(pilot::WindowText(GetDlgItem(box, 0xFFFF)), "handler failed in " + pilot::WindowText(form)) << way;
        user::Key(VK_RETURN);
        ASSERT_TRUE(pilot::WaitUntil([&] { return program.StopBox() == nullptr; })) << way;
        user::Pause(600);

        const std::string before = pilot::WindowText(GetDlgItem(form, edit));
        user::Click(GetDlgItem(form, kCount));
        EXPECT_TRUE(pilot::WaitUntil([&] { return pilot::WindowText(GetDlgItem(form, edit)) != before; }))
            << way << ": the form no longer works";
        // Back to the failing button for the next way.
        user::KeyDown(VK_SHIFT);
        user::Key(VK_TAB);
        user::KeyUp(VK_SHIFT);
        user::Pause(600);
    }

    void ExpectEveryWayGuarded(HWND form, int edit) {
        const struct {
            const char* way;
            void (*reach)(HWND button);
        } ways[] = {
            {"a click", [](HWND button) { user::Click(button); }},
            {"Enter", [](HWND) { user::Key(VK_RETURN); }},
            {"Space", [](HWND) { user::Key(VK_SPACE); }},
        };
        for (const auto& way : ways) ExpectShownAndGoneOn(form, edit, way.way, way.reach);
    }

    pilot::Program program{ProgramBesideThis()};
};

TEST_F(HandlerGuard, ShowsAFailureInTheMainFormAndGoesOn) { ExpectEveryWayGuarded(program.Main(), kMainEdit); }

TEST_F(HandlerGuard, ShowsAFailureInAModalFormAndGoesOn) {
    user::Click(GetDlgItem(program.Main(), kModal));
    HWND modal = nullptr;
    ASSERT_TRUE(pilot::WaitUntil([&] { return (modal = ModalForm(program)) && IsWindowVisible(modal); }));
    ExpectEveryWayGuarded(modal, kModalEdit);
    EXPECT_TRUE(IsWindowVisible(modal));
    EXPECT_FALSE(IsWindowEnabled(program.Main()));
    user::ClickCloseBox(modal);
    EXPECT_TRUE(pilot::WaitUntil([&] { return !IsWindowVisible(modal) && IsWindowEnabled(program.Main()); }));
}

// The message box shows what stands before a zero byte, as a window text does.
TEST_F(HandlerGuard, ShowsAMessageUpToItsZeroByte) {
    user::Click(GetDlgItem(program.Main(), kMessage));
    HWND box = nullptr;
    ASSERT_TRUE(pilot::WaitUntil([&] { return (box = program.MessageBox()) != nullptr; }));
    EXPECT_EQ(pilot::WindowText(GetDlgItem(box, pilot::message_box::Text)), "shown");
    user::Key(VK_RETURN);
    EXPECT_TRUE(pilot::WaitUntil([&] { return program.MessageBox() == nullptr; }));
}

}  // namespace
