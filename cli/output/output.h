// Standard output and standard error, written with write(2) so that zero bytes
// pass and every failure is seen.
#pragma once

#include <string_view>

#include "system_io.h"
#include "url_codec.h"

namespace wendlet::cli {

// Writes all of bytes, retrying short writes; returns 0 or the errno of the failure.
int write_all(int fd, std::string_view bytes);

// n bytes left as they are, for a buffer that is written before it is read:
// a page of it that a run never writes is never touched, and costs no fault.
Text unwritten_text(std::size_t n);

// Thrown by Output; error is an errno value.
struct WriteFailure {
    int error;
};

// Gathers the result into one reused block and writes it block by block.
class Output {
public:
    // Where nothing is written: a pass that only finds out whether the result may go out.
    static constexpr int kDiscard = -1;
    // Where the result is kept whole, the block growing as it must, to be
    // taken with kept or dropped with clear: a try whose result may not go out.
    static constexpr int kKeep = -2;

    Output(int fd, std::size_t block_size) : fd_(fd), block_(unwritten_text(block_size)) {}

    // Room for at least n bytes after what is pending, to be written into
    // and then handed back with commit.
    char* room(std::size_t n);
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - block_.data()); }
    void append(std::string_view bytes);
    // Something waits to be written.
    bool pending() const { return used_ > 0 && fd_ != kDiscard; }
    // Whatever is written goes nowhere.
    bool discards() const { return fd_ == kDiscard; }
    // Writes what is pending.
    void flush();
    // Writes what is pending as the output's end.
    void finish();
    // What is pending so far is final, and goes out even when the run fails later.
    void settle() { settled_ = used_; }
    // Writes what is settled and drops the rest, for a run that ends in a failure.
    void flush_settled();
    // Of an output that keeps: what it holds, and nothing again.
    std::string_view kept() const { return {block_.data(), used_}; }
    void clear() { used_ = settled_ = 0; }

private:
    void write(std::string_view bytes) const;

    int fd_;
    Text block_;
    std::size_t used_ = 0;
    std::size_t settled_ = 0;
};

// "wendlet-cli: " and the problem as one line on standard error, or on fd,
// its control bytes escaped, whether they come from the input or a file name.
void report_problem(std::string_view problem, int fd = kStandardError);

}  // namespace wendlet::cli
