/*
 * Changes an input file once, when a read of it first gives 0, and then watches whether later
 * reads touch what changed. change_input_at_its_end sets up the shared state, input_was_read
 * drives it from each reported read, and make_change does the writing. Ask
 * changed_bytes_read_again before stop_changing_input, which clears the answer.
 */
#include "input_changes.h"

#include <fcntl.h>
#include <unistd.h>

#include "check.h"

namespace {

struct Changing {
    InputChange change = InputChange::none;
    std::string path;
    std::uint64_t size = 0;
    std::uint64_t at = 0;
    bool made = false;
    bool read_again = false;
};

Changing changing;

constexpr const char* kChanging = "the input could be changed";

// Bytes that would fail the run, or change its output, were they read.
constexpr char kGrowth[] = "%zz\n\xff%4";

void make_change() {
    int fd = open(changing.path.c_str(), O_WRONLY | O_CLOEXEC);
    FUZZ_CHECK(fd >= 0, kChanging);
    switch (changing.change) {
        case InputChange::none: break;
        case InputChange::growth:
            // The terminating zero is left out, so 7 bytes are added: an input of 100 becomes 107.
            FUZZ_CHECK(pwrite(fd, kGrowth, sizeof kGrowth - 1, static_cast<off_t>(changing.size)) ==
                           static_cast<ssize_t>(sizeof kGrowth - 1),
                       kChanging);
            break;
        case InputChange::rewrite: {
            char byte = 0;
            // fd is open for writing only, so the old byte needs a second descriptor.
            int reading = open(changing.path.c_str(), O_RDONLY | O_CLOEXEC);
            FUZZ_CHECK(reading >= 0 && pread(reading, &byte, 1, static_cast<off_t>(changing.at)) == 1, kChanging);
            close(reading);
            // Flipping the lowest bit gives a different byte whatever was there, such as 0x61 to
            // 0x60.
            byte ^= 0x01;
            FUZZ_CHECK(pwrite(fd, &byte, 1, static_cast<off_t>(changing.at)) == 1, kChanging);
            break;
        }
        case InputChange::truncation: FUZZ_CHECK(ftruncate(fd, static_cast<off_t>(changing.at)) == 0, kChanging); break;
    }
    close(fd);
    changing.made = true;
}

}  // namespace

void change_input_at_its_end(InputChange change, const std::string& path, std::uint64_t size, std::uint64_t at) {
    changing = {change, path, size, at, false, false};
}

void stop_changing_input() { changing = {}; }

bool changed_bytes_read_again() { return changing.read_again; }

void input_was_read(std::int64_t offset, std::ptrdiff_t got) {
    if (changing.change == InputChange::none || offset < 0 || got < 0) return;
    auto from = static_cast<std::uint64_t>(offset);
    if (changing.made) {
        // The read covered from up to, but not including, from + got: 2 bytes from offset 4 take
        // in a change at 5, but not one at 6.
        if (changing.change == InputChange::rewrite && from <= changing.at && changing.at < from + got)
            changing.read_again = true;
        // Bytes that were there, and are gone.
        if (changing.change == InputChange::truncation && got == 0 && from < changing.size) changing.read_again = true;
        return;
    }
    // This read has already returned its 0, so the pass that met the end is not affected by the
    // change.
    if (got == 0) make_change();
}
