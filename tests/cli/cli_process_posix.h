// Runs of the filter that only Linux's runner makes: standard input from a
// descriptor of the test's, and steps taken while the filter runs.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "cli_process.h"

struct ReadingSteps {
    // Once the filter has started, before its output is read.
    std::function<void(pid_t)> started;
    // Once the first bytes of standard output have come: the filter, whose
    // output then waits in a full pipe, has gone at most a few blocks further.
    std::function<void()> at_first_output;
};

// Standard input is in, which stays the caller's.
CliRun run_cli_reading(const std::vector<std::string>& arguments, int in, const ReadingSteps& steps = {});
