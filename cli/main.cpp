// wendlet-cli: the codec as a filter from a file or standard input to standard output.
#include <exception>
#include <string>
#include <vector>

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
    std::vector<std::string> arguments;
    try {
        arguments = command_line_arguments(argc, argv);
    } catch (const std::exception& error) {
        report_problem(error.what());
        return kExitFailure;
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    return run_program(pointers);
}
