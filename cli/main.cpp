// wendlet-cli: the codec as a filter from a file or standard input to standard output.
#include <exception>

#include "output.h"
#include "program.h"
#include "system_io.h"

using namespace wendlet::cli;

int main(int argc, char** argv) {
    try {
        prepare_standard_streams();
    } catch (const std::exception& error) {
        report_problem(error.what());
        return kExitFailure;
    }
    return run_program({argv + 1, static_cast<std::size_t>(argc - 1)});
}
