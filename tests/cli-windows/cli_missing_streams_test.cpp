// The program started without some of its standard streams: each gets the
// NUL device the other way round, so that using it fails, and no file the
// program opens later takes its place.
#include <gtest/gtest.h>

#include <string>

#include "cli_child_windows.h"

namespace {

const std::string kCannotWrite = "wendlet-cli: cannot write to standard output: Bad file descriptor\n";

TEST(CliMissingStreams, WritingToAMissingStandardOutputFails) {
    // Beyond the 256 KiB held in memory, a decode from a pipe makes its
    // temporary file, which must not become standard output.
    const std::string held(300 * 1024, 'a');
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"encode"}, "a b"},
        {{"decode"}, held},
        {{"decode", "-c", "big5"}, held},
        {{"--version"}, ""},
    };
    for (const auto& [arguments, input] : cases) {
        SCOPED_TRACE(arguments.front() + " of " + std::to_string(input.size()) + " bytes");
        CliRun run = run_cli_without({.out = true}, arguments, input);
        EXPECT_EQ(run.err, kCannotWrite);
        EXPECT_EQ(run.status, 1);
    }
}

TEST(CliMissingStreams, ReadingAMissingStandardInputFails) {
    CliRun run = run_cli_without({.in = true}, {"encode"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "wendlet-cli: cannot read standard input: Bad file descriptor\n");
    EXPECT_EQ(run.status, 1);
}

TEST(CliMissingStreams, WithoutStandardErrorOnlyTheStatusTells) {
    CliRun run = run_cli_without({.err = true}, {"decode"}, "a%zz");
    EXPECT_EQ(run.out, "a%zz");
    EXPECT_EQ(run.status, 1);

    run = run_cli_without({.err = true}, {"decode"}, "a%41");
    EXPECT_EQ(run.out, "aA");
    EXPECT_EQ(run.status, 0);
}

}  // namespace
