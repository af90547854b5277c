// What only a POSIX child can be handed: a standard descriptor closed from
// its start, and SIGPIPE left ignored as a caller may leave it.
#pragma once

#include "cli_process.h"

struct PosixChild {
    // 0, 1 or 2 for a standard descriptor the child starts without; -1 for none.
    int closed_descriptor = -1;
    bool ignores_sigpipe = false;
};

CliRun run_posix_child(const PosixChild& child, const std::vector<std::string>& arguments, const std::string& input,
                       StandardOutput output = StandardOutput::captured);
