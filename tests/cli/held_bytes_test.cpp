// Held input read back from every place in pieces of every size: each read
// may start in the memory block or the file and end in either, and the bytes
// came in pieces whose edges fall anywhere against the block's end. Each read
// goes into a heap buffer of exactly its size, so that a copy past either
// end shows under the sanitizers as well as in the bytes.
#include "held_bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using wendlet::cli::HeldBytes;

constexpr std::size_t kMemory = 8;

// Bytes that differ from their neighbours and from the same place one block on.
std::string Pattern(std::size_t size, char salt) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(salt + i * 7 % 61);
    return bytes;
}

// Holds bytes in the given pieces; returns what it holds.
std::string Append(HeldBytes& held, const std::vector<std::size_t>& pieces, char salt) {
    std::size_t total = 0;
    for (std::size_t piece : pieces) total += piece;
    std::string bytes = Pattern(total, salt);
    std::size_t at = 0;
    for (std::size_t piece : pieces) {
        held.append(std::string_view(bytes).substr(at, piece));
        at += piece;
    }
    return bytes;
}

// Reads from `from` to the end in reads of at most `room` bytes each.
std::string ReadBack(HeldBytes& held, std::size_t from, std::size_t room) {
    std::string got;
    for (std::uint64_t at = from; at < held.size();) {
        auto into = std::make_unique<char[]>(room);
        std::size_t n = held.read(at, into.get(), room);
        if (n == 0 || n > room) {
            ADD_FAILURE() << "read " << n << " bytes into room for " << room << " at " << at;
            break;
        }
        got.append(into.get(), n);
        at += n;
    }
    return got;
}

void ExpectReadsBack(HeldBytes& held, const std::string& expected) {
    ASSERT_EQ(held.size(), expected.size());
    for (std::size_t from = 0; from < expected.size(); ++from)
        for (std::size_t room = 1; room <= expected.size() - from + 1; ++room)
            ASSERT_EQ(ReadBack(held, from, room), expected.substr(from)) << "from " << from << " in reads of " << room;
}

TEST(HeldBytes, ReadsBackAcrossEveryEdgeInPiecesOfEverySize) {
    const struct {
        const char* what;
        std::vector<std::size_t> pieces;
    } cases[] = {
        {"all in memory, the last piece filling it", {3, 5}},
        {"a piece ends at the memory's end", {3, 5, 1, 7, 2}},
        {"a piece spans the memory's end", {5, 6, 9, 4}},
        {"one piece longer than the memory", {27}},
        {"single bytes", std::vector<std::size_t>(19, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldBytes held("standard input", kMemory);
        std::string expected = Append(held, c.pieces, 'A');
        ExpectReadsBack(held, expected);
    }
}

// After clear, the file is written again from its start; what it held
// before lies beyond the new end and is never read.
TEST(HeldBytes, ClearedHoldsOnlyWhatCameAfter) {
    HeldBytes held("standard input", kMemory);
    Append(held, {30}, 'A');
    held.clear();
    EXPECT_EQ(held.size(), 0u);
    std::string expected = Append(held, {4, 9}, 'a');
    ExpectReadsBack(held, expected);
}

}  // namespace
