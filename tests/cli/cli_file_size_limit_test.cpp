// A temporary file that the system stops from growing, here by the limit on
// file size (ulimit -f) that the filter inherits: one line names the folder
// and the system's reason, and nothing goes out but the lines converted before.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli_cases.h"
#include "cli_system.h"

namespace {

// The children started while it lives inherit the limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) fail("getrlimit");
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        if (setrlimit(RLIMIT_FSIZE, &limited) != 0) fail("setrlimit");
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    [[noreturn]] static void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }
    rlimit saved_{};
};

TEST(CliHeldInputLimits, TemporaryFileThatCannotGrowIsNamed) {
    std::filesystem::path folder = make_temporary_folder("wendlet-cli-limit");
    set_environment("TMPDIR", folder.c_str());
    set_environment("WENDLET_CLI_BLOCK_SIZE", "8");
    std::string cannot_hold = "wendlet-cli: cannot hold standard input in a temporary file in '" + folder.string() +
                              "': File too large\n";
    // Far beyond the memory's four blocks and the limit of 64 bytes.
    std::string large = std::string(1000, 'a') + "%41";
    {
        FileSizeLimit limit(64);
        expect_program_runs({
            {{"decode"}, large, "", cannot_hold, 1},
            {{"encode", "-c", "big5"}, large, "", cannot_hold, 1},
        });
    }
    unset_environment("WENDLET_CLI_BLOCK_SIZE");
    unset_environment("TMPDIR");
    std::filesystem::remove_all(folder);
}

// In blocks of the program's own size, which hold every line before the long one.
TEST(CliHeldInputLimits, LinesBeforeTheHeldOneGoOut) {
    std::filesystem::path folder = make_temporary_folder("wendlet-cli-limit");
    set_environment("TMPDIR", folder.c_str());
    std::string cannot_hold = "wendlet-cli: cannot hold standard input in a temporary file in '" + folder.string() +
                              "': File too large\n";
    std::string lines;
    std::string decoded;
    std::string encoded;
    for (int k = 0; k < 1000; ++k) {
        lines += "x%41 中\n";
        decoded += "xA 中\n";
        encoded += "x%2541+%A4%A4\n";
    }
    // Beyond the memory of four blocks of 64 KiB.
    std::string held = lines + std::string(1 << 20, 'a') + "\n" + lines;
    {
        FileSizeLimit limit(64);
        expect_program_runs({
            {{"decode", "-l"}, held, decoded, cannot_hold, 1},
            {{"decode", "-lc", "utf-8"}, held, decoded, cannot_hold, 1},
            {{"encode", "-lc", "big5"}, held, encoded, cannot_hold, 1},
        });
    }
    unset_environment("TMPDIR");
    std::filesystem::remove_all(folder);
}

}  // namespace
