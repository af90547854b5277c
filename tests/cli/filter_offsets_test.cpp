// Offsets past 4 GiB come out exact: the filter reads an input that is made
// up as it is read, so that no file has to hold it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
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

TEST(FilterOffsets, DecodeFailureBeyond4GiBIsAtItsExactByte) {
    MadeUpInput input(kBeyond4GiB, "%zz");
    std::vector<std::string> reports;
    Filter filter(Mode::decode, nullptr, false, kBlock, [&](std::string_view report) { reports.emplace_back(report); });
    Output nowhere(Output::kDiscard, wendlet::encoded_size_bound(kBlock));
    EXPECT_EQ(filter.run(input, nowhere), Outcome::partly_converted);
    EXPECT_EQ(reports, std::vector<std::string>{"Error during decode: '$zz' is not a valid integer value (at byte 4294967301)"});
}

}  // namespace
