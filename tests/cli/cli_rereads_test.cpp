// What the filter reads twice: standard input that a caller has read into
// before, read again from where it stood; files that change while the
// second pass reads them, which fail with one line naming the file; and
// input held from a pipe whose temporary file is changed under it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "cli_cases.h"
#include "cli_process_posix.h"
#include "cli_system.h"

namespace fs = std::filesystem;

namespace {

// A descriptor of the test's, for the filter's standard input.
class OpenFile {
public:
    explicit OpenFile(const fs::path& path, int flags = O_RDONLY) : fd_(::open(path.c_str(), flags | O_CLOEXEC)) {
        if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "open " + path.string());
    }
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

class CliRereads : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = make_temporary_folder("wendlet-cli-rereads");
    }
    void TearDown() override {
        unset_environment("WENDLET_CLI_BLOCK_SIZE");
        fs::remove_all(folder_);
    }

    fs::path file_holding(const std::string& bytes) const {
        fs::path path = folder_ / "input.txt";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path folder_;
    RestoredVariable temporary_folder_{kTemporaryFolderVariable};
};

// (head -c 3; wendlet-cli ...) < file: the filter starts where head stopped,
// and a second pass goes back there, not to the file's start.
TEST_F(CliRereads, StandardInputAlreadyReadIntoStartsWhereItStands) {
    // Pieces longer than a block are read again from the file.
    set_environment("WENDLET_CLI_BLOCK_SIZE", "8");
    const CliCase cases[] = {
        {{"decode"}, "XYZ%41%42%43%44%45", "ABCDE", "", 0},
        {{"decode"}, "XYZ%41%42%43%44%zz", "%41%42%43%44%zz",
         "wendlet-cli: malformed escape '%zz' (at byte 12)\n", 1},
        {{"decode", "-l"}, "XYZ%41%42%43%44%45\n%41%zz", "ABCDE\n%41%zz",
         "wendlet-cli: line 2: malformed escape '%zz' (at byte 3)\n", 1},
        {{"encode", "-c", "big5"}, "XYZ中文 中文", "%A4%A4%A4%E5+%A4%A4%A4%E5", "", 0},
        {{"decode", "-c", "big5"}, "XYZ%A4%A4%A4%E5%FF%41",  "",
         "wendlet-cli: cannot convert decoded bytes FF: not valid big5 (at byte 12)\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        OpenFile in(file_holding(c.input));
        ASSERT_EQ(::lseek(in.fd(), 3, SEEK_SET), 3);
        CliRun run = run_cli_reading(c.arguments, in.fd());
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}

// Lines of 14 bytes, which decode and convert from big5, far beyond the few
// blocks that the second pass reads before its output waits for the test.
std::string lines_of_escapes(bool with_breaks) {
    std::string line = with_breaks ? "a%41b+c%A4%A4\n" : "a%41b+c%A4%A4";
    std::string text;
    for (int k = 0; k < 300'000; ++k) text += line;
    return text;
}

// Runs the filter on the file at path, named or as standard input, with change
// made to it while the second pass is under way.
CliRun run_changing(std::vector<std::string> arguments, const fs::path& path, bool as_standard_input,
                    const std::function<void(const fs::path&)>& change) {
    if (!as_standard_input) arguments.push_back(path.string());
    OpenFile in(as_standard_input ? path : fs::path("/dev/null"));
    ReadingSteps steps;
    steps.at_first_output = [&] { change(path); };
    return run_cli_reading(arguments, in.fd(), steps);
}

TEST_F(CliRereads, FileChangedDuringTheSecondPassFails) {
    using Change = std::function<void(const fs::path&)>;
    const Change truncate_in_escape = [](const fs::path& path) { fs::resize_file(path, 999'995); };
    const Change truncate_at_line = [](const fs::path& path) { fs::resize_file(path, 999'992); };
    // Same size, and the modification time set back: only the bytes tell.
    const Change rewrite = [](const fs::path& path) {
        auto modified = fs::last_write_time(path);
        std::fstream(path, std::ios::binary | std::ios::in | std::ios::out).seekp(2'100'000) << 'b';
        fs::last_write_time(path, modified);
    };
    struct ChangeCase {
        const char* what;
        std::vector<std::string> arguments;
        bool as_standard_input;
        bool with_breaks;
        Change change;
    };
    const ChangeCase cases[] = {
        {"truncated within an escape", {"decode"}, false, true, truncate_in_escape},
        {"truncated at a line's end", {"decode"}, false, true, truncate_at_line},
        {"rewritten in place", {"decode"}, false, true, rewrite},
        {"standard input truncated", {"decode"}, true, true, truncate_in_escape},
        {"a long line truncated", {"decode", "-l"}, false, false, truncate_at_line},
        {"a long line rewritten", {"decode", "-l"}, false, false, rewrite},
        {"truncated in -c's second run", {"decode", "-c", "big5"}, false, true, truncate_in_escape},
        {"rewritten in -c's second run", {"encode", "-c", "big5"}, false, true, rewrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path path = file_holding(lines_of_escapes(c.with_breaks));
        CliRun run = run_changing(c.arguments, path, c.as_standard_input, c.change);
        std::string name = c.as_standard_input ? "standard input" : "'" + path.string() + "'";
        EXPECT_EQ(run.err, "wendlet-cli: " + name + " changed while it was read\n");
        EXPECT_EQ(run.status, 1);
    }
}

std::string repeated(const std::string& unit, int times) {
    std::string text;
    for (int k = 0; k < times; ++k) text += unit;
    return text;
}

// What a second pass reads again is the same, whatever else happens to the
// file: bytes appended are no part of the run once a pass has met the end
// (a log being written is converted as it stood then), and a move, a new
// mode, a new link or new times change no byte.
TEST_F(CliRereads, FileWithTheBytesReadUnchangedIsConverted) {
    using Change = std::function<void(const fs::path&)>;
    const std::string appended = "x%41y\n";
    const Change append = [&](const fs::path& path) { std::ofstream(path, std::ios::binary | std::ios::app) << appended; };
    const Change rename = [](const fs::path& path) { fs::rename(path, fs::path(path) += ".1"); };
    const Change new_mode = [](const fs::path& path) { fs::permissions(path, fs::perms::owner_read); };
    const Change new_link = [](const fs::path& path) { fs::create_hard_link(path, fs::path(path) += ".link"); };
    const Change touch = [](const fs::path& path) { fs::last_write_time(path, fs::file_time_type::clock::now()); };
    const Change same_bytes_again = [](const fs::path& path) {
        std::fstream(path, std::ios::binary | std::ios::in | std::ios::out).seekp(2'100'000) << 'c';
    };
    // A long line of 4.2 MB, then 300,000 short ones.
    const std::string text = lines_of_escapes(false) + "\n" + lines_of_escapes(true);
    const std::string decoded = repeated("aAb c\xA4\xA4", 300'000) + "\n" + repeated("aAb c\xA4\xA4\n", 300'000);
    const std::string big5_decoded = repeated("aAb c中", 300'000) + "\n" + repeated("aAb c中\n", 300'000);
    const std::string big5_encoded =
        repeated("a%2541b%2Bc%25A4%25A4", 300'000) + "%0A" + repeated("a%2541b%2Bc%25A4%25A4%0A", 300'000);
    struct KeptCase {
        const char* what;
        std::vector<std::string> arguments;
        bool as_standard_input;
        Change change;
        std::string out;
    };
    const KeptCase cases[] = {
        {"appended to", {"decode"}, false, append, decoded},
        {"appended to, as standard input", {"decode"}, true, append, decoded},
        {"appended to in -c's second run", {"decode", "-c", "big5"}, false, append, big5_decoded},
        {"appended to in -c's second run, encoding", {"encode", "-c", "big5"}, false, append, big5_encoded},
        // Lines are read on to the end after the long one's second pass, so they meet what was appended before.
        {"appended to after a long line", {"decode", "-l"}, false, append, decoded + "xAy\n"},
        {"renamed", {"decode"}, false, rename, decoded},
        {"given a new mode", {"decode", "-c", "big5"}, false, new_mode, big5_decoded},
        {"given a new link", {"decode", "-l"}, false, new_link, decoded},
        {"touched", {"decode"}, false, touch, decoded},
        {"rewritten with the same bytes", {"decode"}, false, same_bytes_again, decoded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path path = file_holding(text);
        CliRun run = run_changing(c.arguments, path, c.as_standard_input, c.change);
        EXPECT_TRUE(run.out == c.out) << "sizes " << run.out.size() << " " << c.out.size();
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        for (const char* left : {"", ".1", ".link"}) fs::remove(fs::path(path) += left);
    }
}

// The filter's temporary file as this process may open it, once it holds at
// least size bytes; nothing when the filter has ended first.
std::optional<fs::path> held_file(pid_t pid, const fs::path& folder, std::uintmax_t size) {
    fs::path descriptors = fs::path("/proc") / std::to_string(pid) / "fd";
    for (;;) {
        siginfo_t ended{};
        if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0)
            return std::nullopt;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(descriptors, ignored)) {
            fs::path target = fs::read_symlink(entry.path(), ignored);
            struct stat held {};
            if (target.string().starts_with(folder.string()) && ::stat(entry.path().c_str(), &held) == 0 &&
                static_cast<std::uintmax_t>(held.st_size) >= size)
                return entry.path();
        }
        std::this_thread::yield();
    }
}

TEST_F(CliRereads, HeldInputReadBackOtherwiseFails) {
    // Four blocks of memory hold the first 32 bytes; the rest goes to the file.
    set_environment("WENDLET_CLI_BLOCK_SIZE", "8");
    set_environment(kTemporaryFolderVariable, folder_.c_str());
    const std::string input(100, 'a');
    // What the file surely holds once the filter has read all of it, less the block it is in.
    const std::uintmax_t spilled = input.size() - 32 - 8;
    using Change = std::function<void(int fd)>;
    struct HeldCase {
        const char* what;
        Change change;
    };
    const HeldCase cases[] = {
        {"rewritten", [](int fd) { ASSERT_EQ(::pwrite(fd, "%zz", 3, 0), 3); }},
        {"truncated", [](int fd) { ASSERT_EQ(::ftruncate(fd, 10), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        ASSERT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        bool changed = false;
        // The first pass has checked every byte it held, and waits for the end of the input.
        ReadingSteps steps;
        steps.started = [&](pid_t pid) {
            if (auto held = held_file(pid, folder_, spilled)) {
                OpenFile file(*held, O_WRONLY);
                c.change(file.fd());
                changed = true;
            }
            ::close(ends[1]);
        };
        CliRun run = run_cli_reading({"decode"}, ends[0], steps);
        ::close(ends[0]);
        EXPECT_TRUE(changed);
        EXPECT_EQ(run.err, "wendlet-cli: standard input was read back otherwise than it came\n");
        EXPECT_EQ(run.status, 1);
    }
}

}  // namespace
