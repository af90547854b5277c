// Runs the built wendlet-cli as a child process, the way a shell would, or,
// where only the bytes matter, the filter's own code however it runs fastest.
#pragma once

#include <string>
#include <vector>

// Where the child's standard output goes.
enum class StandardOutput {
    captured,
    // A pipe whose reading end is closed before the child starts.
    broken_pipe,
    // /dev/full, where every write fails for want of space.
    full_device,
    // A pipe whose reader goes away once it has read kReadBeforeClosing bytes.
    closed_midway,
};

inline constexpr std::size_t kReadBeforeClosing = 1 << 20;

struct CliRun {
    std::string out;
    std::string err;
    // The exit status, or 128 and the signal's number when a signal ended it.
    int status;
};

CliRun run_cli(const std::vector<std::string>& arguments, const std::string& input = "",
               StandardOutput output = StandardOutput::captured);

// With standard output appended to the file at path, which is standard input
// too when path_as_input says so (else standard input is empty), as
// `wendlet-cli ... < path >> path` runs; out stays empty.
CliRun run_cli_onto(const std::vector<std::string>& arguments, const std::string& path, bool path_as_input);

// A run whose case is about the bytes alone: the input through a pipe or the
// file named, the output, the messages and the exit status, not the process.
// Where a process is cheap to start, it is run_cli; where it is dear (under
// Wine), the program's own code runs it in this process, for an input of up
// to 64 KiB.
CliRun run_bytes(const std::vector<std::string>& arguments, const std::string& input = "");
