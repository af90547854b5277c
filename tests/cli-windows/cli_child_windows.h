// The shipped wendlet-cli.exe as a child process, with the standard handles
// that a test hands it.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "cli_process.h"
#include "windows_handle.h"

// An anonymous pipe; neither end is inherited unless it is handed to a child.
struct Pipe {
    Pipe() : Pipe(created()) {}
    Handle read;
    Handle write;

private:
    explicit Pipe(std::pair<HANDLE, HANDLE> ends) : read(ends.first), write(ends.second) {}
    static std::pair<HANDLE, HANDLE> created();
};

// Starts the program with arguments; a null handle is a stream the child
// is started without.
Handle start_cli(const std::vector<std::string>& arguments, HANDLE in, HANDLE out, HANDLE err);

// Waits for the child to end and gives its exit status.
int exit_status(const Handle& child);

// Which standard streams the child is started without.
struct MissingStreams {
    bool in = false;
    bool out = false;
    bool err = false;
};

// As run_cli, with a null handle for each missing stream.
CliRun run_cli_without(const MissingStreams& missing, const std::vector<std::string>& arguments,
                       const std::string& input = "");
