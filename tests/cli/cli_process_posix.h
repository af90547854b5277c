// What only a POSIX child can be handed: a standard descriptor closed from
// its start, SIGPIPE left ignored as a caller may leave it, standard input
// from a descriptor of the test's, and steps taken while the filter runs.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "cli_process.h"

struct PosixChild {
    // 0, 1 or 2 for a standard descriptor the child starts without; -1 for none.
    int closed_descriptor = -1;
    bool ignores_sigpipe = false;
};

CliRun run_posix_child(const PosixChild& child, const std::vector<std::string>& arguments, const std::string& input,
                       StandardOutput output = StandardOutput::captured);

struct ReadingSteps {
    // Once the filter has started, before its output is read.
    std::function<void(pid_t)> started;
    // Once the first bytes of standard output have come: the filter, whose
    // output then waits in a full pipe, has gone at most a few blocks further.
    std::function<void()> at_first_output;
};

// Standard input is in, which stays the caller's.
CliRun run_cli_reading(const std::vector<std::string>& arguments, int in, const ReadingSteps& steps = {});

// The filter started with the descriptors given as its standard ones; the
// caller closes its copies. Then its exit status, as CliRun::status gives it.
pid_t start_posix_child(const PosixChild& child, const std::vector<std::string>& arguments, int in, int out, int err);
int wait_for_child(pid_t pid);
