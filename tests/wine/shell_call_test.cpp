// The About box's links as the shell sees them, through a copy of the program
// whose shell seam records each call (shell_recorder.cpp).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "edition.h"
#include "pilot.h"
#include "user_input.h"

namespace about = pilot::about_box;

namespace {

std::string LogPath() {
    char folder[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, folder);
    return std::string(folder, length) + "wendlet-shell-calls.log";
}

// The log's lines, each split at its tabs.
std::vector<std::vector<std::string>> Recorded() {
    std::vector<std::vector<std::string>> lines;
    std::ifstream file(LogPath(), std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

// Starts the recording copy of the program afresh, its calls failing or not.
std::string RecordingProgram(bool failing) {
    DeleteFileA(LogPath().c_str());
    SetEnvironmentVariableA("WENDLET_SHELL_LOG", LogPath().c_str());
    SetEnvironmentVariableA("WENDLET_SHELL_UNHANDLED", failing ? "1" : nullptr);
    return edition::TestProgramPath("wendlet-shell-seam");
}

class ShellCall : public ::testing::Test {
protected:
    HWND OpenAbout(pilot::Program& program) {
        user::Click(program.Control(program.Main(), pilot::main_window::btnAbout));
        EXPECT_TRUE(pilot::WaitUntil([&] { return IsWindowVisible(program.About()); }));
        return program.About();
    }
    // Waits for the log to hold this many lines.
    std::vector<std::vector<std::string>> WaitForLines(std::size_t count) {
        std::vector<std::vector<std::string>> lines;
        EXPECT_TRUE(pilot::WaitUntil([&] { return (lines = Recorded()).size() >= count; })) << lines.size();
        return lines;
    }
};

TEST_F(ShellCall, GetsTheBoxAsOwnerNoVerbTheAddressNoParametersNoDirectoryAndShowNormal) {
    pilot::Program program{RecordingProgram(false)};
    HWND box = OpenAbout(program);
    auto text = [&](int id) { return pilot::WindowText(program.Control(box, id)); };
    const std::string account = text(about::Label4).substr(3);
    const struct {
        int label;
        std::string address;
    } links[] = {
        {about::Label3, "mailto:" + text(about::Label3) + "?Subject=Hello,Tobrin!"},
        {about::Label4, "http://im.example.com/cgi-bin/friend/user_show_info?ln=" + account},
        {about::Label6, text(about::Label6)},
    };
    std::size_t lines = 0;
    for (const auto& link : links) {
        SCOPED_TRACE(link.address);
        user::Click(program.Control(box, link.label));
        lines += 2;
        auto recorded = WaitForLines(lines);
        ASSERT_EQ(recorded.size(), lines) << "one call for one click";
        const std::vector<std::string> call = recorded[lines - 2];
        const std::vector<std::string> expected = {
            "call", std::to_string(reinterpret_cast<UINT_PTR>(box)), "<null>", link.address, "<null>", "<null>",
            std::to_string(SW_SHOWNORMAL)};
        EXPECT_EQ(call, expected);
        // The shell opened it: a result above 32.
        EXPECT_GT(std::stoll(recorded[lines - 1].at(1)), 32);
        EXPECT_TRUE(IsWindowVisible(box));
    }
}

TEST_F(ShellCall, FailingForASchemeWithoutHandlerIsNotReportedAndLeavesTheBoxOpen) {
    pilot::Program program{RecordingProgram(true)};
    HWND box = OpenAbout(program);
    const std::string site = pilot::WindowText(program.Control(box, about::Label6));
    user::Click(program.Control(box, about::Label6));
    ASSERT_GE(WaitForLines(1).size(), 1u);

    // The shell may show a message of its own, owned by the box; it is closed
    // as a user would. The program's own boxes have its title as caption.
    std::vector<std::vector<std::string>> recorded;
    ASSERT_TRUE(pilot::WaitUntil([&] {
        for (HWND window : program.TopLevelWindows())
            if (pilot::ClassOf(window) == "#32770" && IsWindowVisible(window)) {
                EXPECT_NE(pilot::WindowText(window), pilot::kTitle) << "the program reported the failure";
                std::cout << "the shell's own message: " << pilot::WindowText(window) << "\n";
                PostMessageA(window, WM_CLOSE, 0, 0);
            }
        return (recorded = Recorded()).size() >= 2;
    }));
    EXPECT_LE(std::stoll(recorded[1].at(1)), 32) << "the call did not fail";
    user::Pause(500);
    EXPECT_EQ(program.MessageBox(), nullptr);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(pilot::WindowText(program.Control(box, about::Label6)), site);
    // The box goes on as before: OK still closes it.
    ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() == program.Control(box, about::btnOK); }));
    user::Key(VK_RETURN);
    EXPECT_TRUE(pilot::WaitUntil([&] { return !IsWindowVisible(box); }));
}

// The recorder writes in the program, before the shell is called, so that
// nothing comes late.
TEST_F(ShellCall, IsMadeWhenTheButtonIsReleasedOverTheLinkOnly) {
    pilot::Program program{RecordingProgram(false)};
    HWND box = OpenAbout(program);
    HWND link = program.Control(box, about::Label6);

    // Held down over the link: nothing yet. Dragged off and released on the box's face: nothing at all.
    user::PressOn(link);
    user::Pause(800);
    EXPECT_TRUE(Recorded().empty()) << "called on the press";
    RECT frame = pilot::ScreenRect(link);
    user::MoveTo({frame.left - 15, (frame.top + frame.bottom) / 2});
    user::Release();
    user::Pause(800);
    EXPECT_TRUE(Recorded().empty()) << "called after the press was dragged off";

    // Held down and released over it: one call.
    user::PressOn(link);
    user::Pause(800);
    EXPECT_TRUE(Recorded().empty()) << "called on the press";
    user::Release();
    auto recorded = WaitForLines(2);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].at(3), pilot::WindowText(link));
    user::Pause(800);
    EXPECT_EQ(Recorded().size(), 2u);
    EXPECT_TRUE(IsWindowVisible(box));
}

}  // namespace
