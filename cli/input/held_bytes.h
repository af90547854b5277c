// Bytes of the input that must be read again, in order: the first ones in a
// block of memory of fixed size, the rest in an unnamed temporary file, made
// once the block is outgrown, which goes away with the process even when it
// is killed. So memory stays the same however much is held. What the file
// gives back is held against checksums of what went into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "read_checksums.h"

namespace wendlet::cli {

class HeldBytes {
public:
    // source: how the input is named in messages.
    HeldBytes(std::string source, std::size_t memory_size);
    ~HeldBytes();
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;

    std::uint64_t size() const { return size_; }
    // Throws InputError, naming the temporary folder, when the file cannot
    // be made or written.
    void append(std::string_view bytes);
    // Copies at most room bytes from at, which is below size(); returns how
    // many. Throws InputChanged when the file has lost some of them, or
    // gives back otherwise a span of what it holds that they finish.
    std::size_t read(std::uint64_t at, char* into, std::size_t room);
    // After the last read of a pass: the span that the pass ended in is
    // compared too. Throws InputChanged.
    void check_read();
    // Forgets every byte; the memory and the file are used again from their start.
    void clear();

private:
    void spill(std::string_view bytes, std::uint64_t at_in_file);
    // Reads n bytes of the file from at_in_file through checksums_.
    void pass_from_file(std::uint64_t at_in_file, std::uint64_t n);
    std::size_t read_file(char* into, std::size_t room);
    // Seeks only when the file's offset is not there already: writing the
    // held bytes and reading them back each go on from where they stand.
    void move_to(std::uint64_t at_in_file);
    [[noreturn]] void fail(int error) const;
    [[noreturn]] void read_back_otherwise() const;

    std::string source_;
    std::unique_ptr<char[]> memory_;
    std::size_t memory_size_;
    std::uint64_t size_ = 0;
    std::string folder_;
    int file_ = -1;
    static constexpr std::uint64_t kUnknownOffset = ~std::uint64_t{0};
    std::uint64_t file_at_ = 0;
    // Of the file's bytes, in spans as long as the memory.
    ReadChecksums checksums_;
};

}  // namespace wendlet::cli
