// The shipped program as a child process, through CreateProcess.
#include "cli_process.h"

#include <stdexcept>

#include "filter_pipes.h"

namespace {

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

// The child's ends are closed here once it holds copies of them.
Handle spawn(const std::vector<std::string>& arguments, const FilterEnds& ends) {
    std::string program = WENDLET_CLI_PATH;
    std::string command_line = quoted(program);
    for (const auto& argument : arguments) command_line += " " + quoted(argument);
    for (const Handle* end : {&ends.in, &ends.out, &ends.err}) {
        if (!SetHandleInformation(end->get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) fail("SetHandleInformation");
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ends.in.get();
    startup.hStdOutput = ends.out.get();
    startup.hStdError = ends.err.get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        fail("CreateProcess");
    }
    CloseHandle(process.hThread);
    return Handle(process.hProcess);
}

int exit_status(const Handle& child) {
    if (WaitForSingleObject(child.get(), INFINITE) != WAIT_OBJECT_0) fail("WaitForSingleObject");
    DWORD status;
    if (!GetExitCodeProcess(child.get(), &status)) fail("GetExitCodeProcess");
    return static_cast<int>(status);
}

}  // namespace

CliRun run_cli(const std::vector<std::string>& arguments, const std::string& input, StandardOutput output) {
    if (output == StandardOutput::full_device) throw std::invalid_argument("Windows has no device that is always full");
    auto start = [&](FilterEnds ends) {
        return std::async(std::launch::deferred, [child = spawn(arguments, ends)] { return exit_status(child); });
    };
    return exchange(start, input, output);
}
