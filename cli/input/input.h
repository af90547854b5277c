// The input, read block by block into one reused buffer, with a way back to
// an earlier offset for the conversions that must look twice.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "output.h"
#include "system_io.h"
#include "url_codec.h"

namespace wendlet::cli {

// What went wrong, with the file's path and the system's reason.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What was read again is not what was read the first time, so the result
// would mix two inputs.
class InputChanged : public InputError {
public:
    using InputError::InputError;
};

// After the source's name, when held bytes come back otherwise than they came.
inline constexpr std::string_view kReadBackOtherwise = "was read back otherwise than it came";

class Input {
public:
    virtual ~Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The bytes read but not yet consumed.
    std::string_view unconsumed() const { return {buffer_.get() + begin_, end_ - begin_}; }
    // Moves the unconsumed bytes to the front of the block and reads once
    // after them, unless the block is full or the input has ended.
    void fill();
    void consume(std::size_t n);
    // Nothing is left to read beyond the unconsumed bytes.
    bool ended() const { return ended_; }
    bool full() const { return end_ - begin_ == capacity_; }
    // Where the first unconsumed byte stands in the input.
    std::uint64_t offset() const { return offset_; }

    // From the current offset until the matching release, rewind_to may come
    // back to any offset; a pipe holds what it reads meanwhile. Calls nest.
    virtual void keep() {}
    virtual void release() {}
    // true when the bytes are read again from the source, false when the
    // block still holds them.
    bool rewind_to(std::uint64_t offset);
    // Throws InputChanged when the source may no longer give what it gave.
    virtual void check_unchanged() {}
    // Throws InputChanged, naming the source.
    [[noreturn]] void read_back_otherwise() const;

    // What out holds goes out before a read that would wait for the input's
    // writer, so that a reader downstream sees it without waiting as well.
    // Null, or an output that lives as long as the input is read.
    void flush_before_waiting(Output* out) { waiting_output_ = out; }

protected:
    Input(std::string source, std::size_t block_size);
    // Reads at most room bytes; 0 at the end. Throws InputError.
    virtual std::size_t read_some(char* into, std::size_t room) = 0;
    // The next read_some starts at offset, which lies before the block.
    virtual void reposition(std::uint64_t offset) = 0;
    // The block is about to let go of bytes, which stood at from.
    virtual void dropping(std::string_view /*bytes*/, std::uint64_t /*from*/) {}
    [[noreturn]] void fail(int error) const;
    [[noreturn]] void fail(const std::string& reason) const;
    // How read_back_otherwise says what happened to the source.
    virtual std::string_view changed_problem() const { return kReadBackOtherwise; }
    // read(2) on fd, again when a signal cuts it short.
    std::size_t read_from(int fd, char* into, std::size_t room) const;
    // Before reading fd, which may wait: see flush_before_waiting.
    void before_reading(int fd) const;

private:
    std::string source_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t offset_ = 0;
    bool ended_ = false;
    Output* waiting_output_ = nullptr;
};

// A descriptor closed on exit when the input opened it; the input is only
// read, so a failing close loses nothing.
struct InputDescriptor {
    int fd;
    bool owned;
    ~InputDescriptor();
};

// The file at path, or standard input (read from standard_input) when there
// is no path. Throws InputError, also when it is the file that
// standard_output writes to.
std::unique_ptr<Input> open_input(const std::optional<std::string>& path, std::size_t block_size,
                                  int standard_input = kStandardInput, int standard_output = kStandardOutput);

// Keeps the input from the current offset for as long as it lives.
class KeptInput {
public:
    explicit KeptInput(Input& input) : input_(input) { input_.keep(); }
    ~KeptInput() { input_.release(); }
    KeptInput(const KeptInput&) = delete;
    KeptInput& operator=(const KeptInput&) = delete;

private:
    Input& input_;
};

}  // namespace wendlet::cli
