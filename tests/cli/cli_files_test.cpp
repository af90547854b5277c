// Reading from files, standard input and "-"; unreadable files; failing writes;
// and inputs large enough to take the buffered paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cli_cases.h"
#include "cli_process.h"
#include "cli_system.h"
#include "url_codec.h"

namespace fs = std::filesystem;

namespace {

class CliFiles : public ::testing::Test {
protected:
    void SetUp() override { folder_ = make_temporary_folder("wendlet-cli-test"); }
    void TearDown() override { fs::remove_all(folder_); }

    std::string file_holding(const std::string& name, const std::string& bytes) const {
        fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path folder_;
};

TEST_F(CliFiles, ReadsTheFileInsteadOfStandardInput) {
    std::string encoded = file_holding("encoded.txt", "a+b%26c\n%zz");
    std::string plain = file_holding("plain.txt", "a b&c\n");

    CliRun run = run_cli({"encode", plain}, "ignored");
    EXPECT_EQ(run.out, "a+b%26c%0A");
    EXPECT_EQ(run.status, 0);

    run = run_cli({"decode", "--lines", encoded}, "ignored");
    EXPECT_EQ(run.out, "a b&c\n%zz");
    EXPECT_EQ(run.err, "wendlet-cli: '" + encoded + "': line 2: malformed escape '%zz' (at byte 0)\n");
    EXPECT_EQ(run.status, 1);

    // "-" is standard input, even where a file of that name exists.
    file_holding("-", "not read");
    run = run_cli({"encode", "-"}, "from stdin");
    EXPECT_EQ(run.out, "from+stdin");
}

TEST_F(CliFiles, UnreadableFileIsNamedWithTheReason) {
    struct Unreadable {
        std::string path;
        std::string reason;
    };
    const Unreadable cases[] = {
        {(folder_ / "missing.txt").string(), "No such file or directory"},
        {folder_.string(), kFolderUnreadableReason},
        {(folder_ / "missing" / "x").string(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        CliRun run = run_cli({"decode", c.path});
        EXPECT_EQ(run.err, "wendlet-cli: cannot read '" + c.path + "': " + c.reason + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, 1);
    }
}

// As cat reads them: in order, "-" for standard input, each file a whole of
// its own that fails alone, past those that cannot be read.
TEST_F(CliFiles, SeveralFilesAreConvertedEachOnItsOwn) {
    const std::string good = file_holding("good.txt", "a+b\n");
    const std::string bad = file_holding("bad.txt", "x%zz\n");
    const std::string missing = (folder_ / "missing.txt").string();
    const std::string folder = folder_.string();
    const std::string chinese = file_holding("chinese.txt", "中");
    const std::string emoji = file_holding("emoji.txt", "a😀");
    const std::string undecodable = file_holding("undecodable.txt", "%A4%FF");
    auto named = [](const std::string& path) { return "wendlet-cli: '" + path + "': "; };
    const std::string cannot_read_missing = "wendlet-cli: cannot read '" + missing + "': No such file or directory\n";
    const std::string cannot_read_folder = "wendlet-cli: cannot read '" + folder + "': " + kFolderUnreadableReason + "\n";
    expect_runs({
        {{"encode", good, good}, "", "a%2Bb%0Aa%2Bb%0A", "", 0},
        {{"decode", good, missing, bad, good}, "", "a b\nx%zz\na b\n",
         cannot_read_missing + named(bad) + "malformed escape '%zz' (at byte 1)\n", 1},
        // Lines count within each file; standard input among files is named too.
        {{"decode", "-l", bad, folder, "-", good}, "%41\n% o", "x%zz\nA\n% oa b\n",
         named(bad) + "line 1: malformed escape '%zz' (at byte 1)\n" + cannot_read_folder +
             "wendlet-cli: standard input: line 2: malformed escape '% o' (at byte 0)\n",
         1},
        // A second "-" finds standard input at its end, as cat does.
        {{"decode", "-", good, "-"}, "%41", "Aa b\n", "", 0},
        // A file that does not convert goes out unchanged, in its place.
        {{"encode", "-c", "big5", chinese, emoji, chinese}, "", "%A4%A4a😀%A4%A4",
         named(emoji) + "cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5 (at byte 1)\n", 1},
        {{"decode", "-c", "big5", undecodable, "-"}, "%A4%A4", "%A4%FF中",
         named(undecodable) + "cannot convert decoded bytes A4 FF: not valid big5 (at byte 0)\n", 1},
        {{"decode", "-lc", "big5", undecodable, "-"}, "%A4%A4", "%A4%FF中",
         named(undecodable) + "line 1: cannot convert decoded bytes A4 FF: not valid big5 (at byte 0)\n", 1},
        // Quiet, only the count; a file that cannot be read is still told of, and not counted.
        {{"decode", "-q", good, bad, missing, bad}, "", "a b\nx%zz\nx%zz\n",
         cannot_read_missing + "wendlet-cli: 2 of 3 files did not decode\n", 1},
        {{"decode", "--quiet", "-l", bad, good, "-"}, "%zz\n%\n", "x%zz\na b\n%zz\n%\n",
         "wendlet-cli: 3 of 4 lines did not decode\n", 1},
        {{"encode", "-qc", "big5", emoji, chinese}, "", "a😀%A4%A4", "wendlet-cli: 1 of 2 files did not encode\n", 1},
        {{"decode", "-q", good, missing}, "", "a b\n", cannot_read_missing, 1},
    });
}

// Quoted as a shell would take the name back, and on one line whatever it holds.
TEST(CliFileNames, UnusualNamesAreQuoted) {
    struct Name {
        std::string name;
        std::string shown;
        bool has_control_bytes;
    };
    const Name cases[] = {
        {"it's missing", "\"it's missing\"", false},
        {"it's $x", "'it'\\''s $x'", false},
        {"missing\nline", "'missing'$'\\n''line'", true},
        {"\x1B[31mred", "$'\\x1B''[31mred'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.has_control_bytes && !kFileNamesMayHoldControlBytes) continue;
        CliRun run = run_cli({"decode", c.name});
        EXPECT_EQ(run.err, "wendlet-cli: cannot read " + c.shown + ": No such file or directory\n");
        EXPECT_EQ(run.status, 1);
    }
}

struct WriteTarget {
    StandardOutput output;
    std::vector<std::string> arguments;
    std::string reason;
};

void expect_write_failures(const std::vector<WriteTarget>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason + " " + c.arguments.front());
        CliRun run = run_cli(c.arguments, "a b\n", c.output);
        EXPECT_EQ(run.err, "wendlet-cli: cannot write to standard output: " + c.reason + "\n");
        EXPECT_EQ(run.status, 1);
    }
}

// As for cat, a reader that went away is no news to the user.
TEST(CliWriteErrors, ClosedPipeEndsQuietly) {
    const std::vector<std::vector<std::string>> cases = {{"encode"}, {"encode", "-l", "-c", "gbk"}, {"--help"}, {"--version"}};
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.back());
        CliRun run = run_cli(arguments, "a b\n", StandardOutput::broken_pipe);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, kClosedPipeStatus);
    }
}

