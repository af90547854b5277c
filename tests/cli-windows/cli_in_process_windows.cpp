// Runs whose case is about the bytes alone go through the program's own code
// on a thread of this process, behind the same pipes as a child: under Wine
// a process start costs far more than the run, and can fail under load.
#include <fcntl.h>
#include <io.h>

#include <cstdint>

#include "cli_process.h"
#include "filter_pipes.h"
#include "program.h"

namespace {

// A descriptor of the C runtime that owns the handle, in binary mode as the
// program sets its own standard streams.
int descriptor(Handle end, int flags) {
    int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(end.get()), flags | _O_BINARY);
    if (fd < 0) fail("_open_osfhandle");
    end.release();
    return fd;
}

// Closes the program's ends however it returns, as a process's close at its
// exit, so that the pipes' readers see them end.
struct OwnedStreams {
    wendlet::cli::StandardStreams streams;
    ~OwnedStreams() {
        for (int fd : {streams.in, streams.out, streams.err}) _close(fd);
    }
};

int run_program_on(std::vector<std::string> arguments, wendlet::cli::StandardStreams streams) {
    OwnedStreams owned{streams};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    return wendlet::cli::run_program(argv, streams);
}

}  // namespace

CliRun run_bytes(const std::vector<std::string>& arguments, const std::string& input) {
    auto start = [&](FilterEnds ends) {
        wendlet::cli::StandardStreams streams{descriptor(std::move(ends.in), _O_RDONLY), descriptor(std::move(ends.out), 0),
                                              descriptor(std::move(ends.err), 0)};
        return std::async(std::launch::async, run_program_on, arguments, streams);
    };
    return exchange(start, input, StandardOutput::captured);
}
