// The inputs of a run in the order given, and how messages name each.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "input.h"

namespace wendlet::cli {

struct NamedInput {
    enum class Kind { file, standard_input, text };
    Kind kind;
    // The file's path or the text itself, from the command line.
    std::string_view value;
    // Before a message about the input's content: the quoted file name,
    // "standard input" or "text N"; empty when standard input is the one input.
    std::string name;
};

std::vector<NamedInput> named_inputs(const Options& options);

// Throws InputError, also when it is the file that standard_output writes to.
std::unique_ptr<Input> open_named_input(const NamedInput& input, std::size_t block_size, int standard_input,
                                        int standard_output);

}  // namespace wendlet::cli
