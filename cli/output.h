// Standard output and standard error, written with write(2) so that zero bytes
// pass and every failure is seen.
#pragma once

#include <string_view>

#include "url_codec.h"

namespace wendlet::cli {

// Writes all of bytes, retrying short writes; returns 0 or the errno of the failure.
int write_all(int fd, std::string_view bytes);

// Thrown by Output; error is an errno value.
struct WriteFailure {
    int error;
};

// Gathers small pieces into large writes. When held, nothing is written
// before finish(), so that a failure found late leaves the output empty.
class Output {
public:
    Output(int fd, bool held) : fd_(fd), held_(held) {}

    void append(std::string_view bytes);
    void finish();

private:
    void write(std::string_view bytes) const;

    int fd_;
    bool held_;
    Text pending_;
};

// "wendlet-cli: " and the problem as one line on standard error.
void report_problem(std::string_view problem);

}  // namespace wendlet::cli
