// Whether reading a descriptor now would wait for its writer, so that what
// is converted can go out before the filter waits for more; and the wait
// itself, for a stream that a caller left non-blocking.
#pragma once

namespace wendlet::cli {

// true when a read of fd would wait, or may fail; false when bytes are ready
// or fd is of a kind whose reads never wait (a file, a device).
bool read_would_wait(int fd);

// Until fd can be read, or written, without waiting: after a non-blocking
// descriptor said EAGAIN. false and errno when the system cannot say.
bool wait_until_readable(int fd);
bool wait_until_writable(int fd);

}  // namespace wendlet::cli
