// The standard streams' console side, on the test's own console: what the
// program writes is read back from a screen buffer, and what it reads is
// typed into the console's input as key presses.
#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli_child_windows.h"
#include "console_windows.h"
#include "windows_handle.h"

namespace {

using wendlet::cli::ConsoleInput;
using wendlet::cli::ConsoleOutput;

// The test's own console. Wine starts a console program outside a terminal
// bound to no console, yet refuses AllocConsole until it lets go of that.
void ensure_console() {
    if (GetConsoleCP() != 0) return;
    FreeConsole();
    if (!AllocConsole()) fail("AllocConsole");
}

class ScreenBuffer {
public:
    ScreenBuffer()
        : buffer_(CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr)) {
        if (buffer_.get() == INVALID_HANDLE_VALUE) fail("CreateConsoleScreenBuffer");
    }

    HANDLE get() const { return buffer_.get(); }

    // What the first row shows, without the blanks after it.
    std::wstring first_row() const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(get(), &info)) fail("GetConsoleScreenBufferInfo");
        std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        if (!ReadConsoleOutputCharacterW(get(), row.data(), static_cast<DWORD>(row.size()), {0, 0}, &read))
            fail("ReadConsoleOutputCharacter");
        row.resize(read);
        row.erase(row.find_last_not_of(L' ') + 1);
        return row;
    }

private:
    Handle buffer_;
};

struct OutputCase {
    std::vector<std::string> writes;
    bool finished;
    std::wstring shown;
};

TEST(Console, OutputShowsCharactersAndWaitsForACutOne) {
    ensure_console();
    const OutputCase cases[] = {
        {{"a\xE4", "\xB8", "\xAD" "b"}, true, L"a\u4E2Db"},
        {{"\xF0\x9F", "\x98\x80"}, true, L"\U0001F600"},
        // A cut character waits, and shows only once the output ends.
        {{"ok\xE4\xB8"}, false, L"ok"},
        // Bytes that are no UTF-8: a continuation byte, a surrogate, a start
        // that the next write does not complete, one that nothing completes.
        {{"x\xA4\xA4y"}, true, L"x\uFFFD\uFFFDy"},
        {{"\xED\xA0\x80"}, true, L"\uFFFD\uFFFD\uFFFD"},
        {{"\xE4\xB8", "A"}, true, L"\uFFFD\uFFFDA"},
        {{"ok\xE4\xB8"}, true, L"ok\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.writes));
        ScreenBuffer screen;
        ConsoleOutput output(screen.get());
        for (const auto& bytes : c.writes) {
            ASSERT_TRUE(output.write(bytes));
        }
        if (c.finished) {
            ASSERT_TRUE(output.finish());
        }
        EXPECT_EQ(screen.first_row(), c.shown);
    }
}

// The console's input in the mode a command prompt hands a program, emptied.
Handle console_input() {
    Handle input(CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr));
    if (input.get() == INVALID_HANDLE_VALUE) fail("CreateFile CONIN$");
    if (!SetConsoleMode(input.get(), ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT))
        fail("SetConsoleMode");
    if (!FlushConsoleInputBuffer(input.get())) fail("FlushConsoleInputBuffer");
    return input;
}

// Each unit as a key pressed and released; Enter and Ctrl+Z as their keys.
void type(HANDLE input, std::wstring_view keys) {
    std::vector<INPUT_RECORD> records;
    for (wchar_t unit : keys) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        key.wRepeatCount = 1;
        key.uChar.UnicodeChar = unit;
        if (unit == L'\r') key.wVirtualKeyCode = VK_RETURN;
        if (unit == 0x1A) {
            key.wVirtualKeyCode = 'Z';
            key.dwControlKeyState = LEFT_CTRL_PRESSED;
        }
        key.bKeyDown = TRUE;
        records.push_back(record);
        key.bKeyDown = FALSE;
        records.push_back(record);
    }
    DWORD written = 0;
    if (!WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written))
        fail("WriteConsoleInput");
    if (written != records.size()) fail("WriteConsoleInput took less than it was given", ERROR_WRITE_FAULT);
}

// Everything read until the end of the input, a few bytes at a time.
std::string read_to_end(ConsoleInput& input) {
    std::string bytes;
    char piece[7];
    for (std::ptrdiff_t n; (n = input.read(piece, sizeof piece)) != 0;) {
        if (n < 0) throw std::system_error(errno, std::generic_category(), "ConsoleInput::read");
        bytes.append(piece, static_cast<std::size_t>(n));
    }
    return bytes;
}

struct InputCase {
    std::wstring typed;
    std::string read;
};

TEST(Console, InputIsReadAsUtf8UntilALineStartsWithCtrlZ) {
    ensure_console();
    const std::wstring long_line(4095, L'x');
    const InputCase cases[] = {
        {L"\u4E2D\u6587\r\x1A\r", "\xE4\xB8\xAD\xE6\x96\x87\r\n"},
        {L"\x1A\r", ""},
        // Elsewhere in a line Ctrl+Z is content.
        {L"a\x1A b\r\x1A\r", "a\x1A b\r\n"},
        // A pair of surrogates across the end of one read from the console.
        {long_line + L"\U0001F600\r\x1A\r", std::string(4095, 'x') + "\xF0\x9F\x98\x80\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.read));
        Handle console = console_input();
        type(console.get(), c.typed);
        ConsoleInput input(console.get());
        EXPECT_EQ(read_to_end(input), c.read);
    }
}

TEST(Console, InputStaysEndedAfterCtrlZ) {
    ensure_console();
    Handle console = console_input();
    type(console.get(), L"one\r\x1A\rtwo\r");
    ConsoleInput input(console.get());
    EXPECT_EQ(read_to_end(input), "one\r\n");
    char byte;
    EXPECT_EQ(input.read(&byte, 1), 0);
    // The line after it is still the console's, not read by the filter.
    wchar_t typed[16];
    DWORD count = 0;
    ASSERT_TRUE(ReadConsoleW(console.get(), typed, 16, &count, nullptr));
    EXPECT_EQ(std::wstring(typed, count), L"two\r\n");
}

// All that a child writes to a pipe, until its end closes.
std::string pipe_to_end(Handle from_child) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(from_child.get(), buffer, sizeof buffer, &n, nullptr)) {
            if (GetLastError() == ERROR_BROKEN_PIPE) return bytes;
            fail("ReadFile");
        }
        if (n == 0) return bytes;
        bytes.append(buffer, n);
    }
}

// The shipped program shares this process's console, as one started from a
// command prompt shares its console, and reads what is typed there.
TEST(Console, TypedTextReachesTheProgramAsUtf8) {
    ensure_console();
    Handle console = console_input();
    type(console.get(), L"\u4E2D\u6587\r\x1A\r");
    Pipe out, err;
    Handle child = start_cli({"encode", "-c", "big5"}, console.get(), out.write.get(), err.write.get());
    out.write.close();
    err.write.close();
    EXPECT_EQ(pipe_to_end(std::move(out.read)), "%A4%A4%A4%E5%0D%0A");
    EXPECT_EQ(pipe_to_end(std::move(err.read)), "");
    EXPECT_EQ(exit_status(child), 0);
}

}  // namespace
