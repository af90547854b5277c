// What the program does with its command line, on the standard streams it
// is handed: main hands it the process's own; a test may hand it others and
// run many command lines in one process.
#pragma once

#include <span>

#include "system_io.h"

namespace wendlet::cli {

enum ExitStatus { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// Descriptors, read and written as bytes.
struct StandardStreams {
    int in = kStandardInput;
    int out = kStandardOutput;
    int err = kStandardError;
};

// arguments: those after the program's name. Returns the exit status.
int run_program(std::span<char* const> arguments, const StandardStreams& streams = {});

}  // namespace wendlet::cli
