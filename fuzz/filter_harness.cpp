/*
 * Gives each run of the filter its input, on standard input or in a file, and shows what the run
 * left behind. The constructor makes a folder, an output file in memory and a copy of standard
 * input, which the later calls reuse and the destructor gives back. Each call that makes an input
 * also keeps its fstat result in input_, so that the input can be told by device and inode under
 * another descriptor.
 */
#include "filter_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "check.h"

namespace {

const char* const kHarness = "the harness";

// One write may take only part of the bytes, so the loop goes on with the rest. A result of 0
// fails like an error, since it would otherwise repeat without end.
void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        FUZZ_CHECK(written > 0, kHarness);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void move_to_standard_input(int fd) {
    FUZZ_CHECK(dup2(fd, STDIN_FILENO) == STDIN_FILENO, kHarness);
    // The duplicate keeps the pipe or file open, so closing the first descriptor leaves no extra
    // one to be counted.
    close(fd);
}

// The entries of a folder other than "." and "..".
std::size_t entries_in(const char* folder) {
    DIR* listing = opendir(folder);
    FUZZ_CHECK(listing != nullptr, kHarness);
    std::size_t count = 0;
    while (const dirent* entry = readdir(listing)) {
        std::string_view name = entry->d_name;
        count += name != "." && name != "..";
    }
    closedir(listing);
    return count;
}

// Asked the way the filter first asks for its temporary file.
bool holds_unnamed_files(const std::string& folder) {
    // A file opened with O_TMPFILE never gets a name and is gone at the close, so the probe leaves
    // the folder empty.
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace

FilterHarness::FilterHarness() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/wendlet-filter-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr, kHarness);
    // mkdtemp writes the name it chose over the X characters, so pattern names the folder only
    // from here on.
    folder_ = pattern;
    temporary_folder_ = folder_ + "/held";
    // The input lies beside the held folder, not in it, or temporary_folder_is_empty would count
    // it.
    input_path_ = folder_ + "/input";
    FUZZ_CHECK(mkdir(temporary_folder_.c_str(), 0700) == 0, kHarness);
    // The filter takes its temporary folder from here, as it does when it runs as a program.
    FUZZ_CHECK(setenv("TMPDIR", temporary_folder_.c_str(), 1) == 0, kHarness);
    temporary_files_have_names_ = !holds_unnamed_files(temporary_folder_);
    // A run set up to check named files fails rather than pass with nothing checked.
    FUZZ_CHECK(temporary_files_have_names_ || !std::getenv("WENDLET_FUZZ_EXPECT_NAMED_TEMPORARY_FILES"), kHarness);
    output_ = memfd_create("filter output", MFD_CLOEXEC);
    // The copy gets a number of 3 or more, clear of the three standard streams.
    saved_standard_input_ = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    FUZZ_CHECK(output_ >= 0 && saved_standard_input_ >= 0, kHarness);
}

FilterHarness::~FilterHarness() {
    close(output_);
    close(saved_standard_input_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void FilterHarness::pipe_to_standard_input(std::string_view bytes) {
    int ends[2];
    FUZZ_CHECK(pipe2(ends, O_CLOEXEC) == 0, kHarness);
    // The whole input waits in the pipe before the filter reads it, so the
    // pipe must hold it all.
    if (bytes.size() > static_cast<std::size_t>(fcntl(ends[1], F_GETPIPE_SZ)))
        FUZZ_CHECK(fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(bytes.size())) >= 0, kHarness);
    write_all(ends[1], bytes);
    // With the write end still open, a reader would wait for more after the last byte instead of
    // meeting the end.
    close(ends[1]);
    FUZZ_CHECK(fstat(ends[0], &input_) == 0, kHarness);
    move_to_standard_input(ends[0]);
}

// One path serves each call, so a new call overwrites the bytes of the one before.
const std::string& FilterHarness::file_holding(std::string_view bytes) {
    int fd = open(input_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0, kHarness);
    write_all(fd, bytes);
    FUZZ_CHECK(fstat(fd, &input_) == 0, kHarness);
    close(fd);
    return input_path_;
}

void FilterHarness::file_to_standard_input(std::string_view bytes, std::size_t from) {
    int fd = open(file_holding(bytes).c_str(), O_RDONLY | O_CLOEXEC);
    FUZZ_CHECK(fd >= 0 && lseek(fd, static_cast<off_t>(from), SEEK_SET) == static_cast<off_t>(from), kHarness);
    move_to_standard_input(fd);
}

void FilterHarness::restore_standard_input() {
    FUZZ_CHECK(dup2(saved_standard_input_, STDIN_FILENO) == STDIN_FILENO, kHarness);
}

void FilterHarness::clear_output() {
    // Truncating does not move the offset: after a run of 10 bytes, a next write of 3 would make a
    // file of 13 that starts with ten zeros.
    FUZZ_CHECK(ftruncate(output_, 0) == 0 && lseek(output_, 0, SEEK_SET) == 0, kHarness);
}

wendlet::Text FilterHarness::output_bytes() const {
    struct stat info {};
    FUZZ_CHECK(fstat(output_, &info) == 0, kHarness);
    wendlet::Text bytes(static_cast<std::size_t>(info.st_size), '\0');
    // pread leaves the shared offset alone, so reading back does not move where the next write
    // goes.
    FUZZ_CHECK(pread(output_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()), kHarness);
    return bytes;
}

// The listing's own descriptor is counted too, one more each time, so two counts still compare.
std::size_t FilterHarness::open_descriptors() const { return entries_in("/proc/self/fd"); }

bool FilterHarness::temporary_folder_is_empty() const { return entries_in(temporary_folder_.c_str()) == 0; }
