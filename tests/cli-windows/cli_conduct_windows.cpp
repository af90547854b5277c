// The kinds of input and output that Windows has, handed to the shipped
// program as its standard handles: pipes (also in PIPE_NOWAIT mode), files,
// the NUL device and missing handles. Windows has no FIFO, Unix socket,
// terminal or full device of this kind, and no way here to change a file at
// a point of the filter's run; those rows are Linux's.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "cli_child_windows.h"
#include "cli_conduct.h"
#include "cli_case_folder.h"

namespace fs = std::filesystem;

namespace {

// What a pipe of the test holds before its writer waits.
constexpr DWORD kPipeSize = 4096;

Handle opened(const char* path, DWORD access, DWORD disposition) {
    HANDLE file = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) fail("CreateFile");
    return Handle(file);
}

void set_nowait(HANDLE pipe) {
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    if (!SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr)) fail("SetNamedPipeHandleState");
}

// Writes all of bytes, or until the reader has gone, which is the filter's conduct to check.
void write_all(HANDLE pipe, const std::string& bytes) {
    for (std::size_t written = 0; written < bytes.size();) {
        DWORD n = 0;
        if (!WriteFile(pipe, bytes.data() + written, static_cast<DWORD>(bytes.size() - written), &n, nullptr)) return;
        written += n;
    }
}

DWORD available(HANDLE pipe) {
    DWORD bytes = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &bytes, nullptr)) return 0;
    return bytes;
}

bool ended(const Handle& process) { return WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0; }

void drain(HANDLE pipe, std::string& sink) {
    char buffer[65536];
    for (DWORD n = 0; ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0;) sink.append(buffer, n);
}

std::string file_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

std::optional<CliRun> run_conduct_case(const ConductCase& c) {
    CaseFolder folder;
    Handle in;
    // The test's end of the input's pipe, and its copy of the filter's end,
    // which tells when the filter has read what was written.
    Handle writer;
    Handle in_seen;
    switch (c.input_kind) {
    case InputKind::pipe: {
        Pipe pipe;
        write_all(pipe.write.get(), c.input);
        in = std::move(pipe.read);
        break;
    }
    case InputKind::nonblocking_pipe: {
        Pipe pipe;
        set_nowait(pipe.read.get());
        HANDLE copy;
        if (!DuplicateHandle(GetCurrentProcess(), pipe.read.get(), GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
            fail("DuplicateHandle");
        in_seen = Handle(copy);
        in = std::move(pipe.read);
        writer = std::move(pipe.write);
        break;
    }
    case InputKind::null_device:
        in = opened("NUL", GENERIC_READ, OPEN_EXISTING);
        break;
    case InputKind::closed:
        break;
    case InputKind::named_file:
        std::ofstream(kConductFile, std::ios::binary) << c.input;
        in = opened("NUL", GENERIC_READ, OPEN_EXISTING);
        break;
    case InputKind::file_on_standard_input:
    case InputKind::file_read_part_way: {
        bool part_way = c.input_kind == InputKind::file_read_part_way;
        std::ofstream(kConductFile, std::ios::binary) << (part_way ? "XYZ" + c.input : c.input);
        in = opened(kConductFile, GENERIC_READ, OPEN_EXISTING);
        if (part_way && SetFilePointer(in.get(), 3, nullptr, FILE_BEGIN) != 3) fail("SetFilePointer");
        break;
    }
    default:
        return std::nullopt;
    }

    Handle out;
    Handle reader;
    switch (c.output_kind) {
    case OutputKind::pipe:
    case OutputKind::closed_early:
    case OutputKind::nonblocking_pipe: {
        HANDLE read_end, write_end;
        if (!CreatePipe(&read_end, &write_end, nullptr, kPipeSize)) fail("CreatePipe");
        reader = Handle(read_end);
        out = Handle(write_end);
        if (c.output_kind == OutputKind::nonblocking_pipe) set_nowait(out.get());
        if (c.output_kind == OutputKind::closed_early) reader.close();
        break;
    }
    case OutputKind::file:
        out = opened("out.txt", GENERIC_WRITE, CREATE_ALWAYS);
        break;
    case OutputKind::input_appended:
        out = opened(kConductFile, FILE_APPEND_DATA, OPEN_EXISTING);
        break;
    case OutputKind::closed:
        break;
    default:
        return std::nullopt;
    }

    Pipe err;
    Handle child = start_cli(c.arguments, in.get(), out.get(), err.write.get());
    in.close();
    out.close();
    err.write.close();
    CliRun run{};
    std::thread err_reader([&] { drain(err.read.get(), run.err); });
    if (writer.get()) {
        // The first line, then the rest once the filter has taken it, so that its next read finds nothing.
        std::size_t first_line = c.input.find('\n') + 1;
        write_all(writer.get(), c.input.substr(0, first_line));
        while (available(in_seen.get()) > 0 && !ended(child)) std::this_thread::yield();
        write_all(writer.get(), c.input.substr(first_line));
        writer.close();
    }
    if (c.output_kind == OutputKind::nonblocking_pipe) {
        // Read only once the filter has filled the pipe, so that its writes find it full.
        while (available(reader.get()) < kPipeSize && !ended(child)) std::this_thread::yield();
    }
    if (reader.get()) drain(reader.get(), run.out);
    err_reader.join();
    run.status = exit_status(child);
    if (c.output_kind == OutputKind::file) run.out = file_text("out.txt");
    if (c.output_kind == OutputKind::input_appended) run.out = file_text(kConductFile);
    return run;
}