TEST(CliWriteErrors, FullDeviceIsReported) {
    if (!kHasFullDevice) GTEST_SKIP() << "no device here fails every write for want of space";
    expect_write_failures({
        {StandardOutput::full_device, {"encode"}, "No space left on device"},
        {StandardOutput::full_device, {"decode", "-l"}, "No space left on device"},
    });
}

// Random bytes with line feeds among them, beyond the first read buffer
// and the output block.
std::string large_input() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string input(5'000'000, '\0');
    for (char& c : input) c = static_cast<char>(byte(random));
    return input;
}

TEST_F(CliFiles, LargeInputsPassWhole) {
    const std::string input = large_input();
    const std::string encoded = wendlet::url_encode(input);
    std::string input_file = file_holding("large.bin", input);
    std::string encoded_file = file_holding("large.txt", encoded);

    for (bool from_file : {false, true}) {
        SCOPED_TRACE(from_file ? "file" : "standard input");
        auto run = [&](const char* mode, const std::string& file, const std::string& bytes, bool by_line = false) {
            std::vector<std::string> arguments{mode};
            if (by_line) arguments.push_back("-l");
            if (from_file) arguments.push_back(file);
            return run_cli(arguments, from_file ? "" : bytes);
        };
        CliRun run_encode = run("encode", input_file, input);
        EXPECT_TRUE(run_encode.out == encoded) << "sizes " << run_encode.out.size() << " " << encoded.size();
        CliRun run_decode = run("decode", encoded_file, encoded);
        EXPECT_TRUE(run_decode.out == input) << "sizes " << run_decode.out.size() << " " << input.size();
        // Line by line, the breaks stay raw; escaped as well, they give the whole encoding.
        CliRun run_lines = run("encode", input_file, input, true);
        std::string breaks_escaped;
        for (char c : run_lines.out) breaks_escaped += c == '\n' ? "%0A" : c == '\r' ? "%0D" : std::string(1, c);
        EXPECT_TRUE(breaks_escaped == encoded);
        for (const CliRun* r : {&run_encode, &run_decode, &run_lines}) {
            EXPECT_EQ(r->err, "");
            EXPECT_EQ(r->status, 0);
        }
    }
}

}  // namespace

// As cat refuses it: output appended to its own input would come back as
// input, and the run would read what it wrote for as long as the disk lasts.
TEST_F(CliFiles, OwnInputAsOutputIsRefusedUntouched) {
    // Beyond a block, so that every mode reads some of it again.
    const std::string text = std::string(100'000, 'a') + "%41\n" + std::string(100'000, 'b');
    const std::vector<std::vector<std::string>> modes = {
        {"encode"}, {"decode"}, {"decode", "-l"}, {"encode", "-l"}, {"decode", "-c", "big5"}, {"encode", "-c", "big5"}};
    for (const auto& mode : modes) {
        for (bool as_standard_input : {false, true}) {
            std::string path = file_holding("own.txt", text);
            std::vector<std::string> arguments = mode;
            if (!as_standard_input) arguments.push_back(path);
            SCOPED_TRACE(arguments.front() + " " + arguments[1 % arguments.size()] + (as_standard_input ? " <" : ""));
            CliRun run = run_cli_onto(arguments, path, as_standard_input);
            // Built piece by piece, as GCC 12 warns falsely of a literal added in front of a string.
            std::string source = "standard input";
            if (!as_standard_input) source = std::string(1, '\'') + path + '\'';
            EXPECT_EQ(run.err, "wendlet-cli: " + source + ": input file is output file\n");
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(fs::file_size(path), text.size());
        }
    }
}
