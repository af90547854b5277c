/*
 * Refuses an input whose regular file identity equals the output's; an input that has no identity
 * passes at once.
 */
#include "output_as_input.h"

#include "file_identity.h"
#include "input.h"

namespace wendlet::cli {

void refuse_output_as_input(int input_fd, int output_fd, const std::string& source) {
    auto input = regular_file_identity(input_fd);
    if (input && input == regular_file_identity(output_fd)) throw InputError(source + ": input file is output file");
}

}  // namespace wendlet::cli
