// The filter's conduct with each kind of input and of output it may be
// handed: the cases of one table, and each platform's way to set a case up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli_process.h"

// The case's file is kConductFile in a folder of its own, where the filter runs.
inline constexpr const char* kConductFile = "in.txt";

enum class InputKind {
    // All of the input in the pipe, its writer gone, before the filter starts.
    pipe,
    // The writer stops after the first line until the filter waits for more.
    paused_pipe,
    // As paused_pipe, the filter's end of the pipe non-blocking.
    nonblocking_pipe,
    // A named pipe, named on the command line; the writer opens it after the filter.
    fifo,
    // A Unix socket whose peer has written the input and shut down its writing.
    socket,
    // As paused_pipe, through a Unix socket non-blocking at the filter's end,
    // which no descriptor of the filter's own can read.
    nonblocking_socket,
    // A terminal: the input typed, one Ctrl-D, then more text and another Ctrl-D.
    terminal,
    null_device,
    closed,
    named_file,
    file_on_standard_input,
    // Standard input is the file with "XYZ" before the input, which a caller read.
    file_read_part_way,
    // The named file, changed once the first output has come, while the
    // filter waits for its reader: "z%7A\n" appended; cut to half its size;
    // its last 5 bytes rewritten as "z%7A\n"; renamed; its mode changed.
    grown,
    shrunk,
    rewritten,
    renamed,
    mode_changed,
};

enum class OutputKind {
    pipe,
    // A new file; out is what it holds after the run.
    file,
    // The named input file, opened for appending (>> in.txt); out is what it holds after.
    input_appended,
    // A pipe whose reader has gone before the filter starts.
    closed_early,
    full_device,
    closed,
    // A pipe non-blocking at the filter's end, read only once the filter waits or has ended.
    nonblocking_pipe,
    // A terminal as a user has it: each LF goes to the screen as CR LF.
    terminal,
};

struct ConductCase {
    InputKind input_kind;
    OutputKind output_kind;
    std::vector<std::string> arguments;
    // What is written, typed or in the file.
    std::string input;
    std::string out;
    std::string err;
    int status;
    // Output went before a failure: out must begin with what came.
    bool out_cut = false;
};

// Nothing where a kind does not exist on this platform.
std::optional<CliRun> run_conduct_case(const ConductCase& c);
