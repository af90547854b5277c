#include "read_wait.h"

#include <poll.h>

namespace wendlet::cli {

bool read_would_wait(int fd) {
    pollfd polled{fd, POLLIN, 0};
    // Only plain readiness is sure to be read at once; an error or a hang-up
    // may end the run, and a failing poll tells nothing.
    return poll(&polled, 1, 0) != 1 || polled.revents != POLLIN;
}

}  // namespace wendlet::cli
