// The checksums that a second pass is held to: spans that find a changed
// byte where it lies, also once they have been joined into longer ones.
#include "read_checksums.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace wendlet::cli;

namespace {

std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Passes bytes in pieces of 1 to 9 bytes; where the first pass that failed ended, or npos.
std::size_t failing_piece_end(ReadChecksums& checksums, std::string_view bytes) {
    std::mt19937 random(2);
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t n = std::min<std::size_t>(1 + random() % 9, bytes.size() - at);
        at += n;
        if (!checksums.pass(bytes.substr(at - n, n))) return at;
    }
    return std::string::npos;
}

TEST(ReadChecksums, ChangedByteIsFoundInItsSpan) {
    constexpr std::size_t kSpan = 4;
    // Twice the bytes that make spans join: joined twice, into spans of 16 bytes.
    const std::string first = random_bytes(2 * ReadChecksums::kMostSpans * kSpan + 3, 3);
    for (std::size_t changed : {std::size_t{0}, std::size_t{5}, first.size() / 2 + 1, first.size() - 1}) {
        SCOPED_TRACE(changed);
        ReadChecksums checksums(kSpan);
        checksums.restart(100);
        ASSERT_EQ(failing_piece_end(checksums, first), std::string::npos);
        EXPECT_EQ(checksums.end(), 100 + first.size());

        ASSERT_EQ(checksums.go_back_to(100), 0u);
        EXPECT_EQ(failing_piece_end(checksums, first), std::string::npos);
        std::string second = first;
        second[changed] ^= 0x20;
        ASSERT_EQ(checksums.go_back_to(100), 0u);
        std::size_t found = failing_piece_end(checksums, second);
        // At the end of the span of 16 bytes that holds it, or within the next piece.
        std::size_t span_end = std::min(changed / 16 * 16 + 16, first.size());
        EXPECT_GE(found, span_end);
        EXPECT_LT(found, span_end + 9);
    }
}

TEST(ReadChecksums, PassThatEndsWithinASpanSaysWhatIsLeftOfIt) {
    const std::string first = "0123456789";
    ReadChecksums checksums(4);
    checksums.restart(0);
    ASSERT_TRUE(checksums.pass(first));
    // From within a span, its start must pass first.
    EXPECT_EQ(checksums.go_back_to(6), 2u);
    EXPECT_EQ(checksums.at(), 4u);
    ASSERT_TRUE(checksums.pass("456"));
    EXPECT_EQ(checksums.rest_of_span(), 1u);
    EXPECT_FALSE(checksums.pass("X"));
    // The last span ends where the first pass ended; beyond it, bytes are new.
    checksums.go_back_to(8);
    EXPECT_TRUE(checksums.pass("89abc"));
    EXPECT_EQ(checksums.end(), 13u);
    EXPECT_EQ(checksums.rest_of_span(), 0u);
}

}  // namespace
