// Input from a pipe that must be read twice is held in a few blocks of
// memory and beyond them in a temporary file; when that file cannot be made,
// one line names the folder, and nothing goes out but the lines converted before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_cases.h"
#include "cli_system.h"

namespace fs = std::filesystem;

namespace {

// The memory holds four blocks of this size.
constexpr const char* kBlock = "8";

class CliHeldInput : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = make_temporary_folder("wendlet-cli-held");
        set_environment("WENDLET_CLI_BLOCK_SIZE", kBlock);
    }
    void TearDown() override {
        unset_environment("WENDLET_CLI_BLOCK_SIZE");
        fs::remove_all(folder_);
    }

    fs::path folder_;
    RestoredVariable temporary_folder_{kTemporaryFolderVariable};
};

TEST_F(CliHeldInput, MissingTemporaryFolderIsNamedAndNothingGoesOut) {
    std::string missing = (folder_ / "missing").string();
    set_environment(kTemporaryFolderVariable, missing.c_str());
    std::string cannot_hold = "wendlet-cli: cannot hold standard input in a temporary file in '" + missing +
                              "': No such file or directory\n";
    // More than the four blocks of memory; a line longer than a block is held too.
    std::string large = std::string(40, 'a') + "%41";
    std::string fits = "%41%42%43%44%45%46%47%48";
    expect_program_runs({
        {{"decode"}, large, "", cannot_hold, 1},
        {{"decode", "-l"}, large + "\n", "", cannot_hold, 1},
        {{"encode", "-c", "big5"}, large, "", cannot_hold, 1},
        // The lines before the one being held have gone out.
        {{"decode", "-lc", "gbk"}, "x\n%D6%D0\n" + large, "x\n中\n", cannot_hold, 1},
        // What fits in memory needs no file, and encoding holds nothing.
        {{"decode"}, fits, "ABCDEFGH", "", 0},
        {{"decode", "-c", "big5"}, "%A4%A4%A4%E5%A4%A4%A4%E5", "中文中文", "", 0},
        {{"encode"}, large, std::string(40, 'a') + "%2541", "", 0},
    });
}

// The folder's name in the message is quoted as a file's name is.
TEST_F(CliHeldInput, TemporaryFolderWithAControlByteIsQuoted) {
    if (!kFileNamesMayHoldControlBytes) GTEST_SKIP() << "no file name here holds a control byte";
    std::string missing = (folder_ / "new\nline").string();
    set_environment(kTemporaryFolderVariable, missing.c_str());
    std::string large = std::string(40, 'a') + "%41";
    expect_runs({{{"decode"}, large, "",
                  "wendlet-cli: cannot hold standard input in a temporary file in '" + folder_.string() +
                      "/new'$'\\n''line': No such file or directory\n",
                  1}});
}

}  // namespace
