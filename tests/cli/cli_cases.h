// A table of runs of the filter: each command line and input against the
// exact standard output, standard error and exit status.
#pragma once

#include <string>
#include <vector>

struct CliCase {
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// Runs each case and expects what it says, naming the command line of a
// failing one: through run_bytes, or through the program as it ships
// (run_cli) where the case is about the process as well.
void expect_runs(const std::vector<CliCase>& cases);
void expect_program_runs(const std::vector<CliCase>& cases);
