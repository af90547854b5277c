// The child process through CreateProcess and anonymous pipes. The pipes
// block, so the input is fed and standard error drained by threads of their
// own while this one reads standard output.
#include "cli_process.h"

#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <thread>
#include <utility>

#include "cli_child_windows.h"
#include "windows_handle.h"

namespace {

bool pipe_ended(DWORD error) { return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA; }

// Writes all of input, or until the child stops reading, which is not the
// parent's failure (a usage error reads nothing); then closes the pipe.
void feed(Handle to_child, const std::string& input) {
    for (std::size_t written = 0; written < input.size();) {
        DWORD n = 0;
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(input.size() - written, 1 << 16));
        if (!WriteFile(to_child.get(), input.data() + written, chunk, &n, nullptr)) return;
        written += n;
    }
}

// Reads until the child's end closes, or until close_after bytes have come;
// the error of a failed read, else 0.
DWORD drain(Handle from_child, std::string& sink, std::size_t close_after = SIZE_MAX) {
    char buffer[65536];
    while (sink.size() < close_after) {
        DWORD n = 0;
        if (!ReadFile(from_child.get(), buffer, sizeof buffer, &n, nullptr)) {
            DWORD error = GetLastError();
            return pipe_ended(error) ? 0 : error;
        }
        if (n == 0) return 0;
        sink.append(buffer, n);
    }
    return 0;
}

// A missing stream's pipe stays with this process, which then sees it end at once.
CliRun run_child(const std::vector<std::string>& arguments, const std::string& input, StandardOutput output,
                 const MissingStreams& missing) {
    if (output == StandardOutput::full_device) throw std::invalid_argument("Windows has no device that is always full");
    Pipe in, out, err;
    if (output == StandardOutput::broken_pipe) out.read.close();
    Handle child = start_cli(arguments, missing.in ? nullptr : in.read.get(), missing.out ? nullptr : out.write.get(),
                             missing.err ? nullptr : err.write.get());
    in.read.close();
    out.write.close();
    err.write.close();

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

    run.status = exit_status(child);
    return run;
}

}  // namespace

CliRun run_cli(const std::vector<std::string>& arguments, const std::string& input, StandardOutput output) {
    return run_child(arguments, input, output, {});
}

CliRun run_cli_onto(const std::vector<std::string>& arguments, const std::string& path, bool path_as_input) {
    constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    Handle out(CreateFileA(path.c_str(), FILE_APPEND_DATA, kShared, nullptr, OPEN_EXISTING, 0, nullptr));
    if (out.get() == INVALID_HANDLE_VALUE) fail("CreateFile for appending", GetLastError());
    Handle in(CreateFileA(path_as_input ? path.c_str() : "NUL", GENERIC_READ, kShared, nullptr, OPEN_EXISTING, 0, nullptr));
    if (in.get() == INVALID_HANDLE_VALUE) fail("CreateFile for reading", GetLastError());
    Pipe err;
    Handle child = start_cli(arguments, in.get(), out.get(), err.write.get());
    in.close();
    out.close();
    err.write.close();
    CliRun run{};
    if (DWORD error = drain(std::move(err.read), run.err)) fail("ReadFile of standard error", error);
    run.status = exit_status(child);
    return run;
}

CliRun run_cli_without(const MissingStreams& missing, const std::vector<std::string>& arguments,
                       const std::string& input) {
    return run_child(arguments, input, StandardOutput::captured, missing);
}
