#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "control_probe.h"
#include "cursor_shape.h"
#include "edition.h"
#include "label_look.h"
#include "other_window.h"
#include "pilot.h"
#include "pointer_trace.h"
#include "pointer_trace_session.h"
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
    // The box's own hint window, shown or hidden.
    HWND HintWindow(HWND box) const {
        for (HWND window : program.TopLevelWindows())
            if (pilot::ClassOf(window) == "tooltips_class32" && GetWindow(window, GW_OWNER) == box) return window;
        return nullptr;
    }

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
    EXPECT_FALSE(pilot::WaitUntil([&] { return !IsWindowVisible(box); }, std::chrono::milliseconds(500)));
    EXPECT_FALSE(IsWindowEnabled(program.Main()));
    EXPECT_EQ(program.Focus(), program.Control(box, about::btnOK));
}

TEST_F(AboutBox, OpensAgainUnchangedAfterItWasClosed) {
    HWND first = Open();
    std::string author = Text(about::Label2);
    CloseWith(VK_RETURN);
    // Back in the main window, the focus is where it was.
    EXPECT_TRUE(pilot::WaitUntil(
        [&] { return program.Focus() == program.Control(program.Main(), pilot::main_window::btnAbout); }));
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
    // The shell opens an address by starting the recorder, a program of its
    // own, which Wine can take many seconds to start on a busy machine.
    constexpr auto kProgramStart = std::chrono::seconds(90);
    std::size_t before = pilot::RecordedLinks().size();
    for (const auto& link : links) {
        user::Click(program.Control(box, link.label));
        const auto clicked = std::chrono::steady_clock::now();
        ASSERT_TRUE(pilot::WaitUntil([&] { return pilot::RecordedLinks().size() > before; }, kProgramStart))
            << "nothing opened for " << link.address;
        const auto took = std::chrono::steady_clock::now() - clicked;
        if (took > std::chrono::seconds(5))
            std::cout << link.address << " opened after "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
        before = pilot::RecordedLinks().size();
        EXPECT_EQ(pilot::RecordedLinks().back(), link.address);
        EXPECT_TRUE(IsWindowVisible(box));
    }
}

TEST_F(AboutBox, HasAHintWindowWithATipForEachLink) {
    HWND hints = HintWindow(Open());
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(SendMessageA(hints, TTM_GETTOOLCOUNT, 0, 0), 3);
}

// What the user sees of the links' hints, with the pointer brought in one
// jump or in several moves. Every wait polls the hint window's visibility.
class AboutBoxHints : public AboutBox {
protected:
    using Clock = std::chrono::steady_clock;

    struct Link {
        int label;
        std::string hint;
    };

    // A hint shows after the pointer has rested 500 ms and stays 2500 ms;
    // these bound each span measured. A timer never fires early, so no span
    // falls short of them by more than the clocks' grain; a busy machine
    // makes any one visit late, by up to kLateVisit, but not every visit of
    // a run, so the least late of those is held within kLateRun.
    static constexpr long long kPause = 500, kShown = 2500;
    static constexpr long long kEarly = 50, kLateVisit = 500, kLateStay = 700, kLateRun = 150;
    // A move is sent again when the display puts the pointer back, mostly
    // twice and up to five times a move in loaded runs here; more than this
    // many times tells of a fault in the input rather than load.
    static constexpr int kMostResends = 10;

    void SetUp() override {
        box = Open();
        hints = HintWindow(box);
        ASSERT_NE(hints, nullptr);
        trace.emplace(box);
        trace->Name(box, "box");
        trace->Name(hints, "hint");
        const struct {
            int id;
            const char* name;
        } controls[] = {{about::Label1, "Label1"}, {about::Label2, "Label2"}, {about::Label3, "Label3"},
                        {about::Label4, "Label4"}, {about::Label5, "Label5"}, {about::Label6, "Label6"},
                        {about::Image1, "Image1"}, {about::btnOK, "btnOK"}};
        for (const auto& control : controls) trace->Name(At(control.id), control.name);
    }
    // A failure shows the end of what the test sent and read beside what
    // the box was told; with WENDLET_POINTER_TRACE set, every test shows all of it.
    void TearDown() override {
        if (!trace) return;
        if (std::getenv("WENDLET_POINTER_TRACE")) trace->Print(std::cout, SIZE_MAX);
        else if (HasFailure()) trace->Print(std::cout, 1500);
    }

