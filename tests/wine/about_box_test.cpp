#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "edition.h"
#include "pilot.h"
#include "user_input.h"

namespace about = pilot::about_box;

namespace {

class AboutBox : public ::testing::Test {
protected:
    HWND Open() {
        user::Click(program.Control(program.Main(), pilot::main_window::btnAbout));
        EXPECT_TRUE(pilot::WaitUntil([&] { return IsWindowVisible(program.About()); }));
        // Keys go where the focus is, which the box gives to OK as it opens.
        EXPECT_TRUE(pilot::WaitUntil([&] { return program.Focus() == program.Control(program.About(), about::btnOK); }));
        return program.About();
    }
    void CloseWith(WORD key) {
        user::Key(key);
        EXPECT_TRUE(pilot::WaitUntil([&] { return !IsWindowVisible(program.About()); }));
    }
    std::string Text(int id) const { return pilot::WindowText(program.Control(program.About(), id)); }

    pilot::Program program{edition::ProgramPath()};
};

TEST_F(AboutBox, OpensModallyWithTheFocusOnOK) {
    HWND box = Open();
    EXPECT_EQ(pilot::WindowText(box), edition::AboutCaption);
    EXPECT_EQ(Text(about::Label1), "Wendlet v1.0");
    EXPECT_EQ(Text(about::btnOK), edition::OkCaption);
    EXPECT_TRUE(pilot::WaitUntil([&] { return program.Focus() == program.Control(box, about::btnOK); }));
    EXPECT_FALSE(IsWindowEnabled(program.Main()));
    SIZE client = pilot::ClientSize(box);
    EXPECT_EQ(client.cx, 194);
    EXPECT_EQ(client.cy, 134);
    RECT frame = pilot::ScreenRect(box);
    EXPECT_EQ(frame.left, 469);
    EXPECT_EQ(frame.top, 269);
    LONG style = GetWindowLongA(box, GWL_STYLE);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
}

TEST_F(AboutBox, IgnoresEscAndClosesWithEnterOrSpaceOnOK) {
    Open();
    user::Key(VK_ESCAPE);
    // Tab is handled after Esc; the focus stays on the only control that takes it.
    user::Key(VK_TAB);
    user::Key(VK_RETURN);
    EXPECT_TRUE(pilot::WaitUntil([&] { return !IsWindowVisible(program.About()); }));
    EXPECT_TRUE(IsWindowEnabled(program.Main()));
    Open();
    CloseWith(VK_SPACE);
}

TEST_F(AboutBox, OpensAgainUnchangedAfterItWasClosed) {
    HWND first = Open();
    std::string author = Text(about::Label2);
    CloseWith(VK_RETURN);
    // Back in the main window, the focus is where it was.
    EXPECT_TRUE(pilot::WaitUntil([&] { return program.Focus() == program.Control(program.Main(), pilot::main_window::btnAbout) ||
                                               program.Focus() == program.Control(program.Main(), pilot::main_window::Edit1); }));
    HWND second = Open();
    EXPECT_EQ(first, second);
    EXPECT_EQ(Text(about::Label2), author);
    PostMessageA(second, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(pilot::WaitUntil([&] { return !IsWindowVisible(program.About()); }));
    EXPECT_FALSE(program.HasEnded(std::chrono::milliseconds(0)));
}

TEST_F(AboutBox, OpensAgainAtOnceAfterItWasClosedWithEnter) {
    for (int showing = 1; showing <= 3; ++showing) {
        Open();
        CloseWith(VK_RETURN);
    }
    EXPECT_TRUE(IsWindowEnabled(program.Main()));
}

TEST_F(AboutBox, HandsEachLinkToTheShellAndStaysOpen) {
    HWND box = Open();
    const std::string email = Text(about::Label3), messaging = Text(about::Label4), site = Text(about::Label6);
    ASSERT_EQ(messaging.rfind("QQ:", 0), 0u) << messaging;
    const std::string account = messaging.substr(3);
    const struct {
        int label;
        std::string address;
    } links[] = {
        {about::Label3, "mailto:" + email + "?Subject=Hello,Tobrin!"},
        {about::Label4, "http://im.example.com/cgi-bin/friend/user_show_info?ln=" + account},
        {about::Label6, site},
    };
    EXPECT_EQ(site.rfind("Http://", 0), 0u) << site;
    std::size_t before = pilot::RecordedLinks().size();
    for (const auto& link : links) {
        user::Click(program.Control(box, link.label));
        ASSERT_TRUE(pilot::WaitUntil([&] { return pilot::RecordedLinks().size() > before; }))
            << "nothing opened for " << link.address;
        before = pilot::RecordedLinks().size();
        EXPECT_EQ(pilot::RecordedLinks().back(), link.address);
        EXPECT_TRUE(IsWindowVisible(box));
    }
}

TEST_F(AboutBox, ShowsTheLinksHintsAfterHalfASecondForTwoAndAHalf) {
    HWND box = Open();
    HWND hints = nullptr;
    for (HWND window : program.TopLevelWindows())
        if (pilot::ClassOf(window) == "tooltips_class32" && GetWindow(window, GW_OWNER) == box) hints = window;
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(SendMessageA(hints, TTM_GETTOOLCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(hints, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageA(hints, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2500);
}

}  // namespace
