// Runs of the filter that only Linux's runner makes: standard input from a
// descriptor of the test's, and a step taken while the filter writes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli_process.h"

// Standard input is in, which stays the caller's. at_first_output runs once
// the first bytes of standard output have come: the filter, whose output
// then waits in a full pipe, has gone at most a few blocks further.
CliRun run_cli_reading(const std::vector<std::string>& arguments, int in,
                       const std::function<void()>& at_first_output = {});
