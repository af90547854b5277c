// The child process through CreateProcess and anonymous pipes. The pipes
// block, so the input is fed and standard error drained by threads of their
// own while this one reads standard output.
#include "cli_process.h"

#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <thread>
#include <utility>

#include "windows_handle.h"

namespace {

// Neither end is inherited unless it is handed to the child.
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

// As the C runtime of the child splits its command line again.
std::string quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes double only before a quote, which itself is escaped.
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    return out + '"';
}

Handle spawn(const std::vector<std::string>& arguments, HANDLE in, HANDLE out, HANDLE err) {
    std::string program = WENDLET_CLI_PATH;
    std::string command_line = quoted(program);
    for (const auto& argument : arguments) {
        command_line += ' ';
        command_line += quoted(argument);
    }
    for (HANDLE handle : {in, out, err}) {
        if (!SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) fail("SetHandleInformation");
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        fail("CreateProcess");
    }
    CloseHandle(process.hThread);
    return Handle(process.hProcess);
}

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

}  // namespace

CliRun run_cli(const std::vector<std::string>& arguments, const std::string& input, StandardOutput output) {
    if (output == StandardOutput::full_device) throw std::invalid_argument("Windows has no device that is always full");
    Pipe in, out, err;
    if (output == StandardOutput::broken_pipe) out.read.close();
    Handle child = spawn(arguments, in.read.get(), out.write.get(), err.write.get());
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

    if (WaitForSingleObject(child.get(), INFINITE) != WAIT_OBJECT_0) fail("WaitForSingleObject");
    DWORD status;
    if (!GetExitCodeProcess(child.get(), &status)) fail("GetExitCodeProcess");
    run.status = static_cast<int>(status);
    return run;
}
