// The shipped 32-bit program itself, driven end to end by a user's input,
// where it runs only under CPU emulation. Every process it starts takes a
// minute or more there, so one run walks the whole way, and each wait polls
// for what the user would see with a limit stretched to match.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "edition.h"
#include "pilot.h"
#include "user_input.h"

namespace ids = pilot::main_window;
namespace about = pilot::about_box;
using namespace std::chrono_literals;

namespace {

constexpr auto kStart = 600s;
constexpr auto kReaction = 180s;

bool Wait(const std::function<bool()>& seen) { return pilot::WaitUntil(seen, kReaction, 100ms); }

// Puts a Unicode text on the clipboard, as copying it in another program would.
void CopyToClipboard(const char* utf8) {
    wchar_t wide[64];
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide, 64);
    ASSERT_GT(length, 0);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, length * sizeof(wchar_t));
    ASSERT_NE(memory, nullptr);
    memcpy(GlobalLock(memory), wide, length * sizeof(wchar_t));
    GlobalUnlock(memory);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!placed) GlobalFree(memory);
    ASSERT_TRUE(placed);
}

class ShippedProgram : public ::testing::Test {
protected:
    HWND Control(int id) const { return program.Control(program.Main(), id); }
    std::string Text(int id) const { return pilot::WindowText(Control(id)); }

    // Clicks into the input field and selects what it holds, so that what
    // comes next replaces it.
    void SelectInput() {
        user::Click(Control(ids::Edit1));
        user::Key(VK_END);
        user::KeyWith(VK_SHIFT, VK_HOME);
    }
    void ExpectInput(const std::string& input) {
        EXPECT_TRUE(Wait([&] { return Text(ids::Edit1) == input; })) << "input field shows " << Text(ids::Edit1);
    }
    void Run(const std::string& encoded, const std::string& decoded) {
        user::Click(Control(ids::btnRun));
        EXPECT_TRUE(Wait([&] { return Text(ids::Edit2) == encoded && Text(ids::Edit3) == decoded; }))
            << "got " << Text(ids::Edit2) << " and " << Text(ids::Edit3);
    }

    pilot::Program program{WENDLET_SHIPPED_PROGRAM, kStart};
};

TEST_F(ShippedProgram, ConvertsReportsShowsItsAboutBoxAndExits) {
    // Start-up: the shipped 32-bit program, in the edition's code page.
    BOOL wow64 = FALSE;
    ASSERT_TRUE(IsWow64Process(program.Process(), &wow64));
    EXPECT_TRUE(wow64) << "not the 32-bit program";
    EXPECT_EQ(GetACP(), edition::CodePage);
    EXPECT_EQ(Text(ids::Label1), edition::MainLabel1);

    SelectInput();
    user::Type("a b&c");
    ExpectInput("a b&c");
    Run("a+b%26c", "a b&c");

    SelectInput();
    CopyToClipboard("中文");
    user::KeyWith(VK_CONTROL, 'V');
    ExpectInput(edition::ChineseInput);
    Run(edition::ChineseEncoded, edition::ChineseInput);

    SelectInput();
    user::Type("50%");
    ExpectInput("50%");
    user::Click(Control(ids::btnRun));
    HWND box = nullptr;
    ASSERT_TRUE(Wait([&] { return (box = program.MessageBox()) != nullptr; }));
    EXPECT_EQ(pilot::WindowText(box), pilot::kTitle);
    EXPECT_EQ(pilot::WindowText(GetDlgItem(box, pilot::message_box::Text)), "'$' is not a valid integer value");
    EXPECT_EQ(pilot::WindowText(GetDlgItem(box, pilot::message_box::OK)), "OK");
    ASSERT_TRUE(Wait([&] { return program.Focus() == GetDlgItem(box, pilot::message_box::OK); }));
    user::Key(VK_RETURN);
    EXPECT_TRUE(Wait([&] { return program.MessageBox() == nullptr; }));
    // Once the box is closed, the decoded field gets the input unchanged.
    EXPECT_TRUE(Wait([&] { return Text(ids::Edit2) == "50%25" && Text(ids::Edit3) == "50%"; }))
        << "got " << Text(ids::Edit2) << " and " << Text(ids::Edit3);

    user::Click(Control(ids::btnAbout));
    ASSERT_TRUE(Wait([&] { return IsWindowVisible(program.About()); }));
    HWND about_box = program.About();
    EXPECT_EQ(pilot::WindowText(about_box), edition::AboutCaption);
    const std::string site = pilot::WindowText(program.Control(about_box, about::Label6));
    std::size_t links_before = pilot::RecordedLinks().size();
    user::Click(program.Control(about_box, about::Label6));
    ASSERT_TRUE(Wait([&] { return pilot::RecordedLinks().size() > links_before; })) << "nothing opened for " << site;
    EXPECT_EQ(pilot::RecordedLinks().back(), site);
    user::Click(program.Control(about_box, about::btnOK));
    EXPECT_TRUE(Wait([&] { return !IsWindowVisible(program.About()); }));

    user::Click(Control(ids::BtnExit));
    ASSERT_TRUE(program.HasEnded(kReaction));
    EXPECT_EQ(program.ExitCode(), 0u);
}

}  // namespace
