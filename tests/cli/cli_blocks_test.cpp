// Escapes, line breaks and characters cut by the end of an input block, and
// outputs that fail midway. A small block, set through the environment, puts
// block ends where the cases want them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_cases.h"
#include "cli_process.h"
#include "cli_system.h"
#include "message_quoting.h"
#include "dialect_rules.h"
#include "url_codec.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using wendlet::cli::escaped_controls;

namespace {

constexpr std::size_t kBlock = 8;

// What the filter gives for a text, as the codec gives it whole.
struct Expected {
    std::string out;
    std::string err;
    int status;
};

Expected decoded_whole(const std::string& input, const std::string& line_prefix = "",
                       const wendlet::DecodeRules& rules = wendlet::kFormDecoding) {
    try {
        return {wendlet::url_decode(input, rules), "", 0};
    } catch (const wendlet::DecodeFailure& failure) {
        return {input, "wendlet-cli: " + line_prefix + "malformed escape '" + escaped_controls(failure.escape()) + "' (at byte " +
                           std::to_string(failure.offset()) + ")\n",
                1};
    }
}

class CliBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        set_environment("WENDLET_CLI_BLOCK_SIZE", std::to_string(kBlock).c_str());
        folder_ = make_temporary_folder("wendlet-cli-blocks");
    }
    void TearDown() override {
        unset_environment("WENDLET_CLI_BLOCK_SIZE");
        fs::remove_all(folder_);
    }

    // Through a pipe and from a file, which take different ways back for a second pass.
    void expect_both_ways(std::vector<std::string> arguments, const std::string& input, const Expected& expected) {
        std::string path = (folder_ / "input").string();
        std::ofstream(path, std::ios::binary) << input;
        CliRun by_pipe = run_bytes(arguments, input);
        arguments.push_back(path);
        CliRun by_file = run_bytes(arguments, "");
        for (const CliRun* run : {&by_pipe, &by_file}) {
            SCOPED_TRACE(run == &by_pipe ? "pipe" : "file");
            EXPECT_EQ(run->out, expected.out);
            EXPECT_EQ(run->err, run == &by_pipe ? expected.err : naming(expected.err, "'" + path + "': "));
            EXPECT_EQ(run->status, expected.status);
        }
    }

    // The messages as they are about a named file: each after the program's name.
    static std::string naming(const std::string& messages, const std::string& name) {
        const std::string program = "wendlet-cli: ";
        std::string named = messages;
        for (std::size_t at = 0; (at = named.find(program, at)) != std::string::npos; at += program.size() + name.size()) {
            named.insert(at + program.size(), name);
        }
        return named;
    }

    fs::path folder_;
};

