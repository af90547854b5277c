// Preloaded into the filter under test: counts the bytes that read gives
// from the file named by WENDLET_COUNTED_FILE, from pipes, and from unnamed
// files (the filter's held input), and writes the three sums to the file
// named by WENDLET_READ_COUNTS when the process ends.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Counts {
    long long file = 0;
    long long pipe = 0;
    long long held = 0;
};

Counts counts;

bool is_counted_file(const struct stat& info) {
    static struct stat counted {};
    static const bool named = [] {
        const char* path = std::getenv("WENDLET_COUNTED_FILE");
        return path && ::stat(path, &counted) == 0;
    }();
    return named && info.st_dev == counted.st_dev && info.st_ino == counted.st_ino;
}

__attribute__((destructor)) void write_counts() {
    const char* path = std::getenv("WENDLET_READ_COUNTS");
    if (!path) return;
    if (FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "%lld %lld %lld\n", counts.file, counts.pipe, counts.held);
        std::fclose(out);
    }
}

}  // namespace

extern "C" ssize_t read(int fd, void* into, size_t room) {
    static const auto next_read = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
    ssize_t got = next_read(fd, into, room);
    struct stat info {};
    if (got <= 0 || fstat(fd, &info) != 0) return got;
    if (S_ISFIFO(info.st_mode)) counts.pipe += got;
    else if (S_ISREG(info.st_mode) && info.st_nlink == 0) counts.held += got;
    else if (is_counted_file(info)) counts.file += got;
    return got;
}
