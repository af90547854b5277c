// Other programs run from the benchmark, the way a shell runs a command
// with its redirections.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Redirections {
    // Descriptors for the child's standard input, output and error.
    int in;
    int out;
    int err;
};

// Starts program (found on PATH) with arguments; returns its process id.
int start(const std::vector<std::string>& command, Redirections redirections);

// Waits for the child; its exit status, or 128 and the signal that ended it.
int wait_for(int pid);

// A pipe whose ends close with it.
struct Pipe {
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void close_read();
    void close_write();
    int read_end = -1;
    int write_end = -1;
};

// All that remains to be read from fd.
std::string read_all(int fd);

}  // namespace bench
