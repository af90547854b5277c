// A filter in a pipeline: what it has converted goes out while it waits for
// more input, and is not lost when the input fails midway.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <vector>

#include "cli_live_process.h"

namespace {

using namespace std::chrono_literals;

struct StreamingCase {
    std::vector<std::string> arguments;
    std::string first;
    std::string first_out;
    std::string rest;
    std::string rest_out;
    int status;
};

// The writer pauses after the first bytes until their result has come out, so
// the result cannot wait for the input's end; the limit only ends a filter
// that holds it back.
TEST(CliStreaming, ResultGoesOutWhileTheWriterPauses) {
    const std::vector<StreamingCase> cases = {
        {{"decode", "-l"}, "a%41\n", "aA\n", "b+c\r\nd", "b c\r\nd", 0},
        {{"encode", "--lines"}, "a b\r\n", "a+b\r\n", "c\n", "c\n", 0},
        // Plain encoding streams too; only a whole decode must see its end.
        {{"encode"}, "a b\n", "a+b%0A", "c", "c", 0},
        {{"encode", "-lc", "big5"}, "中\n", "%A4%A4\n", "文\n", "%A4%E5\n", 0},
        {{"decode", "-lc", "big5"}, "%A4%A4\n", "中\n", "%A4%FF\n", "%A4%FF\n", 1},
        // No escape fails leniently, so a whole decode streams as encoding does;
        // a "%" at the end may still start an escape.
        {{"decode", "--lenient"}, "a%41+50%", "aA 50", "\n%zz", "%\n%zz", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back() + " <<< " + c.first);
        LiveCli cli(c.arguments);
        cli.write(c.first);
        EXPECT_EQ(cli.read_until(c.first_out.size(), 30s), c.first_out);
        cli.write(c.rest);
        CliRun run = cli.finish();
        EXPECT_EQ(run.out, c.rest_out);
        EXPECT_EQ(run.status, c.status) << run.err;
    }
}

// A Unix socket whose peer closes with bytes unread fails the next read with
// ECONNRESET, once the bytes sent to it have been read.
class ResetSocket {
public:
    explicit ResetSocket(const std::string& input) {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_) != 0) fail("socketpair");
        send(ends_[1], "x");
        send(ends_[0], input);
        ::close(ends_[0]);
    }
    ~ResetSocket() { ::close(ends_[1]); }
    ResetSocket(const ResetSocket&) = delete;
    ResetSocket& operator=(const ResetSocket&) = delete;

    int reading_end() const { return ends_[1]; }

private:
    [[noreturn]] static void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }
    static void send(int fd, const std::string& bytes) {
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail("write");
    }
    int ends_[2];
};

TEST(CliStreaming, ReadFailingMidwayKeepsWhatWasConverted) {
    std::string lines;
    std::string decoded;
    for (int k = 0; k < 1000; ++k) lines += "x%41 " + std::to_string(k) + "\n", decoded += "xA " + std::to_string(k) + "\n";
    const std::string reset = "wendlet-cli: cannot read standard input: Connection reset by peer\n";
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        std::string out;
    } cases[] = {
        // Every whole line, not the one cut off by the failure.
        {{"decode", "-l"}, lines + "y%4", decoded},
        {{"decode", "-lc", "utf-8"}, lines + "y%4", decoded},
        {{"encode", "-l"}, "a b\nc", "a+b\n"},
        {{"encode"}, "a b\nc", "a+b%0Ac"},
        // A whole decode has nothing to show before its end, but a lenient one.
        {{"decode"}, lines, ""},
        {{"decode", "--lenient"}, "a%41 50%", "aA 50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        ResetSocket socket(c.input);
        CliRun run = run_cli_from(c.arguments, socket.reading_end());
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, reset);
        EXPECT_EQ(run.status, 1);
    }
}

}  // namespace
