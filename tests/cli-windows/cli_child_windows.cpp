/*
 * Starts the command-line program with the given standard handles and waits for its exit code.
 * start_cli quotes each argument into one command line and returns the process handle, which
 * exit_status then waits on.
 */
#include "cli_child_windows.h"

namespace {

// As the C runtime of the child splits its command line again.
std::string quoted(const std::string& argument) {
    // An empty argument needs quotes too, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        // Backslashes are held back until the next character shows whether they must double: two
        // before a quote become five, two before a letter stay two.
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes double only before a quote, which itself is escaped.
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Backslashes at the end meet the closing quote, so they double, or the last would escape it.
    out.append(2 * backslashes, '\\');
    return out + '"';
}

}  // namespace

std::pair<HANDLE, HANDLE> Pipe::created() {
    HANDLE read_end, write_end;
    if (!CreatePipe(&read_end, &write_end, nullptr, 0)) fail("CreatePipe");
    return {read_end, write_end};
}

Handle start_cli(const std::vector<std::string>& arguments, HANDLE in, HANDLE out, HANDLE err) {
    std::string program = WENDLET_CLI_PATH;
    std::string command_line = quoted(program);
    for (const auto& argument : arguments) {
        command_line += ' ';
        command_line += quoted(argument);
    }
    // The child gets only handles marked inheritable; a null one is passed over.
    for (HANDLE handle : {in, out, err}) {
        if (handle && !SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
            fail("SetHandleInformation");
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

int exit_status(const Handle& child) {
    // Before the process ends, GetExitCodeProcess would give STILL_ACTIVE instead of its status.
    if (WaitForSingleObject(child.get(), INFINITE) != WAIT_OBJECT_0) fail("WaitForSingleObject");
    DWORD status;
    if (!GetExitCodeProcess(child.get(), &status)) fail("GetExitCodeProcess");
    return static_cast<int>(status);
}
