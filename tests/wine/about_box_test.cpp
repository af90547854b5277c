#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>

#include "control_probe.h"
#include "edition.h"
#include "label_look.h"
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

TEST_F(AboutBox, StaysOpenOnEsc) {
    HWND box = Open();
    user::Key(VK_ESCAPE);
    user::Pause(500);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_FALSE(IsWindowEnabled(program.Main()));
    EXPECT_EQ(program.Focus(), program.Control(box, about::btnOK));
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

TEST_F(AboutBox, ShowsEachLinksHintWhileTheMouseRestsOnItAndNoOtherHint) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    HWND box = Open();
    HWND hints = nullptr;
    for (HWND window : program.TopLevelWindows())
        if (pilot::ClassOf(window) == "tooltips_class32" && GetWindow(window, GW_OWNER) == box) hints = window;
    ASSERT_NE(hints, nullptr);
    auto shown = [&] { return IsWindowVisible(hints) != FALSE; };
    // Off every label long enough that no hint is about to show again at once.
    auto rest_away = [&] {
        user::RestOn(program.Control(box, about::Image1));
        user::Pause(1500);
    };

    for (int plain : {about::Label1, about::Label2, about::Label5}) {
        rest_away();
        user::RestOn(program.Control(box, plain));
        EXPECT_FALSE(pilot::WaitUntil(shown, milliseconds(1500))) << "a hint on label id " << plain;
    }

    const struct {
        int label;
        std::string hint;
    } links[] = {
        {about::Label3, edition::Label3Hint},
        {about::Label4, edition::Label4Hint},
        {about::Label6, edition::Label6Hint},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.hint);
        rest_away();
        ASSERT_FALSE(shown());
        user::RestOn(program.Control(box, link.label));
        const auto arrived = Clock::now();
        ASSERT_TRUE(pilot::WaitUntil(shown, milliseconds(3000)));
        const auto appeared = Clock::now();
        EXPECT_EQ(pilot::WindowText(hints), link.hint);
        ASSERT_TRUE(pilot::WaitUntil([&] { return !shown(); }, milliseconds(6000)));
        const auto gone = Clock::now();
        // About 500 ms, then about 2500 ms, give or take what Wine's timers and the polling add.
        const auto delay = std::chrono::duration_cast<milliseconds>(appeared - arrived).count();
        const auto showing = std::chrono::duration_cast<milliseconds>(gone - appeared).count();
        EXPECT_GE(delay, 400);
        EXPECT_LE(delay, 1000);
        EXPECT_GE(showing, 2200);
        EXPECT_LE(showing, 3200);
    }
}

TEST_F(AboutBox, DrawsItsLabelsInTheirFontsAndColoursWithTheHandOverLinks) {
    HWND box = Open();
    pilot::ControlProbe probe(box);
    for (const auto& look : edition::AboutLabels) pilot::ExpectLooksAsDesigned(probe, box, look);

    for (int link : {about::Label3, about::Label4, about::Label6}) {
        user::RestOn(program.Control(box, link));
        EXPECT_TRUE(pilot::WaitUntil([&] { return probe.HandCursor(box); })) << "label id " << link;
    }
    for (int plain : {about::Label1, about::Label2, about::Label5}) {
        user::RestOn(program.Control(box, plain));
        EXPECT_TRUE(pilot::WaitUntil([&] { return !probe.HandCursor(box); })) << "label id " << plain;
    }
}

}  // namespace
