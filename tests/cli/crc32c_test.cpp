// CRC32C as every kernel this CPU runs computes it, held to the bitwise
// definition and to the tables' kernel: known values, every length around
// the kernels' blocks and lanes, starts at every alignment, and checksums
// taken in parts and joined.
#include "crc32c.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace wendlet::cli;

namespace wendlet::cli {
// A failing case names its kernel.
void PrintTo(const Crc32cKernel& kernel, std::ostream* out) { *out << kernel.name; }
}  // namespace wendlet::cli

namespace {

// Bit by bit, as the polynomial defines it.
std::uint32_t reference_crc32c(std::string_view bytes) {
    std::uint32_t crc = ~0u;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0x82F63B78 & (0u - (crc & 1)));
    }
    return ~crc;
}

std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Lengths on both sides of each size that a kernel takes at a time: the
// words of 8 bytes, folding's 16, 64 and 256 bytes, the instruction's three
// lanes of 64 bytes to 16 KiB, and the wide kernel's parts of 21808 bytes
// (58 rounds of 256 bytes folded and 3 lanes of 40 beside them).
std::vector<std::size_t> boundary_lengths() {
    std::vector<std::size_t> lengths;
    for (std::size_t size : {8, 16, 64, 256, 512, 21808}) {
        for (std::size_t times : {1, 2, 3})
            for (std::size_t n : {size * times - 1, size * times, size * times + 1}) lengths.push_back(n);
    }
    for (std::size_t lane = 64; lane <= 16384; lane *= 2)
        for (std::size_t n : {3 * lane - 1, 3 * lane, 3 * lane + 1, 3 * lane + 255}) lengths.push_back(n);
    for (std::size_t n : {5 * 64 + 13, 65536, 65536 + 12345}) lengths.push_back(n);
    return lengths;
}

class Crc32cKernels : public ::testing::TestWithParam<Crc32cKernel> {};

TEST_P(Crc32cKernels, GiveTheKnownValues) {
    const Crc32cKernel kernel = GetParam();
    EXPECT_EQ(kernel.checksum(0, ""), 0u);
    EXPECT_EQ(kernel.checksum(0x12345678, ""), 0x12345678u);
    EXPECT_EQ(kernel.checksum(0, "123456789"), 0xE3069283u);
    // 32 bytes of zeros and of 0xFF, as iSCSI's definition lists them.
    EXPECT_EQ(kernel.checksum(0, std::string(32, '\0')), 0x8A9136AAu);
    EXPECT_EQ(kernel.checksum(0, std::string(32, '\xFF')), 0x62A8AB43u);
    // The same long run of zeros on both sides of the folding's constants.
    EXPECT_EQ(kernel.checksum(0, std::string(4096, '\0')), reference_crc32c(std::string(4096, '\0')));
}

TEST_P(Crc32cKernels, AgreeWithTheDefinitionAtEveryLengthAndStart) {
    const Crc32cKernel kernel = GetParam();
    const Crc32cKernel tables = crc32c_kernels().front();
    const std::string bytes = random_bytes(65536 + 12345 + 64, 1);
    for (std::size_t n : boundary_lengths()) {
        // Each start within a cache line, so that no load is aligned by luck.
        for (std::size_t start = 0; start < 64; start += n < 4096 ? 1 : 7) {
            SCOPED_TRACE(testing::Message() << "length " << n << " from " << start);
            std::string_view run(bytes.data() + start, n);
            std::uint32_t expected = tables.checksum(0, run);
            if (start == 0) {
                ASSERT_EQ(expected, reference_crc32c(run));
            }
            ASSERT_EQ(kernel.checksum(0, run), expected);
            // A state carried in from bytes before.
            ASSERT_EQ(kernel.checksum(0xA5A5A5A5, run), tables.checksum(0xA5A5A5A5, run));
        }
    }
}

TEST_P(Crc32cKernels, TakenInPartsAndJoined) {
    const Crc32cKernel kernel = GetParam();
    const std::string bytes = random_bytes(3 * 16384 + 3 * 64 + 13, 2);
    for (std::size_t n : {0, 1, 9, 200, 3 * 1024 + 5, 3 * 16384 + 3 * 64 + 13}) {
        SCOPED_TRACE(n);
        std::string_view run(bytes.data(), n);
        for (std::size_t cut : {std::size_t{0}, n / 3, n}) {
            EXPECT_EQ(kernel.checksum(kernel.checksum(0, run.substr(0, cut)), run.substr(cut)), reference_crc32c(run));
            EXPECT_EQ(crc32c_combine(kernel.checksum(0, run.substr(0, cut)), kernel.checksum(0, run.substr(cut)), n - cut),
                      reference_crc32c(run));
        }
    }
}

TEST(Crc32c, UsesTheLastKernelThisCpuRuns) {
    const std::string bytes = random_bytes(1000, 3);
    EXPECT_EQ(crc32c(0, bytes), crc32c_kernels().back().checksum(0, bytes));
    EXPECT_EQ(crc32c(0, bytes), reference_crc32c(bytes));
}

// The tables run over the kernels this CPU has; the run says which those
// were and which of this build's it could not reach here.
class Crc32cCoverageReport : public ::testing::Environment {
public:
    void SetUp() override {
        std::string tested, missing;
        for (const Crc32cKernel& kernel : crc32c_built_kernels()) {
            bool runs = std::ranges::any_of(crc32c_kernels(), [&](const Crc32cKernel& k) { return k.name == kernel.name; });
            (runs ? tested : missing) += std::string(" ") + kernel.name;
        }
        std::printf("crc32c kernels tested:%s; not on this CPU:%s\n", tested.c_str(), missing.empty() ? " none" : missing.c_str());
    }
};
const ::testing::Environment* const kCrc32cCoverageReport = ::testing::AddGlobalTestEnvironment(new Crc32cCoverageReport);

INSTANTIATE_TEST_SUITE_P(EveryKernel, Crc32cKernels,
                         ::testing::ValuesIn(crc32c_kernels().begin(), crc32c_kernels().end()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::ranges::replace_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

}  // namespace
