// Offsets past 4 GiB come out exact: the filter reads an input that is made
// up as it is read, so that no file has to hold it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "filter.h"
#include "input.h"
#include "output.h"
#include "stream_codec.h"

namespace {

using namespace wendlet::cli;

constexpr std::size_t kBlock = 1 << 20;
constexpr std::uint64_t kBeyond4GiB = (std::uint64_t{1} << 32) + 5;

// plain bytes of "a", then tail.
class MadeUpInput : public Input {
public:
    MadeUpInput(std::uint64_t plain, std::string tail)
        : Input("the made-up input", kBlock), plain_(plain), tail_(std::move(tail)) {}

private:
    std::size_t read_some(char* into, std::size_t room) override {
        std::uint64_t left = plain_ + tail_.size() - at_;
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(room, left));
        std::size_t plain = at_ < plain_ ? static_cast<std::size_t>(std::min<std::uint64_t>(n, plain_ - at_)) : 0;
        std::memset(into, 'a', plain);
        std::memcpy(into + plain, tail_.data() + (at_ + plain - plain_), n - plain);
        at_ += n;
        return n;
    }
    void reposition(std::uint64_t offset) override { at_ = offset; }

    std::uint64_t plain_;
    std::string tail_;
    std::uint64_t at_ = 0;
};

// Writes plain bytes of "a", then tail, into a pipe from a thread of its
// own, in large writes; it stops early once the reading end is closed.
class PipeWriter {
public:
    PipeWriter(std::uint64_t plain, std::string tail) {
        // A test that fails before the end must not die of the writer's SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        if (pipe(ends_) != 0) throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
        writer_ = std::thread([this, plain, tail = std::move(tail)] {
            std::string chunk(kBlock, 'a');
            for (std::uint64_t left = plain; left > 0;) {
                std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
                if (!write_all(chunk.data(), n)) return;
                left -= n;
            }
            write_all(tail.data(), tail.size());
            close(ends_[1]);
            ends_[1] = -1;
        });
    }
    ~PipeWriter() {
        close(ends_[0]);
        writer_.join();
        if (ends_[1] >= 0) close(ends_[1]);
    }

    int reading_end() const { return ends_[0]; }

private:
    bool write_all(const char* bytes, std::size_t n) {
        while (n > 0) {
            ssize_t written = write(ends_[1], bytes, n);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) return false;
            bytes += written;
            n -= static_cast<std::size_t>(written);
        }
        return true;
    }

    int ends_[2];
    std::thread writer_;
};

// Runs the filter over all of input and gives its outcome and reports.
std::pair<Outcome, std::vector<std::string>> filtered(Input& input, Mode mode, const char* charset_name) {
    std::optional<Charset> charset = open_charset(charset_name, mode);
    if (!charset) throw std::runtime_error(std::string("no charset ") + charset_name);
    std::vector<std::string> reports;
    Filter filter(mode, {&*charset, 1}, nullptr, false, kBlock, [&](std::string_view report) { reports.emplace_back(report); });
    Output nowhere(Output::kDiscard, wendlet::encoded_size_bound(kBlock));
    Outcome outcome = filter.run(input, nowhere);
    return {outcome, reports};
}

// Encoding reads its input once, so a pipe needs no temporary file for it.
TEST(FilterOffsets, CharsetFailureBeyond4GiBFromAPipeIsAtItsExactByte) {
    PipeWriter writer(kBeyond4GiB, "😀");
    std::unique_ptr<Input> input = open_input(std::nullopt, kBlock, writer.reading_end());
    auto [outcome, reports] = filtered(*input, Mode::encode, "big5");
    EXPECT_EQ(outcome, Outcome::withheld);
    EXPECT_EQ(reports, std::vector<std::string>{
                           "cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5 (at byte 4294967301)"});
}

// The decoded offset past 4 GiB, two bytes short of the escape that gave
// it, is traced back to its place in the input: for bytes that big5 lacks,
// and for UTF-8 that the filter's own check finds malformed. Each case is a
// test of its own, so that the two passes over 4 GiB run side by side.
struct DecodedFailure {
    const char* name;
    const char* charset;
    std::string tail;
    std::string report;
};

void PrintTo(const DecodedFailure& failure, std::ostream* out) { *out << failure.name; }

class DecodedCharsetFailureBeyond4GiB : public testing::TestWithParam<DecodedFailure> {};

TEST_P(DecodedCharsetFailureBeyond4GiB, IsAtItsExactByte) {
    const DecodedFailure& c = GetParam();
    MadeUpInput input(kBeyond4GiB, c.tail);
    auto [outcome, reports] = filtered(input, Mode::decode, c.charset);
    EXPECT_EQ(outcome, Outcome::withheld);
    EXPECT_EQ(reports, std::vector<std::string>{c.report});
}

INSTANTIATE_TEST_SUITE_P(
    FilterOffsets, DecodedCharsetFailureBeyond4GiB,
    testing::Values(
        DecodedFailure{"big5", "big5", "%41%FF", "cannot convert decoded bytes FF: not valid big5 (at byte 4294967304)"},
        DecodedFailure{"utf8", "utf-8", "%41%F4%90%80%80",
                       "cannot convert decoded bytes F4 90 80 80: not valid utf-8 (at byte 4294967304)"}),
    [](const testing::TestParamInfo<DecodedFailure>& info) { return std::string(info.param.name); });

TEST(FilterOffsets, DecodeFailureBeyond4GiBIsAtItsExactByte) {
    MadeUpInput input(kBeyond4GiB, "%zz");
    std::vector<std::string> reports;
    Filter filter(Mode::decode, {}, nullptr, false, kBlock, [&](std::string_view report) { reports.emplace_back(report); });
    Output nowhere(Output::kDiscard, wendlet::encoded_size_bound(kBlock));
    EXPECT_EQ(filter.run(input, nowhere), Outcome::partly_converted);
    EXPECT_EQ(reports, std::vector<std::string>{"malformed escape '%zz' (at byte 4294967301)"});
}

}  // namespace
