// Whether reading a descriptor now would wait for its writer, so that what
// is converted can go out before the filter waits for more.
#pragma once

namespace wendlet::cli {

// true when a read of fd would wait, or may fail; false when bytes are ready
// or fd is of a kind whose reads never wait (a file, a device).
bool read_would_wait(int fd);

}  // namespace wendlet::cli
