// Standard streams that are consoles, which take and show characters
// (UTF-16) where pipes and files take bytes; the filter's side stays UTF-8.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace wendlet::cli {

// Shows UTF-8 as its characters (WriteConsoleW). A byte that is part of no
// well-formed character, as plain decoding may give, shows as U+FFFD: the
// console's own code page would read such bytes one way here and another
// there, wherever some of them happen to form UTF-8.
class ConsoleOutput {
public:
    explicit ConsoleOutput(HANDLE console) : console_(console) {}

    // All of bytes, but for the start of a character cut by their end, which
    // waits for the next write. false and errno on failure.
    bool write(std::string_view bytes);
    // Shows the start of a character that no write completed.
    bool finish();

private:
    bool show(const wchar_t* units, std::size_t count) const;

    HANDLE console_;
    std::string held_;
};

// What is typed, as UTF-8. A line that starts with Ctrl+Z ends the input,
// as it does for the C runtime's console programs.
class ConsoleInput {
public:
    explicit ConsoleInput(HANDLE console) : console_(console) {}

    // Up to room bytes; 0 at the end of the input, -1 and errno on failure.
    std::ptrdiff_t read(char* into, std::size_t room);

private:
    bool read_more();

    HANDLE console_;
    std::string pending_;
    std::size_t taken_ = 0;
    // The first half of a surrogate pair that the end of a read cut.
    wchar_t high_surrogate_ = 0;
    bool at_line_start_ = true;
    bool ended_ = false;
};

// Which standard descriptors are consoles, looked up once at the start;
// afterwards each one's console, or null for a descriptor that is none.
void find_console_streams();
ConsoleInput* console_input(int fd);
ConsoleOutput* console_output(int fd);

}  // namespace wendlet::cli
