/*
 * Runs the real program and checks its main window from outside, as a user would meet it:
 * converted text, the message box of a failed decoding, focus, selection, icons and pixels on the
 * screen. GoogleTest builds the fixture anew for each test, so each one gets a freshly started
 * process that ends with the fixture. Text goes in through window messages, which return once
 * handled, while clicks and keys take effect in the program's own time. That is why the tests poll
 * with WaitUntil before they check or go on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "control_probe.h"
#include "edition.h"
#include "label_look.h"
#include "other_window.h"
#include "pilot.h"
#include "user_input.h"

using namespace std::string_literals;
namespace ids = pilot::main_window;

namespace {

class MainWindow : public ::testing::Test {
protected:
    HWND Control(int id) const { return program.Control(program.Main(), id); }
    std::string Text(int id) const { return pilot::WindowText(Control(id)); }

    // Puts the input in and clicks the convert button, then waits for both results.
    void Convert(const std::string& input, const std::string& encoded, const std::string& decoded) {
        pilot::SetWindowTextTo(Control(ids::Edit1), input);
        user::Click(Control(ids::btnRun));
        // Both fields must match at the same moment, and the expected texts must differ from what
        // the fields already show, or leftovers of an earlier run would end the wait at once.
        EXPECT_TRUE(pilot::WaitUntil([&] { return Text(ids::Edit2) == encoded && Text(ids::Edit3) == decoded; }))
            << "input " << input << ": got " << Text(ids::Edit2) << " and " << Text(ids::Edit3);
        EXPECT_EQ(program.MessageBox(), nullptr);
    }

    pilot::Program program{edition::ProgramPath()};
};

TEST_F(MainWindow, ShowsTheEncodedAndDecodedInput) {
    // Both results are made from the input, so the decoded text is not a round trip of the encoded
    // one. For "1+1%3D2" encoding turns + into %2B and % into %25, which gives 1%2B1%253D2, while
    // decoding turns + into a space and %3D into =, which gives "1 1=2".
    const struct {
        std::string input, encoded, decoded;
    } cases[] = {
        {"a b", "a+b", "a b"},
        {"1+1%3D2", "1%2B1%253D2", "1 1=2"},
        {edition::ChineseInput, edition::ChineseEncoded, edition::ChineseInput},
        // The decoded text stops at its zero byte, as the edit keeps it.
        {"ab%00cd", "ab%2500cd", "ab"},
        {"", "", ""},
    };
    // The rows share one process, and each row's results differ from those of the row before. The
    // empty row comes last, when the fields hold text that the run must clear.
    for (const auto& c : cases) Convert(c.input, c.encoded, c.decoded);
}

TEST_F(MainWindow, OverwritesWhatWasTypedIntoTheResultFields) {
    pilot::SetWindowTextTo(Control(ids::Edit2), "typed");
    pilot::SetWindowTextTo(Control(ids::Edit3), "typed");
    Convert("x", "x", "x");
}

TEST_F(MainWindow, ShowsADecodingFailureWhileTheDecodedFieldStillHoldsItsPreviousText) {
    Convert("before", "before", "before");
    // Decoding fails here because no digits follow the percent sign. Encoding still works and
    // turns "50%" into "50%25", so the encoded field shows its new text by the time the box is up.
    pilot::SetWindowTextTo(Control(ids::Edit1), "50%");
    user::Click(Control(ids::btnRun));

    HWND box = nullptr;
    ASSERT_TRUE(pilot::WaitUntil([&] { return (box = program.MessageBox()) != nullptr; }));
    EXPECT_EQ(Text(ids::Edit2), "50%25");
    EXPECT_EQ(Text(ids::Edit3), "before");
    EXPECT_EQ(pilot::WindowText(box), "Wendlet v1.0");
    // The message quotes what follows the percent sign, with $ in its place: nothing for "50%",
    // and zz for the "%zz" of the next test.
    EXPECT_EQ(pilot::WindowText(GetDlgItem(box, pilot::message_box::Text)), "'$' is not a valid integer value");
    // The text and one button "OK", nothing else: no icon, no second button.
    std::vector<HWND> children;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
    ASSERT_EQ(children.size(), 2u);
    HWND ok = GetDlgItem(box, pilot::message_box::OK);
    EXPECT_EQ(pilot::ClassOf(ok), "Button");
    EXPECT_EQ(pilot::WindowText(ok), "OK");
    EXPECT_TRUE(SendMessageA(ok, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    // SS_ICON is the value 3, so this passes only with the two lowest style bits clear, as in a
    // left-aligned text; SS_CENTER (1) or SS_RIGHT (2) would fail as well.
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(box, pilot::message_box::Text), GWL_STYLE) & SS_ICON);
    EXPECT_TRUE(pilot::WaitUntil([&] { return program.Focus() == ok; }));
    RECT rect = pilot::ScreenRect(box);
    // Centred on the whole screen, not on the work area that a task bar leaves.
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2);
    // The box is modal: the main window takes no input meanwhile. Edit1 lies
    // above the box, which covers the middle of the screen.
    EXPECT_FALSE(IsWindowEnabled(program.Main()));
    // A click lands on whatever window is topmost at that point, so the click below tests the
    // disabled main window only if the box leaves Edit1 uncovered.
    ASSERT_LT(pilot::ScreenRect(Control(ids::Edit1)).bottom, rect.top);
    user::Click(Control(ids::Edit1));
    user::Pause(100);
    EXPECT_EQ(program.MessageBox(), box);
    EXPECT_EQ(program.Focus(), ok);

    user::Key(VK_ESCAPE);
    ASSERT_TRUE(pilot::WaitUntil([&] { return program.MessageBox() == nullptr; }));
    EXPECT_TRUE(pilot::WaitUntil([&] { return Text(ids::Edit3) == "50%"; })) << Text(ids::Edit3);
    EXPECT_TRUE(IsWindowEnabled(program.Main()));
}

TEST_F(MainWindow, ClosesTheMessageBoxWithEnterEscSpaceOrItsCloseBox) {
    const struct {
        const char* way;
        void (*close)(HWND box);
    } ways[] = {
        {"Enter", [](HWND) { user::Key(VK_RETURN); }},
        {"Esc", [](HWND) { user::Key(VK_ESCAPE); }},
        {"Space", [](HWND) { user::Key(VK_SPACE); }},
        {"a click on OK", [](HWND box) { user::Click(GetDlgItem(box, pilot::message_box::OK)); }},
        {"the close box", [](HWND box) { user::ClickCloseBox(box); }},
    };
    for (const auto& way : ways) {
        // Each round ends with "%zz" in this field. Clearing it first makes the wait for that text
        // at the end of the round prove that this round's run wrote it.
        pilot::SetWindowTextTo(Control(ids::Edit3), "");
        pilot::SetWindowTextTo(Control(ids::Edit1), "%zz");
        user::Click(Control(ids::btnRun));
        HWND box = nullptr;
        ASSERT_TRUE(pilot::WaitUntil([&] { return (box = program.MessageBox()) != nullptr; })) << way.way;
        EXPECT_EQ(pilot::WindowText(GetDlgItem(box, pilot::message_box::Text)), "'$zz' is not a valid integer value");
        // The keys go to the focused window, so the round must not go on until OK has the focus.
        ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() == GetDlgItem(box, pilot::message_box::OK); }))
            << way.way;
        way.close(box);
        EXPECT_TRUE(pilot::WaitUntil([&] { return program.MessageBox() == nullptr; })) << way.way;
        EXPECT_TRUE(pilot::WaitUntil([&] { return Text(ids::Edit3) == "%zz"; })) << way.way;
        // Longer than the 500 ms that Windows uses as its default double-click time, so that the
        // first click of the next round does not pair with a click of this one.
        user::Pause(600);
    }
}

// A window class with CS_DBLCLKS receives a quick second press as WM_LBUTTONDBLCLK instead of
// WM_LBUTTONDOWN, so a button that handles just the latter would lose that click. Each click has
// its own input, and the encoded text tells whether it was acted on.
TEST_F(MainWindow, CountsEveryClickOfAButtonAlsoAQuickSecondOne) {
    pilot::SetWindowTextTo(Control(ids::Edit1), "a b");
    user::Click(Control(ids::btnRun));
    ASSERT_TRUE(pilot::WaitUntil([&] { return Text(ids::Edit2) == "a+b"; }));
    // Well within the double-click time of the first click.
    pilot::SetWindowTextTo(Control(ids::Edit1), "c&d");
    user::Click(Control(ids::btnRun));
    EXPECT_TRUE(pilot::WaitUntil([&] { return Text(ids::Edit2) == "c%26d"; })) << Text(ids::Edit2);
    pilot::SetWindowTextTo(Control(ids::Edit1), "e f");
    user::Click(Control(ids::btnRun));
    EXPECT_TRUE(pilot::WaitUntil([&] { return Text(ids::Edit2) == "e+f"; })) << Text(ids::Edit2);
}

TEST_F(MainWindow, ConvertsAnInputOfThreeHundredKilobytes) {
    // Whole double-byte characters, which the edit keeps as they are.
    std::string input, encoded;
    const std::string chinese = edition::ChineseInput;
    // ChineseInput is 4 bytes long, so each round adds 6 bytes to the input and 50000 rounds make
    // 300000.
    for (int i = 0; i < 50000; ++i) {
        input += "a " + chinese;
        encoded += "a+" + std::string(edition::ChineseEncoded);
    }
    pilot::SetWindowTextTo(Control(ids::Edit1), input);
    ASSERT_EQ(Text(ids::Edit1).size(), input.size());
    user::Click(Control(ids::btnRun));
    // Decoding is expected to leave this input unchanged, so its size tells when the run is done.
    // The encoded field is filled before the decoded one, as the decoding failure test shows, so
    // both are complete here.
    ASSERT_TRUE(pilot::WaitUntil([&] { return Text(ids::Edit3).size() == input.size(); }, std::chrono::seconds(60)));
    std::string shown_encoded = Text(ids::Edit2), shown_decoded = Text(ids::Edit3);
    EXPECT_EQ(shown_encoded.size(), encoded.size());
    // Compared with == inside EXPECT_TRUE, since EXPECT_EQ would print both texts on a failure;
    // the message shows the first 40 bytes instead.
    EXPECT_TRUE(shown_encoded == encoded) << shown_encoded.substr(0, 40);
    EXPECT_TRUE(shown_decoded == input) << shown_decoded.substr(0, 40);
}

TEST_F(MainWindow, TakesThreeHundredKilobytesPastedOrTypedIntoEachField) {
    // More characters than 256 Ki, with whole double-byte ones among them.
    std::string text;
    // Each round adds 16 letters and two double-byte characters: 20 bytes but 18 characters. That
    // makes 300000 bytes and 270000 characters, which is above 262144.
    for (int i = 0; i < 15000; ++i) text += "abcdefghijklmnop" + edition::ChineseInput;
    ASSERT_EQ(text.size(), 300000u);
    pilot::PutOnClipboard(text);
    for (int field : {ids::Edit1, ids::Edit2, ids::Edit3}) {
        SCOPED_TRACE(testing::Message() << "field " << field);
        pilot::SetWindowTextTo(Control(field), "");
        user::Click(Control(field));
        ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() == Control(field); }));
        user::KeyWith(VK_CONTROL, 'V');
        // Accepts a longer text too, so that surplus bytes end the wait and are reported by the
        // exact comparison after it. Each poll copies the whole text out of the program, hence the
        // slower rhythm of 100 ms.
        EXPECT_TRUE(pilot::WaitUntil([&] { return Text(field).size() >= text.size(); }, std::chrono::seconds(60),
                                     std::chrono::milliseconds(100)))
            << Text(field).size() << " bytes arrived";
        EXPECT_TRUE(Text(field) == text) << Text(field).substr(0, 40);
        // The caret is at the end, and the field takes more.
        user::Type("xyz");
        EXPECT_TRUE(pilot::WaitUntil([&] { return Text(field) == text + "xyz"; }, std::chrono::seconds(60),
                                     std::chrono::milliseconds(100)))
            << Text(field).size() << " bytes with the typed ones";
    }
}

TEST_F(MainWindow, GivesTheFocusBackWhereItWasWhenActivatedAgain) {
    pilot::OtherWindow other;
    // Edit3 reached by a click, then the convert button by Tab from it.
    const struct {
        int control;
        WORD key;
    } places[] = {{ids::Edit3, 0}, {ids::btnRun, VK_TAB}};
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << "control " << place.control);
        // The second place depends on the first: Tab leads to the convert button only if the focus
        // is back on Edit3, so the order of the table matters.
        if (place.key) user::Key(place.key);
        else user::Click(Control(place.control));
        ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() == Control(place.control); }));
        other.Activate();
        // Activates the window without touching a control, since a click on a control could set
        // the focus by itself and hide a lost one.
        user::ClickTitleBar(program.Main());
        ASSERT_TRUE(pilot::WaitUntil([&] { return GetForegroundWindow() == program.Main(); }))
            << "the main window did not come to the front";
        EXPECT_TRUE(pilot::WaitUntil([&] { return program.Focus() == Control(place.control); }))
            << "the focus went to control " << GetDlgCtrlID(program.Focus());
    }
}

TEST_F(MainWindow, MovesTheFocusInTabOrderAndIgnoresEnterAndEscInEdits) {
    // Edit1 stands at both ends, so that the last Tab checks the wrap from the last control to the
    // first.
    const int order[] = {ids::Edit1, ids::Edit2, ids::Edit3, ids::btnRun, ids::btnAbout, ids::BtnExit, ids::Edit1};
    ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() == Control(ids::Edit1); }));
    for (std::size_t i = 1; i < std::size(order); ++i) {
        user::Key(VK_TAB);
        EXPECT_TRUE(pilot::WaitUntil([&] { return program.Focus() == Control(order[i]); })) << "tab stop " << i;
    }

    // A conversion started by mistake would show the failure of this input.
    pilot::SetWindowTextTo(Control(ids::Edit1), "%zz");
    user::Key(VK_RETURN);
    user::Key(VK_ESCAPE);
    // Keys are handled in order: once the Tab has moved the focus, Enter and Esc are done.
    user::Key(VK_TAB);
    ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() == Control(ids::Edit2); }));
    EXPECT_EQ(program.MessageBox(), nullptr);
    EXPECT_EQ(Text(ids::Edit2), "");
    EXPECT_FALSE(program.HasEnded(std::chrono::milliseconds(0)));
    EXPECT_TRUE(IsWindowVisible(program.Main()));
    EXPECT_FALSE(IsWindowVisible(program.About()));
}

TEST_F(MainWindow, IgnoresEnterAndEscInTheResultFields) {
    // A conversion started by mistake would show the failure of this input.
    pilot::SetWindowTextTo(Control(ids::Edit1), "%zz");
    pilot::SetWindowTextTo(Control(ids::Edit2), "two");
    pilot::SetWindowTextTo(Control(ids::Edit3), "three");
    for (int field : {ids::Edit2, ids::Edit3}) {
        user::Click(Control(field));
        ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() == Control(field); }));
        for (WORD key : {VK_RETURN, VK_ESCAPE}) {
            SCOPED_TRACE(testing::Message() << "field " << field << ", key " << key);
            user::Key(key);
            // Unlike in the Tab test, no later key marks the moment when this one has been
            // handled, so a fixed pause stands in for it.
            user::Pause(500);
            EXPECT_EQ(program.MessageBox(), nullptr);
            EXPECT_EQ(Text(ids::Edit2), "two");
            EXPECT_EQ(Text(ids::Edit3), "three");
            EXPECT_EQ(program.Focus(), Control(field));
            EXPECT_FALSE(IsWindowVisible(program.About()));
            EXPECT_FALSE(program.HasEnded(std::chrono::milliseconds(0)));
        }
    }
}

// Setting an edit's text resets its selection, even if the text is the same. The test therefore
// selects part of the encoded text, converts the same input again and checks that the selection is
// still there.
TEST_F(MainWindow, LeavesAFieldAloneWhenTheResultIsWhatItShows) {
    Convert("a b", "a+b", "a b");
    // The user selects "+b" at the end of the encoded text.
    user::Click(Control(ids::Edit2));
    ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() == Control(ids::Edit2); }));
    // End puts the caret at position 3, and two steps left with Shift held extend the selection to
    // position 1. Shift must be released, or it would alter the input that follows.
    user::Key(VK_END);
    user::KeyDown(VK_SHIFT);
    user::Key(VK_LEFT);
    user::Key(VK_LEFT);
    user::KeyUp(VK_SHIFT);
    // With null pointers EM_GETSEL returns the start in the low word and the end in the high word,
    // so 1 to 3 reads as 0x00030001. This holds for positions up to 65535.
    auto selection = [&] { return static_cast<DWORD>(SendMessageA(Control(ids::Edit2), EM_GETSEL, 0, 0)); };
    ASSERT_TRUE(pilot::WaitUntil([&] { return selection() == MAKELONG(1, 3); })) << std::hex << selection();

    // Only the decoded field differs from the result, so that the run shows when it is done.
    pilot::SetWindowTextTo(Control(ids::Edit3), "typed");
    user::Click(Control(ids::btnRun));
    ASSERT_TRUE(pilot::WaitUntil([&] { return Text(ids::Edit3) == "a b"; }));
    EXPECT_EQ(Text(ids::Edit2), "a+b");
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(1, 3)));
}

TEST_F(MainWindow, PressesTheFocusedButtonWithEnterOrSpace) {
    pilot::SetWindowTextTo(Control(ids::Edit1), "a b");
    ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() == Control(ids::Edit1); }));
    // Tab three times from Edit1 reaches the convert button.
    for (int i = 0; i < 3; ++i) {
        HWND before = program.Focus();
        user::Key(VK_TAB);
        ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() != before; }));
    }
    ASSERT_EQ(program.Focus(), Control(ids::btnRun));
    user::Key(VK_RETURN);
    EXPECT_TRUE(pilot::WaitUntil([&] { return Text(ids::Edit2) == "a+b"; }));

    user::Key(VK_TAB);
    ASSERT_TRUE(pilot::WaitUntil([&] { return program.Focus() == Control(ids::btnAbout); }));
    user::Key(VK_SPACE);
    EXPECT_TRUE(pilot::WaitUntil([&] { return IsWindowVisible(program.About()); }));
}

TEST_F(MainWindow, HasAFixedBorderWithMinimizeButNoMaximize) {
    LONG style = GetWindowLongA(program.Main(), GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_EQ(pilot::WindowText(program.Main()), "Wendlet v1.0");
    // The client area is compared because the frame around it depends on the system's settings;
    // the position below is that of the whole window.
    SIZE client = pilot::ClientSize(program.Main());
    EXPECT_EQ(client.cx, 569);
    EXPECT_EQ(client.cy, 158);
    RECT frame = pilot::ScreenRect(program.Main());
    EXPECT_EQ(frame.left, 277);
    EXPECT_EQ(frame.top, 253);
}

TEST_F(MainWindow, ShowsTheEditionsCaptions) {
    EXPECT_EQ(Text(ids::Label1), edition::MainLabel1);
    EXPECT_EQ(Text(ids::btnRun), edition::RunCaption);
    EXPECT_EQ(Text(ids::btnAbout), edition::AboutCaption);
    EXPECT_EQ(Text(ids::BtnExit), edition::ExitCaption);
}

TEST_F(MainWindow, DrawsTheLabelsInTheEditionsFontAndColour) {
    pilot::ControlProbe probe(program.Main());
    for (const auto& look : edition::MainLabels) pilot::ExpectLooksAsDesigned(probe, program.Main(), look);
}

// The icon group of this number in the program's resources, drawn at this size.
IconPixels ResourceIcon(int number, int size) {
    // Loaded as a data file: the program's resources can be read, but none of its code runs in the
    // test process.
    HMODULE file = LoadLibraryExA(edition::ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    auto icon = file ? static_cast<HICON>(LoadImageA(file, MAKEINTRESOURCEA(number), IMAGE_ICON, size, size, 0))
                     : nullptr;
    IconPixels pixels{};
    EXPECT_TRUE(DrawIconPixels(icon, pixels)) << "icon " << number;
    if (icon) DestroyIcon(icon);
    if (file) FreeLibrary(file);
    return pixels;
}

bool SamePixels(const IconPixels& a, const IconPixels& b) {
    // The sizes come first, because they bound the read of b's pixels: width * height entries are
    // walked, 256 for a 16 by 16 icon.
    return a.width == b.width && a.height == b.height &&
           std::equal(a.pixels, a.pixels + a.width * a.height, b.pixels);
}

TEST_F(MainWindow, ShowsTheShipAsItsBigAndSmallIcon) {
    pilot::ControlProbe probe(program.Main());
    const struct {
        const char* name;
        ProbeKind kind;
        int size;
    } icons[] = {
        {"big", kProbeBigIcon, GetSystemMetrics(SM_CXICON)},
        {"small", kProbeSmallIcon, GetSystemMetrics(SM_CXSMICON)},
    };
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.name);
        IconPixels shown = probe.Icon(program.Main(), icon.kind);
        ASSERT_EQ(shown.width, icon.size);
        ASSERT_EQ(shown.height, icon.size);
        EXPECT_TRUE(SamePixels(shown, ResourceIcon(1, icon.size))) << "not the ship";
        // Guards the check before it: if all the pictures came out blank, they would be equal, and
        // this line would fail.
        EXPECT_FALSE(SamePixels(shown, ResourceIcon(2, icon.size))) << "the About picture";
    }
}

TEST_F(MainWindow, DrawsTheEditsTextInTheEditionsColour) {
    pilot::SetWindowTextTo(Control(ids::Edit2), "WWWWWWWWWW");
    RedrawWindow(Control(ids::Edit2), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Edit2, away from the caret, and its client area only: the sunken border
    // has window-text lines of its own.
    RECT area{};
    GetClientRect(Control(ids::Edit2), &area);
    MapWindowPoints(Control(ids::Edit2), nullptr, reinterpret_cast<POINT*>(&area), 2);
    // Counts exact matches in the left 120 columns of the field; a pixel blended from text and
    // background counts for neither colour.
    auto count = [&](COLORREF colour) {
        HDC screen = GetDC(nullptr);
        int found = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.left + 120; ++x) found += GetPixel(screen, x, y) == colour;
        ReleaseDC(nullptr, screen);
        return found;
    };
    EXPECT_TRUE(pilot::WaitUntil([&] { return count(edition::EditTextColor) > 20; }));
    EXPECT_EQ(count(edition::OtherEditTextColor), 0);
}

// The red of the convert button's tick: where its top-left lies on the screen,
// and how many pixels of the glyph's purple background show.
struct GlyphOnScreen {
    // Far beyond a screen position, so that the first red pixel replaces it; it stays when no red
    // is found.
    POINT tick_corner{LONG_MAX, LONG_MAX};
    int purple = 0;
};

GlyphOnScreen ReadGlyph(HWND button) {
    RECT area{};
    GetClientRect(button, &area);
    MapWindowPoints(button, nullptr, reinterpret_cast<POINT*>(&area), 2);
    GlyphOnScreen glyph;
    HDC screen = GetDC(nullptr);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF pixel = GetPixel(screen, x, y);
            if (pixel == RGB(0xFF, 0, 0)) {
                // The two minima are taken separately, so the corner is that of the box around the
                // red pixels: (12, 5) and (10, 7) give (10, 5), which need not be red itself.
                glyph.tick_corner.x = std::min(glyph.tick_corner.x, static_cast<LONG>(x));
                glyph.tick_corner.y = std::min(glyph.tick_corner.y, static_cast<LONG>(y));
            }
            glyph.purple += pixel == RGB(0x80, 0, 0x80);
        }
    ReleaseDC(nullptr, screen);
    return glyph;
}

TEST_F(MainWindow, DrawsTheGlyphWithoutItsBackgroundAndShiftsItWhileTheButtonIsHeld) {
    HWND run = Control(ids::btnRun);
    // Read once the button is drawn: the screen may still show what was there before.
    RedrawWindow(run, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    SendMessageA(run, WM_NULL, 0, 0);
    GlyphOnScreen normal = ReadGlyph(run);
    // Without a tick the shift below has no reference, and LONG_MAX + 1 would overflow.
    ASSERT_NE(normal.tick_corner.x, LONG_MAX) << "no tick on the button";
    EXPECT_EQ(normal.purple, 0);
    // The pointer rests on the button, which a held button checks as it moves.
    RECT frame = pilot::ScreenRect(run);
    SetCursorPos(frame.left + 3, frame.top + 3);
    // Pressed by a posted message instead of a full click, because the button has to stay down
    // while its pixels are read. The release is posted after the shift has been seen.
    PostMessageA(run, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_TRUE(pilot::WaitUntil([&] {
        GlyphOnScreen held = ReadGlyph(run);
        return held.tick_corner.x == normal.tick_corner.x + 1 && held.tick_corner.y == normal.tick_corner.y + 1;
    }));
    PostMessageA(run, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(pilot::WaitUntil([&] { return ReadGlyph(run).tick_corner.x == normal.tick_corner.x; }));
}

TEST_F(MainWindow, EndsTheProgramWithTheExitButton) {
    user::Click(Control(ids::BtnExit));
    EXPECT_TRUE(program.HasEnded());
    EXPECT_EQ(program.ExitCode(), 0u);
}

TEST_F(MainWindow, EndsTheProgramWhenClosed) {
    // This is the command that the close box and Alt+F4 give. Posting it lets the test go on at
    // once instead of waiting inside the program's closing.
    PostMessageA(program.Main(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(program.HasEnded());
    EXPECT_EQ(program.ExitCode(), 0u);
}

}  // namespace
