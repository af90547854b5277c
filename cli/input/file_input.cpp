/*
 * Reads a file through one descriptor and, while a keep is in force, holds repeated reads to
 * checksums. Bytes the block lets go of are recorded in dropping; when read_some or reposition
 * goes back to recorded bytes, they pass through the checksums again from the start of their span.
 * read_at_ names the next byte to deliver, so code that moves the descriptor elsewhere has to
 * bring it back there.
 */
#include "file_input.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "system_io.h"

namespace wendlet::cli {

FileInput::FileInput(int fd, bool owned, std::uint64_t start, std::string source, std::size_t block_size)
    : Input(std::move(source), block_size), descriptor_{fd, owned}, start_(start), checksums_(block_size) {}

void FileInput::keep() {
    // An inner keep leaves the checksums alone, as a restart would discard what the outer one
    // recorded.
    if (keep_depth_++ == 0) checksums_.restart(offset());
}

void FileInput::check_unchanged() {
    // The span that a pass ended in holds bytes it read again.
    if (keep_depth_ == 0 || checksums_.rest_of_span() == 0) return;
    pass_unseen(checksums_.rest_of_span());
    // pass_unseen left the descriptor at the span's end.
    seek(read_at_);
}

std::size_t FileInput::read_some(char* into, std::size_t room) {
    if (end_) room = static_cast<std::size_t>(std::min<std::uint64_t>(room, *end_ - read_at_));
    // How many of the bytes from here an earlier pass read.
    std::uint64_t again = keep_depth_ > 0 && checksums_.end() > read_at_ ? checksums_.end() - read_at_ : 0;
    if (again > 0 && checksums_.at() != read_at_) compare_from(read_at_);
    // At a recorded end room is 0, which goes the same way as a read that finds no more bytes.
    std::size_t got = room == 0 ? 0 : read_from(descriptor_.fd, into, room);
    if (got == 0) {
        // Short of what an earlier pass read: the file lost bytes.
        if (again > 0) read_back_otherwise();
        end_ = read_at_;
        return 0;
    }
    // With 40 recorded bytes ahead and 100 read, only the first 40 are compared.
    std::size_t compared = static_cast<std::size_t>(std::min<std::uint64_t>(got, again));
    if (compared > 0 && !checksums_.pass({into, compared})) read_back_otherwise();
    read_at_ += got;
    return got;
}

void FileInput::dropping(std::string_view bytes, std::uint64_t from) {
    std::uint64_t to = from + bytes.size();
    if (keep_depth_ == 0 || to <= checksums_.end()) return;
    // With checksums up to offset 100, dropping bytes 80 to 130 appends just the last 30.
    std::uint64_t start = std::max(from, checksums_.end());
    checksums_.append(bytes.substr(static_cast<std::size_t>(start - from)));
}

void FileInput::reposition(std::uint64_t offset) {
    if (keep_depth_ == 0) {
        seek(offset);
        read_at_ = offset;
        return;
    }
    compare_from(offset);
}

void FileInput::compare_from(std::uint64_t offset) {
    std::uint64_t span_start = offset - checksums_.go_back_to(offset);
    seek(span_start);
    pass_unseen(offset - span_start);
    read_at_ = offset;
}

void FileInput::pass_unseen(std::uint64_t n) {
    auto read = [this](char* into, std::size_t room) { return read_from(descriptor_.fd, into, room); };
    if (!checksums_.pass_read(n, read)) read_back_otherwise();
}

void FileInput::seek(std::uint64_t offset) {
    if (!seek_to(descriptor_.fd, start_ + offset)) fail(errno);
}

}  // namespace wendlet::cli
