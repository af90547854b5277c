#include "filter_pipes.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>

namespace {

// Neither end is inherited unless it is handed to a child.
struct Pipe {
    Pipe() : Pipe(created()) {}
    Handle read;
    Handle write;

private:
    explicit Pipe(std::pair<HANDLE, HANDLE> ends) : read(ends.first), write(ends.second) {}
    static std::pair<HANDLE, HANDLE> created() {
        HANDLE read_end, write_end;
        if (!CreatePipe(&read_end, &write_end, nullptr, 0)) fail("CreatePipe");
        return {read_end, write_end};
    }
};

bool pipe_ended(DWORD error) { return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA; }

// Writes all of input, or until the filter stops reading, which is not the
// feeder's failure (a usage error reads nothing); then closes the pipe.
void feed(Handle to_filter, const std::string& input) {
    for (std::size_t written = 0; written < input.size();) {
        DWORD n = 0;
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(input.size() - written, 1 << 16));
        if (!WriteFile(to_filter.get(), input.data() + written, chunk, &n, nullptr)) return;
        written += n;
    }
}

// Reads until the filter's end closes, or until close_after bytes have come;
// the error of a failed read, else 0.
DWORD drain(Handle from_filter, std::string& sink, std::size_t close_after = SIZE_MAX) {
    char buffer[65536];
    while (sink.size() < close_after) {
        DWORD n = 0;
        if (!ReadFile(from_filter.get(), buffer, sizeof buffer, &n, nullptr)) {
            DWORD error = GetLastError();
            return pipe_ended(error) ? 0 : error;
        }
        if (n == 0) return 0;
        sink.append(buffer, n);
    }
    return 0;
}

}  // namespace

void fail(const char* what, DWORD error) { throw std::system_error(static_cast<int>(error), std::system_category(), what); }

CliRun exchange(const StartFilter& start, const std::string& input, StandardOutput output) {
    Pipe in, out, err;
    if (output == StandardOutput::broken_pipe) out.read.close();
    std::future<int> status = start({std::move(in.read), std::move(out.write), std::move(err.write)});

    CliRun run{};
    DWORD err_error = 0;
    std::thread feeder(feed, std::move(in.write), std::cref(input));
    std::thread err_reader([&] { err_error = drain(std::move(err.read), run.err); });
    DWORD out_error = 0;
    if (output != StandardOutput::broken_pipe) {
        std::size_t close_after = output == StandardOutput::closed_midway ? kReadBeforeClosing : SIZE_MAX;
        out_error = drain(std::move(out.read), run.out, close_after);
    }
    feeder.join();
    err_reader.join();
    if (out_error) fail("ReadFile of standard output", out_error);
    if (err_error) fail("ReadFile of standard error", err_error);
    run.status = status.get();
    return run;
}
