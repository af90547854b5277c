// A write to a pipe whose reader has gone fails with EPIPE, as on POSIX,
// whichever of the system's two errors for it Windows gives.
#include "system_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>

#include "cli_child_windows.h"
#include "output.h"

namespace {

int write_descriptor(Handle end) {
    int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(end.get()), _O_WRONLY | _O_BINARY);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "_open_osfhandle");
    end.release();
    return fd;
}

TEST(SystemIoWindows, WriteToAPipeWithoutReaderFailsWithEpipe) {
    Pipe pipe;
    pipe.read.close();
    int fd = write_descriptor(std::move(pipe.write));
    errno = 0;
    EXPECT_EQ(wendlet::cli::write_bytes(fd, "a", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    _close(fd);
}

TEST(SystemIoWindows, WriteWhoseReaderGoesMidwayFailsWithEpipe) {
    Pipe pipe;
    int fd = write_descriptor(std::move(pipe.write));
    // Far more than the pipe holds, so that the writer waits for the reader.
    const std::string output(1 << 20, 'a');
    int error = 0;
    std::thread writer([&] { error = wendlet::cli::write_all(fd, output); });
    char some[4096];
    DWORD n = 0;
    EXPECT_TRUE(ReadFile(pipe.read.get(), some, sizeof some, &n, nullptr));
    pipe.read.close();
    writer.join();
    EXPECT_EQ(error, EPIPE);
    _close(fd);
}

}  // namespace
