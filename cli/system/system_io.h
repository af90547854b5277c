// The few system calls of the filter that differ between POSIX and Windows,
// in the POSIX manner: descriptors, and errno for every failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wendlet::cli {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Bytes pass the standard streams unchanged, a closed standard stream stays
// closed to the filter's use rather than being taken by a file it opens, and a
// write beyond the limit on file size fails rather than ending the process.
void prepare_standard_streams();

// The arguments after the program's name, each as the filter takes all
// text, in UTF-8 on Windows as well, rather than in the system's code page,
// which lacks most characters.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// A descriptor for reading, closed on exec; -1 and errno on failure. On
// Windows path is UTF-8, as command_line_arguments gives it.
int open_for_reading(const char* path);
void close_descriptor(int fd);

// The bytes moved (0 at the end of a read); -1 and errno on failure.
std::ptrdiff_t read_bytes(int fd, char* into, std::size_t room);
std::ptrdiff_t write_bytes(int fd, const char* bytes, std::size_t n);
// After the last write to fd, so that a console shows what it still held of
// a character that the write cut short. false and errno on failure.
bool finish_writing(int fd);

// Where fd stands when it is a regular file, which can be read again from
// any offset; nothing for anything else.
std::optional<std::uint64_t> regular_file_position(int fd);
// false and errno on failure.
bool seek_to(int fd, std::uint64_t offset);

// A descriptor of the filter's own for reading the pipe fd, non-blocking,
// so that a read finds out at once whether the pipe holds anything, and the
// caller's pipe keeps its own mode; -1 where fd is no pipe or cannot be
// opened again.
int open_pipe_nonblocking(int fd);

// Lets a pipe hold more before its writer waits, so that fewer reads and
// switches between the two processes move the same bytes; nothing where
// the system gives no such choice or refuses it.
void widen_pipe(int fd);

// Where temporary files go: TMPDIR (else /tmp), or Windows' temporary folder.
std::string temporary_folder();
// A new file in folder for reading and writing, with no name left behind:
// it goes away when it is closed or the process ends. -1 and errno on failure.
int create_temporary_file(const std::string& folder);

}  // namespace wendlet::cli
