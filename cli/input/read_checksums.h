// What a first pass read, kept as a checksum for each span of it, so that a
// pass that reads it again finds a difference in the span where it lies and
// never takes other bytes for the same. Four bytes a span: when there are
// kMostSpans, neighbours are joined into spans twice as long, so that memory
// stays small however long the input.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace wendlet::cli {

class ReadChecksums {
public:
    static constexpr std::size_t kMostSpans = 4096;

    explicit ReadChecksums(std::uint64_t span_size) : first_span_size_(span_size), span_size_(span_size) {}

    // Forgets what was read; what passes next starts at offset start.
    void restart(std::uint64_t start);
    // The end of what was read.
    std::uint64_t end() const { return end_; }
    // Where the next bytes that pass stand.
    std::uint64_t at() const { return at_; }

    // Reading goes on from offset, start <= offset <= end(). Returns how many
    // bytes before offset must pass first, from the start of its span, for
    // that span to be compared.
    std::uint64_t go_back_to(std::uint64_t offset);
    // Bytes at at(): those before end() are compared with what was read
    // there before, those from end() on are recorded. false when a span that
    // they finish differs.
    [[nodiscard]] bool pass(std::string_view bytes);
    // As pass, the next n bytes that read(into, room) gives, which returns
    // how many it gave. false too when it gives none.
    template <typename Read>
    [[nodiscard]] bool pass_read(std::uint64_t n, Read read) {
        char bytes[4096];
        while (n > 0) {
            std::size_t got = read(bytes, static_cast<std::size_t>(n < sizeof bytes ? n : sizeof bytes));
            if (got == 0 || !pass({bytes, got})) return false;
            n -= got;
        }
        return true;
    }
    // Records bytes at end(), and goes on from there: a comparison under way
    // starts again with go_back_to.
    void append(std::string_view bytes);
    // How many bytes from at() must still pass for the span they are in to be compared.
    std::uint64_t rest_of_span() const;

private:
    [[nodiscard]] bool compare(std::string_view bytes);
    std::uint64_t span_start(std::uint64_t offset) const { return offset - (offset - start_) % span_size_; }

    std::uint64_t first_span_size_;
    std::uint64_t span_size_;
    std::uint64_t start_ = 0;
    std::uint64_t end_ = 0;
    std::uint64_t at_ = 0;
    // One for each whole span from start_ on, and one for the part of a span before end_.
    std::vector<std::uint32_t> spans_;
    std::uint32_t last_span_ = 0;
    // Of the bytes passed since the start of the span that is being compared.
    std::uint32_t compared_ = 0;
};

}  // namespace wendlet::cli
