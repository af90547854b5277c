// The built wendlet-cli as a child that a test talks to in turns, as a slow
// writer and a reader downstream would, through real pipes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli_process.h"

class LiveCli {
public:
    explicit LiveCli(const std::vector<std::string>& arguments);
    // Ends a child that a failed expectation left running.
    ~LiveCli();
    LiveCli(const LiveCli&) = delete;
    LiveCli& operator=(const LiveCli&) = delete;

    void write(const std::string& bytes);
    // What standard output has given once it holds size bytes, or when limit
    // has passed, which only ends a test that would otherwise hang.
    std::string read_until(std::size_t size, std::chrono::seconds limit);
    // Closes standard input and reads both outputs to their ends: what came
    // after read_until's, the messages and the exit status.
    CliRun finish();

private:
    pid_t pid_;
    int to_child_;
    int from_out_;
    int from_err_;
};

// As run_cli, with standard input read from input_fd, which stays the caller's.
CliRun run_cli_from(const std::vector<std::string>& arguments, int input_fd);
