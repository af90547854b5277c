// Runs whose case is about the bytes alone go through the program's own code
// in this process: under Wine a process start costs far more than such a
// run, and can fail under load. They run on this thread from start to end,
// as each hand-over between threads through a pipe waits on Wine's server
// (five times as long in all, on a busy machine): the input is in its pipe
// before the program starts, and what it writes goes to files read after.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "cli_process.h"
#include "program.h"
#include "windows_handle.h"

namespace {

// What a pipe holds before anyone reads it.
constexpr DWORD kPipeBuffer = 1 << 16;

[[noreturn]] void fail_in_runtime(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// A descriptor of the C runtime, which owns the handle it is made from.
class Descriptor {
public:
    // In binary mode, as the program sets its own standard streams.
    Descriptor(Handle handle, int flags) : fd_(_open_osfhandle(reinterpret_cast<std::intptr_t>(handle.get()), flags | _O_BINARY)) {
        if (fd_ < 0) fail_in_runtime("_open_osfhandle");
        handle.release();
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { _close(fd_); }

    int fd() const { return fd_; }

private:
    int fd_;
};

// What the program writes to one stream, in a file of the temporary folder
// that goes away with this process; each run uses it again.
class Capture {
public:
    Capture() : file_(created(), 0) {}

    int fd() const { return file_.fd(); }
    void clear() {
        if (_chsize_s(fd(), 0) != 0 || _lseeki64(fd(), 0, SEEK_SET) < 0) fail_in_runtime("emptying a capture file");
    }
    std::string text() const {
        if (_lseeki64(fd(), 0, SEEK_SET) < 0) fail_in_runtime("_lseeki64");
        std::string text;
        char buffer[65536];
        for (int n; (n = _read(fd(), buffer, sizeof buffer)) != 0;) {
            if (n < 0) fail_in_runtime("_read");
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    static Handle created() {
        char folder[MAX_PATH + 1];
        char path[MAX_PATH + 1];
        if (!GetTempPathA(sizeof folder, folder)) fail("GetTempPath");
        if (!GetTempFileNameA(folder, "wcl", 0, path)) fail("GetTempFileName");
        HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) fail("CreateFile");
        return Handle(file);
    }

    Descriptor file_;
};

// The reading end of a pipe that holds all of input and whose writer has
// closed, so that the program meets the input's end after it.
Descriptor input_pipe(const std::string& input) {
    if (input.size() > kPipeBuffer) throw std::invalid_argument("an input larger than a pipe holds; run_cli takes it");
    HANDLE read_end, write_end;
    if (!CreatePipe(&read_end, &write_end, nullptr, kPipeBuffer)) fail("CreatePipe");
    Handle reading(read_end);
    Handle writing(write_end);
    DWORD written = 0;
    if (!input.empty() && !WriteFile(writing.get(), input.data(), static_cast<DWORD>(input.size()), &written, nullptr))
        fail("WriteFile");
    return Descriptor(std::move(reading), _O_RDONLY);
}

}  // namespace

CliRun run_bytes(const std::vector<std::string>& arguments, const std::string& input) {
    static Capture out, err;
    out.clear();
    err.clear();
    Descriptor in = input_pipe(input);
    std::vector<std::string> copies(arguments);
    std::vector<char*> argv;
    for (auto& argument : copies) argv.push_back(argument.data());
    CliRun run{};
    run.status = wendlet::cli::run_program(argv, {in.fd(), out.fd(), err.fd()});
    run.out = out.text();
    run.err = err.text();
    return run;
}
