// Standard streams that a caller closed, and a reader that goes away, as a
// POSIX shell hands them over (>&-, 2>&-, <&-, | head).
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "cli_process_posix.h"

namespace {

// Beyond the 256 KiB that decoding from a pipe holds in memory, so that a
// temporary file is opened while the input is read.
const std::string kHeldInFile(600'000, 'a');

TEST(CliStandardStreams, ClosedStreamStaysClosedToTheFilter) {
    struct Closed {
        int descriptor;
        std::vector<std::string> arguments;
        std::string input;
        std::string out;
        std::string err;
        int status;
    };
    const std::string cannot_write = "wendlet-cli: cannot write to standard output: Bad file descriptor\n";
    const Closed cases[] = {
        {1, {"decode"}, kHeldInFile, "", cannot_write, 1},
        {1, {"decode", "-l"}, kHeldInFile + "%zz\n", "",
         "wendlet-cli: line 1: malformed escape '%zz' (at byte 600000)\n" + cannot_write, 1},
        {1, {"encode"}, "a b", "", cannot_write, 1},
        {1, {"--version"}, "", "", cannot_write, 1},
        // The message has nowhere to go, but the output stays whole and the status says it.
        {2, {"decode"}, kHeldInFile + "%zz", kHeldInFile + "%zz", "", 1},
        {2, {"decode"}, kHeldInFile + "%41", kHeldInFile + "A", "", 0},
        {0, {"decode"}, "", "", "wendlet-cli: cannot read standard input: Bad file descriptor\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("descriptor " + std::to_string(c.descriptor) + " closed, " + c.arguments.front());
        CliRun run = run_posix_child({.closed_descriptor = c.descriptor}, c.arguments, c.input);
        EXPECT_TRUE(run.out == c.out) << "sizes " << run.out.size() << " " << c.out.size();
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}

TEST(CliStandardStreams, GoneReaderEndsTheFilterQuietly) {
    const std::string input(8 << 20, 'a');
    for (bool ignores_sigpipe : {false, true}) {
        SCOPED_TRACE(ignores_sigpipe ? "SIGPIPE ignored" : "SIGPIPE by default");
        CliRun run = run_posix_child({.ignores_sigpipe = ignores_sigpipe}, {"encode"}, input, StandardOutput::closed_midway);
        EXPECT_GE(run.out.size(), kReadBeforeClosing);
        EXPECT_EQ(run.err, "");
        // A caller that ignores SIGPIPE gets a failure it can tell from success.
        EXPECT_EQ(run.status, ignores_sigpipe ? 1 : 128 + SIGPIPE);
    }
}

}  // namespace
