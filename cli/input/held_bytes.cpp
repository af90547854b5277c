/*
 * Holds a run of bytes that grows at its end and is read from a given offset: the first
 * memory_size_ bytes in memory, the rest in a temporary file, whose offsets count from the end of
 * the memory part. What goes to the file is checksummed in spill, and read and check_read compare
 * what comes back. Writing and reading share one descriptor, whose offset file_at_ tracks so that
 * seeks happen only when needed.
 */
#include "held_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "input.h"
#include "message_quoting.h"
#include "output.h"
#include "system_io.h"

namespace wendlet::cli {

HeldBytes::HeldBytes(std::string source, std::size_t memory_size)
    : source_(std::move(source)), memory_(new char[memory_size]), memory_size_(memory_size), checksums_(memory_size) {}

HeldBytes::~HeldBytes() {
    if (file_ >= 0) close_descriptor(file_);
}

void HeldBytes::append(std::string_view bytes) {
    if (size_ < memory_size_) {
        std::size_t in_memory = std::min(bytes.size(), static_cast<std::size_t>(memory_size_ - size_));
        std::memcpy(memory_.get() + size_, bytes.data(), in_memory);
        size_ += in_memory;
        bytes.remove_prefix(in_memory);
    }
    if (bytes.empty()) return;
    // With memory for 100 bytes and 90 held, appending 30 puts 10 in memory and spills 20 at file
    // offset 0.
    spill(bytes, size_ - memory_size_);
    size_ += bytes.size();
}

void HeldBytes::spill(std::string_view bytes, std::uint64_t at_in_file) {
    if (file_ < 0) {
        folder_ = temporary_folder();
        file_ = create_temporary_file(folder_);
        if (file_ < 0) fail(errno);
    }
    move_to(at_in_file);
    // Where a write that fails part way leaves the offset is not known.
    file_at_ = kUnknownOffset;
    if (int error = write_all(file_, bytes)) fail(error);
    file_at_ = at_in_file + bytes.size();
    checksums_.append(bytes);
}

// A file already created stays open, and the next spill overwrites it from offset 0.
void HeldBytes::clear() {
    size_ = 0;
    checksums_.restart(0);
}

std::size_t HeldBytes::read(std::uint64_t at, char* into, std::size_t room) {
    // at must not exceed size_, as the unsigned difference would wrap.
    room = static_cast<std::size_t>(std::min<std::uint64_t>(room, size_ - at));
    if (at < memory_size_) {
        std::size_t n = std::min(room, static_cast<std::size_t>(memory_size_ - at));
        std::memcpy(into, memory_.get() + at, n);
        // Stops at the end of the memory part; bytes in the file take another call.
        return n;
    }
    std::uint64_t in_file = at - memory_size_;
    if (checksums_.at() != in_file) {
        std::uint64_t before = checksums_.go_back_to(in_file);
        // A checksum covers a whole span, so a read that starts inside one first passes the bytes
        // before it.
        pass_from_file(in_file - before, before);
    }
    move_to(in_file);
    std::size_t got = read_file(into, room);
    if (got == 0 || !checksums_.pass({into, got})) read_back_otherwise();
    return got;
}

void HeldBytes::check_read() {
    if (std::uint64_t rest = checksums_.rest_of_span()) pass_from_file(checksums_.at(), rest);
}

void HeldBytes::pass_from_file(std::uint64_t at_in_file, std::uint64_t n) {
    move_to(at_in_file);
    if (!checksums_.pass_read(n, [this](char* into, std::size_t room) { return read_file(into, room); }))
        read_back_otherwise();
}

void HeldBytes::move_to(std::uint64_t at_in_file) {
    if (file_at_ == at_in_file) return;
    // Stays unknown if the seek fails, so that the next call seeks again.
    file_at_ = kUnknownOffset;
    if (!seek_to(file_, at_in_file)) fail(errno);
    file_at_ = at_in_file;
}

std::size_t HeldBytes::read_file(char* into, std::size_t room) {
    for (;;) {
        std::ptrdiff_t got = read_bytes(file_, into, room);
        if (got >= 0) {
            file_at_ += static_cast<std::uint64_t>(got);
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) fail(errno);
    }
}

void HeldBytes::read_back_otherwise() const { throw InputChanged(source_ + " " + std::string(kReadBackOtherwise)); }

void HeldBytes::fail(int error) const {
    throw InputError("cannot hold " + source_ + " in a temporary file in " + quoted_file_name(folder_) + ": " + std::strerror(error));
}

}  // namespace wendlet::cli
