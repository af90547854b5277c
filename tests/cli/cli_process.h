// Runs the built wendlet-cli as a child process, the way a shell would.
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
