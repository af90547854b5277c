/*
 * Shortens reads of one chosen input and reports each of them to input_was_read. The input is
 * known by device and inode, so a duplicated descriptor still matches; inode 0 means that none is
 * set.
 */
#include "short_reads.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>

#include "input_changes.h"

extern "C" ssize_t __real_read(int fd, void* into, std::size_t room);

namespace {

struct Cuts {
    dev_t device = 0;
    ino_t inode = 0;
    std::string_view lengths;
    std::size_t next = 0;
};

Cuts cuts;

bool reads_input(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && info.st_dev == cuts.device && info.st_ino == cuts.inode;
}

}  // namespace

void cut_reads_of(const struct stat& input, std::string_view lengths) {
    cuts = {input.st_dev, input.st_ino, lengths, 0};
}

void stop_cutting_reads() { cuts = {}; }

extern "C" ssize_t __wrap_read(int fd, void* into, std::size_t room) {
    if (cuts.inode == 0 || !reads_input(fd)) return __real_read(fd, into, room);
    if (!cuts.lengths.empty()) {
        // Through unsigned char, a byte of 0xC8 means 200, not a negative number. Lengths 3, 0
        // give at most 3 bytes, then full room, then 3 again.
        auto length = static_cast<unsigned char>(cuts.lengths[cuts.next++ % cuts.lengths.size()]);
        if (length != 0) room = std::min<std::size_t>(room, length);
    }
    off_t offset = lseek(fd, 0, SEEK_CUR);
    ssize_t got = __real_read(fd, into, room);
    input_was_read(offset, got);
    return got;
}
