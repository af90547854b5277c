// wendlet-cli: the codec as a filter from a file or standard input to standard output.
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "arguments.h"
#include "block_size.h"
#include "filter.h"
#include "filter_run.h"
#include "input.h"
#include "output.h"
#include "system_io.h"
#include "usage.h"

using namespace wendlet::cli;

namespace {

enum ExitStatus { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

int write_failed(int error) {
    report_problem(std::string("cannot write to standard output: ") + std::strerror(error));
    return kExitFailure;
}

int show_help() {
    int error = write_all(kStandardOutput, kUsage);
    return error ? write_failed(error) : kExitSuccess;
}

int show_usage_error(const UsageError& usage) {
    report_problem(usage.problem);
    // As in report_problem, a failing standard error has nowhere to be told
    // of, and the exit status already says that something went wrong.
    write_all(kStandardError, "\n");
    write_all(kStandardError, kUsage);
    return kExitUsage;
}

int convert(const Options& options) {
    std::optional<std::size_t> block = block_size();
    if (!block) {
        report_problem("WENDLET_CLI_BLOCK_SIZE must be a number of bytes, at least " + std::to_string(kSmallestBlockSize));
        return kExitUsage;
    }
    std::optional<Charset> charset;
    if (options.charset) {
        // Known before the input is read, so a wrong name does not wait on a pipe.
        charset = open_charset(*options.charset, options.mode);
        if (!charset) {
            report_problem("unknown charset '" + *options.charset + "' (" + std::string(kKnownCharsetsHint) + ")");
            return kExitUsage;
        }
    }
    try {
        std::unique_ptr<Input> input = open_input(options.file, *block);
        Outcome outcome = run_filter(*input, options, charset ? &*charset : nullptr, *block, kStandardOutput, report_problem);
        return outcome == Outcome::converted ? kExitSuccess : kExitFailure;
    } catch (const InputError& error) {
        report_problem(error.what());
        return kExitFailure;
    } catch (const WriteFailure& failure) {
        return write_failed(failure.error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        prepare_standard_streams();
        auto parsed = parse_arguments({argv + 1, static_cast<std::size_t>(argc - 1)});
        if (std::holds_alternative<HelpRequest>(parsed)) return show_help();
        if (auto* usage = std::get_if<UsageError>(&parsed)) return show_usage_error(*usage);
        return convert(std::get<Options>(parsed));
    } catch (const std::bad_alloc&) {
        report_problem("out of memory");
    } catch (const std::exception& error) {
        report_problem(error.what());
    }
    return kExitFailure;
}