// Every case here expects what one block would give, so a block size lost
// on its way to the filter would let them all pass without a block end.
TEST_F(CliBlocks, BlockSizeReachesTheFilter) {
    for (const char* setting : {"1", "8x"}) {
        SCOPED_TRACE(setting);
        set_environment("WENDLET_CLI_BLOCK_SIZE", setting);
        CliRun run = run_bytes({"encode"}, "a");
        EXPECT_EQ(run.err, "wendlet-cli: WENDLET_CLI_BLOCK_SIZE must be a number of bytes, at least 2\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, 2);
    }
}

TEST_F(CliBlocks, EscapeAtEachPlaceAroundABlockEnd) {
    // Each escape starts three bytes before the second block and moves on
    // past its first byte; some end the input early.
    const std::string escapes[] = {"%41", "%zz", "%4z", "%%41", "%4", "%", "%\0"s, "%4\0"s + "x"};
    for (const std::string& escape : escapes) {
        for (std::size_t at = kBlock - 3; at <= kBlock + 1; ++at) {
            for (const std::string& after : {""s, "b+c"s}) {
                std::string input = std::string(at, 'a') + escape + after;
                SCOPED_TRACE("escape at " + std::to_string(at) + ": " + input);
                expect_both_ways({"decode"}, input, decoded_whole(input));
                Expected line = decoded_whole(input, "line 2: ");
                expect_both_ways({"decode", "-l"}, "ok\n" + input + "\n", {"ok\n" + line.out + "\n", line.err, line.status});
            }
        }
    }
}

// The same in the other dialects, where a short escape fails or is copied,
// and a copied "%" may be the last byte of a block.
TEST_F(CliBlocks, EscapeOfEachDialectAroundABlockEnd) {
    wendlet::Dialect rfc3986, lenient;
    rfc3986.rfc3986 = true;
    lenient.lenient = true;
    const std::pair<std::string, wendlet::Dialect> dialects[] = {{"--rfc3986", rfc3986}, {"--lenient", lenient}};
    const std::string escapes[] = {"%41", "%zz", "%4z", "%%41", "%4", "%", "%\0"s, "%4\0"s + "x", "%4\n"};
    for (const auto& [option, dialect] : dialects) {
        wendlet::DecodeRules rules(dialect);
        for (const std::string& escape : escapes) {
            for (std::size_t at = kBlock - 3; at <= kBlock + 1; ++at) {
                for (const std::string& after : {""s, "b+c"s}) {
                    std::string input = std::string(at, 'a') + escape + after;
                    SCOPED_TRACE(option + ", escape at " + std::to_string(at) + ": " + input);
                    expect_both_ways({"decode", option}, input, decoded_whole(input, "", rules));
                    Expected line = decoded_whole(input, "line 2: ", rules);
                    if (escape.back() == '\n') continue;
                    expect_both_ways({"decode", "-l", option}, "ok\n" + input + "\n",
                                     {"ok\n" + line.out + "\n", line.err, line.status});
                }
            }
        }
    }
}

TEST_F(CliBlocks, LineBreakAroundABlockEnd) {
    for (std::size_t at = kBlock - 2; at <= kBlock + 1; ++at) {
        std::string before(at, 'a');
        SCOPED_TRACE("CR at " + std::to_string(at));
        // A CR that ends a block belongs to the break only when a LF follows in the next.
        expect_both_ways({"encode", "-l"}, before + "\r\nb c\r", {before + "\r\nb+c%0D", "", 0});
        expect_both_ways({"encode", "-l"}, before + "\rb\n", {before + "%0Db\n", "", 0});
        expect_both_ways({"decode", "-l"}, before + "\r\n%41\r\n", {before + "\r\nA\r\n", "", 0});
        expect_both_ways({"encode", "-l"}, before + "\r", {before + "%0D", "", 0});
    }
}

TEST_F(CliBlocks, LinesLongerThanTheBlock) {
    std::string long_line = std::string(3 * kBlock, 'a') + "%41" + std::string(2 * kBlock, '+');
    std::string long_decoded = std::string(3 * kBlock, 'a') + "A" + std::string(2 * kBlock, ' ');
    expect_both_ways({"decode", "-l"}, "x\n" + long_line + "\r\n%42", {"x\n" + long_decoded + "\r\nB", "", 0});
    std::string failing = std::string(3 * kBlock, 'a') + "%zz" + std::string(kBlock, 'b');
    expect_both_ways({"decode", "-l"}, failing + "\n%41\n",
                     {failing + "\nA\n", "wendlet-cli: line 1: malformed escape '%zz' (at byte 24)\n", 1});
    // Beyond the memory's four blocks, lines come back from the temporary
    // file, also from within the whole input that -c holds.
    std::string escaped, chinese;
    for (int k = 0; k < 12; ++k) escaped += "%A4%A4", chinese += "中";
    expect_both_ways({"decode", "-lc", "big5"}, escaped + "\n" + failing + "\r\n" + escaped,
                     {chinese + "\n" + failing + "\r\n" + chinese,
                      "wendlet-cli: line 2: malformed escape '%zz' (at byte 24)\n", 1});
    // A line that does not convert, beyond the memory too, comes back unchanged.
    std::string unconvertible = std::string(6 * kBlock, 'a') + "😀" + std::string(kBlock, 'b');
    expect_both_ways({"encode", "-lc", "big5"}, "中\n" + unconvertible + "\n文",
                     {"%A4%A4\n" + unconvertible + "\n%A4%E5",
                      "wendlet-cli: line 2: cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5 (at byte 48)\n", 1});
    std::string undecodable = escaped + "%FF" + escaped;
    expect_both_ways({"decode", "-lc", "big5"}, undecodable + "\n" + escaped,
                     {undecodable + "\n" + chinese,
                      "wendlet-cli: line 1: cannot convert decoded bytes FF: not valid big5 (at byte 72)\n", 1});
}

// A text is read again from its start, as a file is, for a second pass.
TEST_F(CliBlocks, TextsLongerThanTheBlock) {
    std::string escaped, chinese;
    for (int k = 0; k < 12; ++k) escaped += "%A4%A4", chinese += "中";
    const std::string failing = std::string(3 * kBlock, 'a') + "%zz";
    expect_runs({
        {{"decode", "--text", escaped + "+" + failing}, "", escaped + "+" + failing + "\n",
         "wendlet-cli: text 1: malformed escape '%zz' (at byte 97)\n", 1},
        {{"decode", "-c", "big5", "--text", escaped, "--text", escaped + "%FF"}, "", chinese + "\n" + escaped + "%FF\n",
         "wendlet-cli: text 2: cannot convert decoded bytes FF: not valid big5 (at byte 72)\n", 1},
    });
}

// Whole lines decode a block at a time; a failing line or an escape cut by
// a line's end sends its block line by line, and every line is counted.
TEST_F(CliBlocks, LinesDecodeABlockAtATime) {
    expect_both_ways({"decode", "-l"}, "a+\n%41\nb\n%4\nc\n%zz\n+\n%\r\nd\n%42\n",
                     {"a \nA\nb\n\x04\nc\n%zz\n \n%\r\nd\nB\n",
                      "wendlet-cli: line 6: malformed escape '%zz' (at byte 0)\n"
                      "wendlet-cli: line 8: malformed escape '%' (at byte 0)\n",
                      1});
    // The count of lines holds those that went a block at a time.
    expect_runs({{{"decode", "-ql"}, "a+\n%41\nb\n%zz\n+\nc\n", "a \nA\nb\n%zz\n \nc\n",
                  "wendlet-cli: 1 of 6 lines did not decode\n", 1}});
}

TEST_F(CliBlocks, CharacterAroundABlockEnd) {
    for (std::size_t at = kBlock - 3; at <= kBlock + 1; ++at) {
        std::string before(at, 'a');
        SCOPED_TRACE("character at " + std::to_string(at));
        expect_both_ways({"encode", "-c", "big5"}, before + "中文", {before + "%A4%A4%A4%E5", "", 0});
        expect_both_ways({"encode", "-lc", "big5"}, "x\n" + before + "中\r\n文", {"x\n" + before + "%A4%A4\r\n%A4%E5", "", 0});
        expect_both_ways({"decode", "-c", "big5"}, before + "%A4%A4%A4%E5", {before + "中文", "", 0});
        expect_both_ways({"decode", "-c", "gbk"}, before + "%D6%D0%CE%C4", {before + "中文", "", 0});
        std::string at_byte = " (at byte " + std::to_string(at) + ")\n";
        expect_both_ways({"encode", "-c", "big5"}, before + "😀" + before, {"", "wendlet-cli: cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5" + at_byte, 1});
        expect_both_ways({"encode", "-c", "gbk"}, before + "\xE6\x96", {"", "wendlet-cli: cannot convert bytes E6 96: not valid UTF-8" + at_byte, 1});
        expect_both_ways({"encode", "-c", "utf-8"}, before + "\xF4\x90\x80\x80" + before,
                         {"", "wendlet-cli: cannot convert bytes F4 90 80 80: not valid UTF-8" + at_byte, 1});
        // A character the charset lacks comes before the malformed byte after it.
        expect_both_ways({"encode", "-c", "big5"}, before + "😀\xFF", {"", "wendlet-cli: cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5" + at_byte, 1});
        expect_both_ways({"decode", "-c", "utf-8"}, before + "%F4%90%80%80", {"", "wendlet-cli: cannot convert decoded bytes F4 90 80 80: not valid utf-8" + at_byte, 1});
        // The offset names the escape, in the input, that gave the bad byte.
        expect_both_ways({"decode", "-lc", "big5"}, before + "%A4%FF\nok", {before + "%A4%FF\nok", "wendlet-cli: line 1: cannot convert decoded bytes A4 FF: not valid big5" + at_byte, 1});
    }
}

// Blocks long enough for runs of characters to be taken several at a time,
// each block ending at another place in a character.
TEST_F(CliBlocks, RunOfCharactersAcrossBlockEnds) {
    set_environment("WENDLET_CLI_BLOCK_SIZE", "64");
    std::string run, big5, gbk;
    for (int k = 0; k < 30; ++k) {
        run += "中文";
        big5 += "%A4%A4%A4%E5";
        gbk += "%D6%D0%CE%C4";
    }
    for (std::size_t shift = 0; shift < 3; ++shift) {
        std::string before(shift, 'a');
        SCOPED_TRACE("run at " + std::to_string(shift));
        expect_both_ways({"encode", "-c", "big5"}, before + run, {before + big5, "", 0});
        expect_both_ways({"encode", "-c", "gbk"}, before + run + "\n" + run, {before + gbk + "%0A" + gbk, "", 0});
        expect_both_ways({"encode", "-c", "big5"}, before + run + "给" + run,
                         {"", "wendlet-cli: cannot convert U+7ED9 \"给\" (bytes E7 BB 99) to big5 (at byte " +
                                  std::to_string(shift + run.size()) + ")\n", 1});
    }
}

TEST(CliWriteErrors, ReaderGoingAwayMidwayEndsQuietly) {
    // Far more output than the reader takes before it goes away.
    std::string plain(8 * kReadBeforeClosing, 'a');
    std::string lines;
    for (int k = 0; k < 1 << 16; ++k) lines += "%41%42 line " + std::to_string(k) + "\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"encode"}, plain + " "},
        {{"decode"}, plain + "%41"},
        {{"decode", "-l"}, lines + lines},
        {{"encode", "-l", "-c", "gbk"}, lines + lines},
    };
    for (const auto& [arguments, input] : cases) {
        SCOPED_TRACE(arguments.front() + " of " + std::to_string(input.size()) + " bytes");
        CliRun run = run_cli(arguments, input, StandardOutput::closed_midway);
        EXPECT_GE(run.out.size(), kReadBeforeClosing);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, kClosedPipeStatus);
    }
}

}  // namespace
