// How often each mode reads its input: a file at most twice, and a pipe once,
// with what is held read back at most once, counted by a preloaded read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "cli_system.h"

namespace fs = std::filesystem;

namespace {

struct ReadCounts {
    long long file;
    long long pipe;
    long long held;
};

class CliReadCounts : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = make_temporary_folder("wendlet-cli-reads");
        set_environment("LD_PRELOAD", WENDLET_COUNT_READS);
        set_environment("WENDLET_READ_COUNTS", (folder_ / "counts").c_str());
    }
    void TearDown() override {
        for (const char* name : {"LD_PRELOAD", "WENDLET_READ_COUNTS", "WENDLET_COUNTED_FILE"}) unset_environment(name);
        fs::remove_all(folder_);
    }

    // Runs arguments on input, from a file or through a pipe, and gives the bytes read.
    ReadCounts reads(std::vector<std::string> arguments, const std::string& input, bool from_file) const {
        fs::path file = folder_ / "input.txt";
        std::ofstream(file, std::ios::binary) << input;
        set_environment("WENDLET_COUNTED_FILE", file.c_str());
        if (from_file) arguments.push_back(file.string());
        CliRun run = run_cli(arguments, from_file ? "" : input);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        ReadCounts counts{-1, -1, -1};
        std::ifstream(folder_ / "counts") >> counts.file >> counts.pipe >> counts.held;
        return counts;
    }

    fs::path folder_;
};

std::string repeated(const std::string& unit, std::size_t size) {
    std::string text;
    while (text.size() < size) text += unit;
    return text;
}

TEST_F(CliReadCounts, FileIsReadAtMostTwiceAndPipeOnce) {
    // Far beyond the 64 KiB block and the four that held input keeps in memory.
    constexpr std::size_t kSize = 1 << 20;
    const std::string escaped_lines = repeated("a%41b+c%A4%A4\n", kSize);
    const std::string escaped_line = repeated("a%41b+c%A4%A4", kSize);
    const std::string text_lines = repeated("中文 a b\n", kSize);
    const std::string text_line = repeated("中文 a b", kSize);
    struct ReadCase {
        std::vector<std::string> arguments;
        const std::string& input;
        // How many times a file is read whole, and whether a pipe's input is held and read back.
        int file_reads;
        bool held;
    };
    const ReadCase cases[] = {
        {{"encode"}, text_lines, 1, false},
        {{"decode"}, escaped_lines, 2, true},
        {{"encode", "-l"}, text_line, 1, false},
        {{"decode", "-l"}, escaped_lines, 1, false},
        {{"decode", "-l"}, escaped_line, 2, true},
        {{"encode", "-c", "big5"}, text_lines, 2, true},
        {{"decode", "-c", "big5"}, escaped_lines, 2, true},
        {{"encode", "-l", "-c", "big5"}, text_lines, 1, false},
        {{"encode", "-l", "-c", "big5"}, text_line, 2, true},
        {{"decode", "-l", "-c", "big5"}, escaped_lines, 1, false},
        {{"decode", "-l", "-c", "big5"}, escaped_line, 2, true},
    };
    for (const auto& c : cases) {
        std::string command;
        for (const auto& argument : c.arguments) command += argument + " ";
        SCOPED_TRACE(command + (&c.input == &escaped_line || &c.input == &text_line ? "(one line)" : "(lines)"));
        const long long size = static_cast<long long>(c.input.size());
        ReadCounts file = reads(c.arguments, c.input, true);
        EXPECT_EQ(file.file, c.file_reads * size);
        EXPECT_EQ(file.held, 0);
        ReadCounts pipe = reads(c.arguments, c.input, false);
        EXPECT_EQ(pipe.pipe, size);
        // What the four blocks in memory do not hold is read back once from the file.
        if (c.held) {
            EXPECT_GT(pipe.held, 0);
            EXPECT_LE(pipe.held, size);
        } else {
            EXPECT_EQ(pipe.held, 0);
        }
    }
}

}  // namespace
