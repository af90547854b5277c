#include "read_wait.h"

#include <poll.h>

#include <cerrno>

namespace wendlet::cli {
namespace {

// An error or a hang-up counts as ready too: the next read or write tells it.
bool wait_for(int fd, short events) {
    pollfd polled{fd, events, 0};
    for (;;) {
        if (poll(&polled, 1, -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

bool read_would_wait(int fd) {
    pollfd polled{fd, POLLIN, 0};
    // Only plain readiness is sure to be read at once; an error or a hang-up
    // may end the run, and a failing poll tells nothing.
    return poll(&polled, 1, 0) != 1 || polled.revents != POLLIN;
}

bool wait_until_readable(int fd) { return wait_for(fd, POLLIN); }

bool wait_until_writable(int fd) { return wait_for(fd, POLLOUT); }

}  // namespace wendlet::cli
