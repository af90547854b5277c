// Files that the filter reads twice: standard input that a caller has read
// into before, read again from where it stood; and files that change while
// the second pass reads them, which fail with one line naming the file.
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "cli_cases.h"
#include "cli_process_posix.h"
#include "cli_system.h"

namespace fs = std::filesystem;

namespace {

// A descriptor of the test's, for the filter's standard input.
class OpenFile {
public:
    explicit OpenFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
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
    void SetUp() override { folder_ = make_temporary_folder("wendlet-cli-rereads"); }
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
};

// (head -c 3; wendlet-cli ...) < file: the filter starts where head stopped,
// and a second pass goes back there, not to the file's start.
TEST_F(CliRereads, StandardInputReadPartWayStartsWhereItStands) {
    // Pieces longer than a block are read again from the file.
    set_environment("WENDLET_CLI_BLOCK_SIZE", "8");
    const CliCase cases[] = {
        {{"decode"}, "XYZ%41%42%43%44%45", "ABCDE", "", 0},
        {{"decode"}, "XYZ%41%42%43%44%zz", "%41%42%43%44%zz",
         "wendlet-cli: Error during decode: '$zz' is not a valid integer value (at byte 12)\n", 1},
        {{"decode", "-l"}, "XYZ%41%42%43%44%45\n%41%zz", "ABCDE\n%41%zz",
         "wendlet-cli: line 2: Error during decode: '$zz' is not a valid integer value (at byte 3)\n", 1},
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

TEST_F(CliRereads, FileChangedDuringTheSecondPassFails) {
    using Change = std::function<void(const fs::path&)>;
    const Change truncate_in_escape = [](const fs::path& path) { fs::resize_file(path, 999'995); };
    const Change truncate_at_line = [](const fs::path& path) { fs::resize_file(path, 999'992); };
    const Change append = [](const fs::path& path) { std::ofstream(path, std::ios::binary | std::ios::app) << "BAD%zz"; };
    // Same size: only the file's times tell.
    const Change rewrite = [](const fs::path& path) {
        std::fstream(path, std::ios::binary | std::ios::in | std::ios::out).seekp(2'100'000) << 'b';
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
        {"appended to", {"decode"}, false, true, append},
        {"rewritten in place", {"decode"}, false, true, rewrite},
        {"standard input truncated", {"decode"}, true, true, truncate_in_escape},
        {"a long line truncated", {"decode", "-l"}, false, false, truncate_at_line},
        {"truncated in -c's second run", {"decode", "-c", "big5"}, false, true, truncate_in_escape},
        {"rewritten in -c's second run", {"encode", "-c", "big5"}, false, true, rewrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path path = file_holding(lines_of_escapes(c.with_breaks));
        // A rewrite made now moves the time, however coarse the file system's clock.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        std::vector<std::string> arguments = c.arguments;
        if (!c.as_standard_input) arguments.push_back(path.string());
        OpenFile in(c.as_standard_input ? path : fs::path("/dev/null"));
        CliRun run = run_cli_reading(arguments, in.fd(), [&] { c.change(path); });
        std::string quoted = "'" + arguments.back() + "'";
        std::string name = c.as_standard_input ? "standard input" : quoted;
        EXPECT_EQ(run.err, "wendlet-cli: " + name + " changed while it was read\n");
        EXPECT_EQ(run.status, 1);
    }
}

}  // namespace