    // A change of the hint window's visibility, seen by polling: it came
    // after `before`, the last poll that still saw the old state (or the time
    // given as known to hold it), and by `after`, the first poll that saw the
    // new one. A poll that is late on a busy machine widens these bounds, but
    // never moves them past the change.
    struct Turn {
        bool seen;
        Clock::time_point before, after;
    };

    HWND At(int id) const { return program.Control(box, id); }
    bool Shown() const {
        const auto polled = Clock::now();
        const bool shown = IsWindowVisible(hints) != FALSE;
        if (shown != last_seen_shown) pointer_trace::Note(shown ? pointer_trace::kHintShown : pointer_trace::kHintHidden, {});
        last_seen_shown = shown;
        if (!shown) seen_hidden = polled;
        return shown;
    }
    Turn Await(bool shown, Clock::time_point known_otherwise, std::chrono::milliseconds limit) const {
        Turn turn{false, known_otherwise, {}};
        const auto deadline = Clock::now() + limit;
        for (;;) {
            const auto polled = Clock::now();
            turn.seen = Shown() == shown;
            turn.after = Clock::now();
            if (turn.seen || turn.after > deadline) return turn;
            turn.before = polled;
            Sleep(10);
        }
    }
    Turn AwaitHint(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const {
        return Await(true, Clock::now(), limit);
    }
    Turn AwaitNoHint(Clock::time_point known_shown) const {
        return Await(false, known_shown, std::chrono::milliseconds(8000));
    }

    // A move's arrival, said when it had to be sent again.
    static user::Arrival Checked(const user::Arrival& arrival) {
        if (arrival.resends) std::cout << "a move was sent again " << arrival.resends << " times\n";
        EXPECT_LE(arrival.resends, kMostResends) << "the pointer would not stay where it was moved";
        return arrival;
    }
    // Brings the pointer in one jump.
    static user::Arrival Jump(HWND window) { return Checked(user::RestOn(window)); }
    // From a point of the box on the link's line, left of every label, so
    // that the moves cross no other control with a hint on their way.
    user::Arrival Glide(HWND link) const {
        const RECT from = pilot::ScreenRect(link), frame = pilot::ScreenRect(box);
        Checked(user::MoveTo({frame.left + 8, (from.top + from.bottom) / 2}));
        return Checked(user::ComeToRestOn(link));
    }

    // The link's hint shows a pause after the pointer came to rest, just
    // below the hand and with its own text, for its time, and then not again
    // while the pointer rests. The hint was last seen hidden at the last
    // poll that saw it so: the move's last send is no such time, since a
    // send to where the program already has the pointer tells it nothing,
    // and its hint may be showing by then (a move aside that the display
    // never made, sent while the test was not looking at the hint).
    void ExpectHintAfterRest(const Link& link, const user::Arrival& arrival) {
        const Clock::time_point rested = arrival.sent;
        const Turn appeared = Await(true, seen_hidden, std::chrono::milliseconds(5000));
        ASSERT_TRUE(appeared.seen) << "no hint";
        EXPECT_EQ(pilot::WindowText(hints), link.hint);
        POINT pointer{};
        GetCursorPos(&pointer);
        const RECT hint = pilot::ScreenRect(hints);
        EXPECT_LE(std::abs(hint.left - pointer.x), 40);
        // Right below the hand as it is drawn, neither over it nor far from it.
        const int hand = pilot::DrawnDepthBelowHotspot(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
        EXPECT_GE(hint.top, pointer.y + hand) << "the hint covers the hand";
        EXPECT_LE(hint.top, pointer.y + hand + 3);
        const Turn gone = AwaitNoHint(appeared.after);
        ASSERT_TRUE(gone.seen) << "the hint stays";
        // The pause starts once the program sees the pointer rest: after the
        // move's first send, and by its last one. A move sent again may start
        // it at any send, so only a move sent once bounds it from below.
        const bool shown_by_last_send = appeared.before < rested;
        if (shown_by_last_send) std::cout << "the hint showed before the move's last send\n";
        const Visit visit{Milliseconds(appeared.before - rested), Milliseconds(appeared.after - arrival.first_sent),
                          Milliseconds(gone.before - appeared.after), Milliseconds(gone.after - appeared.before),
                          shown_by_last_send};
        visits.push_back(visit);
        if (arrival.resends == 0) {
            EXPECT_GE(visit.longest_pause, kPause - kEarly);
        }
        EXPECT_LE(visit.shortest_pause, kPause + kLateVisit);
        EXPECT_GE(visit.longest_stay, kShown - kEarly);
        EXPECT_LE(visit.shortest_stay, kShown + kLateStay);
        EXPECT_FALSE(AwaitHint(std::chrono::milliseconds(kPause + 500)).seen) << "the hint shows again";
    }

    // Over every visit of the test: the least late pause and stay are near
    // the layer's own; with the per-visit bounds this holds the earliest
    // pause within 450 to 650 ms and every stay within 2450 to 3200 ms.
    void ExpectTimingsOfTheRun() const {
        ASSERT_GE(visits.size(), 3u) << "too few visits to tell load from a wrong timing";
        long long earliest_pause = LLONG_MAX, shortest_stay = LLONG_MAX;
        for (const Visit& visit : visits) {
            // A hint that showed before the last send gives no pause from the rest the test knows of.
            if (!visit.shown_by_last_send) earliest_pause = std::min(earliest_pause, visit.shortest_pause);
            shortest_stay = std::min(shortest_stay, visit.shortest_stay);
        }
        EXPECT_LE(earliest_pause, kPause + kLateRun) << "every hint came late";
        EXPECT_LE(shortest_stay, kShown + kLateRun) << "every hint stayed too long";
    }

    // Small moves about the link's middle, each to another point, for longer
    // than a pause, as a hand resting on it gives.
    void Wander(HWND link) const {
        const RECT frame = pilot::ScreenRect(link);
        const POINT middle{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
        for (int step = 1; step <= 8; ++step) Checked(user::MoveTo({middle.x + step % 4 - 1, middle.y + step / 4 % 2}));
    }

    // Rests on the link until its hint shows.
    void RestUntilShown(const Link& link) {
        Jump(At(link.label));
        ASSERT_TRUE(AwaitHint().seen) << "no hint";
        ASSERT_EQ(pilot::WindowText(hints), link.hint);
    }

    static long long Milliseconds(Clock::duration span) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    }

    // The pause and the stay of one visit, each between the bounds that the
    // polls around its ends and the sends of the move give.
    struct Visit {
        long long shortest_pause, longest_pause, shortest_stay, longest_stay;
        bool shown_by_last_send;
    };
    std::vector<Visit> visits;
    std::optional<pilot::PointerTraceSession> trace;
    mutable bool last_seen_shown = false;
    // The last poll that saw the hint hidden; the box opens without one.
    mutable Clock::time_point seen_hidden = Clock::now();
    HWND box = nullptr, hints = nullptr;
    const Link label3{about::Label3, edition::Label3Hint}, label4{about::Label4, edition::Label4Hint},
        label6{about::Label6, edition::Label6Hint};
};

TEST_F(AboutBoxHints, ShowEveryTimeThePointerJumpsOntoALink) {
    // Each link after each other one, in both directions, and after the picture.
    const Link* const visits[] = {&label3, &label4, &label6, &label4, &label3, &label6, &label3};
    for (int round = 1; round <= 2; ++round) {
        Jump(At(about::Image1));
        for (const Link* link : visits) {
            SCOPED_TRACE("round " + std::to_string(round) + ", " + link->hint);
            ASSERT_FALSE(Shown());
            ASSERT_NO_FATAL_FAILURE(ExpectHintAfterRest(*link, Jump(At(link->label))));
        }
    }
    ExpectTimingsOfTheRun();
}

TEST_F(AboutBoxHints, ShowWhenThePointerComesToRestOnALinkInSmallMoves) {
    for (int round = 1; round <= 2; ++round)
        for (const Link* link : {&label3, &label4, &label6}) {
            SCOPED_TRACE("round " + std::to_string(round) + ", " + link->hint);
            ASSERT_FALSE(Shown());
            ASSERT_NO_FATAL_FAILURE(ExpectHintAfterRest(*link, Glide(At(link->label))));
        }
    ExpectTimingsOfTheRun();
}

TEST_F(AboutBoxHints, KeepTheirTimeWhenTheMoveIsSentAgainOnceShown) {
    // As when the display put the pointer back unseen by the program and the
    // move went out again after its hint showed: the program has the pointer
    // there already, is told nothing new, and the hint keeps the time it
    // started with, which the visit measures from before the last send.
    user::Arrival arrival = Jump(At(label6.label));
    ASSERT_TRUE(AwaitHint().seen) << "no hint";
    user::Pause(300);
    const user::Arrival again = Jump(At(label6.label));
    arrival.sent = again.sent;
    arrival.resends += 1 + again.resends;
    ExpectHintAfterRest(label6, arrival);
}

TEST_F(AboutBoxHints, StayAwayOnceOverUntilThePointerHasLeftTheLink) {
    ASSERT_NO_FATAL_FAILURE(RestUntilShown(label3));
    const Turn gone = AwaitNoHint(Clock::now());
    ASSERT_TRUE(gone.seen) << "the hint stays";
    EXPECT_FALSE(AwaitHint(std::chrono::milliseconds(3 * kPause + 1500)).seen) << "the hint shows again";
    Wander(At(label3.label));
    EXPECT_FALSE(AwaitHint(std::chrono::milliseconds(kPause + 1000)).seen) << "the hint shows again after small moves";
    // Off the link and back, it shows once more.
    Jump(At(about::Image1));
    ExpectHintAfterRest(label3, Jump(At(label3.label)));
}

TEST_F(AboutBoxHints, NoneStartsWhileAnotherProgramIsInFront) {
    pilot::OtherWindow other;
    // The hint showing goes with the activation.
    ASSERT_NO_FATAL_FAILURE(RestUntilShown(label3));
    const auto deactivated = Clock::now();
    other.Activate();
    const Turn gone = AwaitNoHint(deactivated);
    ASSERT_TRUE(gone.seen) << "the hint stays over the program in front";
    for (const Link* link : {&label4, &label6}) {
        Jump(At(link->label));
        EXPECT_FALSE(AwaitHint(std::chrono::milliseconds(kPause + 1500)).seen) << "a hint over the program in front";
    }
    // In front again, the box shows the next link's hint.
    user::ClickTitleBar(box);
    ASSERT_TRUE(pilot::WaitUntil([&] { return GetForegroundWindow() == box; })) << "the box did not come to the front";
    ExpectHintAfterRest(label4, Jump(At(label4.label)));
}

TEST_F(AboutBoxHints, GoAtOnceWhenThePointerMovesOffTheLink) {
    const RECT frame = pilot::ScreenRect(box);
    // A control of the box, or 0 for a point left of it, where the box sees no move.
    const struct {
        const char* where;
        int control;
    } places[] = {{"the picture", about::Image1}, {"a label without a hint", about::Label5}, {"outside the box", 0}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        ASSERT_NO_FATAL_FAILURE(RestUntilShown(label6));
        const auto left = Clock::now();
        if (place.control) Jump(At(place.control));
        else Checked(user::MoveTo({frame.left - 40, (frame.top + frame.bottom) / 2}));
        const Turn gone = AwaitNoHint(left);
        ASSERT_TRUE(gone.seen);
        EXPECT_LE(Milliseconds(gone.before - left), 1000);
    }
    // Onto another link: the first hint goes at once, the other one's pause starts again.
    ASSERT_NO_FATAL_FAILURE(RestUntilShown(label6));
    const auto left = Clock::now();
    const user::Arrival arrival = Jump(At(label4.label));
    const Turn gone = AwaitNoHint(left);
    ASSERT_TRUE(gone.seen);
    EXPECT_LE(Milliseconds(gone.before - left), 1000);
    ExpectHintAfterRest(label4, arrival);
}

TEST_F(AboutBoxHints, GoOnAPress) {
    ASSERT_NO_FATAL_FAILURE(RestUntilShown(label3));
    const auto pressed = Clock::now();
    user::PressOn(At(label3.label));
    const Turn gone = AwaitNoHint(pressed);
    ASSERT_TRUE(gone.seen);
    EXPECT_LE(Milliseconds(gone.before - pressed), 1000);
    // Not again while the button is held on the link, nor after small moves there.
    EXPECT_FALSE(AwaitHint(std::chrono::milliseconds(1500)).seen);
    Wander(At(label3.label));
    EXPECT_FALSE(AwaitHint(std::chrono::milliseconds(kPause + 1000)).seen) << "the hint shows again after small moves";
    // Released off the link, the press is taken back.
    Jump(At(about::Image1));
    user::Release();
}

TEST_F(AboutBoxHints, GoWhenTheBoxCloses) {
    ASSERT_NO_FATAL_FAILURE(RestUntilShown(label4));
    const auto closed = Clock::now();
    CloseWith(VK_RETURN);
    const Turn gone = AwaitNoHint(closed);
    ASSERT_TRUE(gone.seen);
    EXPECT_LE(Milliseconds(gone.before - closed), 1000);
}

TEST_F(AboutBoxHints, NoneShowsOnAControlWithoutOne) {
    for (int plain : {about::Label1, about::Label2, about::Label5, about::Image1, about::btnOK}) {
        Jump(At(plain));
        EXPECT_FALSE(AwaitHint(std::chrono::milliseconds(1500)).seen) << "a hint on control id " << plain;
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
