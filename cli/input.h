// The whole input in memory, read in large chunks.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "url_codec.h"

namespace wendlet::cli {

// What went wrong, with the file's path and the system's reason.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// All of the file at path, or of standard input when there is no path.
Text read_input(const std::optional<std::string>& path);

}  // namespace wendlet::cli
